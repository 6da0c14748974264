/*
 * Gives each ServerDatabase a fresh PostgreSQL database on the server named by KVF_TEST_POSTGRES,
 * and drops that database in the destructor. Every statement goes through Run, which opens a new
 * libpq connection, executes one command and closes the connection. A failed connection or
 * statement becomes a std::runtime_error carrying the server's message.
 */
#include "support/server_database.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

namespace kvf::test {

namespace {

std::string ServerConninfo() {
    const char* conninfo = std::getenv("KVF_TEST_POSTGRES");
    // An unset variable gives an empty string, which Available reads as no server.
    return conninfo ? conninfo : "";
}

// Runs SQL on a database of the test server; raises with the server's message.
void Run(const std::string& conninfo, const std::string& sql) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        // Server notices, such as the one IF EXISTS raises for a missing database, are dropped
        // instead of printed.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        PGresult* r = PQexec(conn, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            error = PQresultErrorMessage(r);
        PQclear(r);
    }
    PQfinish(conn);
    // The connection is closed before the throw, so an error never leaves it open.
    if (!error.empty())
        throw std::runtime_error("test server: " + error);
}

} // namespace

bool ServerDatabase::Available() {
    return !ServerConninfo().empty();
}

ServerDatabase::ServerDatabase() {
    static std::atomic<int> counter{0};
    // The name joins the process id and a per-process counter, for example kvf_test_1234_0 and
    // then kvf_test_1234_1, so test processes running side by side get different names.
    name_ = "kvf_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    const std::string server = ServerConninfo();
    Run(server, "DROP DATABASE IF EXISTS " + name_);
    // Copying template0 gives an empty database.
    Run(server, "CREATE DATABASE " + name_ + " TEMPLATE template0 STRATEGY FILE_COPY");
    // Appending dbname to the server's key=value string points the same user at the new database.
    url_ = server + " dbname=" + name_;
}

ServerDatabase::~ServerDatabase() {
    try {
        // FORCE ends connections still open on the database. An error is reported as a test
        // failure instead of escaping the destructor.
        Run(ServerConninfo(), "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
}

void ServerDatabase::Admin(const std::string& sql) const {
    Run(url_, sql);
}

} // namespace kvf::test
