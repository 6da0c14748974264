/*
 * Tests ReadParadoxTable and ImportParadoxFolder on sample tables, which are skipped when absent,
 * and on tables written by WriteParadoxFixture, which always run. Values are checked field by
 * field: numbers, day numbers, blanks against zeros, and text in several code pages. Encrypted
 * tables must read the same as their plain twins, and damaged or truncated files must raise
 * KvfError with a set message. The FolderImport fixture fills a temporary px folder and imports it
 * into a catalog database under out. It then reopens that database to check table names, row
 * counts, kept extra fields and blanks, and that no temporary file stays behind.
 */
#include "catalog/database.h"
#include "catalog/paradox_import.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/text.h"

#include <gtest/gtest.h>

#include "damaged_tables/damaged_tables.h"
#include "paradox_fixture.h"
#include "paradox_samples.h"
#include "support/temp_folder.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

namespace kvf {
namespace {

namespace fs = std::filesystem;

// The table paths below are appended directly to this prefix, so it carries its own trailing
// separator.
const std::string kSamples = ParadoxSamples();

std::string Text(const Value& v) {
    // Any non-text value gives a marker, so a failed EXPECT_EQ prints a readable mismatch instead
    // of throwing.
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "<not text>";
}
double Number(const Value& v) {
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<int64_t>(&v))
        return static_cast<double>(*i);
    // A blank or text value gives -999999, which fails any expected number without throwing.
    return -999999;
}

// Every sample table with its record count: each one reads completely.
TEST(ParadoxImport, EverySampleTableReadsEveryRow) {
    SKIP_WITHOUT_PARADOX_SAMPLES();
    // A fields count of 0 means the count is not checked.
    struct Case {
        const char* name;
        size_t rows;
        size_t fields;
    } cases[] = {
        {"cyrillic/NOTE1251.DB", 2, 2},
        {"cyrillic/of.db", 2197, 19},
        {"cyrillic/of_cp866.db", 2197, 19},
        {"paradoxdriver/areas/STATES.DB", 53, 0},
        {"paradoxdriver/db/CUSTOMER.DB", 20, 0},
        {"paradoxdriver/db/DECIMAL.DB", 9, 1},
        {"paradoxdriver/db/GENERAL.DB", 3, 3},
        {"paradoxdriver/db/HERCULES.DB", 20, 2},
        {"paradoxdriver/db/ORDERS.DB", 224, 0},
        {"paradoxdriver/db/ROMAN8.db", 1, 0},
        {"paradoxdriver/encrypt/encrypted.db", 4, 0},
        {"paradoxdriver/encrypt/encrypted35.db", 2, 0},
        {"paradoxdriver/encrypt/encryptedmemo.db", 2, 0},
        {"paradoxdriver/fields/bcd.db", 3, 3},
        {"paradoxdriver/fields/bytes.db", 1, 1},
        {"paradoxdriver/fields/date35.db", 3, 1},
        {"paradoxdriver/fields/date4.db", 3, 1},
        {"paradoxdriver/fields/date5.db", 3, 2},
        {"paradoxdriver/fields/date7.db", 5, 2},
        {"paradoxdriver/fields/fmemo.db", 2, 2},
        {"paradoxdriver/fields/graphic240.db", 1, 2},
        {"paradoxdriver/fields/logical.db", 4, 1},
        {"paradoxdriver/fields/long.db", 3, 2},
        {"paradoxdriver/fields/memo.db", 2, 2},
        {"paradoxdriver/fields/ole.db", 1, 2},
        {"paradoxdriver/fields/time.db", 3, 1},
        {"paradoxdriver/fields/timestamp.db", 2, 1},
        {"paradoxdriver/joins/C.DB", 3, 3},
        {"paradoxdriver/mtdemo/AMOUNT.DB", 50, 0},
        {"paradoxdriver/mtdemo/CUSTOMER.DB", 28, 0},
        {"paradoxdriver/mtdemo/EMPLOYEE.DB", 21, 0},
        {"paradoxdriver/mtdemo/FILMS.DB", 36, 0},
        {"paradoxdriver/mtdemo/KRENTAL.DB", 198, 0},
        {"paradoxdriver/mtdemo/PAYMENT.DB", 54, 0},
        {"paradoxdriver/mtdemo/RENTAL.DB", 198, 0},
        {"paradoxdriver/mtdemo/STORE.DB", 4, 0},
        {"paradoxdriver/mtdemo/TAXRATE.DB", 9, 0},
        {"paradoxdriver/mtdemo/VIDORDER.DB", 50, 0},
        {"rparadox/TypSammlung.DB", 5, 14},
        {"rparadox/TypSammlung_encrypted.DB", 5, 14},
        {"rparadox/biolife.db", 28, 8},
        {"rparadox/country.db", 18, 5},
        {"rparadox/country_encrypted.db", 18, 5},
        {"rparadox/empty.db", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParadoxTable t = ReadParadoxTable(kSamples + c.name);
        EXPECT_EQ(c.rows, t.Rows.size());
        if (c.fields) {
            EXPECT_EQ(c.fields, t.Fields.size());
        }
        // One row whose width differs from the field list stops the whole test.
        for (const auto& row : t.Rows)
            ASSERT_EQ(t.Fields.size(), row.size());
    }
}

TEST(ParadoxImport, TypeCollectionDecodesEveryFieldTypeAndBlank) {
    SKIP_WITHOUT_PARADOX_SAMPLES();
    ParadoxTable t = ReadParadoxTable(kSamples + "rparadox/TypSammlung.DB");
    ASSERT_EQ(5u, t.Rows.size());
    std::string types;
    for (const auto& f : t.Fields)
        types += f.Type;
    // The type letters joined into one string check both the types and their order in a single
    // comparison.
    EXPECT_EQ("AN$SI#DT@ML+BY", types);
    EXPECT_EQ("Währung", t.Fields[2].Name);
    const auto& r0 = t.Rows[0];
    EXPECT_EQ("AAA Irgendein Text", Text(r0[0]));
    EXPECT_DOUBLE_EQ(40, Number(r0[1]));
    EXPECT_DOUBLE_EQ(40, Number(r0[2]));
    EXPECT_EQ(40, std::get<int64_t>(r0[3]));
    EXPECT_EQ(40, std::get<int64_t>(r0[4]));
    EXPECT_DOUBLE_EQ(40, Number(r0[5]));
    EXPECT_DOUBLE_EQ(25569, Number(r0[6]));              // 1970-01-01
    EXPECT_DOUBLE_EQ(0, Number(r0[7]));                  // 00:00:00
    EXPECT_NEAR(25569 + 11.0 / 24, Number(r0[8]), 1e-9); // 1970-01-01 11:00
    EXPECT_TRUE(IsBlank(r0[10]));                        // Logisch blank
    EXPECT_EQ(1, std::get<int64_t>(r0[11]));
    EXPECT_TRUE(IsBlank(r0[13]));

    const auto& r1 = t.Rows[1]; // blanks everywhere but text, number, logical, counter
    EXPECT_EQ("Erste Zeile", Text(r1[0]));
    EXPECT_DOUBLE_EQ(23, Number(r1[1]));
    // The money, short, long, BCD, date, time and timestamp columns of the second row are all
    // blank.
    for (int i : {2, 3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(t.Fields[i].Name);
        EXPECT_TRUE(IsBlank(r1[i]));
    }
    // A false logical reads as 0, not as blank.
    EXPECT_EQ(0, std::get<int64_t>(r1[10]));

    const auto& r2 = t.Rows[2];
    EXPECT_EQ("Fünfter Datensatz", Text(r2[0]));
    EXPECT_DOUBLE_EQ(1.34, Number(r2[1]));
    EXPECT_DOUBLE_EQ(13.002, Number(r2[2]));
    EXPECT_NEAR(13.123457, Number(r2[5]), 1e-12);
    // 01:10:12 is 4212 seconds, read as 4212 / 86400 of a day.
    EXPECT_NEAR((1 * 3600 + 10 * 60 + 12) / 86400.0, Number(r2[7]), 1e-12);

    const auto& r3 = t.Rows[3]; // real zeros, not blanks
    EXPECT_DOUBLE_EQ(0, Number(r3[1]));
    EXPECT_FALSE(IsBlank(r3[1]));
    EXPECT_EQ(0, std::get<int64_t>(r3[3]));
    EXPECT_EQ(0, std::get<int64_t>(r3[4]));
    EXPECT_FALSE(IsBlank(r3[5]));

    const auto& r4 = t.Rows[4];
    EXPECT_DOUBLE_EQ(-40, Number(r4[1]));
    EXPECT_DOUBLE_EQ(-40, Number(r4[2]));
    EXPECT_EQ(-40, std::get<int64_t>(r4[3]));
    EXPECT_EQ(-40, std::get<int64_t>(r4[4]));
    EXPECT_DOUBLE_EQ(-40, Number(r4[5]));
    EXPECT_DOUBLE_EQ(36412, Number(r4[6])); // 1999-09-09
    EXPECT_EQ(1, std::get<int64_t>(r4[10]));
}

TEST(ParadoxImport, FieldTypeTables) {
    SKIP_WITHOUT_PARADOX_SAMPLES();
    struct Case {
        const char* file;
        int row;
        int field;
        // NaN is used because it never equals a real value, so it cannot clash with an expected
        // number such as 0.
        double expected; // NaN: blank
    } cases[] = {
        {"paradoxdriver/fields/bcd.db", 0, 0, 1.23},
        {"paradoxdriver/fields/bcd.db", 1, 0, -1.23},
        {"paradoxdriver/fields/bcd.db", 0, 1, 1},
        {"paradoxdriver/fields/bcd.db", 1, 1, -1},
        {"paradoxdriver/fields/bcd.db", 2, 0, 0},
        {"paradoxdriver/fields/bcd.db", 2, 1, NAN},
        {"paradoxdriver/fields/bcd.db", 0, 2, 0.123},
        {"paradoxdriver/fields/bcd.db", 1, 2, -0.123},
        {"paradoxdriver/fields/date35.db", 1, 0, 43132}, // 2018-02-01
        {"paradoxdriver/fields/date4.db", 2, 0, 43102},  // 2018-01-02
        {"paradoxdriver/fields/date7.db", 3, 0, NAN},
        {"paradoxdriver/fields/date7.db", 4, 1, NAN},
        {"paradoxdriver/fields/date5.db", 2, 1, (9 * 3600 + 25 * 60 + 25) / 86400.0},
        {"paradoxdriver/fields/time.db", 0, 0, 3601 / 86400.0},
        {"paradoxdriver/fields/time.db", 1, 0, NAN},
        {"paradoxdriver/fields/timestamp.db", 0, 0, NAN},
        {"paradoxdriver/fields/timestamp.db", 1, 0, 43862 + 3601 / 86400.0},
        {"paradoxdriver/fields/logical.db", 1, 0, 0},
        {"paradoxdriver/fields/logical.db", 2, 0, 1},
        {"paradoxdriver/fields/long.db", 2, 1, NAN},
        {"paradoxdriver/fields/long.db", 1, 1, 2},
        {"paradoxdriver/db/DECIMAL.DB", 8, 0, -1.387},
        {"paradoxdriver/db/DECIMAL.DB", 6, 0, 200.36},
        {"paradoxdriver/db/GENERAL.DB", 2, 0, 333333333},
        {"paradoxdriver/db/GENERAL.DB", 2, 2, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row) + " field " +
                     std::to_string(c.field));
        ParadoxTable t = ReadParadoxTable(kSamples + c.file);
        const Value& v = t.Rows.at(c.row).at(c.field);
        if (std::isnan(c.expected))
            EXPECT_TRUE(IsBlank(v));
        else
            EXPECT_NEAR(c.expected, Number(v), 1e-9);
    }
}

TEST(ParadoxImport, TextInCodePages) {
    SKIP_WITHOUT_PARADOX_SAMPLES();
    ParadoxTable cp866 = ReadParadoxTable(kSamples + "cyrillic/of_cp866.db");
    EXPECT_EQ(866, cp866.CodePage);
    EXPECT_EQ("Инвентарный номер", cp866.Fields[0].Name);
    // The Paradox 3.5 twin has no code page in its header: it needs the override.
    ParadoxTable of = ReadParadoxTable(kSamples + "cyrillic/of.db", 866);
    EXPECT_EQ("Инвентарный номер", of.Fields[0].Name);
    ASSERT_EQ(cp866.Rows.size(), of.Rows.size());
    for (size_t r = 0; r < of.Rows.size(); ++r)
        ASSERT_EQ(cp866.Rows[r], of.Rows[r]) << "row " << r;

    // Header says 936, the text is Windows-1251.
    ParadoxTable notes = ReadParadoxTable(kSamples + "cyrillic/NOTE1251.DB", 1251);
    EXPECT_EQ(936, notes.HeaderCodePage);
    EXPECT_EQ(1, std::get<int64_t>(notes.Rows[0][0]));
    EXPECT_TRUE(IsBlank(notes.Rows[0][1]));
    EXPECT_FALSE(notes.Warnings.empty());

    ParadoxTable general = ReadParadoxTable(kSamples + "paradoxdriver/db/GENERAL.DB");
    EXPECT_EQ("Elizabet", Text(general.Rows[2][1]));
    ParadoxTable typ = ReadParadoxTable(kSamples + "rparadox/TypSammlung.DB");
    EXPECT_EQ("Zähler", typ.Fields[11].Name);
}

TEST(ParadoxImport, EncryptedTablesMatchTheirPlainTwins) {
    SKIP_WITHOUT_PARADOX_SAMPLES();
    struct Case {
        const char* plain;
        const char* encrypted;
    } cases[] = {{"rparadox/country.db", "rparadox/country_encrypted.db"},
                 {"rparadox/TypSammlung.DB", "rparadox/TypSammlung_encrypted.DB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encrypted);
        ParadoxTable plain = ReadParadoxTable(kSamples + c.plain);
        ParadoxTable enc = ReadParadoxTable(kSamples + c.encrypted);
        EXPECT_TRUE(enc.Encrypted);
        // Whole rows are compared Value by Value, so decryption must give exactly the plain table.
        EXPECT_EQ(plain.Rows, enc.Rows);
    }
    ParadoxTable e = ReadParadoxTable(kSamples + "paradoxdriver/encrypt/encrypted.db");
    ASSERT_EQ(4u, e.Rows.size());
    EXPECT_TRUE(e.Encrypted);
    EXPECT_EQ("Last one", Text(e.Rows[3][1]));
    ParadoxTable e35 = ReadParadoxTable(kSamples + "paradoxdriver/encrypt/encrypted35.db");
    EXPECT_EQ("Test2", Text(e35.Rows[1][1]));
    EXPECT_DOUBLE_EQ(2, Number(e35.Rows[1][0]));
}

// A folder of its own for the tables one test writes.
class WrittenTables {
public:
    // The returned path is what ReadParadoxTable is then given.
    std::string Write(const std::string& name, const ParadoxFixtureTable& table) const {
        const std::string path = folder_.File(name);
        WriteParadoxFixture(path, table);
        return path;
    }

private:
    test::TempFolder folder_{"kvf-px-fixture"};
};

// Every value of the written table comes back as written: numbers exactly,
// day numbers to the millisecond, blanks blank and zeros zero.
void ExpectRowsAsWritten(const ParadoxFixtureTable& written, const ParadoxTable& read) {
    // Being an ASSERT inside a helper, a row count mismatch ends only this helper, not the calling
    // test.
    ASSERT_EQ(written.Rows.size(), read.Rows.size());
    for (size_t r = 0; r < written.Rows.size(); ++r) {
        for (size_t f = 0; f < written.Fields.size(); ++f) {
            const ParadoxField& field = written.Fields[f];
            SCOPED_TRACE("row " + std::to_string(r) + " field " + field.Name);
            const Value& expected = written.Rows[r][f];
            // at() throws rather than reading past a row that came back shorter than the field
            // list.
            const Value& actual = read.Rows[r].at(f);
            if (IsBlank(expected)) {
                EXPECT_TRUE(IsBlank(actual));
            } else if (field.Type == '#') {
                ASSERT_TRUE(std::holds_alternative<double>(actual));
                // BCD is written as text but read as a double: "40.125" must come back as 40.125.
                EXPECT_DOUBLE_EQ(std::stod(std::get<std::string>(expected)), std::get<double>(actual));
            } else if (std::strchr("DT@", field.Type)) {
                ASSERT_TRUE(std::holds_alternative<double>(actual));
                // 0.0005 / 86400 of a day is half a millisecond, which covers the writer's
                // rounding to whole milliseconds.
                EXPECT_NEAR(Number(expected), std::get<double>(actual), 0.0005 / 86400);
            } else if (std::strchr("N$", field.Type)) {
                ASSERT_TRUE(std::holds_alternative<double>(actual));
                EXPECT_DOUBLE_EQ(Number(expected), std::get<double>(actual));
            } else {
                // Integers, logicals, text and bytes must come back as the same Value, alternative
                // included.
                EXPECT_EQ(expected, actual);
            }
        }
    }
}

TEST(ParadoxFixture, EveryFieldTypeReadsAsWritten) {
    WrittenTables dir;
    const ParadoxFixtureTable written = EveryFieldTypeFixture();
    const ParadoxTable t = ReadParadoxTable(dir.Write("EveryType.DB", written));
    std::string types;
    for (const auto& f : t.Fields)
        types += f.Type;
    EXPECT_EQ("AN$SI#DT@MFBOGL+Y", types);
    ASSERT_EQ(written.Fields.size(), t.Fields.size());
    for (size_t i = 0; i < t.Fields.size(); ++i) {
        EXPECT_EQ(written.Fields[i].Name, t.Fields[i].Name);
        EXPECT_EQ(written.Fields[i].Length, t.Fields[i].Length);
    }
    EXPECT_EQ(3, t.Fields[5].Decimals);
    ExpectRowsAsWritten(written, t);
    // Five fields have no readable value (Memo, Формат, Blob, OLE, Graphic), so one warning each.
    EXPECT_EQ(5u, t.Warnings.size()) << "each memo and blob field is reported";
    EXPECT_FALSE(t.Encrypted);
}

TEST(ParadoxFixture, TextInCodePages) {
    struct Case {
        const char* name;
        int textIn;
        // The value is stored as HeaderCodePage even when it equals the text's, so the header
        // always names it explicitly.
        int headerSays; // 0: the header names no code page
        int readWith;   // the override, 0 for none
        int readAs;
    } cases[] = {
        {"header 1251", 1251, 1251, 0, 1251},
        {"no code page in the header: Windows-1251", 1251, 0, 0, 1251},
        {"header 866", 866, 866, 0, 866},
        {"header 1252 over Windows-1251 text, with the override", 1251, 1252, 1251, 1251},
    };
    WrittenTables dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParadoxFixtureTable written;
        written.CodePage = c.textIn;
        written.HeaderCodePage = c.headerSays;
        written.Fields = {{"Наименование", 'A', 40}, {"Кол", 'S', 2}};
        written.Rows = {{Value{std::string("Петля Ёлочка №3")}, Value{int64_t{1}}},
                        {Value{std::string("щётка, ъ ы ь э ю я")}, Value{}}};
        // ++n gives each case a fresh file name in the shared folder.
        const ParadoxTable t = ReadParadoxTable(dir.Write(std::to_string(++n) + ".DB", written), c.readWith);
        EXPECT_EQ(c.headerSays, t.HeaderCodePage);
        EXPECT_EQ(c.readAs, t.CodePage);
        EXPECT_EQ("Наименование", t.Fields.at(0).Name);
        ExpectRowsAsWritten(written, t);
    }
}

TEST(ParadoxFixture, EncryptedTableMatchesItsPlainTwin) {
    WrittenTables dir;
    ParadoxFixtureTable written = EveryFieldTypeFixture();
    const std::string plainPath = dir.Write("Plain.DB", written);
    written.Password = "пароль";
    const std::string encryptedPath = dir.Write("Encrypted.DB", written);
    const std::string plainBytes = ReadFileBytes(plainPath);
    const std::string encryptedBytes = ReadFileBytes(encryptedPath);
    ASSERT_EQ(plainBytes.size(), encryptedBytes.size());
    // The records are expected from offset 0x800 on, so the files must differ there while keeping
    // the same size.
    EXPECT_NE(plainBytes.substr(0x800), encryptedBytes.substr(0x800)) << "the records are scrambled";
    // A text that the fixture writes in Windows-1251 must not occur anywhere in the encrypted
    // file.
    EXPECT_EQ(std::string::npos, encryptedBytes.find(ToAnsi("Пустые"))) << "no plain text in the file";

    const ParadoxTable plain = ReadParadoxTable(plainPath);
    const ParadoxTable encrypted = ReadParadoxTable(encryptedPath);
    EXPECT_FALSE(plain.Encrypted);
    EXPECT_TRUE(encrypted.Encrypted);
    EXPECT_EQ(plain.Rows, encrypted.Rows);
    ExpectRowsAsWritten(written, encrypted);
}

TEST(ParadoxImport, BrokenFilesAreRefusedWithTheirName) {
    for (const test::DamagedTable& damaged : test::kDamagedTables) {
        SCOPED_TRACE(damaged.file);
        const std::string path = test::DamagedTableFile(damaged.file);
        try {
            ReadParadoxTable(path);
            ADD_FAILURE() << "no error";
        } catch (const KvfError& e) {
            // The message has a fixed form: the Russian prefix, the path in brackets, CRLF, then
            // the table's reason.
            EXPECT_EQ("Ошибка чтения таблицы Paradox [" + path + "]:\r\n" + damaged.reason,
                      std::string(e.what()));
        }
    }
}

} // namespace
} // namespace kvf

namespace kvf {
namespace {

class FolderImport : public ::testing::Test {
protected:
    // The px folder exists before any Copy or Write puts a table into it.
    FolderImport() { fs::create_directories(dir_ / "px"); }
    void Copy(const std::string& sample, const std::string& as) {
        fs::copy_file(kSamples + sample, dir_ / "px" / as);
    }
    std::string Write(const std::string& name, const ParadoxFixtureTable& table) {
        const std::string path = (dir_ / "px" / name).string();
        WriteParadoxFixture(path, table);
        return path;
    }

    struct ImportedTable {
        const char* name;
        int rows;
    };
    // Imports the folder into the catalog database of `out`, opened into `db`: the tables land in this
    // order with their rows, no temporary file stays behind, and Material, from a MATERIAL.DB of ID, NAME
    // and MONEYS, keeps its extra field and starts with the row 1, "Mari", 100.
    ImportResult ExpectImport(const std::vector<ImportedTable>& tables, Database& db) {
        ImportResult r =
            ImportParadoxFolder((dir_ / "px").string(), (dir_ / "out").string(), DatabaseKind::Catalog);
        EXPECT_EQ(tables.size(), r.Tables.size());
        // Bounded by both sizes, so a result with fewer tables than expected is reported without
        // indexing past its end.
        for (size_t i = 0; i < tables.size() && i < r.Tables.size(); ++i) {
            EXPECT_EQ(tables[i].name, r.Tables[i].Name);
            EXPECT_EQ(tables[i].rows, r.Tables[i].Rows) << tables[i].name;
        }
        EXPECT_FALSE(fs::exists(dir_ / "out" / "catalog.sqlite.import-tmp"));
        db.Open((dir_ / "out").string());
        std::vector<std::string> names;
        for (const auto& f : db.TableFields("Material"))
            names.push_back(f.Name);
        // The catalog spells the column Name where the file says NAME, and MONEYS, which the
        // catalog's table lacks, comes after the catalog's own columns.
        EXPECT_EQ((std::vector<std::string>{"ID", "Name", "MONEYS"}), names) << "extra fields are kept";
        Statement st(db, "SELECT ID, Name, MONEYS FROM Material ORDER BY rowid");
        EXPECT_TRUE(st.Step());
        EXPECT_EQ(1, st.ColumnInt(0));
        EXPECT_EQ(Value{std::string("Mari")}, st.Column(1));
        EXPECT_DOUBLE_EQ(100.0, Number(st.Column(2)));
        EXPECT_TRUE(db.HasTable("FrnArt")) << "the other catalog tables exist, empty";
        return r;
    }

    test::TempFolder folder_{"kvf-catalog-import"};
    // Declared after folder_, so the reference binds only once the folder has been constructed.
    const fs::path& dir_ = folder_.Path();
};

// A table of no catalog's with `rows` records, enough of them to fill several blocks.
ParadoxFixtureTable Countries(int rows) {
    ParadoxFixtureTable t;
    t.Fields = {{"Name", 'A', 24}, {"Capital", 'A', 24}, {"Area", 'N', 8}};
    for (int i = 1; i <= rows; ++i)
        t.Rows.push_back(
            {Value{"Страна " + std::to_string(i)}, Value{"Столица " + std::to_string(i)}, Value{i * 1000.5}});
    return t;
}

// Material with a field the catalog's table lacks.
ParadoxFixtureTable Materials() {
    ParadoxFixtureTable t;
    t.Fields = {{"ID", 'I', 4}, {"NAME", 'A', 20}, {"MONEYS", '$', 8}};
    t.Rows = {{Value{int64_t{1}}, Value{std::string("Mari")}, Value{100.0}},
              {Value{int64_t{2}}, Value{std::string("Сосна")}, Value{}},
              {Value{int64_t{333333333}}, Value{std::string("Elizabet")}, Value{75.0}}};
    return t;
}

TEST_F(FolderImport, WrittenTablesLandUnderTheirNames) {
    Write("MATERIAL.DB", Materials());
    Write("EveryType.DB", EveryFieldTypeFixture());
    Write("country.db", Countries(18));
    Database db("test", DatabaseKind::Catalog);
    const ImportResult r = ExpectImport({{"EveryType", 4}, {"Material", 3}, {"country", 18}}, db);
    // All five warnings come from the memo and blob fields of EveryType.
    EXPECT_EQ(5u, r.Warnings.size()) << "memo and binary fields are reported";

    Statement st(db, "SELECT Name, MONEYS FROM Material WHERE ID = 2");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(Value{std::string("Сосна")}, st.Column(0));
    EXPECT_TRUE(IsBlank(st.Column(1))) << "a blank money field stays blank";

    Statement every(db, "SELECT \"Текст\", \"Деньги\", \"Длинное\", \"Метка\", \"Число\" FROM EveryType "
                        "ORDER BY rowid");
    ASSERT_TRUE(every.Step());
    EXPECT_EQ(Value{std::string("Ёлка №5 «угол»")}, every.Column(0));
    EXPECT_DOUBLE_EQ(40.25, Number(every.Column(1)));
    ASSERT_TRUE(every.Step());
    // Row two of EveryType is the fixture's blank row: money, long, timestamp and number are all
    // blank.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(IsBlank(every.Column(i))) << "blank column " << i;
    ASSERT_TRUE(every.Step());
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(IsBlank(every.Column(i))) << "zero column " << i;
    // Indexes 1, 2 and 4 are money, long and number; the timestamp at index 3 is only checked for
    // not being blank.
    for (int i : {1, 2, 4})
        EXPECT_DOUBLE_EQ(0, Number(every.Column(i))) << "zero column " << i;
}

TEST_F(FolderImport, CatalogTablesLandUnderTheirNamesAndOthersUnderTheirFileNames) {
    SKIP_WITHOUT_PARADOX_SAMPLES();
    // GENERAL's table and its .PX file are copied under the name MATERIAL, so the import takes it
    // for the catalog's Material table.
    Copy("paradoxdriver/db/GENERAL.DB", "MATERIAL.DB"); // ID, NAME, MONEYS
    Copy("paradoxdriver/db/GENERAL.PX", "MATERIAL.PX");
    Copy("rparadox/TypSammlung.DB", "TypSammlung.DB");
    Copy("rparadox/TypSammlung.MB", "TypSammlung.MB");
    Copy("rparadox/country.db", "country.db");
    Database db("test", DatabaseKind::Catalog);
    const ImportResult r = ExpectImport({{"Material", 3}, {"TypSammlung", 5}, {"country", 18}}, db);
    EXPECT_FALSE(r.Warnings.empty()) << "memo and binary fields are reported";

    Statement typ(
        db, "SELECT \"Währung\", \"Integer kurz\", \"Datum\", \"Memo\" FROM TypSammlung ORDER BY rowid");
    ASSERT_TRUE(typ.Step());
    EXPECT_DOUBLE_EQ(40.0, Number(typ.Column(0)));
    ASSERT_TRUE(typ.Step());
    EXPECT_TRUE(IsBlank(typ.Column(0))) << "a blank money field stays blank";
    EXPECT_TRUE(IsBlank(typ.Column(1)));
    EXPECT_TRUE(IsBlank(typ.Column(2)));
}

TEST_F(FolderImport, AFailedImportLeavesNothingBehind) {
    Write("country.db", Countries(18));
    // One unreadable table beside a good one makes the whole import throw.
    fs::copy_file(test::DamagedTableFile("not_a_table.db"), dir_ / "px" / "broken.db");
    EXPECT_THROW(ImportParadoxFolder((dir_ / "px").string(), (dir_ / "out").string(), DatabaseKind::Catalog),
                 KvfError);
    // Neither the finished database nor the temporary file is left after the failure.
    EXPECT_FALSE(fs::exists(dir_ / "out" / "catalog.sqlite"));
    EXPECT_FALSE(fs::exists(dir_ / "out" / "catalog.sqlite.import-tmp"));
}

TEST_F(FolderImport, TableWithARepeatedKeyIsReportedAndNotImported) {
    ParadoxFixtureTable params;
    params.Fields = {{"ID", 'I', 4}, {"Name", 'A', 30}};
    params.Rows = {{Value{int64_t{1}}, Value{std::string("Первый")}},
                   {Value{int64_t{1}}, Value{std::string("Второй с тем же ключом")}},
                   {Value{int64_t{2}}, Value{std::string("Третий")}}};
    Write("PARAMLIST.DB", params);
    Write("country.db", Countries(18));

    // A repeated key does not throw: the table is refused with a warning and the import goes on.
    ImportResult r =
        ImportParadoxFolder((dir_ / "px").string(), (dir_ / "out").string(), DatabaseKind::Catalog);
    EXPECT_EQ((std::vector<std::string>{
                  "Таблица [ParamList] не перенесена: запись с ключом (ID=1) встречается в ней дважды"}),
              r.Warnings);
    Database db("test", DatabaseKind::Catalog);
    db.Open((dir_ / "out").string());
    Statement count(db, "SELECT count(*) FROM ParamList");
    ASSERT_TRUE(count.Step());
    // The refused table exists in the catalog but holds no rows.
    EXPECT_EQ(0, count.ColumnInt(0)) << "no row of the refused table";
    Statement others(db, "SELECT count(*) FROM country");
    ASSERT_TRUE(others.Step());
    EXPECT_EQ(18, others.ColumnInt(0)) << "the other tables are imported";
}

TEST_F(FolderImport, TruncatedTableIsRefused) {
    // 300 rows make the table span several data blocks, so cutting it can fall inside a block or
    // drop whole ones.
    const std::string path = Write("country.db", Countries(300));
    const std::string bytes = ReadFileBytes(path);
    // By the test's own layout, a 0x800-byte header is followed by 2048-byte blocks; 2300
    // therefore lies 252 bytes into the first block.
    ASSERT_GT(bytes.size(), 0x800u + 3 * 2048) << "several data blocks";
    // The untouched file must read fully, so any error below comes from the truncation.
    ASSERT_EQ(300u, ReadParadoxTable(path).Rows.size());
    struct Case {
        const char* name;
        size_t size;
    } cases[] = {{"inside the first block", 2300},
                 {"without its last block", bytes.size() - 2048},
                 {"one byte short", bytes.size() - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file with a shorter prefix of the original bytes.
        WriteFileAtomic(path, bytes.substr(0, c.size));
        try {
            ReadParadoxTable(path);
            ADD_FAILURE() << "no error";
        } catch (const KvfError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find("файл обрезан")) << e.what();
        }
        EXPECT_THROW(
            ImportParadoxFolder((dir_ / "px").string(), (dir_ / "out").string(), DatabaseKind::Catalog),
            KvfError);
        // A truncated table makes the import fail without creating the catalog database.
        EXPECT_FALSE(fs::exists(dir_ / "out" / "catalog.sqlite"));
    }
}

} // namespace
} // namespace kvf
