/*
 * Rewrites the program's SQLite-dialect SQL into text PostgreSQL accepts, and reads the parts of
 * the DDL statements the storage builds by itself. ServerSql and SplitStatements walk the text one
 * character at a time. ReadTableDdl walks it through the Tokens reader. All three step over quoted
 * literals and names with QuotedEnd, so quotes, semicolons and question marks inside them are left
 * alone. ServerBaseType and DeclaredTypeOfServerType map between the program's declared column
 * types and server types, in opposite directions.
 */
#include "catalog/pg_sql.h"

#include "base/text.h"
#include "catalog/field.h"

#include <algorithm>
#include <cctype>

namespace kvf {

namespace {

// Words of the SQL the program writes that must stay unquoted. "Key" and
// "Default" are column names and are quoted where they are meant as such.
constexpr std::string_view kKeywords[] = {
    "ABS",     "ADD",    "ALL",     "ALTER",     "AND",      "AS",        "ASC",      "AVG",    "BEGIN",
    "BETWEEN", "BIGINT", "BY",      "CASE",      "CAST",     "COALESCE",  "COLUMN",   "COMMIT", "COUNT",
    "CREATE",  "CROSS",  "DELETE",  "DESC",      "DISTINCT", "DROP",      "ELSE",     "END",    "ESCAPE",
    "EXCEPT",  "EXISTS", "FALSE",   "FROM",      "GROUP",    "HAVING",    "IF",       "IN",     "INDEX",
    "INNER",   "INSERT", "INTEGER", "INTERSECT", "INTO",     "IS",        "JOIN",     "LEFT",   "LENGTH",
    "LIKE",    "LIMIT",  "LOWER",   "MAX",       "MIN",      "NOT",       "NULL",     "NULLIF", "OFFSET",
    "ON",      "OR",     "ORDER",   "OUTER",     "REAL",     "RETURNING", "ROLLBACK", "ROUND",  "SELECT",
    "SET",     "SUM",    "TABLE",   "TEXT",      "THEN",     "TRUE",      "UNION",    "UNIQUE", "UPDATE",
    "UPPER",   "VALUES", "WHEN",    "WHERE",     "WITH",     "RECURSIVE"};

// A linear scan of the list: the word counts as a keyword when SameText accepts it against any
// entry.
bool IsKeyword(std::string_view word) {
    return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                       [&](std::string_view k) { return SameText(k, word); });
}

// Digits are excluded here, so text starting with a digit goes to ServerSql's number branch rather
// than being taken as a name.
bool IsWordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

// Inside a name, digits and '$' are allowed as well, so "a$1" stays one word.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// The end of a literal or quoted name that begins at `at` with its quote.
size_t QuotedEnd(std::string_view s, size_t at) {
    // A doubled quote is an escaped quote and does not end the text: for 'it''s' starting at 0,
    // the pair at 3 and 4 is skipped and 7 is returned, just past the closing quote.
    const char q = s[at];
    size_t i = at + 1;
    while (i < s.size()) {
        if (s[i] == q) {
            if (i + 1 < s.size() && s[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unterminated quote runs to the end of the text, so callers copy or skip the whole rest as
    // one piece.
    return s.size();
}

// A name that does not start with a double quote comes back unchanged. Otherwise the first and
// last characters are dropped and each doubled quote becomes one: "a""b" gives a"b.
std::string Unquote(std::string_view name) {
    if (name.size() < 2 || name.front() != '"')
        return std::string(name);
    std::string out;
    for (size_t i = 1; i + 1 < name.size(); ++i) {
        out += name[i];
        if (name[i] == '"' && name[i + 1] == '"')
            ++i;
    }
    return out;
}

// Reads SQL as a sequence of words, quoted names, literals and single characters.
class Tokens {
public:
    // Only a view is held, so the statement text must outlive the reader.
    explicit Tokens(std::string_view s) : s_(s) {}

    // The next token, or "" at the end; spaces are skipped.
    std::string_view Next() {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_])))
            ++at_;
        if (at_ >= s_.size())
            return {};
        const size_t start = at_;
        // A quoted token keeps both its quotes, so callers Unquote names. A word token is a run of
        // IsWordChar characters. Any other character, such as '(' or ',', is a token of its own.
        if (s_[at_] == '\'' || s_[at_] == '"')
            at_ = QuotedEnd(s_, at_);
        else if (IsWordChar(s_[at_]))
            while (at_ < s_.size() && IsWordChar(s_[at_]))
                ++at_;
        else
            ++at_;
        return s_.substr(start, at_ - start);
    }
    // The text from the current place to the end.
    std::string_view Rest() const { return s_.substr(std::min(at_, s_.size())); }
    // The offset just past the last token returned; ReadTableDdl uses it to cut the raw type text
    // out of the statement.
    size_t At() const { return at_; }

private:
    std::string_view s_;
    size_t at_ = 0;
};

} // namespace

// One pass that copies into out. Each branch consumes a whole piece, so nothing inside a literal,
// quoted name or number is rewritten.
std::string ServerSql(std::string_view sql, int* parameters) {
    std::string out;
    out.reserve(sql.size() + 16);
    // *parameters ends as the highest number seen, not a count: "?3" alone yields 3, and
    // PgStatement sizes its parameter slots from it.
    if (parameters)
        *parameters = 0;
    // Only bare ? marks draw from this counter. "?, ?5, ?" becomes $1, $5, $2, and *parameters
    // becomes 5.
    int nextParameter = 1;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const size_t end = QuotedEnd(sql, i);
            out.append(sql.substr(i, end - i));
            i = end;
        } else if (c == '?') {
            size_t end = i + 1;
            while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
                ++end;
            const int number =
                end > i + 1 ? std::stoi(std::string(sql.substr(i + 1, end - i - 1))) : nextParameter++;
            out += '$' + std::to_string(number);
            if (parameters)
                *parameters = std::max(*parameters, number);
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < sql.size() && (IsWordChar(sql[end]) || sql[end] == '.'))
                ++end;
            out.append(sql.substr(i, end - i));
            i = end;
        } else if (IsWordStart(c)) {
            size_t end = i;
            while (end < sql.size() && IsWordChar(sql[end]))
                ++end;
            const std::string_view word = sql.substr(i, end - i);
            if (SameText(word, "IFNULL"))
                out += "coalesce";
            else if (!IsKeyword(word) && std::any_of(word.begin(), word.end(), [](char ch) {
                         return std::isupper(static_cast<unsigned char>(ch));
                     }))
                out.append("\"").append(word).append("\"");
            else
                out.append(word);
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Semicolons inside quotes are passed over by QuotedEnd. Each piece is trimmed and empty pieces
// are dropped, so "a;;b;" gives two statements.
std::vector<std::string> SplitStatements(std::string_view script) {
    std::vector<std::string> out;
    size_t start = 0;
    size_t i = 0;
    auto flush = [&](size_t end) {
        std::string statement = Trim(script.substr(start, end - start));
        if (!statement.empty())
            out.push_back(std::move(statement));
    };
    while (i < script.size()) {
        if (script[i] == '\'' || script[i] == '"') {
            i = QuotedEnd(script, i);
        } else if (script[i] == ';') {
            flush(i);
            start = ++i;
        } else {
            ++i;
        }
    }
    flush(script.size());
    return out;
}

// Text that is not recognised comes back with Kind None. A CREATE TABLE without "(" or an ALTER
// TABLE without ADD comes back as an empty TableDdl.
TableDdl ReadTableDdl(std::string_view statement) {
    TableDdl ddl;
    Tokens t(statement);
    std::string_view word = t.Next();
    // Reads the name after TABLE or INDEX. On IF, the next two tokens are skipped without being
    // checked, the flag is set, and the name is taken from the token after them.
    auto ifNotExists = [&] {
        word = t.Next();
        if (SameText(word, "IF")) {
            t.Next();
            t.Next();
            ddl.IfNotExists = true;
            word = t.Next();
        }
        return Unquote(word);
    };
    if (SameText(word, "CREATE")) {
        word = t.Next();
        // UNIQUE is skipped, so unique and plain indexes are read alike; only the name is taken.
        if (SameText(word, "UNIQUE"))
            word = t.Next();
        if (SameText(word, "INDEX")) {
            ddl.Kind = TableDdl::Verb::CreateIndex;
            ddl.Name = ifNotExists();
            return ddl;
        }
        if (!SameText(word, "TABLE"))
            return ddl;
        ddl.Kind = TableDdl::Verb::CreateTable;
        ddl.Name = ifNotExists();
        if (t.Next() != "(")
            return {};
        // Column definitions up to the closing parenthesis, split at commas outside parentheses.
        for (;;) {
            // A column's first token is its name. Everything after it, up to a comma or ")" at
            // depth 0, is its type, so DECIMAL(10, 2) stays whole: the inner comma is at depth 1.
            ColumnDdl column{Unquote(t.Next()), ""};
            const size_t typeStart = t.At();
            int depth = 0;
            std::string_view token;
            for (;;) {
                token = t.Next();
                if (token.empty() || (depth == 0 && (token == "," || token == ")")))
                    break;
                depth += token == "(" ? 1 : token == ")" ? -1 : 0;
            }
            // The stopping token has already been consumed, so its length is taken off to end the
            // type before it. At the end of the text the token is empty, and the type runs to the
            // end.
            const size_t typeEnd = t.At() - token.size();
            column.DeclaredType = Trim(statement.substr(typeStart, typeEnd - typeStart));
            ddl.Columns.push_back(std::move(column));
            if (token != ",")
                break;
        }
        return ddl;
    }
    // ALTER TABLE name ADD [COLUMN] name type: the type is everything left in the statement,
    // trimmed.
    if (SameText(word, "ALTER") && SameText(t.Next(), "TABLE")) {
        ddl.Name = Unquote(t.Next());
        if (!SameText(t.Next(), "ADD"))
            return {};
        word = t.Next();
        if (SameText(word, "COLUMN"))
            word = t.Next();
        ddl.Kind = TableDdl::Verb::AddColumn;
        ddl.Columns.push_back({Unquote(word), Trim(t.Rest())});
    }
    return ddl;
}

// The kind comes from FieldDefFromDeclaredType. Among the integer kinds, only types written
// starting with INT32 or AUTOINC, compared in upper case, get the 4-byte integer; others, such as
// INTEGER, get bigint. Kinds not listed become double precision.
const char* ServerBaseType(std::string_view declaredType) {
    std::string upper(declaredType);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    switch (FieldDefFromDeclaredType("", declaredType).Kind) {
    case FieldKind::Text:
    case FieldKind::Memo:
        return "text";
    case FieldKind::Blob:
        return "bytea";
    case FieldKind::Int16:
    case FieldKind::Logical:
        return "smallint";
    case FieldKind::Int32:
    case FieldKind::AutoInc:
        // SQLite's INTEGER and INT hold 64 bits.
        return upper.rfind("INT32", 0) == 0 || upper.rfind("AUTOINC", 0) == 0 ? "integer" : "bigint";
    default:
        return "double precision";
    }
}

// Maps plain server types back to declared types. An unknown server type gives "", which
// CreateTableSql takes as having no type.
std::string DeclaredTypeOfServerType(std::string_view serverType) {
    if (serverType == "smallint")
        return "INT16";
    if (serverType == "integer")
        return "INT32";
    if (serverType == "bigint")
        return "INTEGER";
    if (serverType == "double precision" || serverType == "real" || serverType.rfind("numeric", 0) == 0)
        return "DOUBLE";
    if (serverType == "bytea")
        return "BLOB";
    if (serverType == "text")
        return "MEMOTEXT";
    return "";
}

} // namespace kvf
