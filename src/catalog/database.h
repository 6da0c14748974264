#pragma once
// Database: one of the three databases (catalog, registry, reports), either
// an SQLite file in a database folder (catalog.sqlite, registry.sqlite,
// reports.sqlite) or a schema of a PostgreSQL database (catalog, registry,
// reports). Callers write SQLite's dialect; the back end (catalog/storage.h)
// reads it in its own.

#include "catalog/field.h"
#include "catalog/schema.h"
#include "catalog/storage.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvf {

class Database {
public:
    Database(std::string alias, DatabaseKind kind);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Alias() const { return alias_; }
    DatabaseKind Kind() const { return kind_; }

    // Opens folder/<file>; a missing file is created with the empty tables,
    // or with `create` off raises. Raises KvfError when the file cannot be opened.
    void Open(const std::string& folder, bool create = true);
    // Opens an existing or new SQLite file by its full path, without adding tables.
    void OpenFile(const std::string& path);
    // Opens this database's schema on a PostgreSQL server, given by a
    // postgresql:// URL or a key=value string; passwords come from ~/.pgpass
    // or the service file. Missing tables are created when the user may; a
    // user who may only read opens an existing schema as well.
    void OpenServer(const std::string& url);
    void Close();
    bool IsOpen() const { return storage_ != nullptr; }
    bool IsServer() const { return server_; }
    // The folder of an SQLite file; empty on a server.
    const std::string& Folder() const { return folder_; }
    // The SQLite file, or the server's URL.
    const std::string& Path() const { return path_; }

    void Exec(const std::string& sql);
    // Fields of a table from its declared column types; empty when the table is missing.
    std::vector<FieldDef> TableFields(const std::string& table);
    bool HasTable(const std::string& table);
    // The tables in the order they were created.
    std::vector<std::string> TableNames();
    // CREATE TABLE of a table with its columns' declared types, in SQLite's dialect; "" when missing.
    std::string CreateTableSql(const std::string& table);

    // How long a call waits for another program's lock before it fails as
    // busy (SQLite; a server queues the calls itself); the wait listener
    // (base/wait_listener.h) hears of a wait that lasts.
    void SetBusyTimeout(std::chrono::milliseconds timeout);
    int64_t LastInsertRowId() const;
    // Raises KvfError with the reason of the last failed call, in Russian.
    [[noreturn]] void Raise(const std::string& context) const;
    // What the last failed call met: a broken unique index, a serialisation
    // failure or deadlock on the server (the transaction may be tried again),
    // a lost connection.
    StorageFault LastFault() const;
    // Whether the last failed call broke a unique index.
    bool KeyViolated() const { return LastFault() == StorageFault::KeyViolation; }

    // Begins a transaction; rolled back on destruction unless committed. On
    // the server it is SERIALIZABLE.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void Commit();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        Database& db_;
        bool done_ = false;
    };

    // Runs `work` in a Transaction and commits it. When the server's
    // connection is lost on the way, connects again and runs it once more;
    // a second failure is raised. Either way nothing is half written.
    void InTransaction(const std::function<void()>& work);

    // The back end; raises KvfError when the database is not open.
    Storage& Store() const;

private:
    std::string alias_;
    DatabaseKind kind_;
    std::string folder_;
    std::string path_;
    std::unique_ptr<Storage> storage_;
    bool server_ = false;
};

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(Database& db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, const Value& value); // from 1
    void BindBlob(int index, const std::string& bytes);
    // True while a row is available.
    bool Step();
    void Reset();
    int ColumnCount() const;
    std::string ColumnName(int i) const;
    // The declared type of a result column that is a plain table column; "" otherwise.
    std::string ColumnDeclType(int i) const;
    Value Column(int i) const;
    int64_t ColumnInt(int i) const;

private:
    std::unique_ptr<StoredStatement> stmt_;
};

// Binds a value as the field stores it: blobs as blobs, the rest as they are.
void BindField(Statement& st, int index, const FieldDef& field, const Value& value);

// "PriceGrp" -> "\"PriceGrp\"" for SQL text.
std::string QuoteIdentifier(const std::string& name);

// The schema of a database on the server: "catalog", "registry", "reports".
const char* ServerSchemaName(DatabaseKind kind);

} // namespace kvf
