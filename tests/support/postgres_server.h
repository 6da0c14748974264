#pragma once
// The PostgreSQL server of a test run.
//
// ctest starts one server for the whole run when a selected test needs it:
// every test whose full name contains "Postgres" (a suite `PostgresPush`, or
// a suite parameterised with a back end named `Postgres`) requires the ctest
// fixture `postgres`, whose setup (tests/support/postgres_server.sh) starts a
// cluster in a temporary folder and writes how to reach it to a file in the
// build tree; the fixture's cleanup stops it. That file exists only while the
// server runs, so a test binary started by hand while ctest holds the server
// uses it too.
//
// The server's superuser connects without a password; each test makes a
// database of its own (PostgresDatabase), so tests running side by side
// never see each other's tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvf::test {

// How to reach the run's server: "" when no server runs (its programs are not
// installed, or the test was not started through ctest).
struct PostgresServer {
    std::string folder; // the cluster's folder, which holds its socket
    int port = 0;       // its loopback port and the socket's number
    std::string user;   // a superuser
    std::string database;

    // A connection URL to `db` on this server through its socket.
    std::string Url(const std::string& db) const;
};

// The run's server, or nothing when none runs.
const PostgresServer* RunningPostgres();

// The URL of the run's shared database, "" when no server runs.
std::string PostgresUrl();

// The message of a test that skips because no server runs.
inline constexpr const char* kNoPostgres =
    "no PostgreSQL server: run the test through ctest (scripts/install-deps.sh installs the server)";

// A database of one's own on the run's server, made empty and dropped at the
// end together with every connection still open to it.
class PostgresDatabase {
public:
    // Throws when no server runs.
    PostgresDatabase();
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Url() const { return url_; }
    // Runs SQL statements as the server's superuser in this database; throws
    // with the server's message on an error. The first row's first value of
    // the last statement, "" when it returns no rows.
    std::string Execute(const std::string& sql) const;

private:
    std::string name_;
    std::string url_;
};

// A test with a fresh database of its own; skips when no server runs.
class PostgresTest : public ::testing::Test {
protected:
    void SetUp() override;

    std::unique_ptr<PostgresDatabase> db;
};

} // namespace kvf::test
