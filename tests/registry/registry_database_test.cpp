// The number index: a second row of one number, ignoring case, cannot be
// written, and a registry that holds such rows from before still opens.

#include "base/error.h"
#include "catalog/database.h"
#include "registry/order_registry.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

class RegistryNumberIndex : public test::TempFolderTest {
protected:
    static void addRow(Database& db, const std::string& no) {
        db.Exec("INSERT INTO OrderLst (No, RegDate) VALUES ('" + no + "', 45000)");
    }
    Database db{"registry", DatabaseKind::Registry};
};

TEST_F(RegistryNumberIndex, RefusesANumberTwiceIgnoringCase) {
    OpenRegistryDatabase(db, dir.string());
    addRow(db, "ab-1");
    EXPECT_THROW(addRow(db, "AB-1"), KvfError);
    EXPECT_TRUE(db.KeyViolated());
    addRow(db, "ab-2");
    EXPECT_EQ(2u, ReadRegistryRows(db).size());
}

TEST_F(RegistryNumberIndex, ARegistryHoldingANumberTwiceOpensWithItsRows) {
    {
        Database old{"old", DatabaseKind::Registry};
        old.Open(dir.string());
        addRow(old, "A-1");
        addRow(old, "a-1");
    }
    ASSERT_NO_THROW(OpenRegistryDatabase(db, dir.string()));
    EXPECT_EQ(2u, ReadRegistryRows(db).size());
    addRow(db, "A-1");
    EXPECT_EQ(3u, ReadRegistryRows(db).size()) << "no index: the checks before writes guard the numbers";
}

} // namespace
} // namespace kvf
