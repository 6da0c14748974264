/*
 * Tests the file holding the date of the last currency update: one eight-byte little-endian double
 * in the form EncodeDate returns. The file lives in the server folder, or in the program's folder
 * when the server folder is empty. A missing or unreadable file reads as the day before the given
 * today, so an update comes due. A write failure is reported by returning false.
 */
#include "config/last_currency_update.h"

#include "base/ole_date.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace kvf {
namespace {

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(LastCurrencyUpdateTest, FileIsOneLittleEndianDouble) {
    test::TempFolder dir;
    // When a server folder is given, the program folder in the second argument plays no part.
    const std::string file = LastCurrencyUpdateFile(dir.Path().string(), "/nowhere");
    EXPECT_EQ(dir.Path().string() + "/Korvena.lcu", file);
    const double date = EncodeDate(2026, 12, 11); // 46367
    ASSERT_TRUE(WriteLastCurrencyUpdate(file, date));
    // The file holds exactly the eight bytes of the double, low byte first, with nothing before or
    // after.
    EXPECT_EQ(std::string("\x00\x00\x00\x00\xE0\xA3\xE6\x40", 8), readBytes(file));
    // A valid file gives its stored date, and the passed today is ignored.
    EXPECT_EQ(date, ReadLastCurrencyUpdate(file, date + 5));
}

TEST(LastCurrencyUpdateTest, ExecutableFolderWhenNoServerFolder) {
    EXPECT_EQ("/opt/korvena/Korvena.lcu", LastCurrencyUpdateFile("", "/opt/korvena"));
}

TEST(LastCurrencyUpdateTest, MissingOrBrokenFileReadsAsYesterday) {
    test::TempFolder dir;
    const std::string file = dir.Path().string() + "/Korvena.lcu";
    const double today = EncodeDate(2026, 12, 11);
    struct Case {
        const char* name;
        const char* bytes; // nullptr: no file
        size_t size;
    };
    const Case cases[] = {
        {"missing", nullptr, 0},
        {"short", "\x00\x00\x00\x00", 4},
        {"empty", "", 0},
        {"not a number", "\x00\x00\x00\x00\x00\x00\xF8\x7F", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first so each case starts from its own bytes; the missing case
        // writes nothing.
        std::remove(file.c_str());
        if (c.bytes != nullptr) {
            writeBytes(file, std::string(c.bytes, c.size));
        }
        EXPECT_EQ(today - 1, ReadLastCurrencyUpdate(file, today));
        EXPECT_TRUE(CurrencyUpdateDue(file, today));
    }
}

TEST(LastCurrencyUpdateTest, DueOnlyOnALaterDay) {
    test::TempFolder dir;
    const std::string file = dir.Path().string() + "/Korvena.lcu";
    const double today = EncodeDate(2026, 12, 11);
    ASSERT_TRUE(WriteLastCurrencyUpdate(file, today));
    // The update is not due on the same day it was recorded, and it is due one day later.
    EXPECT_FALSE(CurrencyUpdateDue(file, today));
    EXPECT_TRUE(CurrencyUpdateDue(file, today + 1));
}

TEST(LastCurrencyUpdateTest, WriteFailureIsReportedNotThrown) {
    EXPECT_FALSE(WriteLastCurrencyUpdate("/nonexistent-folder/sub/Korvena.lcu", 1.0));
}

} // namespace
} // namespace kvf
