/*
 * Finds the run's PostgreSQL server from a state file of key=value lines and makes a database for
 * each test over libpq. RunningPostgres reads the file once per process and keeps the result.
 * PostgresDatabase connects to the shared database to create a database with a unique name, and to
 * drop it again. Execute opens a fresh connection for each call.
 */
#include "postgres_server.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kvf::test {

namespace {

// Lines without '=' are skipped. A missing key reads as "", so a missing port parses to 0.
std::optional<PostgresServer> ReadState() {
    std::ifstream in(KVF_POSTGRES_STATE);
    if (!in)
        return std::nullopt;
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    PostgresServer server{values["folder"], std::atoi(values["port"].c_str()), values["user"],
                          values["database"]};
    // A file left behind by a run that was stopped before its cleanup.
    const std::string socket = server.folder + "/.s.PGSQL." + std::to_string(server.port);
    // A state file whose socket is gone, or a port of 0, counts as no server.
    if (server.port == 0 || ::access(socket.c_str(), F_OK) != 0)
        return std::nullopt;
    return server;
}

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;
using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Connection Connect(const std::string& url) {
    Connection conn(PQconnectdb(url.c_str()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error("connecting to " + url + ": " + PQerrorMessage(conn.get()));
    return conn;
}

// Returns the first row's first value, or "" when the statement returns no rows or columns. Throws
// on any status other than a command or rows result.
std::string Run(PGconn* conn, const std::string& sql) {
    Result result(PQexec(conn, sql.c_str()), &PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
    if (status == PGRES_TUPLES_OK && PQntuples(result.get()) > 0 && PQnfields(result.get()) > 0)
        return PQgetvalue(result.get(), 0, 0);
    return "";
}

} // namespace

std::string PostgresServer::Url(const std::string& db) const {
    return "postgresql://" + user + "@/" + db + "?host=" + folder + "&port=" + std::to_string(port);
}

const PostgresServer* RunningPostgres() {
    // A function-local static: the file is read once, on first use, and that initialisation is
    // thread-safe.
    static const std::optional<PostgresServer> server = ReadState();
    return server ? &*server : nullptr;
}

std::string PostgresUrl() {
    const PostgresServer* server = RunningPostgres();
    return server ? server->Url(server->database) : "";
}

PostgresDatabase::PostgresDatabase() {
    const PostgresServer* server = RunningPostgres();
    if (server == nullptr)
        throw std::runtime_error(kNoPostgres);
    static std::atomic<int> made{0};
    // For example kvf_4321_1 is process 4321's first database. The process id keeps parallel test
    // binaries apart, and the counter keeps one process's databases apart.
    name_ = "kvf_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
    Run(Connect(server->Url(server->database)).get(), "CREATE DATABASE " + name_);
    url_ = server->Url(name_);
}

PostgresDatabase::~PostgresDatabase() {
    try {
        // The constructor succeeded, so a server was found and this pointer is set.
        const PostgresServer* server = RunningPostgres();
        Run(Connect(server->Url(server->database)).get(),
            "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception& e) {
        // An exception leaving a destructor would end the program, so the failure is recorded as a
        // test failure instead.
        ADD_FAILURE() << "dropping the test database: " << e.what();
    }
}

std::string PostgresDatabase::Execute(const std::string& sql) const {
    return Run(Connect(url_).get(), sql);
}

// Skips before making the database, so `db` is null in a skipped test.
void PostgresTest::SetUp() {
    if (RunningPostgres() == nullptr)
        GTEST_SKIP() << kNoPostgres;
    db = std::make_unique<PostgresDatabase>();
}

} // namespace kvf::test
