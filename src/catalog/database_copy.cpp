/*
 * Copies every table of one database into another inside a single transaction on the target,
 * keeping each row's rowid. Target tables that the source lacks are emptied. Each source table is
 * created or widened on the target, emptied, and then filled with multi-row INSERTs sized to keep
 * their parameter count under a limit. Progress is reported after each batch, with the rows copied
 * so far and the source's row count.
 */
#include "catalog/database_copy.h"

#include "base/error.h"
#include "catalog/database.h"

#include <algorithm>
#include <optional>

namespace kvf {

namespace {

// Parameters in one INSERT: below the limits of both back ends.
constexpr size_t kParametersPerInsert = 8000;
constexpr size_t kMaxRowsPerInsert = 500;

// Builds one INSERT with `rows` tuples of rowid followed by the fields, numbering parameters from
// ?1 across the whole statement; e.g. two fields and two rows give (?1, ?2, ?3), (?4, ?5, ?6).
std::string InsertSql(const std::string& table, const std::vector<FieldDef>& fields, size_t rows) {
    std::string sql = "INSERT INTO " + QuoteIdentifier(table) + " (rowid";
    for (const FieldDef& f : fields)
        sql += ", " + QuoteIdentifier(f.Name);
    sql += ") VALUES ";
    int parameter = 0;
    for (size_t r = 0; r < rows; ++r) {
        sql += r ? ", (" : "(";
        for (size_t c = 0; c <= fields.size(); ++c)
            sql += (c ? ", ?" : "?") + std::to_string(++parameter);
        sql += ")";
    }
    return sql;
}

// The table as the target needs it: created when missing, with the source's columns it lacks added.
void PrepareTargetTable(Database& source, Database& target, const std::string& table,
                        const std::vector<FieldDef>& fields) {
    // A missing table is created from the source's own CREATE TABLE text. An existing table only
    // gains columns; none are dropped or changed.
    if (!target.HasTable(table)) {
        target.Exec(source.CreateTableSql(table));
        return;
    }
    const std::vector<FieldDef> present = target.TableFields(table);
    for (const FieldDef& f : fields)
        if (std::none_of(present.begin(), present.end(), [&](const FieldDef& p) { return p.Name == f.Name; }))
            target.Exec("ALTER TABLE " + QuoteIdentifier(table) + " ADD COLUMN " + QuoteIdentifier(f.Name) +
                        " " + DeclaredType(f));
}

void CopyRows(Database& source, Database& target, const std::string& table,
              const std::vector<FieldDef>& fields, const CopyProgress& progress) {
    int64_t total = 0;
    {
        Statement count(source, "SELECT count(*) FROM " + QuoteIdentifier(table));
        if (count.Step())
            total = count.ColumnInt(0);
    }
    std::string columns;
    for (const FieldDef& f : fields)
        columns += ", " + QuoteIdentifier(f.Name);
    Statement read(source, "SELECT rowid" + columns + " FROM " + QuoteIdentifier(table) + " ORDER BY rowid");

    const size_t perRow = fields.size() + 1;
    // Rows per INSERT: e.g. 19 fields make 20 parameters per row, and 8000/20 gives 400 rows. 9
    // fields would give 800, clamped to 500, and more than 8000 fields still give 1.
    const size_t batch = std::clamp<size_t>(kParametersPerInsert / perRow, 1, kMaxRowsPerInsert);
    // The full-size statement is prepared once and reused through Reset; only a final short batch
    // prepares its own statement.
    Statement full(target, InsertSql(table, fields, batch));
    std::vector<std::vector<Value>> rows;
    int64_t copied = 0;
    auto write = [&] {
        std::optional<Statement> partial;
        Statement& insert =
            rows.size() == batch ? full : partial.emplace(target, InsertSql(table, fields, rows.size()));
        int parameter = 0;
        for (const auto& row : rows) {
            insert.Bind(++parameter, row[0]);
            for (size_t c = 0; c < fields.size(); ++c)
                BindField(insert, ++parameter, fields[c], row[c + 1]);
        }
        // Each batch rebinds every parameter, so Reset alone readies the full statement for the
        // next batch.
        insert.Step();
        insert.Reset();
        copied += static_cast<int64_t>(rows.size());
        rows.clear();
        if (progress)
            progress(table, copied, total);
    };
    while (read.Step()) {
        std::vector<Value> row;
        row.reserve(perRow);
        for (size_t c = 0; c < perRow; ++c)
            row.push_back(read.Column(static_cast<int>(c)));
        rows.push_back(std::move(row));
        if (rows.size() == batch)
            write();
    }
    if (!rows.empty())
        write();
    // Runs after the last batch of the table, even when the table had no rows.
    target.Store().RowIdsWritten(table);
}

} // namespace

void CopyDatabase(Database& source, Database& target, const CopyProgress& progress) {
    const std::vector<std::string> tables = source.TableNames();
    target.InTransaction([&] {
        // Target tables the source lacks are emptied, not dropped.
        for (const std::string& table : target.TableNames())
            if (std::none_of(tables.begin(), tables.end(), [&](const std::string& t) { return t == table; }))
                target.Exec("DELETE FROM " + QuoteIdentifier(table));
        for (const std::string& table : tables) {
            try {
                const std::vector<FieldDef> fields = source.TableFields(table);
                PrepareTargetTable(source, target, table, fields);
                // The table is emptied even when it was just created, so rows already on the
                // target never mix with the copy.
                target.Exec("DELETE FROM " + QuoteIdentifier(table));
                CopyRows(source, target, table, fields, progress);
            } catch (const KvfError& e) {
                // The error is renamed with the table and leaves the transaction without a Commit,
                // so the writes of this run are rolled back.
                throw KvfError("Таблица [" + table + "]: " + e.what());
            }
        }
    });
}

} // namespace kvf
