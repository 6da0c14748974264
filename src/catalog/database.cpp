/*
 * Implements Database over a Storage back end (an SQLite file or a PostgreSQL schema), along with
 * Statement and small SQL helpers. Open, OpenFile and OpenServer close any current back end first,
 * then make a new one; a new database then gets its schema SQL. Every other call goes through
 * Store, which raises when nothing is open. Transaction begins in its constructor and rolls back
 * in its destructor unless Commit ran, and InTransaction wraps it with a single retry after a lost
 * connection.
 */
#include "catalog/database.h"

#include "base/error.h"
#include "base/input_file.h"
#include "catalog/pg_storage.h"
#include "catalog/sqlite_storage.h"

#include <filesystem>

namespace kvf {

// Doubles each embedded double quote and wraps the whole name, e.g. a"b becomes "a""b".
std::string QuoteIdentifier(const std::string& name) {
    std::string r = "\"";
    for (char c : name) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}

// Only a blob field holding a string is bound as a blob; any other value of a blob field, and
// every other field, takes the plain Bind.
void BindField(Statement& st, int index, const FieldDef& field, const Value& value) {
    if (field.Kind == FieldKind::Blob && std::holds_alternative<std::string>(value))
        st.BindBlob(index, std::get<std::string>(value));
    else
        st.Bind(index, value);
}

const char* ServerSchemaName(DatabaseKind kind) {
    switch (kind) {
    case DatabaseKind::Catalog:
        return "catalog";
    case DatabaseKind::Registry:
        return "registry";
    case DatabaseKind::Report:
        return "reports";
    }
    // Reached only for a value outside the enum, which gives an empty schema name.
    return "";
}

Database::Database(std::string alias, DatabaseKind kind) : alias_(std::move(alias)), kind_(kind) {}

Database::~Database() {
    Close();
}

Storage& Database::Store() const {
    if (!storage_)
        throw KvfError("база данных не открыта");
    return *storage_;
}

StorageFault Database::LastFault() const {
    return storage_ ? storage_->LastFault() : StorageFault::None;
}

void Database::Raise(const std::string& context) const {
    // With nothing open there is no back end to ask, so a fixed reason is used. An empty context
    // gives the reason alone.
    std::string msg = storage_ ? storage_->Reason() : "база данных не открыта";
    throw KvfError(context.empty() ? msg : context + ": " + msg);
}

void Database::Open(const std::string& folder, bool create) {
    std::string path = (std::filesystem::path(folder) / DatabaseFileName(kind_)).string();
    // Whether the file existed decides the rest. A missing file is refused without `create`, needs
    // an existing folder, and then gets the schema; an existing file is opened as it is.
    bool existed = std::filesystem::exists(path);
    if (!existed && !create)
        throw KvfError("Файл базы данных не найден: " + path);
    if (!existed && !std::filesystem::is_directory(folder))
        throw KvfError("Папка базы данных не найдена: " + folder);
    // The catalog's tables are loaded whole: the same limits as for any file read whole.
    if (existed && kind_ == DatabaseKind::Catalog)
        CheckInputFile(path);
    OpenFile(path);
    // Replaces the folder that OpenFile derived from the path with the caller's own string.
    folder_ = folder;
    if (!existed) {
        try {
            // If writing the schema fails, the connection is closed and the new file is deleted
            // before the error goes on, so no file without tables is left behind.
            Exec(std::string("BEGIN;") + SchemaSql(kind_) + "COMMIT;");
        } catch (...) {
            Close();
            std::filesystem::remove(path);
            throw;
        }
    }
}

void Database::OpenFile(const std::string& path) {
    // The old back end is dropped first, so if the new one fails to open, the database is left
    // closed rather than still on the old file.
    Close();
    storage_ = std::make_unique<SqliteStorage>(path);
    path_ = path;
    folder_ = std::filesystem::path(path).parent_path().string();
}

void Database::OpenServer(const std::string& url) {
    Close();
    storage_ = std::make_unique<PgStorage>(url, ServerSchemaName(kind_));
    server_ = true;
    path_ = url;
    try {
        // Seats that open a new schema at once create its tables one after another.
        InTransaction([&] {
            // This transaction-scoped advisory lock makes seats create a schema one after another,
            // and it is released when the transaction ends. Adding the kind to a fixed base gives
            // each of the three schemas its own key.
            Statement lock(*this, "SELECT pg_advisory_xact_lock(?1)");
            lock.Bind(1, Value{int64_t{0x6b76660000} + static_cast<int>(kind_)});
            lock.Step();
            Exec(SchemaSql(kind_));
        });
    } catch (...) {
        // A failure in any step, the lock included, leaves the database closed.
        Close();
        throw;
    }
}

void Database::SetBusyTimeout(std::chrono::milliseconds timeout) {
    // Only an SQLite back end takes a timeout; on a server this does nothing.
    if (auto* sqlite = dynamic_cast<SqliteStorage*>(storage_.get()))
        sqlite->SetBusyTimeout(timeout);
}

void Database::Close() {
    storage_.reset();
    // path_ and folder_ keep their values after Close.
    server_ = false;
}

void Database::Exec(const std::string& sql) {
    Store().Exec(sql);
}

int64_t Database::LastInsertRowId() const {
    return Store().LastInsertRowId();
}

bool Database::HasTable(const std::string& table) {
    return Store().HasTable(table);
}

std::vector<std::string> Database::TableNames() {
    return Store().TableNames();
}

std::string Database::CreateTableSql(const std::string& table) {
    return Store().CreateTableSql(table);
}

std::vector<FieldDef> Database::TableFields(const std::string& table) {
    return Store().TableFields(table);
}

Database::Transaction::Transaction(Database& db) : db_(db) {
    db_.Store().Begin();
}

Database::Transaction::~Transaction() {
    // Rollback errors are swallowed, because this destructor may run while an error that skipped
    // Commit is unwinding the stack.
    if (!done_) {
        try {
            db_.Store().Rollback();
        } catch (...) {
        }
    }
}

void Database::Transaction::Commit() {
    db_.Store().Commit();
    // done_ is set only once Commit returns, so a failed Commit still rolls back in the
    // destructor.
    done_ = true;
}

void Database::InTransaction(const std::function<void()>& work) {
    for (int attempt = 0;; ++attempt) {
        try {
            Transaction tx(*this);
            work();
            tx.Commit();
            return;
        } catch (const KvfError&) {
            // Retries at most once, and only when the back end reports a lost connection. Any
            // other KvfError, and any error on the second attempt, propagates; errors of other
            // types are never caught.
            if (attempt > 0 || LastFault() != StorageFault::ConnectionLost)
                throw;
        }
        // By now the first Transaction has been destroyed and rolled back. `work` then runs again
        // from the start, so it must be safe to repeat.
        Store().Reconnect();
    }
}

// The statement is prepared here; on a database that is not open, Store raises.
Statement::Statement(Database& db, const std::string& sql) : stmt_(db.Store().Prepare(sql)) {}

Statement::~Statement() = default;

void Statement::Bind(int index, const Value& value) {
    stmt_->Bind(index, value);
}

void Statement::BindBlob(int index, const std::string& bytes) {
    stmt_->BindBlob(index, bytes);
}

bool Statement::Step() {
    return stmt_->Step();
}

void Statement::Reset() {
    stmt_->Reset();
}

int Statement::ColumnCount() const {
    return stmt_->ColumnCount();
}

std::string Statement::ColumnName(int i) const {
    return stmt_->ColumnName(i);
}

std::string Statement::ColumnDeclType(int i) const {
    return stmt_->ColumnDeclType(i);
}

Value Statement::Column(int i) const {
    return stmt_->Column(i);
}

int64_t Statement::ColumnInt(int i) const {
    return stmt_->ColumnInt(i);
}

} // namespace kvf
