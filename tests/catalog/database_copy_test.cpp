#include "base/error.h"
#include "catalog/database.h"
#include "catalog/database_copy.h"
#include "support/postgres_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <map>

namespace kvf {
namespace {

// A database's every table as text: its fields with kind, size and scale, and
// its rows in stored order with their rowids, numbers, texts and blanks apart.
std::map<std::string, std::string> Dump(Database& db) {
    std::map<std::string, std::string> tables;
    for (const std::string& table : db.TableNames()) {
        std::string text;
        std::string columns;
        const std::vector<FieldDef> fields = db.TableFields(table);
        for (const FieldDef& f : fields) {
            text += f.Name + ":" + std::to_string(static_cast<int>(f.Kind)) + ":" + std::to_string(f.Size) +
                    ":" + std::to_string(f.Scale) + " ";
            columns += ", " + QuoteIdentifier(f.Name);
        }
        Statement st(db, "SELECT rowid" + columns + " FROM " + QuoteIdentifier(table) + " ORDER BY rowid");
        while (st.Step()) {
            text += "\n";
            for (int i = 0; i < st.ColumnCount(); ++i) {
                const Value v = st.Column(i);
                // SQLite keeps a whole number in a decimal column as an
                // integer, the server as a double: numbers compare by value.
                text += IsBlank(v)                               ? "|null:"
                        : std::holds_alternative<std::string>(v) ? "|text:"
                                                                 : "|number:";
                if (const auto* d = std::get_if<double>(&v)) {
                    char digits[32];
                    text.append(digits, std::to_chars(digits, digits + sizeof digits, *d).ptr);
                } else {
                    text += ValueAsString({}, v);
                }
            }
        }
        tables[table] = text;
    }
    return tables;
}

class PostgresCopy : public test::PostgresTest {
protected:
    void SetUp() override {
        test::PostgresTest::SetUp();
        if (IsSkipped())
            return;
        folder.Open(temp.Path().string());
        server.OpenServer(db->Url());
    }

    test::TempFolder temp{"kvf-copy"};
    Database folder{"S", DatabaseKind::Catalog};
    Database server{"P", DatabaseKind::Catalog};
};

// Rows go to the server and back unchanged: rowids with gaps, text of any
// script, blank and empty text apart, doubles to the last bit, 64-bit
// integers, bytes, a column added to a known table and a table of its own.
TEST_F(PostgresCopy, RowsGoToTheServerAndBackUnchanged) {
    folder.Exec("ALTER TABLE Catalog ADD COLUMN \"Extra\" TEXT(5)");
    folder.Exec(
        "CREATE TABLE \"Claims\" (\"File\" TEXT, \"Inode\" INTEGER, \"Image\" BLOB, \"Note\" MEMOTEXT)");
    folder.Exec("INSERT INTO Catalog (ID, Name, Price, MinTrade, \"Group\", Extra) VALUES "
                "('A', 'Петля «верхняя»', 12.3456, 0.1, 7, 'x'), ('B', '', NULL, 1e-300, -32768, NULL), "
                "('C', 'it''s', 0.30000000000000004, 2.5, 32767, '')");
    folder.Exec("DELETE FROM Catalog WHERE ID = 'B'");
    folder.Exec("INSERT INTO Catalog (ID) VALUES ('D')");
    folder.Exec("INSERT INTO Claims VALUES ('a.kvf', 9007199254740993, x'00ff0a27', 'строка\nдве'), "
                "(NULL, -1, NULL, NULL)");
    folder.Exec(
        "INSERT INTO FrnArt (ID, CatalogID, Key, DornMassMin) VALUES ('E', 'A', 3, 15.5), ('E', 'C', 1, 0)");
    const auto original = Dump(folder);

    CopyDatabase(folder, server);
    EXPECT_EQ(original, Dump(server));

    test::TempFolder back{"kvf-copy-back"};
    Database pulled{"B", DatabaseKind::Catalog};
    pulled.Open(back.Path().string());
    CopyDatabase(server, pulled);
    EXPECT_EQ(original, Dump(pulled));

    // New rows go after the copied ones in the stored order.
    Statement insert(server, "INSERT INTO Catalog (ID) VALUES ('E')");
    insert.Step();
    EXPECT_EQ(5, server.LastInsertRowId());
}

// The copy replaces the target's rows in one transaction: a row the target
// cannot store leaves every table as it was, and a later copy replaces all.
TEST_F(PostgresCopy, AFailedCopyLeavesTheTargetAsItWas) {
    server.Exec("INSERT INTO COLORSET (Color, Name) VALUES ('OLD', 'старый')");
    server.Exec("INSERT INTO Catalog (ID) VALUES ('OLD')");
    folder.Exec("INSERT INTO COLORSET (Color, Name) VALUES ('NEW', 'новый')");
    folder.Exec("INSERT INTO Catalog (ID, \"Group\") VALUES ('NEW', 'not a number')");
    const auto before = Dump(server);
    try {
        CopyDatabase(folder, server);
        ADD_FAILURE() << "copied";
    } catch (const KvfError& e) {
        EXPECT_EQ(0u, std::string(e.what()).find("Таблица [Catalog]: ")) << e.what();
    }
    EXPECT_EQ(before, Dump(server));

    folder.Exec("UPDATE Catalog SET \"Group\" = 1");
    std::vector<std::string> progress;
    CopyDatabase(folder, server, [&](const std::string& table, int64_t copied, int64_t total) {
        if (total > 0)
            progress.push_back(table + " " + std::to_string(copied) + "/" + std::to_string(total));
    });
    EXPECT_EQ((std::vector<std::string>{"COLORSET 1/1", "Catalog 1/1"}), progress);
    EXPECT_EQ(Dump(folder), Dump(server));
}

} // namespace
} // namespace kvf
