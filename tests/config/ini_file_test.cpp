/*
 * Tests IniFile against files as the Windows program writes them: Windows-1251 text with CR LF
 * line ends, section and key names matched without regard to case, values trimmed, and keys placed
 * before any section ignored. Writes are held in the object until UpdateFile. That call changes
 * only the touched lines, appends new keys after a section's last line, appends new sections at
 * the end, and writes nothing when no value changed. A UTF-8 file with a byte-order mark is read
 * as UTF-8 but written back in Windows-1251 once something changes. Two objects on one file keep
 * each other's changes because writes are made again on the file as it is at update time.
 */
#include "config/ini_file.h"

#include "base/atomic_file.h"
#include "base/text.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvf {
namespace {

// A settings file as the Windows program leaves it: Windows-1251, CR LF, a
// comment, an unknown section, blank lines, a key before any section and a
// last line without a line end.
std::string windowsFile() {
    // The Cyrillic section ends its key line with LF alone, so line ends are mixed within one
    // file.
    return ToAnsi("; Настройки фирмы\r\n"
                  "orphan=1\r\n"
                  "[Firm]\r\n"
                  "Name=ООО \"Окна\"\r\n"
                  "  Address = г. Минск, ул. Ленина, 1  \r\n"
                  "Unknown=оставить как есть\r\n"
                  "\r\n"
                  "[Своё]\r\n"
                  "Ключ=Значение\n"
                  "[Tax]\r\n"
                  "NDSTax=20\r\n"
                  "\r\n"
                  "[FTP]\r\n"
                  "ftpPort=2121");
}

TEST(IniFile, ReadsValuesWithWindowsSemantics) {
    test::TempHome home;
    const std::string file = home.Path("KVFurniture.ini");
    WriteFileAtomic(file, windowsFile());
    const IniFile ini(file);
    // Neither the section nor the key matches in case here, yet the value is found.
    EXPECT_EQ("ООО \"Окна\"", ini.ReadString("FIRM", "name", "?"));
    // Blanks around both the key and the value are dropped.
    EXPECT_EQ("г. Минск, ул. Ленина, 1", ini.ReadString("Firm", "Address", "?"));
    // Case-insensitive matching also covers Cyrillic names.
    EXPECT_EQ("Значение", ini.ReadString("своё", "КЛЮЧ", "?"));
    EXPECT_EQ("?", ini.ReadString("Firm", "Phone1", "?"));
    // A key placed before the first section belongs to no section and is not found.
    EXPECT_EQ("?", ini.ReadString("Firm", "orphan", "?"));
    EXPECT_EQ(2121, ini.ReadInteger("FTP", "ftpPort", 21));
    EXPECT_EQ(21, ini.ReadInteger("FTP", "Missing", 21));
    // A value that is not a number gives the default, not zero.
    EXPECT_EQ(5, ini.ReadInteger("Firm", "Name", 5)); // not a number
    EXPECT_TRUE(ini.ReadBool("Tax", "NDSTax", false));
    // A missing key gives the default for booleans as well.
    EXPECT_TRUE(ini.ReadBool("Tax", "TotalNDS", true));
    EXPECT_DOUBLE_EQ(20.0, ini.ReadFloat("Tax", "NDSTax", 0));
    EXPECT_TRUE(ini.SectionExists("ftp"));
    EXPECT_FALSE(ini.ValueExists("FTP", "ftpHost"));
}

TEST(IniFile, WritingKeepsEveryOtherLineByteForByte) {
    test::TempHome home;
    const std::string file = home.Path("KVFurniture.ini");
    WriteFileAtomic(file, windowsFile());
    IniFile ini(file);
    ini.WriteString("firm", "ADDRESS", "г. Брест");   // in place, the file's spelling of the key
    ini.WriteString("Firm", "Phone1", "123-45-67");   // appended after the section's last line
    ini.WriteInteger("FTP", "ftpHost", 7);            // appended to the last section, which had no line end
    ini.WriteFloat("Defaults", "DefProfWidth", 12.5); // a new section at the end
    ini.WriteString("Tax", "NDSTax", "20");           // unchanged
    ini.UpdateFile();
    const std::string expected = ToAnsi("; Настройки фирмы\r\n"
                                        "orphan=1\r\n"
                                        "[Firm]\r\n"
                                        "Name=ООО \"Окна\"\r\n"
                                        "Address=г. Брест\r\n"
                                        "Unknown=оставить как есть\r\n"
                                        "Phone1=123-45-67\r\n"
                                        "\r\n"
                                        "[Своё]\r\n"
                                        "Ключ=Значение\n"
                                        "[Tax]\r\n"
                                        "NDSTax=20\r\n"
                                        "\r\n"
                                        "[FTP]\r\n"
                                        "ftpPort=2121\r\n"
                                        "ftpHost=7\r\n"
                                        "[Defaults]\r\n"
                                        "DefProfWidth=12,5\r\n");
    EXPECT_EQ(expected, ReadFileBytes(file));
}

TEST(IniFile, CyrillicRoundTripIsExact) {
    test::TempHome home;
    const std::string file = home.Path("KVFurniture.ini");
    // Every byte from 0x80 to 0xFF, the undefined 0x98 included.
    std::string high;
    // Every high byte is included, so the round trip holds only if decoding and re-encoding lose
    // nothing.
    for (int c = 0x80; c <= 0xFF; ++c) {
        high += static_cast<char>(c);
    }
    const std::string original = "[Firm]\r\nName=" + high + "\r\n" + ToAnsi("Director=Иванов И.И.\r\n");
    WriteFileAtomic(file, original);
    IniFile ini(file);
    EXPECT_EQ("Иванов И.И.", ini.ReadString("Firm", "Director", ""));
    EXPECT_EQ(FromAnsi(high), ini.ReadString("Firm", "Name", ""));
    // Changing a value and then setting it back must leave the file byte-identical, so an
    // unchanged value does not rewrite its line.
    ini.WriteString("Firm", "Director", "Петров П.П.");
    ini.WriteString("Firm", "Director", "Иванов И.И.");
    ini.WriteString("Firm", "Name", ini.ReadString("Firm", "Name", ""));
    ini.UpdateFile();
    EXPECT_EQ(original, ReadFileBytes(file));
}

TEST(IniFile, Utf8FileIsReadAsUtf8AndWrittenInWindows1251) {
    test::TempHome home;
    const std::string file = home.Path("KVFurniture.ini");
    WriteFileAtomic(file, "\xEF\xBB\xBF[Firm]\nName=Окна\n");
    IniFile ini(file);
    EXPECT_EQ("Окна", ini.ReadString("Firm", "Name", ""));
    ini.UpdateFile();
    // Nothing was written, so the file keeps its byte-order mark and its LF endings.
    EXPECT_EQ("\xEF\xBB\xBF[Firm]\nName=Окна\n", ReadFileBytes(file)); // nothing changed, nothing written
    ini.WriteString("Firm", "Fax", "1");
    ini.UpdateFile();
    // Once a key is written, the byte-order mark goes, the text is in Windows-1251, the old LF
    // lines stay, and the new line gets CR LF.
    EXPECT_EQ(ToAnsi("[Firm]\nName=Окна\nFax=1\r\n"), ReadFileBytes(file));
}

TEST(IniFile, MissingFileStartsEmptyAndLineBreaksStayOnOneLine) {
    test::TempHome home;
    const std::string file = home.Path("new.ini");
    IniFile ini(file);
    EXPECT_EQ("d", ini.ReadString("A", "B", "d"));
    ini.WriteString("A", "B", "two\r\nlines");
    ini.UpdateFile();
    // Each of the two line-break characters became a space, so the value stays on one line.
    EXPECT_EQ("[A]\r\nB=two  lines\r\n", ReadFileBytes(file));
}

TEST(IniFloat, CommaAndFullStop) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"comma", "12,5", 12.5},      {"full stop", "12.5", 12.5},   {"integer", "18", 18.0},
        {"negative", "-0,25", -0.25}, {"word", "abc", std::nullopt}, {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value, ParseIniFloat(c.text));
    }
    // A whole number is formatted with no decimal part.
    EXPECT_EQ("18", FormatIniFloat(18));
    EXPECT_EQ("12,5", FormatIniFloat(12.5));
    EXPECT_EQ("0,1", FormatIniFloat(0.1));
}

// Two programs hold the same file and each changes its own keys: the one
// that writes second reads the file again and keeps the first one's changes.
TEST(SeatsIniFile, WritesAreMadeAgainOnTheFileAsItIsNow) {
    test::TempHome home;
    const std::string path = home.Path("KVFurniture.ini");
    WriteFileAtomic(path, windowsFile());
    IniFile first(path);
    IniFile second(path);
    first.WriteString("Firm", "Name", "Первая");
    first.WriteUnlessChanged("Money", "CurCurrency", "1");
    first.WriteString("Tax", "NDSTax", "18");
    second.WriteString("Firm", "Address", "Вторая");
    // Filled in or written in the usual form: only where the file is as read.
    second.WriteUnlessChanged("Money", "CurCurrency", "2");
    // NDSTax was 20 when second read it; first changes it to 18, so second's write is skipped.
    second.WriteUnlessChanged("Tax", "NDSTax", "20,0");
    // ftpPort is still what second read, so second's value is written.
    second.WriteUnlessChanged("FTP", "ftpPort", "21");
    first.UpdateFile();
    second.UpdateFile();
    const IniFile stored(path);
    EXPECT_EQ("Первая", stored.ReadString("Firm", "Name", ""));
    EXPECT_EQ("Вторая", stored.ReadString("Firm", "Address", ""));
    EXPECT_EQ("1", stored.ReadString("Money", "CurCurrency", ""));
    EXPECT_EQ("18", stored.ReadString("Tax", "NDSTax", ""));
    EXPECT_EQ("21", stored.ReadString("FTP", "ftpPort", ""));
    EXPECT_EQ("оставить как есть", stored.ReadString("Firm", "Unknown", ""));
    // After updating, second holds the merged image it wrote, not only its own changes.
    EXPECT_EQ(stored.Image(), second.Image()) << "the object holds the image it wrote";
    // The lock file used for the update stays on disk.
    EXPECT_TRUE(std::filesystem::exists(path + ".lock"));
}

} // namespace
} // namespace kvf
