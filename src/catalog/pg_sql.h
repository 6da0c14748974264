#pragma once
// SQL texts of the program, written in SQLite's dialect, as PostgreSQL reads
// them, and the server types that stand for the program's declared column
// types.

#include <string>
#include <string_view>
#include <vector>

namespace kvf {

// ?N -> $N (a bare ? takes the next number); unquoted names that hold a
// capital letter are quoted, as SQLite matches them ignoring case and the
// server folds them to lower case; IFNULL -> coalesce. Literals and quoted
// names stay as they are. `parameters` receives the highest parameter number.
std::string ServerSql(std::string_view sql, int* parameters = nullptr);

// The statements of a script, split at semicolons outside literals and quoted names.
std::vector<std::string> SplitStatements(std::string_view script);

struct ColumnDdl {
    std::string Name;
    std::string DeclaredType; // as written: TEXT(10), INT16, ...; may be empty
};

// A CREATE TABLE or ALTER TABLE ... ADD COLUMN statement, read for its parts.
struct TableDdl {
    enum class Verb { None, CreateTable, AddColumn, CreateIndex } Kind = Verb::None;
    bool IfNotExists = false;
    std::string Name; // the table, or the index of CREATE INDEX
    std::vector<ColumnDdl> Columns;
};
TableDdl ReadTableDdl(std::string_view statement);

// The server type behind a declared type: the base type of the domain of that name.
const char* ServerBaseType(std::string_view declaredType);
// A declared type for a server column that has no domain ("integer" -> "INT32").
std::string DeclaredTypeOfServerType(std::string_view serverType);

} // namespace kvf
