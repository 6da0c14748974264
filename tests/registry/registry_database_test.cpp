// The number index: a second row of one number, ignoring case, cannot be
// written, and a registry that holds such rows from before still opens.

#include "base/error.h"
#include "catalog/database.h"
#include "registry/order_registry.h"
#include "registry_backends.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

class RegistryNumberIndex : public test::TempFolderTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::Sqlite)
            return;
        if (test::RunningPostgres() == nullptr)
            GTEST_SKIP() << test::kNoPostgres;
        server = std::make_unique<test::PostgresDatabase>();
    }
    // As a program opens the registry, or with its tables only.
    void open(Database& db, bool prepared = true) const {
        if (server && prepared)
            OpenServerRegistry(db, server->Url());
        else if (server)
            db.OpenServer(server->Url());
        else if (prepared)
            OpenRegistryDatabase(db, dir.string());
        else
            db.Open(dir.string());
    }
    static void addRow(Database& db, const std::string& no) {
        db.Exec("INSERT INTO OrderLst (No, RegDate) VALUES ('" + no + "', 45000)");
    }

    std::unique_ptr<test::PostgresDatabase> server;
    Database db{"registry", DatabaseKind::Registry};
};

INSTANTIATE_TEST_SUITE_P(, RegistryNumberIndex, kRegistryBackends, BackendName);

TEST_P(RegistryNumberIndex, RefusesANumberTwiceIgnoringCase) {
    open(db);
    addRow(db, "ab-1");
    EXPECT_THROW(addRow(db, "AB-1"), KvfError);
    EXPECT_TRUE(db.KeyViolated());
    addRow(db, "ab-2");
    EXPECT_EQ(2u, ReadRegistryRows(db).size());
}

TEST_P(RegistryNumberIndex, ARegistryHoldingANumberTwiceOpensWithItsRows) {
    {
        Database old{"old", DatabaseKind::Registry};
        open(old, false);
        addRow(old, "A-1");
        addRow(old, "a-1");
    }
    ASSERT_NO_THROW(open(db));
    EXPECT_EQ(2u, ReadRegistryRows(db).size());
}

} // namespace
} // namespace kvf
