// The registry window over a registry on a PostgreSQL server follows what
// another program registers or removes there, as it follows a registry file.

#include "base/scripted_prompter.h"
#include "catalog/database.h"
#include "registry/order_registry.h"
#include "registry_windows_fixture.h"
#include "support/postgres_server.h"
#include "ui/models/order_list_model.h"

#include <QTest>

namespace kvf::test {
namespace {

// What the window promises: a change shows within this long.
constexpr int kFollowWithinMs = 2000;

class PostgresRegistryWindow : public RegistryWindows {
protected:
    void SetUp() override {
        if (RunningPostgres() == nullptr)
            GTEST_SKIP() << kNoPostgres;
        server = std::make_unique<PostgresDatabase>();
        dm.T_OrderList.Close();
        dm.DB_Registry.Close();
        OpenServerRegistry(dm.DB_Registry, server->Url());
        OpenServerRegistry(other, server->Url());
    }

    std::unique_ptr<PostgresDatabase> server;
    Database other{"other", DatabaseKind::Registry};
    ScriptedPrompter quiet;
};

TEST_F(PostgresRegistryWindow, ShowsWhatAnotherProgramRegistersAndRemoves) {
    TOrderListForm& form = openRegistry();
    ASSERT_EQ(0, form.Model()->rowCount());
    const auto rowsWithin = [&](int rows) {
        return QTest::qWaitFor([&] { return form.Model()->rowCount() == rows; }, kFollowWithinMs);
    };

    ASSERT_EQ(1, RegisterOrderFiles(other, {order("a.kfo370", "A-1")}, paths.OrdersDir, quiet).Added);
    EXPECT_TRUE(rowsWithin(1));
    EXPECT_EQ("A-1", form.Model()->At(0).No.toStdString());

    RemoveRegistryRows(other, {"A-1"}, RemovalKind::Delete, false, {paths.OrdersDir, {}, {}}, quiet);
    EXPECT_TRUE(rowsWithin(0));
}

} // namespace
} // namespace kvf::test
