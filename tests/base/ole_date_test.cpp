/*
 * Tests conversion between calendar dates and OLE day numbers. Day 0 is the date of the first
 * case, whole days count forward or back from it, and the fraction holds the time of day. Each
 * case round-trips, encoding the date and decoding the number back, and invalid days, months and
 * hours throw KvfError. Further tests cover day.month.year text, where a bad text gives nullopt,
 * and reading the current time and a file's modification time as local time, with a missing file
 * giving 0.
 */
#include "base/ole_date.h"

#include "base/atomic_file.h"
#include "base/error.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <unistd.h>
#include <utime.h>

namespace kvf {
namespace {

TEST(OleDate, EncodeAndDecode) {
    struct Case {
        int y, m, d;
        double ole;
    };
    // The cases cover day 0 and both of its neighbours, a leap day, and year 1, so negative day
    // numbers round-trip as well as positive ones.
    const Case cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},    {1900, 1, 1, 2},       {1899, 12, 29, -1},
        {1970, 1, 1, 25569}, {2000, 2, 29, 36585}, {2019, 12, 26, 43825}, {1, 1, 1, -693593},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ole);
        EXPECT_EQ(c.ole, EncodeDate(c.y, c.m, c.d));
        int y = 0, m = 0, d = 0;
        DecodeDate(c.ole, y, m, d);
        EXPECT_EQ(c.y, y);
        EXPECT_EQ(c.m, m);
        EXPECT_EQ(c.d, d);
    }
    // The first year here is not a leap year, and month 13 and hour 24 are out of range. Each must
    // throw rather than roll over into the next unit.
    EXPECT_THROW(EncodeDate(2019, 2, 29), KvfError);
    EXPECT_THROW(EncodeDate(2019, 13, 1), KvfError);
    EXPECT_THROW(EncodeDateTime(2019, 1, 1, 24, 0, 0, 0), KvfError);
}

TEST(OleDate, TimeOfDayIncludingNegativeDates) {
    const double t = EncodeDateTime(2019, 12, 26, 18, 30, 15, 250);
    // Worked number: 18×3600 + 30×60 + 15.25 = 66615.25 seconds, and 66615.25 / 86400 ≈ 0.771009
    // of a day, added to day 43825.
    EXPECT_NEAR(43825.0 + (18 * 3600 + 30 * 60 + 15.25) / 86400.0, t, 1e-9);
    int y, m, d, h, n, s, ms;
    DecodeDateTime(t, y, m, d, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{2019, 12, 26, 18, 30, 15, 250}), (std::vector<int>{y, m, d, h, n, s, ms}));
    // -1.25 is 1899-12-29 06:00: the fraction's absolute value is the time.
    EXPECT_EQ(-1.25, EncodeDateTime(1899, 12, 29, 6, 0, 0, 0));
    DecodeDateTime(-1.25, y, m, d, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{1899, 12, 29, 6, 0, 0, 0}), (std::vector<int>{y, m, d, h, n, s, ms}));
    // A time that rounds to midnight belongs to the next day.
    DecodeDateTime(2.0 - 1e-10, y, m, d, h, n, s, ms);
    // 2.0 - 1e-10 lies just before the end of day 1. Its time rounds up to 0:00, so the date moves
    // on to day 2 rather than decoding as 24:00.
    EXPECT_EQ((std::vector<int>{1900, 1, 1, 0, 0, 0, 0}), (std::vector<int>{y, m, d, h, n, s, ms}));
}

TEST(OleDate, FormatAndParse) {
    EXPECT_EQ("26.12.2019", FormatDate(43825.75));
    // Year 1 is zero-padded to four digits.
    EXPECT_EQ("01.01.0001", FormatDate(-693593));
    EXPECT_EQ(43825.0, ParseDate("26.12.2019"));
    EXPECT_EQ(43825.0, ParseDate(" 26.12.2019 "));
    EXPECT_EQ(EncodeDate(2020, 1, 1), ParseDate("1.1.2020"));
    // Each bad text yields nullopt rather than an exception. The list holds an empty text, an
    // impossible day, a missing year, a wrong separator, trailing characters, a non-digit field
    // and a negative day.
    for (const char* bad :
         {"", "31.02.2020", "26.12", "26-12-2019", "26.12.2019x", "x.12.2019", "-1.12.2019"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(std::nullopt, ParseDate(bad));
    }
}

TEST(OleDate, NowAndFileDateUseLocalTime) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double expected = EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                           local.tm_hour, local.tm_min, local.tm_sec, 0);
    EXPECT_NEAR(expected, NowOle(), 5.0 / 86400); // within five seconds

    const test::TempFolder folder("kvf-filedate");
    const std::string path = folder.Write("stamped", "x");
    utimbuf times{};
    std::tm stamp{};
    stamp.tm_year = 2019 - 1900;
    stamp.tm_mon = 11;
    stamp.tm_mday = 26;
    stamp.tm_hour = 12;
    // tm_isdst = -1 lets mktime pick daylight saving itself, so the stamp is local noon in any
    // season. Noon is half a day, which gives 43825.5.
    stamp.tm_isdst = -1;
    times.actime = times.modtime = std::mktime(&stamp);
    ASSERT_EQ(0, utime(path.c_str(), &times));
    EXPECT_NEAR(43825.5, FileDate(path), 1e-9);
    std::filesystem::remove(path);
    // Once the file is gone, FileDate returns 0.0 instead of throwing.
    EXPECT_EQ(0.0, FileDate(path));
}

} // namespace
} // namespace kvf
