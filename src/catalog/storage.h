#pragma once
// The storage interface under Database and Statement: one connection of a
// back end (an SQLite file, a PostgreSQL server) and its prepared statements.
// SQL texts reach it in SQLite's dialect with ?N parameters; a back end that
// speaks another dialect translates them.

#include "catalog/field.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvf {

// What the last failed call of a connection met.
enum class StorageFault {
    None,
    KeyViolation,   // a unique index refused the row
    Serialization,  // the server could not order this transaction after a concurrent one
    Deadlock,       // the server broke a deadlock by failing this transaction
    ConnectionLost, // the server went away; the transaction is gone
    Other,
};

class StoredStatement {
public:
    virtual ~StoredStatement() = default;
    virtual void Bind(int index, const Value& value) = 0; // from 1
    virtual void BindBlob(int index, const std::string& bytes) = 0;
    virtual bool Step() = 0;
    virtual void Reset() = 0;
    virtual int ColumnCount() const = 0;
    virtual std::string ColumnName(int i) const = 0;
    virtual std::string ColumnDeclType(int i) const = 0;
    virtual Value Column(int i) const = 0;
    virtual int64_t ColumnInt(int i) const = 0;
};

class Storage {
public:
    virtual ~Storage() = default;
    // Runs one or more statements without parameters.
    virtual void Exec(const std::string& sql) = 0;
    virtual std::unique_ptr<StoredStatement> Prepare(const std::string& sql) = 0;
    // Fields of a table from its declared column types; empty when the table is missing.
    virtual std::vector<FieldDef> TableFields(const std::string& table) = 0;
    virtual bool HasTable(const std::string& table) = 0;
    // The tables in the order they were created.
    virtual std::vector<std::string> TableNames() = 0;
    // CREATE TABLE of a table with its columns' declared types, in SQLite's dialect.
    virtual std::string CreateTableSql(const std::string& table) = 0;
    // Rows were written with rowids of their own: new rows go on after the highest.
    virtual void RowIdsWritten(const std::string& table) = 0;
    virtual int64_t LastInsertRowId() const = 0;
    // Begins a write transaction with the isolation the registry relies on.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual StorageFault LastFault() const = 0;
    // The reason of the last failed call in the program's language.
    virtual std::string Reason() const = 0;
    // Connects again after a lost connection; raises KvfError when it cannot.
    virtual void Reconnect() = 0;
};

} // namespace kvf
