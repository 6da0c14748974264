#include "registry/registry_database.h"

#include "base/error.h"
#include "catalog/database.h"
#include "registry/registry_notify_watch.h"
#include "registry/registry_write.h"
#include "registry/removal_claims.h"

namespace kvf {

namespace {

const char* const kNumberIndexSql =
    "CREATE UNIQUE INDEX IF NOT EXISTS \"OrderLstNoUpper\" ON \"OrderLst\" (upper(\"No\"))";

// Whether the first of the statement's rows is there.
bool any(Database& db, const std::string& sql) {
    Statement st(db, sql);
    return st.Step();
}

// Each in its own transaction under the registry's write lock, so seats
// opening the registry at once make it once; existence is asked first, as
// only the table's owner may make either.
void prepareServer(Database& db) {
    const struct {
        const char* exists;
        const char* make;
    } parts[] = {
        {"select 1 where to_regclass('\"OrderLstNoUpper\"') is not null", kNumberIndexSql},
        {"select 1 from pg_trigger where tgname = 'OrderLstChanged' and tgrelid = '\"OrderLst\"'::regclass",
         kRegistryNotifySql},
    };
    for (const auto& part : parts) {
        try {
            InRegistryTransaction(db, [&] {
                if (!any(db, part.exists))
                    db.Exec(part.make);
            });
        } catch (const KvfError&) {
        }
    }
}

} // namespace

void PrepareRegistry(Database& db) {
    if (db.IsServer()) {
        prepareServer(db);
    } else {
        // SQLite queues the writers (BEGIN IMMEDIATE), so there the index
        // only backs the checks up.
        try {
            db.Exec(kNumberIndexSql);
        } catch (const KvfError&) {
        }
    }
    FinishRegistryRemovals(db);
}

} // namespace kvf
