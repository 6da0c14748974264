// The run's PostgreSQL server: each test's database is its own.
#include "support/postgres_server.h"

#include <gtest/gtest.h>

namespace kvf::test {
namespace {

using PostgresServerTest = PostgresTest;

TEST_F(PostgresServerTest, EachTestHasAnEmptyDatabaseOfItsOwn) {
    // A second database beside the fixture's `db`; it must have a different name, so the two
    // cannot share tables.
    PostgresDatabase other;
    ASSERT_NE(other.Name(), db->Name());
    db->Execute("CREATE TABLE t (n int); INSERT INTO t VALUES (7)");
    EXPECT_EQ(db->Execute("SELECT n FROM t"), "7");
    EXPECT_EQ(other.Execute("SELECT count(*) FROM pg_tables WHERE tablename = 't'"), "0");
    // Reading the table through the other database throws, so tables do not cross between the two.
    EXPECT_THROW(other.Execute("SELECT n FROM t"), std::runtime_error);
}

TEST_F(PostgresServerTest, ADatabaseIsDroppedAtItsEnd) {
    std::string name;
    {
        PostgresDatabase gone;
        name = gone.Name();
        // pg_database lists every database on the server, so the count shows whether the name
        // still exists.
        EXPECT_EQ(db->Execute("SELECT count(*) FROM pg_database WHERE datname = '" + name + "'"), "1");
    }
    // Counted after the scope has closed: leaving the scope drops the database.
    EXPECT_EQ(db->Execute("SELECT count(*) FROM pg_database WHERE datname = '" + name + "'"), "0");
}

} // namespace
} // namespace kvf::test
