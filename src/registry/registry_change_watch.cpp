#include "registry/registry_change_watch.h"

#include "base/error.h"
#include "catalog/database.h"
#include "registry/registry_notify_watch.h"

#include <sqlite3.h>

#include <optional>
#include <string>

namespace kvf {

namespace {

class SqliteRegistryChangeWatch : public RegistryChangeWatch {
public:
    explicit SqliteRegistryChangeWatch(const std::string& path) {
        // Read-write, so a journal left by a program that died is rolled back
        // here as by any reader; no busy handler, so a locked registry answers
        // at once.
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &dataVersion_, nullptr);
        if (rc != SQLITE_OK) {
            const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw KvfError("Не удалось открыть базу данных \"" + path + "\": " + reason);
        }
        seen_ = read();
    }
    ~SqliteRegistryChangeWatch() override {
        sqlite3_finalize(dataVersion_);
        sqlite3_close(db_);
    }
    SqliteRegistryChangeWatch(const SqliteRegistryChangeWatch&) = delete;
    SqliteRegistryChangeWatch& operator=(const SqliteRegistryChangeWatch&) = delete;

    bool Changed() override {
        const std::optional<sqlite3_int64> now = read();
        if (!now)
            return false;
        // Not read when the watch was made (the registry was locked): a change may have been missed.
        const bool changed = !seen_ || *now != *seen_;
        seen_ = now;
        return changed;
    }

private:
    // Nothing while the registry is locked.
    std::optional<sqlite3_int64> read() {
        std::optional<sqlite3_int64> version;
        if (sqlite3_step(dataVersion_) == SQLITE_ROW)
            version = sqlite3_column_int64(dataVersion_, 0);
        sqlite3_reset(dataVersion_);
        return version;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    std::optional<sqlite3_int64> seen_;
};

} // namespace

std::unique_ptr<RegistryChangeWatch> WatchRegistry(const Database& registry) {
    if (!registry.IsOpen())
        throw KvfError("База данных не открыта: " + registry.Alias());
    if (registry.IsServer())
        return ListenForRegistryChanges(registry.Path(),
                                        RegistryChannel(ServerSchemaName(DatabaseKind::Registry)));
    return std::make_unique<SqliteRegistryChangeWatch>(registry.Path());
}

} // namespace kvf
