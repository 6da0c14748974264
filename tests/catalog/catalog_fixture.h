#pragma once
// A catalog in a temporary folder, or in a database of the test's own on the
// PostgreSQL test server: empty databases created from the schema, rows added
// with SQL by each test, then opened through the data module.

#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "support/postgres_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kvf {

enum class Backend { Sqlite, Postgres };

// "Sqlite", "Postgres": the back end in a parameterised test's name.
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

class CatalogFixture : public ::testing::Test {
protected:
    explicit CatalogFixture(Backend backend = Backend::Sqlite) {
        for (const char* sub : {"catalog", "registry", "report"})
            std::filesystem::create_directories(dir_ / sub);
        folders_ = {(dir_ / "catalog").string(), (dir_ / "registry").string(), (dir_ / "report").string()};
        if (backend == Backend::Postgres) {
            if (test::RunningPostgres() == nullptr)
                return;
            server_ = std::make_unique<test::PostgresDatabase>();
            folders_.Server = server_->Url();
        }
        opened_ = true;
        EXPECT_TRUE(dm_.OpenDatabases(folders_, prompter_));
    }
    ~CatalogFixture() override { dm_.CloseDatabases(); }

    void SetUp() override {
        if (!opened_)
            GTEST_SKIP() << test::kNoPostgres;
    }

    void Sql(const std::string& sql) { dm_.DB_Catalog.Exec(sql); }
    void OpenAll() { ASSERT_TRUE(dm_.OpenCatalogTables(prompter_)); }

    test::TempFolder temp_{"kvf-catalog-test"};
    std::unique_ptr<test::PostgresDatabase> server_;
    bool opened_ = false;
    const std::filesystem::path& dir_ = temp_.Path();
    DatabaseFolders folders_;
    ScriptedPrompter prompter_;
    TDM dm_;
};

} // namespace kvf
