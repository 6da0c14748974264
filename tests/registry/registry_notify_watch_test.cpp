// The change watch of a registry on a server: told of every commit to the
// table of its schema, once, and of nothing else; back after its connection
// is lost.

#include "registry/registry_notify_watch.h"

#include "support/postgres_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kvf {
namespace {

using namespace std::chrono_literals;

class PostgresRegistryChangeWatch : public test::PostgresTest {
protected:
    void SetUp() override {
        test::PostgresTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* schema : {"registry", "other"})
            db->Execute(std::string("CREATE SCHEMA ") + schema + "; SET search_path = " + schema +
                        "; CREATE TABLE \"OrderLst\" (\"No\" text);" + kRegistryNotifySql);
        watch = ListenForRegistryChanges(db->Url(), RegistryChannel("registry"));
    }

    // Asks once a second's tenth, as often as the window would in `wait`.
    bool changedWithin(std::chrono::milliseconds wait) {
        for (auto end = std::chrono::steady_clock::now() + wait; std::chrono::steady_clock::now() < end;) {
            if (watch->Changed())
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return watch->Changed();
    }

    void run(const std::string& sql) { db->Execute("SET search_path = registry; " + sql); }

    std::unique_ptr<RegistryChangeWatch> watch;
};

TEST_F(PostgresRegistryChangeWatch, TellsEveryCommitOnce) {
    EXPECT_FALSE(watch->Changed());
    run("INSERT INTO \"OrderLst\" VALUES ('1')");
    EXPECT_TRUE(changedWithin(2s));
    EXPECT_FALSE(changedWithin(300ms)) << "told once";
    run("INSERT INTO \"OrderLst\" VALUES ('2'); UPDATE \"OrderLst\" SET \"No\" = '3'");
    run("DELETE FROM \"OrderLst\"");
    // Both notices have arrived by the next question.
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(watch->Changed()) << "two commits between two questions";
    EXPECT_FALSE(changedWithin(300ms));
    run("TRUNCATE \"OrderLst\"");
    EXPECT_TRUE(changedWithin(2s));
}

TEST_F(PostgresRegistryChangeWatch, QuietWhileNothingIsCommittedToItsSchema) {
    run("BEGIN; INSERT INTO \"OrderLst\" VALUES ('1'); ROLLBACK");
    run("SELECT * FROM \"OrderLst\"");
    db->Execute("INSERT INTO other.\"OrderLst\" VALUES ('1')");
    EXPECT_FALSE(changedWithin(500ms));
}

TEST_F(PostgresRegistryChangeWatch, TellsAChangeAfterItsConnectionWasLost) {
    db->Execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query LIKE 'LISTEN%' AND "
                "datname = current_database()");
    // Nothing can be known of what was committed meanwhile: once back, it tells a change.
    EXPECT_TRUE(changedWithin(3s));
    EXPECT_FALSE(changedWithin(300ms));
    run("INSERT INTO \"OrderLst\" VALUES ('1')");
    EXPECT_TRUE(changedWithin(2s)) << "listening again";
}

} // namespace
} // namespace kvf
