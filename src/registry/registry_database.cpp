#include "registry/registry_database.h"

#include "base/error.h"
#include "catalog/database.h"
#include "registry/removal_claims.h"

namespace kvf {

namespace {

// SQLite queues the writers (BEGIN IMMEDIATE), so there the index only backs
// the checks up: a registry whose rows or file do not allow it goes without.
void indexNumbers(Database& db) {
    try {
        db.Exec("CREATE UNIQUE INDEX IF NOT EXISTS \"OrderLstNoUpper\" ON \"OrderLst\" (upper(\"No\"))");
    } catch (const KvfError&) {
    }
}

} // namespace

void PrepareRegistry(Database& db) {
    indexNumbers(db);
    FinishRegistryRemovals(db);
}

} // namespace kvf
