#pragma once
// The PostgreSQL back end: one connection through libpq, its search path set
// to the schema of one of the three databases. Every table has a `rowid`
// identity column that keeps the stored order as SQLite's rowid does, and
// every declared column type (TEXT(10), INT16, MONEY, ...) is a domain of
// that name over a server type, so the declared types read back unchanged.

#include "catalog/storage.h"

#include <string>

struct pg_conn;
struct pg_result;

namespace kvf {

class PgStorage final : public Storage {
public:
    // Connects with a postgresql:// URL or a key=value string and makes the
    // schema current, creating it when missing and allowed. Raises KvfError
    // naming the server and what to check when it cannot be reached.
    PgStorage(std::string conninfo, std::string schema);
    ~PgStorage() override;

    void Exec(const std::string& sql) override;
    std::unique_ptr<StoredStatement> Prepare(const std::string& sql) override;
    std::vector<FieldDef> TableFields(const std::string& table) override;
    bool HasTable(const std::string& table) override;
    std::vector<std::string> TableNames() override;
    std::string CreateTableSql(const std::string& table) override;
    void RowIdsWritten(const std::string& table) override;
    int64_t LastInsertRowId() const override { return lastInsertRowId_; }
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    StorageFault LastFault() const override;
    std::string Reason() const override;
    void Reconnect() override;

    // Runs a statement already in the server's dialect; the result belongs to
    // the caller. Raises KvfError on failure, noting the fault.
    pg_result* Run(const std::string& sql, const std::vector<const char*>& values = {},
                   const std::vector<int>& lengths = {}, const std::vector<int>& formats = {});
    void NoteInsertedRowId(int64_t rowId) { lastInsertRowId_ = rowId; }
    // The declared type of a column given by its table's oid and number; "" when unknown.
    std::string ColumnDeclType(unsigned tableOid, int column);
    const std::string& Schema() const { return schema_; }

private:
    void connect();
    void execOne(const std::string& statement);
    void createTable(const struct TableDdl& ddl);
    void ensureDomain(const std::string& declaredType);
    bool hasIndex(const std::string& name);
    [[noreturn]] void fail(pg_result* result);

    std::string conninfo_;
    std::string schema_;
    pg_conn* conn_ = nullptr;
    bool inTransaction_ = false;
    std::string sqlState_;
    std::string message_;
    int64_t lastInsertRowId_ = 0;
};

} // namespace kvf
