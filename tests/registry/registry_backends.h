#pragma once
// The registry suites run against both back ends: the registry file of the
// catalog fixture, or a database of the test's own on the run's PostgreSQL
// server (tests/support/postgres_server.h), which the data module's registry
// is opened on instead. A suite derives from RegistryBackendTest and is
// instantiated with INSTANTIATE_TEST_SUITE_P(, Suite, kRegistryBackends,
// BackendName).

#include "../catalog/catalog_fixture.h"
#include "registry/order_registry.h"
#include "registry/registry_database.h"
#include "support/postgres_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvf {

inline const auto kRegistryBackends = ::testing::Values(Backend::Sqlite, Backend::Postgres);

class RegistryBackendTest : public CatalogFixture, public ::testing::WithParamInterface<Backend> {
protected:
    // The registry is prepared as a program opening it prepares it.
    void SetUp() override {
        if (GetParam() == Backend::Sqlite) {
            PrepareRegistry(dm_.DB_Registry);
            return;
        }
        if (test::RunningPostgres() == nullptr)
            GTEST_SKIP() << test::kNoPostgres;
        registryServer_ = std::make_unique<test::PostgresDatabase>();
        dm_.T_OrderList.Close();
        dm_.DB_Registry.Close();
        OpenServerRegistry(dm_.DB_Registry, registryServer_->Url());
    }

    // Another program's connection to the same registry.
    void OpenOther(Database& db) const {
        if (registryServer_)
            db.OpenServer(registryServer_->Url());
        else
            db.Open(dm_.DB_Registry.Folder());
    }

    std::unique_ptr<test::PostgresDatabase> registryServer_;
};

} // namespace kvf
