/*
 * Keeps the program's storage on a PostgreSQL server through libpq, within one schema that is made
 * the search path on each connect. Exec splits scripts and builds CREATE TABLE and ADD COLUMN
 * itself: each table gets a generated rowid key, and each declared type gets a domain of that
 * name, so column types can be read back from the catalog. Other SQL passes through ServerSql.
 * PgStatement keeps bound values as text, runs on its first Step or column question, and walks the
 * result rows. Every query goes through Run, which records the SQLSTATE for LastFault and Reason
 * and reconnects only outside a transaction.
 */
#include "catalog/pg_storage.h"

#include "base/error.h"
#include "base/text.h"
#include "catalog/database.h"
#include "catalog/pg_sql.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <optional>

namespace kvf {

namespace {

// Type oids of the server's built-in types the values are read by.
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kNumericOid = 1700;

// libpq returns null pointers for some of these calls; they become empty strings.
std::string Text(const char* s) {
    return s ? s : "";
}

// from_chars leaves v at 0 when the text is not a number and stops at the first character it
// cannot use, so "12.7" gives 12.
int64_t ParseInteger(const char* s) {
    int64_t v = 0;
    std::from_chars(s, s + std::char_traits<char>::length(s), v);
    return v;
}

double ParseDouble(const char* s) {
    double v = 0;
    std::from_chars(s, s + std::char_traits<char>::length(s), v);
    return v;
}

// A declared type from a column's server type: the domain's name, or one for a plain type.
std::string DeclaredType(const std::string& typeName, const std::string& typeType,
                         const std::string& format) {
    // typtype "d" marks a domain, whose name is the declared type ensureDomain created. Any other
    // type is mapped back from its formatted server name.
    return typeType == "d" ? typeName : DeclaredTypeOfServerType(format);
}

// A result that clears itself.
struct Result {
    // Owns the PGresult and clears it once at scope exit; copying is deleted so it is never
    // cleared twice.
    explicit Result(PGresult* r) : r(r) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int Rows() const { return PQntuples(r); }
    std::string At(int row, int column) const { return PQgetvalue(r, row, column); }
    PGresult* r;
};

class PgStatement final : public StoredStatement {
public:
    // Slots are sized from the highest ?N number. Each starts unset, which is sent as SQL NULL, in
    // text format.
    PgStatement(PgStorage& db, const std::string& sql) : db_(db) {
        int parameters = 0;
        sql_ = ServerSql(sql, &parameters);
        params_.resize(static_cast<size_t>(parameters));
        formats_.assign(static_cast<size_t>(parameters), 0);
        // An insert reports the rowid it gave, as SQLite's last insert rowid does.
        const std::string head = Trim(sql_.substr(0, 7));
        insert_ = SameText(head, "INSERT") && sql_.find("RETURNING") == std::string::npos &&
                  sql_.find("returning") == std::string::npos;
        // This relies on the rowid column that createTable puts in every table.
        if (insert_)
            sql_ += " RETURNING rowid";
    }
    ~PgStatement() override { PQclear(result_); }

    // Indexes are 1-based. A value IsBlank accepts binds NULL. Numbers are sent as their text. The
    // format goes back to text in case the slot held a blob before.
    void Bind(int index, const Value& value) override {
        auto& slot = param(index);
        formats_[static_cast<size_t>(index - 1)] = 0;
        if (IsBlank(value)) {
            slot.reset();
        } else if (const auto* i = std::get_if<int64_t>(&value)) {
            slot = std::to_string(*i);
        } else if (const auto* d = std::get_if<double>(&value)) {
            // to_chars writes the shortest text that reads back to the same double, which fits in
            // this buffer.
            char text[32];
            const auto end = std::to_chars(text, text + sizeof text, *d).ptr;
            slot = std::string(text, end);
        } else {
            slot = std::get<std::string>(value);
        }
    }

    void BindBlob(int index, const std::string& bytes) override {
        param(index) = bytes;
        // Format 1 sends the bytes raw, so zeros inside them survive.
        formats_[static_cast<size_t>(index - 1)] = 1;
    }

    // The first call runs the statement. An insert always reports no rows; its RETURNING row only
    // supplies the rowid. For other statements row_ starts at -1, so the first Step moves to row
    // 0, and Step returns false once rows run out.
    bool Step() override {
        if (!result_)
            execute();
        if (insert_)
            return false;
        return ++row_ < rows_;
    }

    // Drops the result and every bound value, so the next Step runs the statement again and
    // unbound slots go as NULL.
    void Reset() override {
        PQclear(result_);
        result_ = nullptr;
        row_ = -1;
        for (auto& p : params_)
            p.reset();
    }

    int ColumnCount() const override {
        ensureResult();
        return PQnfields(result_);
    }

    std::string ColumnName(int i) const override {
        ensureResult();
        return Text(PQfname(result_, i));
    }

    std::string ColumnDeclType(int i) const override {
        ensureResult();
        const Oid table = PQftable(result_, i);
        // Computed columns have no table oid and get "". Otherwise the catalog is queried on each
        // call.
        return table == InvalidOid ? "" : db_.ColumnDeclType(table, PQftablecol(result_, i));
    }

    // Reads the row Step moved to. Results come in text format and are converted by the column's
    // type oid: booleans become 1 or 0, bytea is unescaped to raw bytes, and other types keep
    // their text at its exact length.
    Value Column(int i) const override {
        if (PQgetisnull(result_, row_, i))
            return Value{};
        const char* text = PQgetvalue(result_, row_, i);
        switch (PQftype(result_, i)) {
        case kInt2Oid:
        case kInt4Oid:
        case kInt8Oid:
            return ParseInteger(text);
        case kFloat4Oid:
        case kFloat8Oid:
        case kNumericOid:
            return ParseDouble(text);
        case kBoolOid:
            return int64_t{text[0] == 't' ? 1 : 0};
        case kByteaOid: {
            size_t n = 0;
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
            std::string out(reinterpret_cast<const char*>(bytes), n);
            PQfreemem(bytes);
            return out;
        }
        default:
            return std::string(text, static_cast<size_t>(PQgetlength(result_, row_, i)));
        }
    }

    // NULL gives 0, doubles are truncated toward zero (2.9 gives 2), and text gives its leading
    // integer.
    int64_t ColumnInt(int i) const override {
        const Value v = Column(i);
        if (const auto* n = std::get_if<int64_t>(&v))
            return *n;
        if (const auto* d = std::get_if<double>(&v))
            return static_cast<int64_t>(*d);
        if (const auto* s = std::get_if<std::string>(&v))
            return ParseInteger(s->c_str());
        return 0;
    }

private:
    std::optional<std::string>& param(int index) {
        // Accepts only 1 up to the highest parameter number in the SQL; anything else throws.
        if (index < 1 || static_cast<size_t>(index) > params_.size())
            throw KvfError("параметр " + std::to_string(index) + " не найден в SQL");
        return params_[static_cast<size_t>(index - 1)];
    }

    // Column details can be asked for before any Step, so the statement is run then; the
    // const_cast lets the const getters do this.
    void ensureResult() const {
        if (!result_)
            const_cast<PgStatement*>(this)->execute();
    }

    // Unset slots pass a null pointer, which libpq sends as NULL; lengths matter only for binary
    // slots. After an insert, the last returned rowid goes to the storage, which records it as the
    // inserted row's id.
    void execute() {
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (const auto& p : params_) {
            values.push_back(p ? p->data() : nullptr);
            lengths.push_back(p ? static_cast<int>(p->size()) : 0);
        }
        result_ = db_.Run(sql_, values, lengths, formats_);
        rows_ = PQntuples(result_);
        row_ = -1;
        if (insert_ && rows_ > 0)
            db_.NoteInsertedRowId(ParseInteger(PQgetvalue(result_, rows_ - 1, 0)));
    }

    PgStorage& db_;
    std::string sql_;
    bool insert_ = false;
    std::vector<std::optional<std::string>> params_;
    std::vector<int> formats_;
    PGresult* result_ = nullptr;
    int rows_ = 0;
    int row_ = -1;
};

// Server notices are dropped instead of being printed.
void IgnoreNotice(void*, const char*) {}

// The columns of a table ($1, any case) in the schema ($2): name, type name, type kind, server type.
const char* const kColumnsSql =
    "SELECT a.attname, t.typname, t.typtype, format_type(a.atttypid, a.atttypmod) "
    "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
    "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_type t ON t.oid = a.atttypid "
    "WHERE lower(c.relname) = lower($1) AND n.nspname = $2 AND c.relkind = 'r' "
    "AND a.attnum > 0 AND NOT a.attisdropped AND a.attname <> 'rowid' ORDER BY a.attnum";

} // namespace

// Connects at once; a failure throws from here.
PgStorage::PgStorage(std::string conninfo, std::string schema)
    : conninfo_(std::move(conninfo)), schema_(std::move(schema)) {
    connect();
}

PgStorage::~PgStorage() {
    PQfinish(conn_);
}

// Any earlier connection is closed first. On failure, host, port, user and database are read
// before PQfinish frees the connection, and go into the message along with libpq's own text.
void PgStorage::connect() {
    PQfinish(conn_);
    conn_ = PQconnectdb(conninfo_.c_str());
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string host = Text(PQhost(conn_));
        const std::string port = Text(PQport(conn_));
        const std::string user = Text(PQuser(conn_));
        const std::string database = Text(PQdb(conn_));
        const std::string library = Trim(Text(PQerrorMessage(conn_)));
        PQfinish(conn_);
        conn_ = nullptr;
        throw KvfError(
            "Не удалось подключиться к серверу базы данных " + host + (port.empty() ? "" : ":" + port) +
            ".\r\nПроверьте, что сервер запущен, адрес и порт указаны верно, пользователь " + user +
            " и база данных " + database + " существуют, а пароль записан в ~/.pgpass.\r\n[" + library + "]");
    }
    PQsetNoticeProcessor(conn_, &IgnoreNotice, nullptr);
    PQsetClientEncoding(conn_, "UTF8");
    // A new connection has no open transaction.
    inTransaction_ = false;
    const std::string quoted = QuoteIdentifier(schema_);
    // The schema is looked up by parameter but quoted into the DDL, since a parameter cannot stand
    // for an identifier. Setting the search path makes unqualified table names resolve in this
    // schema.
    if (Result(Run("SELECT 1 FROM pg_namespace WHERE nspname = $1", {schema_.c_str()})).Rows() == 0)
        PQclear(Run("CREATE SCHEMA IF NOT EXISTS " + quoted));
    PQclear(Run("SET search_path TO " + quoted));
}

void PgStorage::Reconnect() {
    connect();
}

PGresult* PgStorage::Run(const std::string& sql, const std::vector<const char*>& values,
                         const std::vector<int>& lengths, const std::vector<int>& formats) {
    // A connection found lost outside a transaction is made again and the
    // call sent once more; inside one, the work done so far is gone and the
    // caller must know (Database::InTransaction does it again).
    if (conn_ == nullptr || (inTransaction_ && PQstatus(conn_) == CONNECTION_BAD)) {
        // With no connection after a failed connect, or one lost inside a transaction, Run fails
        // with a connection SQLSTATE. LastFault then reports ConnectionLost, and no reconnect is
        // tried.
        sqlState_ = "08006";
        message_.clear();
        throw KvfError(Reason());
    }
    const auto exec = [&] {
        // The type array is null, so the server infers parameter types. The final 0 asks for text
        // results, which Column relies on.
        return PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                            lengths.empty() ? nullptr : lengths.data(),
                            formats.empty() ? nullptr : formats.data(), 0);
    };
    const auto succeeded = [](PGresult* r) {
        return PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    };
    sqlState_.clear();
    // Outside a transaction, a connection already known to be bad is reopened before sending.
    if (PQstatus(conn_) == CONNECTION_BAD)
        connect();
    PGresult* r = exec();
    // A failure that leaves the connection bad outside a transaction is retried once on a new
    // connection. Inside a transaction there is no retry, because the server has already dropped
    // the transaction.
    if (!succeeded(r) && !inTransaction_ && PQstatus(conn_) == CONNECTION_BAD) {
        PQclear(r);
        connect();
        r = exec();
    }
    if (succeeded(r))
        return r;
    // fail always throws, so callers only receive succeeded results, and they must clear them.
    fail(r);
}

void PgStorage::fail(PGresult* result) {
    // The SQLSTATE and primary message are kept for LastFault and Reason. When the server sent no
    // message, the connection's error text is used instead.
    sqlState_ = Text(PQresultErrorField(result, PG_DIAG_SQLSTATE));
    message_ = Text(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (message_.empty())
        message_ = Trim(Text(PQerrorMessage(conn_)));
    PQclear(result);
    // A broken connection with no SQLSTATE is recorded as 08006, so it classifies as
    // ConnectionLost.
    if (PQstatus(conn_) == CONNECTION_BAD && sqlState_.empty())
        sqlState_ = "08006";
    throw KvfError(Reason());
}

// An empty state, which Run leaves after clearing it on success, is None. Any state starting with
// 08 or 57P0, such as 08001 or 57P01, counts as ConnectionLost.
StorageFault PgStorage::LastFault() const {
    if (sqlState_.empty())
        return StorageFault::None;
    if (sqlState_ == "23505")
        return StorageFault::KeyViolation;
    if (sqlState_ == "40001")
        return StorageFault::Serialization;
    if (sqlState_ == "40P01")
        return StorageFault::Deadlock;
    if (sqlState_.rfind("08", 0) == 0 || sqlState_.rfind("57P0", 0) == 0)
        return StorageFault::ConnectionLost;
    return StorageFault::Other;
}

// Known states get a fixed message; any other state gets the server's own message.
std::string PgStorage::Reason() const {
    switch (LastFault()) {
    case StorageFault::KeyViolation:
        return "запись с таким ключом уже есть";
    case StorageFault::Serialization:
    case StorageFault::Deadlock:
        return "другая программа одновременно изменила те же данные";
    case StorageFault::ConnectionLost:
        return "связь с сервером базы данных потеряна";
    default:
        break;
    }
    if (sqlState_ == "42501")
        return "нет доступа к базе данных";
    if (sqlState_ == "25006")
        return "база данных доступна только для чтения";
    if (sqlState_ == "53100")
        return "нет места на диске";
    return message_;
}

// Statements run in order; the first failure throws and the rest are not run.
void PgStorage::Exec(const std::string& sql) {
    for (const std::string& statement : SplitStatements(sql))
        execOne(statement);
}

void PgStorage::execOne(const std::string& statement) {
    // Recognised DDL is rebuilt here so that its columns use domains. Everything else, including a
    // CREATE INDEX that has to run, is rewritten by ServerSql and sent.
    const TableDdl ddl = ReadTableDdl(statement);
    switch (ddl.Kind) {
    case TableDdl::Verb::CreateTable:
        // Without IF NOT EXISTS the table is always created, so an existing table makes the server
        // fail. HasTable ignores case when matching names.
        if (!ddl.IfNotExists || !HasTable(ddl.Name))
            createTable(ddl);
        return;
    case TableDdl::Verb::AddColumn: {
        const ColumnDdl& column = ddl.Columns.front();
        ensureDomain(column.DeclaredType);
        PQclear(Run("ALTER TABLE " + QuoteIdentifier(ddl.Name) + " ADD COLUMN " +
                    QuoteIdentifier(column.Name) + " " +
                    (column.DeclaredType.empty() ? "text" : QuoteIdentifier(column.DeclaredType))));
        return;
    }
    case TableDdl::Verb::CreateIndex:
        // hasIndex matches the name exactly, unlike HasTable.
        if (ddl.IfNotExists && hasIndex(ddl.Name))
            return;
        break;
    case TableDdl::Verb::None:
        break;
    }
    PQclear(Run(ServerSql(statement)));
}

void PgStorage::createTable(const TableDdl& ddl) {
    // rowid comes first in every table and is generated unless a value is given. That lets inserts
    // append RETURNING rowid, and lets copies keep their rowids, which RowIdsWritten then follows
    // up.
    std::string sql = "CREATE TABLE " + QuoteIdentifier(ddl.Name) +
                      " (rowid bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    for (const ColumnDdl& column : ddl.Columns) {
        ensureDomain(column.DeclaredType);
        sql += ", " + QuoteIdentifier(column.Name) + " " +
               (column.DeclaredType.empty() ? "text" : QuoteIdentifier(column.DeclaredType));
    }
    PQclear(Run(sql + ")"));
}

void PgStorage::ensureDomain(const std::string& declaredType) {
    if (declaredType.empty())
        return;
    // Looked up by exact name in the schema. The domain is created once, on the base type
    // ServerBaseType picks, and later columns with the same declared type reuse it.
    const Result found(Run("SELECT 1 FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace "
                           "WHERE t.typname = $1 AND n.nspname = $2",
                           {declaredType.c_str(), schema_.c_str()}));
    if (found.Rows() == 0)
        PQclear(
            Run("CREATE DOMAIN " + QuoteIdentifier(declaredType) + " AS " + ServerBaseType(declaredType)));
}

bool PgStorage::hasIndex(const std::string& name) {
    return Result(Run("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                      "WHERE c.relname = $1 AND n.nspname = $2 AND c.relkind = 'i'",
                      {name.c_str(), schema_.c_str()}))
               .Rows() > 0;
}

// Table names are matched ignoring case.
bool PgStorage::HasTable(const std::string& table) {
    return Result(Run("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                      "WHERE lower(c.relname) = lower($1) AND n.nspname = $2 AND c.relkind = 'r'",
                      {table.c_str(), schema_.c_str()}))
               .Rows() > 0;
}

std::vector<std::string> PgStorage::TableNames() {
    // Results are ordered by oid.
    const Result r(Run("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "WHERE n.nspname = $1 AND c.relkind = 'r' ORDER BY c.oid",
                       {schema_.c_str()}));
    std::vector<std::string> names;
    for (int i = 0; i < r.Rows(); ++i)
        names.push_back(r.At(i, 0));
    return names;
}

// Rebuilds a CREATE TABLE from the catalog, without rowid. Columns with no known type get no type,
// and a table with no columns found gives "".
std::string PgStorage::CreateTableSql(const std::string& table) {
    const Result r(Run(kColumnsSql, {table.c_str(), schema_.c_str()}));
    std::string sql;
    for (int i = 0; i < r.Rows(); ++i) {
        const std::string type = DeclaredType(r.At(i, 1), r.At(i, 2), r.At(i, 3));
        sql += (i ? ", " : "") + QuoteIdentifier(r.At(i, 0)) + (type.empty() ? "" : " " + type);
    }
    return r.Rows() == 0 ? "" : "CREATE TABLE " + QuoteIdentifier(table) + " (" + sql + ")";
}

// Run this after rows are written with explicit rowids. With false as its last argument, setval
// makes the given value the next one handed out: a max rowid of 41 means the next generated rowid
// is 42, and an empty table starts again at 1.
void PgStorage::RowIdsWritten(const std::string& table) {
    const std::string qualified = QuoteIdentifier(schema_) + "." + QuoteIdentifier(table);
    PQclear(
        Run("SELECT setval(pg_get_serial_sequence($1, 'rowid'), coalesce(max(rowid), 0) + 1, false) FROM " +
                qualified,
            {qualified.c_str()}));
}

std::vector<FieldDef> PgStorage::TableFields(const std::string& table) {
    const Result r(Run(kColumnsSql, {table.c_str(), schema_.c_str()}));
    std::vector<FieldDef> fields;
    for (int i = 0; i < r.Rows(); ++i)
        fields.push_back(
            FieldDefFromDeclaredType(r.At(i, 0), DeclaredType(r.At(i, 1), r.At(i, 2), r.At(i, 3))));
    return fields;
}

std::string PgStorage::ColumnDeclType(unsigned tableOid, int column) {
    // The oid and the column number go to the server as text parameters.
    const std::string table = std::to_string(tableOid);
    const std::string number = std::to_string(column);
    const Result r(Run("SELECT t.typname, t.typtype, format_type(a.atttypid, a.atttypmod) "
                       "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
                       "WHERE a.attrelid = $1 AND a.attnum = $2",
                       {table.c_str(), number.c_str()}));
    return r.Rows() == 0 ? "" : DeclaredType(r.At(0, 0), r.At(0, 1), r.At(0, 2));
}

std::unique_ptr<StoredStatement> PgStorage::Prepare(const std::string& sql) {
    // The statement keeps a reference to this storage, so it must not outlive it.
    return std::make_unique<PgStatement>(*this, sql);
}

void PgStorage::Begin() {
    // Under serializable isolation, conflicting concurrent writes fail with a serialization
    // SQLSTATE, which LastFault reports as Serialization. The flag is set only after BEGIN
    // succeeds.
    PQclear(Run("BEGIN ISOLATION LEVEL SERIALIZABLE"));
    inTransaction_ = true;
}

void PgStorage::Commit() {
    // A COMMIT that meets a lost connection must fail, never go to a new one.
    try {
        PQclear(Run("COMMIT"));
    } catch (const KvfError&) {
        // inTransaction_ is still set while COMMIT runs, which keeps Run from reconnecting; the
        // flag is cleared on both paths.
        inTransaction_ = false;
        throw;
    }
    inTransaction_ = false;
}

void PgStorage::Rollback() {
    // The flag is cleared first. ROLLBACK is sent only on a connection that is OK, since Run
    // throws when it finds a connection lost inside a transaction.
    inTransaction_ = false;
    if (conn_ != nullptr && PQstatus(conn_) == CONNECTION_OK)
        PQclear(Run("ROLLBACK"));
}

} // namespace kvf
