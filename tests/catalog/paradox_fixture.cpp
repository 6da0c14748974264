/*
 * Writes Paradox .DB files through pxlib from a ParadoxFixtureTable, and builds one table with
 * every field type the import reads. WriteParadoxFixture turns each type letter into pxlib's
 * constant with PxType, creates the file, sets its code page and optional password, then fills
 * each row into a zeroed record buffer. PutValue converts each non-blank Value into its field's
 * slot, and Encode re-encodes text into the table's code page. Once pxlib has closed the file, the
 * header's code page bytes may be cleared by hand.
 */
#include "paradox_fixture.h"

#include "base/error.h"
#include "base/text.h"

extern "C" {
#include <paradox.h>
}

#include <iconv.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kvf {

namespace {

// Days from 0001-01-01 (day 1) to 1899-12-30, the day numbers' epoch.
constexpr double kEpochDay = 693594.0;

// Where the header of a table keeps its code page (two bytes, little-endian).
constexpr long kCodePageOffset = 0x6A;

// Maps the type letters of ParadoxField to pxlib's field type constants; any other letter throws
// KvfError.
int PxType(char letter) {
    switch (letter) {
    case 'A':
        return pxfAlpha;
    case 'D':
        return pxfDate;
    case 'S':
        return pxfShort;
    case 'I':
        return pxfLong;
    case '$':
        return pxfCurrency;
    case 'N':
        return pxfNumber;
    case 'L':
        return pxfLogical;
    case 'M':
        return pxfMemoBLOb;
    case 'B':
        return pxfBLOb;
    case 'F':
        return pxfFmtMemoBLOb;
    case 'O':
        return pxfOLE;
    case 'G':
        return pxfGraphic;
    case 'T':
        return pxfTime;
    case '@':
        return pxfTimestamp;
    case '+':
        return pxfAutoInc;
    case '#':
        return pxfBCD;
    case 'Y':
        return pxfBytes;
    default:
        throw KvfError(std::string("unknown Paradox field type ") + letter);
    }
}

std::string Encode(const std::string& utf8, int codePage) {
    if (codePage == 1251)
        return ToAnsi(utf8);
    // Code pages other than 1251 go through iconv under the name "CP" plus the number, so 866
    // opens "CP866".
    iconv_t cd = iconv_open(("CP" + std::to_string(codePage)).c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw KvfError("no code page " + std::to_string(codePage));
    // Room for twice the input bytes plus one; a conversion that needed more would make iconv
    // return -1 and throw below.
    std::string out(utf8.size() * 2 + 1, '\0');
    char* src = const_cast<char*>(utf8.data());
    size_t left = utf8.size();
    char* dst = out.data();
    size_t room = out.size();
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1))
        throw KvfError("text not in code page " + std::to_string(codePage) + ": " + utf8);
    // room is what iconv left unused at the end, so cutting it off leaves exactly the converted
    // bytes.
    out.resize(out.size() - room);
    return out;
}

// Accepts an int64_t or a double; any other alternative makes std::get throw
// std::bad_variant_access.
double Number(const Value& v) {
    if (const auto* i = std::get_if<int64_t>(&v))
        return static_cast<double>(*i);
    return std::get<double>(v);
}

// data points at this field's slot inside the record and n is its length; a Value of the wrong
// alternative for the type throws from std::get.
void PutValue(pxdoc_t* doc, char* data, const ParadoxField& field, const Value& value, int codePage) {
    const int n = field.Length;
    switch (field.Type) {
    case 'A': {
        std::string text = Encode(std::get<std::string>(value), codePage);
        PX_put_data_alpha(doc, data, n, text.data());
        break;
    }
    case 'S':
        PX_put_data_short(doc, data, n, static_cast<short>(std::get<int64_t>(value)));
        break;
    case 'I':
    case '+':
        PX_put_data_long(doc, data, n, static_cast<int>(std::get<int64_t>(value)));
        break;
    case 'N':
    case '$':
        PX_put_data_double(doc, data, n, Number(value));
        break;
    case 'L':
        PX_put_data_byte(doc, data, n, static_cast<char>(std::get<int64_t>(value)));
        break;
    case '#': {
        std::string text = std::get<std::string>(value);
        // The BCD value reaches pxlib as decimal text, with field.Decimals in the length
        // argument's place; the locale test writes through this path under a comma-decimal locale.
        PX_put_data_bcd(doc, data, field.Decimals, text.data());
        break;
    }
    case 'D':
        // Day numbers since 1899-12-30 become days since 0001-01-01: 25569 (1970-01-01) is written
        // as 25569 + 693594 = 719163.
        PX_put_data_long(doc, data, n, static_cast<int>(std::lround(Number(value) + kEpochDay)));
        break;
    case 'T':
        // A time of day is stored as milliseconds: 11.0 / 24 of a day becomes 39600000.
        PX_put_data_long(doc, data, n, static_cast<int>(std::llround(Number(value) * 86400000.0)));
        break;
    case '@':
        // A timestamp is milliseconds counted from the same epoch as the dates, rounded and stored
        // as a double.
        PX_put_data_double(doc, data, n, std::round((Number(value) + kEpochDay) * 86400000.0));
        break;
    case 'Y': {
        std::string bytes = std::get<std::string>(value);
        // The bytes are padded with zero bytes, or cut, to exactly the field length.
        bytes.resize(static_cast<size_t>(n), '\0');
        PX_put_data_bytes(doc, data, n, bytes.data());
        break;
    }
    default:
        throw KvfError(std::string("the fixture writes no value into a field of type ") + field.Type);
    }
}

// Used only once PX_create_file has succeeded, because it closes before it deletes.
struct DocDeleter {
    void operator()(pxdoc_t* doc) const {
        PX_close(doc);
        PX_delete(doc);
    }
};

} // namespace

void WriteParadoxFixture(const std::string& path, const ParadoxFixtureTable& table) {
    // pxlib takes the field list and frees it with the table.
    const int count = static_cast<int>(table.Fields.size());
    // calloc zeroes the array, so every member this loop leaves unset is zero.
    auto* fields = static_cast<pxfield_t*>(std::calloc(table.Fields.size(), sizeof(pxfield_t)));
    for (int i = 0; i < count; ++i) {
        const ParadoxField& f = table.Fields[static_cast<size_t>(i)];
        // The name is stored in the table's code page; strdup gives pxlib a heap copy, since the
        // encoded string dies at the end of the statement.
        fields[i].px_fname = strdup(Encode(f.Name, table.CodePage).c_str());
        fields[i].px_ftype = static_cast<char>(PxType(f.Type));
        fields[i].px_flen = f.Length;
        fields[i].px_fdc = f.Decimals;
    }
    std::unique_ptr<pxdoc_t, DocDeleter> doc(PX_new());
    if (PX_create_file(doc.get(), fields, count, path.c_str(), pxfFileTypNonIndexDB) < 0) {
        // release() takes the pointer out of the unique_ptr, so DocDeleter never runs PX_close on
        // a file that was not created.
        PX_delete(doc.release()); // nothing open to close
        throw KvfError("pxlib cannot create " + path);
    }
    // Parameters only once the file is open: pxlib crashes on them before.
    PX_set_value(doc.get(), "codepage", static_cast<float>(table.HeaderCodePage.value_or(table.CodePage)));
    if (!table.Password.empty() && PX_set_parameter(doc.get(), "password", table.Password.c_str()) < 0)
        throw KvfError("pxlib sets no password on " + path);
    // The record is filled by moving p forward by each field's Length, so the field slots are
    // taken to follow each other in field order.
    std::vector<char> record(static_cast<size_t>(PX_get_recordsize(doc.get())));
    for (const auto& row : table.Rows) {
        if (row.size() != table.Fields.size())
            throw KvfError("a fixture row of " + std::to_string(row.size()) + " values");
        // Zeroing each record leaves every blank Value as zero bytes in its slot.
        std::fill(record.begin(), record.end(), '\0');
        char* p = record.data();
        for (size_t i = 0; i < row.size(); ++i) {
            if (!IsBlank(row[i]))
                PutValue(doc.get(), p, table.Fields[i], row[i], table.CodePage);
            p += table.Fields[i].Length;
        }
        if (PX_put_record(doc.get(), record.data()) < 0)
            throw KvfError("pxlib cannot write a record into " + path);
    }
    // Closing the document here makes pxlib finish writing the file before the header is patched
    // by hand below.
    doc.reset();
    // pxlib writes 1252 for a code page of 0: the header's field is cleared here.
    if (table.HeaderCodePage == 0) {
        // "r+b" overwrites the two bytes in place without truncating the file.
        std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "r+b"), std::fclose);
        if (!file || std::fseek(file.get(), kCodePageOffset, SEEK_SET) != 0 ||
            std::fwrite("\0\0", 1, 2, file.get()) != 2)
            throw KvfError("cannot clear the code page of " + path);
    }
}

// The memo, formatted memo, blob, OLE and graphic columns are blank in every row, because PutValue
// writes no value of those types. The counter goes 1 to 4, and the logical field is blank in the
// second row.
ParadoxFixtureTable EveryFieldTypeFixture() {
    ParadoxFixtureTable t;
    t.Fields = {{"Текст", 'A', 20},  {"Число", 'N', 8},    {"Деньги", '$', 8},     {"Короткое", 'S', 2},
                {"Длинное", 'I', 4}, {"BCD", '#', 17, 3},  {"Дата", 'D', 4},       {"Время", 'T', 4},
                {"Метка", '@', 8},   {"Memo", 'M', 11},    {"Формат", 'F', 11},    {"Blob", 'B', 10},
                {"OLE", 'O', 10},    {"Graphic", 'G', 10}, {"Логическое", 'L', 1}, {"Счётчик", '+', 4},
                {"Байты", 'Y', 4}};
    const Value blank;
    auto i = [](int64_t v) { return Value{v}; };
    auto d = [](double v) { return Value{v}; };
    auto s = [](const char* v) { return Value{std::string(v)}; };
    t.Rows = {
        // 1970-01-01, 11:00, 1999-09-09 10:10:12
        {s("Ёлка №5 «угол»"), d(40), d(40.25), i(40), i(40), s("40.125"), d(25569), d(11.0 / 24),
         d(36412 + (10 * 3600 + 10 * 60 + 12) / 86400.0), blank, blank, blank, blank, blank, i(1), i(1),
         Value{std::string("\x01\x02\x03\x04", 4)}},
        // blanks everywhere but the text and the counter: pxlib's own readers
        // give 0 for blank number, money and timestamp, -2147483648 for a long
        {s("Пустые"), blank, blank, blank, blank, blank, blank, blank, blank, blank, blank, blank, blank,
         blank, blank, i(2), blank},
        // real zeros, not blanks
        {s(""), d(0), d(0), i(0), i(0), s("0"), d(0), d(0), d(0), blank, blank, blank, blank, blank, i(0),
         i(3), Value{std::string("\0\0\0\x01", 4)}},
        {s("Минус"), d(-1.34), d(-13.0025), i(-40), i(-2147483647), s("-0.123"), d(-1), d(1 - 0.001 / 86400),
         d(43862 + 3601 / 86400.0), blank, blank, blank, blank, blank, i(0), i(4), blank},
    };
    return t;
}

} // namespace kvf
