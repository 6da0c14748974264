/*
 * Implements the SQLite back end. SqliteStorage owns the connection, and each SqliteStatement
 * wraps one prepared statement while holding a reference back to its storage for raising errors
 * and ending waits. A busy handler, installed at open, retries a locked call every 20 ms until the
 * busy timeout. After kWaitNoteAfter it tells the current wait listener, which may stop the wait
 * early. Each call that can wait (prepare, step, exec) then calls EndWait so the listener hears
 * the end. Failures become KvfError with a reason from SqliteReason, and LastFault singles out
 * unique-key violations.
 */
#include "catalog/sqlite_storage.h"

#include "base/error.h"
#include "base/wait_listener.h"
#include "catalog/database.h"

#include <sqlite3.h>

namespace kvf {

namespace {

// How often a waiting call tries the lock again and asks the listener.
constexpr std::chrono::milliseconds kBusyPoll{20};

// The reason of a failed SQLite call in the program's language; SQL faults
// that only a developer meets keep SQLite's own text.
std::string SqliteReason(sqlite3* db) {
    // The low byte of an extended code is its primary code, so every extended I/O error, for
    // example, lands on the SQLITE_IOERR case.
    switch (sqlite3_errcode(db) & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "база данных занята другой программой";
    case SQLITE_READONLY:
        return "база данных доступна только для чтения";
    case SQLITE_FULL:
        return "нет места на диске";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "нет доступа к базе данных";
    case SQLITE_CANTOPEN:
        return "файл базы данных не открывается";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "файл базы данных повреждён";
    case SQLITE_IOERR:
        return "ошибка чтения или записи файла базы данных";
    case SQLITE_CONSTRAINT:
        return "запись с таким ключом уже есть";
    default:
        // Any other code keeps SQLite's own message text.
        return sqlite3_errmsg(db);
    }
}

class SqliteStatement final : public StoredStatement {
public:
    SqliteStatement(SqliteStorage& db, const std::string& sql) : db_(db) {
        const int rc = sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &stmt_, nullptr);
        // Preparing can wait on a lock, so a noted wait is ended before any failure is raised.
        db.EndWait();
        if (rc != SQLITE_OK)
            db.Raise();
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    void Bind(int index, const Value& value) override {
        int rc = SQLITE_OK;
        // A blank value binds NULL whatever its type. A value that is not an integer or a real
        // must hold a string, or std::get throws.
        if (IsBlank(value))
            rc = sqlite3_bind_null(stmt_, index);
        else if (const auto* i = std::get_if<int64_t>(&value))
            rc = sqlite3_bind_int64(stmt_, index, *i);
        else if (const auto* d = std::get_if<double>(&value))
            rc = sqlite3_bind_double(stmt_, index, *d);
        else {
            const auto& s = std::get<std::string>(value);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away once Bind
            // returns.
            rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            db_.Raise();
    }

    void BindBlob(int index, const std::string& bytes) override {
        if (sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
            db_.Raise();
    }

    bool Step() override {
        const int rc = sqlite3_step(stmt_);
        db_.EndWait();
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Raise never returns, so every result other than a row or done ends in a KvfError.
        db_.Raise();
    }

    void Reset() override {
        sqlite3_reset(stmt_);
        // Clearing the bindings makes every parameter NULL again for the next run, not the values
        // of the last one.
        sqlite3_clear_bindings(stmt_);
    }

    int ColumnCount() const override { return sqlite3_column_count(stmt_); }

    std::string ColumnName(int i) const override {
        const char* n = sqlite3_column_name(stmt_, i);
        return n ? n : "";
    }

    std::string ColumnDeclType(int i) const override {
        const char* t = sqlite3_column_decltype(stmt_, i);
        return t ? t : "";
    }

    Value Column(int i) const override {
        switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(stmt_, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt_, i);
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // Both text and blob come back as a std::string of exactly column_bytes bytes, so text
            // holding zero bytes is kept whole. SQL NULL becomes an empty Value.
            const void* p = sqlite3_column_blob(stmt_, i);
            int n = sqlite3_column_bytes(stmt_, i);
            return std::string(static_cast<const char*>(p), static_cast<size_t>(n));
        }
        default:
            return Value{};
        }
    }

    int64_t ColumnInt(int i) const override { return sqlite3_column_int64(stmt_, i); }

private:
    SqliteStorage& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

SqliteStorage::SqliteStorage(const std::string& path) : path_(path) {
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // db_ can still be null when the open fails before SQLite allocates a handle. In that case
        // both texts come from the result code instead.
        const std::string reason = db_ ? SqliteReason(db_) : sqlite3_errstr(rc);
        const std::string library = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // SQLite usually hands back a handle even when the open fails, so it is closed here before
        // throwing.
        sqlite3_close(db_);
        throw KvfError("Не удалось открыть базу данных \"" + path + "\": " + reason +
                       ".\r\nПроверьте, что папка базы данных существует и в неё разрешена запись.\r\n[" +
                       library + "]");
    }
    // Installs the busy handler with the default 2000 ms timeout.
    SetBusyTimeout(busyTimeout_);
}

SqliteStorage::~SqliteStorage() {
    // close_v2 lets the connection close once any statements still alive are finalized.
    sqlite3_close_v2(db_);
}

void SqliteStorage::Raise() const {
    throw KvfError(SqliteReason(db_));
}

StorageFault SqliteStorage::LastFault() const {
    // Only the extended code tells a unique-index refusal apart; other constraint failures such as
    // NOT NULL count as Other.
    switch (sqlite3_extended_errcode(db_)) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return StorageFault::None;
    case SQLITE_CONSTRAINT_UNIQUE:
        return StorageFault::KeyViolation;
    default:
        return StorageFault::Other;
    }
}

std::string SqliteStorage::Reason() const {
    return SqliteReason(db_);
}

// A file connection is never lost, so there is nothing to connect again.
void SqliteStorage::Reconnect() {}

void SqliteStorage::SetBusyTimeout(std::chrono::milliseconds timeout) {
    busyTimeout_ = timeout;
    // The handler reads busyTimeout_ on each try, so a new timeout applies from the next wait.
    sqlite3_busy_handler(db_, &SqliteStorage::busyHandler, this);
}

int SqliteStorage::busyHandler(void* self, int count) {
    SqliteStorage& db = *static_cast<SqliteStorage*>(self);
    const auto now = std::chrono::steady_clock::now();
    // SQLite passes 0 on the first try for a lock, which starts the clock for this wait.
    if (count == 0)
        db.waitStart_ = now;
    const auto waited = now - db.waitStart_;
    if (waited >= db.busyTimeout_)
        return 0;
    WaitListener* listener = CurrentWaitListener();
    if (listener && waited >= kWaitNoteAfter) {
        // WaitStarted is sent once per wait; from then on each try asks the listener whether to go
        // on.
        if (!db.waitNoted_) {
            db.waitNoted_ = true;
            listener->WaitStarted(WaitKind::Database, db.path_);
        }
        if (!listener->KeepWaiting())
            return 0;
    }
    sqlite3_sleep(static_cast<int>(kBusyPoll.count()));
    return 1;
}

void SqliteStorage::EndWait() {
    // Only a wait that was noted gets WaitEnded, so the listener hears one end for each start. The
    // flag is cleared even when no listener remains.
    if (waitNoted_) {
        waitNoted_ = false;
        if (WaitListener* listener = CurrentWaitListener())
            listener->WaitEnded();
    }
}

void SqliteStorage::Exec(const std::string& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    EndWait();
    if (rc != SQLITE_OK) {
        // The error text is dropped; Raise builds the reason from the connection's error code
        // instead.
        sqlite3_free(err);
        Raise();
    }
}

std::unique_ptr<StoredStatement> SqliteStorage::Prepare(const std::string& sql) {
    return std::make_unique<SqliteStatement>(*this, sql);
}

int64_t SqliteStorage::LastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

void SqliteStorage::Begin() {
    // IMMEDIATE takes the write lock at the start, so a lock held by another program is met here
    // rather than at the first write.
    Exec("BEGIN IMMEDIATE");
}

void SqliteStorage::Commit() {
    Exec("COMMIT");
}

void SqliteStorage::Rollback() {
    Exec("ROLLBACK");
}

bool SqliteStorage::HasTable(const std::string& table) {
    // Table names are matched without regard to case. The statement is finalized when the function
    // returns.
    SqliteStatement st(*this, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    st.Bind(1, Value{table});
    return st.Step();
}

std::vector<std::string> SqliteStorage::TableNames() {
    std::vector<std::string> names;
    // The escape makes `_` literal, so only SQLite's own sqlite_ tables are left out. Ordering by
    // sqlite_master's rowid gives the order the tables were added.
    SqliteStatement st(*this,
                       "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' "
                       "ESCAPE '\\' ORDER BY rowid");
    while (st.Step())
        names.push_back(std::get<std::string>(st.Column(0)));
    return names;
}

std::string SqliteStorage::CreateTableSql(const std::string& table) {
    SqliteStatement st(*this, "SELECT sql FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE");
    st.Bind(1, Value{table});
    return st.Step() ? std::get<std::string>(st.Column(0)) : "";
}

// SQLite numbers new rows after the highest rowid by itself.
void SqliteStorage::RowIdsWritten(const std::string&) {}

std::vector<FieldDef> SqliteStorage::TableFields(const std::string& table) {
    std::vector<FieldDef> fields;
    SqliteStatement st(*this, "PRAGMA table_info(" + QuoteIdentifier(table) + ")");
    while (st.Step())
        fields.push_back(
            FieldDefFromDeclaredType(std::get<std::string>(st.Column(1)),
                                     IsBlank(st.Column(2)) ? "" : ValueAsString({}, st.Column(2))));
    return fields;
}

} // namespace kvf
