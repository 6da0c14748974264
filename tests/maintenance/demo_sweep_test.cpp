#include "maintenance/demo_sweep.h"

#include "../catalog/catalog_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kvf {
namespace {

// Window complect C1 (sides 300-2400 mm) of system family 1200 with one
// element of one article; handle H1 fits it. H0 is a handle of another
// material whose element has two articles, a choice the sweep must not meet:
// the dialog does not offer it for a new order. C2 is of a family without a
// system, C3 has three sides, D1 is a door hinge without a door complect.
const char* const kSweepCatalog = R"SQL(
INSERT INTO "Currency" ("ID", "Name", "Value", "Dec") VALUES (1, 'руб.', 1, 2);
INSERT INTO "COLORSET" ("Color", "Name") VALUES ('WH', 'Белый');
INSERT INTO "SysList" ("ID", "Group", "Name", "Use", "CommonGrp", "BaseColor") VALUES
  ('1210', 1, 'Система', 1, 1200, 'WH');
INSERT INTO "ParamList" ("ID", "Name", "FalzLuft", "FalzSize", "FalzPos", "DornMass") VALUES
  (101, '12/20-9', 12, 20, 9, 0), (215, '15 мм', 0, 0, 0, 15);
INSERT INTO "Catalog" ("ID", "Name", "Unit", "Price", "Currency") VALUES
  ('A1', 'Запор', 'шт', 10, 1), ('A2', 'Ручка', 'шт', 5, 1), ('A3', 'Ручка 2', 'шт', 6, 1);
INSERT INTO "FrnComp" ("ID", "Group", "Name", "Use", "CommonGrp", "Material") VALUES
  ('C1', 10, 'Окно', 1, 1200, 0), ('C2', 10, 'Окно другой серии', 1, 1300, 0),
  ('C3', 10, 'Треугольное окно', 1, 1200, 0), ('D1', 21, 'Дверная петля', 1, 1200, 0),
  ('H0', 30, 'Ручка по материалу', 1, 1200, 5), ('H1', 30, 'Ручка', 1, 1200, 0);
INSERT INTO "FrnSide" ("ID", "Side", "MinSize", "MaxSize", "MinAngle", "MaxAngle") VALUES
  ('C1', 1, 300, 2400, 89.5, 90.5), ('C1', 2, 300, 2400, 89.5, 90.5),
  ('C1', 3, 300, 2400, 89.5, 90.5), ('C1', 4, 300, 2400, 89.5, 90.5),
  ('C2', 1, 300, 2400, 89.5, 90.5), ('C2', 2, 300, 2400, 89.5, 90.5),
  ('C2', 3, 300, 2400, 89.5, 90.5), ('C2', 4, 300, 2400, 89.5, 90.5),
  ('C3', 1, 300, 2400, 0, 180), ('C3', 2, 300, 2400, 0, 180), ('C3', 3, 300, 2400, 0, 180);
INSERT INTO "FrnItem" ("ID", "Name", "Virtual") VALUES ('E1', 'Запор', 0), ('E2', 'Ручка', 0);
INSERT INTO "FrnArt" ("ID", "CatalogID", "Key") VALUES ('E1', 'A1', 1), ('E2', 'A2', 2), ('E2', 'A3', 3);
INSERT INTO "FrnSet" ("ID", "Item", "Key", "Number", "Required") VALUES
  ('C1', 'E1', 1, 1, 1), ('H0', 'E2', 2, 1, 1);
)SQL";

class DemoSweepTest : public CatalogFixture {
protected:
    std::map<std::string, ComplectSweep> Sweep(bool& clean) {
        std::map<std::string, ComplectSweep> results;
        clean = SweepCatalog(dm_, prompter_, [&](const ComplectSweep& sweep) { results[sweep.ID] = sweep; });
        return results;
    }
};

TEST_F(DemoSweepTest, ComputesEachSizeTheSideRulesAcceptAndReportsWhatItCannotSweep) {
    Sql(kSweepCatalog);
    OpenAll();
    bool clean = true;
    const std::map<std::string, ComplectSweep> results = Sweep(clean);
    ASSERT_EQ(6u, results.size());
    EXPECT_FALSE(clean);

    // 200 to 2500 mm both ways: 22 x 22 sizes inside the range, 24 x 24 in all.
    const ComplectSweep& window = results.at("C1");
    EXPECT_EQ(ComplectSweep::Outcome::Swept, window.Result);
    EXPECT_EQ("", window.Host);
    EXPECT_EQ(484, window.Computed);
    EXPECT_EQ(576 - 484, window.Refused);
    EXPECT_EQ(0, window.Errors) << window.FirstError;
    EXPECT_EQ(0, window.AcceptedOutside);
    EXPECT_EQ(0, window.Choices);
    EXPECT_TRUE(window.Clean());

    const ComplectSweep& handle = results.at("H1");
    EXPECT_EQ("C1", handle.Host);
    EXPECT_EQ(484, handle.Computed);
    EXPECT_TRUE(handle.Clean());

    const ComplectSweep& otherMaterial = results.at("H0");
    EXPECT_EQ("C1", otherMaterial.Host);
    EXPECT_EQ(484, otherMaterial.Choices);
    EXPECT_FALSE(otherMaterial.Clean());

    EXPECT_EQ(ComplectSweep::Outcome::NoSystem, results.at("C2").Result);
    EXPECT_EQ(1300, results.at("C2").CommonGrp);
    EXPECT_FALSE(results.at("C2").Clean());

    EXPECT_EQ(ComplectSweep::Outcome::NotFourSided, results.at("C3").Result);
    EXPECT_EQ(3, results.at("C3").SideRules);
    EXPECT_TRUE(results.at("C3").Clean());

    EXPECT_EQ(ComplectSweep::Outcome::NoHost, results.at("D1").Result);
    EXPECT_FALSE(results.at("D1").Clean());
}

} // namespace
} // namespace kvf
