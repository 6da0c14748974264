#pragma once
// A PostgreSQL database of a test's own on the test server, made empty and
// dropped at the end. The server is the one named by the environment
// variable KVF_TEST_POSTGRES, a key=value connection string of a user who
// may create databases; without it the server tests skip.

#include <gtest/gtest.h>

#include <string>

namespace kvf::test {

class ServerDatabase {
public:
    // Whether a test server is named; a test that needs one skips otherwise.
    static bool Available();
    static constexpr const char* kSkipMessage =
        "no PostgreSQL test server: set KVF_TEST_POSTGRES to a connection string";

    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // The connection string of the new database for Database::OpenServer.
    const std::string& Url() const { return url_; }
    // Runs SQL on the new database as the test server's user (roles, rights).
    void Admin(const std::string& sql) const;

private:
    std::string name_;
    std::string url_;
};

} // namespace kvf::test

// Skips the test when no test server is named.
#define KVF_REQUIRE_TEST_SERVER()                                                                            \
    do {                                                                                                     \
        if (!::kvf::test::ServerDatabase::Available())                                                       \
            GTEST_SKIP() << ::kvf::test::ServerDatabase::kSkipMessage;                                       \
    } while (false)
