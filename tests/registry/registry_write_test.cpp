// A registry write the server gives up for a conflict with another seat is
// run again from the start; one that fails for another reason is not.

#include "base/error.h"
#include "catalog/database.h"
#include "registry/order_registry.h"
#include "registry/registry_write.h"
#include "support/postgres_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace kvf {
namespace {

using namespace std::chrono_literals;

class PostgresRegistryWrite : public test::PostgresTest {
protected:
    void SetUp() override {
        test::PostgresTest::SetUp();
        if (IsSkipped())
            return;
        OpenServerRegistry(registry, db->Url());
        db->Execute("create table registry.\"Other\" (n int)");
    }

    int rows() {
        Statement st(registry, "SELECT count(*) FROM \"OrderLst\"");
        st.Step();
        return static_cast<int>(st.ColumnInt(0));
    }

    Database registry{"registry", DatabaseKind::Registry};
};

TEST_F(PostgresRegistryWrite, ATransactionADeadlockBrokeIsRunAgain) {
    // Another seat holds a table the write reads, then asks for the registry's table the write holds.
    Database other{"other", DatabaseKind::Registry};
    other.OpenServer(db->Url());
    std::optional<Database::Transaction> held(std::in_place, other);
    other.Exec("set local deadlock_timeout = '10s'");
    other.Exec("lock table \"Other\" in access exclusive mode");
    std::thread seat([&] {
        std::this_thread::sleep_for(300ms);
        other.Exec("lock table \"OrderLst\" in share row exclusive mode");
        std::this_thread::sleep_for(100ms);
        held->Commit();
    });
    int runs = 0;
    InRegistryTransaction(registry, [&] {
        ++runs;
        Statement(registry, "SELECT n FROM \"Other\"").Step();
        registry.Exec("INSERT INTO \"OrderLst\" (\"No\") VALUES ('A-1')");
    });
    seat.join();
    EXPECT_EQ(2, runs);
    EXPECT_EQ(1, rows());
}

TEST_F(PostgresRegistryWrite, AnotherFailureIsRaisedAtOnce) {
    int runs = 0;
    EXPECT_THROW(InRegistryTransaction(registry,
                                       [&] {
                                           ++runs;
                                           registry.Exec("INSERT INTO \"OrderLst\" (\"No\") VALUES ('A-1')");
                                           registry.Exec("INSERT INTO \"OrderLst\" (\"No\") VALUES ('a-1')");
                                       }),
                 KvfError);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0, rows()) << "nothing half written";
}

} // namespace
} // namespace kvf
