#pragma once
// The SQLite back end: one database file through SQLite's C API. A call that
// meets another program's lock waits up to the busy timeout, telling the wait
// listener (base/wait_listener.h) of a wait that lasts.

#include "catalog/storage.h"

#include <chrono>

struct sqlite3;

namespace kvf {

class SqliteStorage final : public Storage {
public:
    // Opens or creates the file; raises KvfError when it cannot be opened.
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;

    void Exec(const std::string& sql) override;
    std::unique_ptr<StoredStatement> Prepare(const std::string& sql) override;
    std::vector<FieldDef> TableFields(const std::string& table) override;
    bool HasTable(const std::string& table) override;
    std::vector<std::string> TableNames() override;
    std::string CreateTableSql(const std::string& table) override;
    void RowIdsWritten(const std::string& table) override;
    int64_t LastInsertRowId() const override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    StorageFault LastFault() const override;
    std::string Reason() const override;
    void Reconnect() override;

    sqlite3* Handle() const { return db_; }
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    // Tells the listener that a noted wait is over; called after every call that may wait.
    void EndWait();
    [[noreturn]] void Raise() const;

private:
    static int busyHandler(void* self, int count);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::chrono::milliseconds busyTimeout_{2000};
    std::chrono::steady_clock::time_point waitStart_;
    bool waitNoted_ = false;
};

} // namespace kvf
