/*
 * Tests the text form of a recovery copy's description. It is a version header line followed by
 * one Name=Value line per field, with the fields in a fixed order. Backslashes and line breaks in
 * values are escaped so that each value stays on one line. ParseRecoveryInfo accepts unknown names
 * but refuses each damaged text with a KvfError carrying the one message that the recovery folder
 * reports as a copy's problem.
 */
#include "config/recovery_info.h"

#include "base/error.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

TEST(RecoveryInfo, WrittenAsDocumentedAndReadBack) {
    const RecoveryInfo info{
        RecoveryKind::Selection, "/srv/Выборки/7.kfs370", "Выборка № 7", 1765650000, 4242, "seat-3"};
    const std::string text = RecoveryInfoText(info);
    EXPECT_EQ("KorvenaRecovery 1\n"
              "Kind=Selection\n"
              "File=/srv/Выборки/7.kfs370\n"
              "Title=Выборка № 7\n"
              "Time=1765650000\n"
              "Pid=4242\n"
              "Host=seat-3\n",
              text);
    EXPECT_EQ(info, ParseRecoveryInfo(text));
}

TEST(RecoveryInfo, BreaksAndBackslashesInValuesSurvive) {
    // The title holds a backslash, a CR, an LF and a literal backslash-n. They become \\, \r, \n
    // and \\n, so the text keeps one line per field. A negative time and an empty host must also
    // read back unchanged.
    const RecoveryInfo info{RecoveryKind::Order, "", "a\\b\r\nc\\n", -1, 0, ""};
    const std::string text = RecoveryInfoText(info);
    EXPECT_NE(std::string::npos, text.find("Title=a\\\\b\\r\\nc\\\\n\n"));
    EXPECT_EQ(info, ParseRecoveryInfo(text));
}

TEST(RecoveryInfo, UnknownNamesAreSkipped) {
    // Only Kind and Time are given, and the unknown Colour line is passed over. Fields that are
    // absent, such as File, come back empty.
    const RecoveryInfo info = ParseRecoveryInfo("KorvenaRecovery 1\nKind=Order\nColour=red\nTime=5\n");
    EXPECT_EQ(RecoveryKind::Order, info.Kind);
    EXPECT_EQ(5, info.Time);
    EXPECT_EQ("", info.RealFile);
}

TEST(RecoveryInfo, DamagedTextsAreRefused) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The cases show the rules. The header must name format 1. Kind and Time are required, and
    // Time must be all digits. Each line needs a name and an equals sign. Only the known escapes
    // are accepted. The text must end with a line break.
    const Case cases[] = {
        {"empty", ""},
        {"another format", "KorvenaRecovery 2\nKind=Order\nTime=1\n"},
        {"no kind", "KorvenaRecovery 1\nTime=1\n"},
        {"no time", "KorvenaRecovery 1\nKind=Order\n"},
        {"unknown kind", "KorvenaRecovery 1\nKind=Report\nTime=1\n"},
        {"time not a number", "KorvenaRecovery 1\nKind=Order\nTime=1x\n"},
        {"line without a name", "KorvenaRecovery 1\nKind=Order\nTime=1\nstray\n"},
        {"unknown escape", "KorvenaRecovery 1\nKind=Order\nTime=1\nTitle=a\\tb\n"},
        {"escape at the end", "KorvenaRecovery 1\nKind=Order\nTime=1\nTitle=a\\\n"},
        {"cut off in the last line", "KorvenaRecovery 1\nKind=Order\nTime=1"},
        {"binary", "\x00\x01\x02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseRecoveryInfo(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const KvfError& e) {
            EXPECT_STREQ("описание копии повреждено", e.what());
        }
    }
}

} // namespace
} // namespace kvf
