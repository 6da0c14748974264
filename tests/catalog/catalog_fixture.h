#pragma once
// A catalog in a temporary folder: empty databases created from the schema,
// rows added with SQL by each test, then opened through the data module.

#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kvf {

class CatalogFixture : public ::testing::Test {
protected:
    CatalogFixture() {
        for (const char* sub : {"catalog", "registry", "report"})
            std::filesystem::create_directories(dir_ / sub);
        folders_ = {(dir_ / "catalog").string(), (dir_ / "registry").string(), (dir_ / "report").string()};
        EXPECT_TRUE(dm_.OpenDatabases(folders_, prompter_));
    }
    ~CatalogFixture() override { dm_.CloseDatabases(); }

    void Sql(const std::string& sql) { dm_.DB_Catalog.Exec(sql); }
    void OpenAll() { ASSERT_TRUE(dm_.OpenCatalogTables(prompter_)); }

    test::TempFolder temp_{"kvf-catalog-test"};
    const std::filesystem::path& dir_ = temp_.Path();
    DatabaseFolders folders_;
    ScriptedPrompter prompter_;
    TDM dm_;
};

} // namespace kvf
