/*
 * Tests the reading and writing of REGEDIT4 text files, and Registry, which keeps a tree of
 * registry keys and values in such a file. Key paths are given from the root of HKEY_CURRENT_USER,
 * and both keys and value names match without regard to case, Cyrillic included. Each write stores
 * the whole file at once, so a second Registry over the same path sees it straight away. A file
 * that cannot be parsed is reported with its path and line and is never written over.
 * Registry::Lock holds a lock file beside the registry file across several changes.
 */
#include "config/registry.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/file_lock.h"
#include "base/text.h"
#include "config/reg_file.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvf {
namespace {

// A path that starts with a backslash is taken under HKEY_CURRENT_USER. The "SoftWare" spelling
// matches the export's "Software" because key names ignore case.
const std::string configurations = "\\SoftWare\\Nordel\\Korvena\\Furniture380\\DBConfig\\Belvarek";

TEST(RegFile, ReadsWindowsExport) {
    const std::string bytes = ReadFileBytes(KVF_TEST_DIR "/windows_export.reg");
    const std::vector<RegKeySection> sections = ParseRegFile(bytes);
    // The parsed texts come back unescaped. Doubled backslashes and escaped quotes in the file
    // become single characters, and a binary value keeps its raw bytes.
    ASSERT_EQ(4u, sections.size());
    EXPECT_EQ("HKEY_CURRENT_USER\\Software\\Nordel\\Korvena\\Furniture380\\DBConfig\\Belvarek\\Локальная",
              sections[1].Path);
    EXPECT_EQ("C:\\Korvena\\Catalog\\", sections[1].Values[0].Text);
    const RegKeySection& net = sections[2];
    EXPECT_EQ("\\\\server\\Korvena\\Заказы \"Юг\"", net.Values[1].Text);
    EXPECT_EQ(RegBinary, net.Values[4].Kind);
    EXPECT_EQ(std::string("\x00\x00\x00\x00\x00\x40\xe5\x40", 8), net.Values[4].Bytes);
    EXPECT_EQ(RegDword, sections[3].Values[0].Kind);
    EXPECT_EQ(2u, sections[3].Values[0].Dword);
}

TEST(RegFile, WritesWhatItReads) {
    const std::vector<RegKeySection> sections =
        ParseRegFile(ReadFileBytes(KVF_TEST_DIR "/windows_export.reg"));
    // FormatRegFile writes the REGEDIT4 header, CRLF line ends, escaped backslashes, lowercase hex
    // byte lists and ANSI text. Parsing that image again must give the same paths and values.
    const std::string image = FormatRegFile(sections);
    // rfind with position 0 can match only at the start, so the comparison with 0 is a prefix
    // check.
    EXPECT_EQ(0u, image.rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\", 0));
    EXPECT_NE(std::string::npos, image.find("\"KVFCatalogDir\"=\"C:\\\\Korvena\\\\Catalog\\\\\"\r\n"));
    EXPECT_NE(std::string::npos, image.find("\"ExpLastDate\"=hex:00,00,00,00,00,40,e5,40\r\n"));
    EXPECT_NE(std::string::npos, image.find(ToAnsi("Belvarek\\Сеть]\r\n")));
    std::vector<RegKeySection> again = ParseRegFile(image);
    ASSERT_EQ(sections.size(), again.size());
    for (size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].Path, again[i].Path);
        EXPECT_EQ(sections[i].Values, again[i].Values);
    }
}

TEST(RegFile, AcceptsUtf8AndOtherForms) {
    // The input uses a UTF-8 byte order mark, LF line ends, a comment line and the "@" name for
    // the unnamed value. It also has a value deleted by "=-" after it was set, and a whole key
    // deleted by a "[-...]" line.
    const std::string text =
        "\xEF\xBB\xBF\nREGEDIT4\n; comment\n[HKEY_CURRENT_USER\\A]\n@=\"unnamed\"\n"
        "\"Multi\"=hex(1):41,0d,0a,42,00\n\"Gone\"=\"x\"\n\"Gone\"=-\n"
        "\"Kept\"=hex(7):41,00,00\n\"Number\"=hex(4):0a,01,00,00\n[HKEY_CURRENT_USER\\B]\n\"Name\"=\"Имя\"\n"
        "[-HKEY_CURRENT_USER\\B]\n";
    const std::vector<RegKeySection> sections = ParseRegFile(text);
    ASSERT_EQ(1u, sections.size());
    // Four values are left: "@", Multi, Kept and Number. "Gone" was deleted, and key B vanished
    // with its values.
    ASSERT_EQ(4u, sections[0].Values.size());
    EXPECT_EQ("", sections[0].Values[0].Name);
    EXPECT_EQ("unnamed", sections[0].Values[0].Text);
    EXPECT_EQ("A\r\nB", sections[0].Values[1].Text);
    EXPECT_EQ(7u, sections[0].Values[2].Kind);
    EXPECT_EQ(RegDword, sections[0].Values[3].Kind);
    // hex(4) bytes are read little-endian: 0a,01,00,00 gives 0x0000010a, which is 266.
    EXPECT_EQ(0x10au, sections[0].Values[3].Dword);
    const std::string image = FormatRegFile(sections);
    // hex(1) and hex(7) are written back as hex lists of their kind, while hex(4) is written in
    // dword form.
    EXPECT_NE(std::string::npos, image.find("@=\"unnamed\"\r\n\"Multi\"=hex(1):41,0d,0a,42,00\r\n"
                                            "\"Kept\"=hex(7):41,00,00\r\n\"Number\"=dword:0000010a\r\n"));
}

TEST(RegFile, MalformedFilesNameTheLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* line;
    };
    // "строка N" counts lines from 1, blank lines included. A dword takes at most eight hex
    // digits, hex(4) must list exactly four bytes, and a continuation backslash needs a following
    // line. A UTF-16 byte order mark is refused by name.
    const Case cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\A]\r\n", "строка 1:"},
        {"unclosed key", "REGEDIT4\r\n[HKEY_CURRENT_USER\\A\r\n", "строка 2:"},
        {"value outside a key", "REGEDIT4\r\n\r\n\"A\"=\"b\"\r\n", "строка 3:"},
        {"bad dword", "REGEDIT4\r\n[K]\r\n\"A\"=dword:12x4\r\n", "строка 3:"},
        {"dword too long", "REGEDIT4\r\n[K]\r\n\"A\"=dword:123456789\r\n", "строка 3:"},
        {"unterminated text", "REGEDIT4\r\n[K]\r\n\"A\"=\"b\r\n", "строка 3:"},
        {"bad hex byte", "REGEDIT4\r\n[K]\r\n\"A\"=hex:0g\r\n", "строка 3:"},
        {"hex(4) not four bytes", "REGEDIT4\r\n[K]\r\n\"A\"=hex(4):01,02\r\n", "строка 3:"},
        {"hex list cut off", "REGEDIT4\r\n[K]\r\n\"A\"=hex:01,\\\r\n", "строка 3:"},
        {"no equals sign", "REGEDIT4\r\n[K]\r\n\"A\" \"b\"\r\n", "строка 3:"},
        {"stray text", "REGEDIT4\r\n[K]\r\nA=b\r\n", "строка 3:"},
        {"utf-16", std::string("\xFF\xFER\0E\0", 6), "UTF-16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ParseRegFile(c.text);
            ADD_FAILURE() << "no error";
        } catch (const KvfError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.line)) << e.what();
        }
    }
}

TEST(Registry, DefaultFileNameFollowsTheEnvironment) {
    // With the first variable unset, the name is built from XDG_CONFIG_HOME when it is set, and
    // from .config under the home root otherwise.
    test::TempHome home;
    EXPECT_EQ(home.RegistryFile(), Registry::DefaultFileName());
    unsetenv("KORVENA_REGISTRY");
    EXPECT_EQ(home.Root() + "/.config/korvena/registry.reg", Registry::DefaultFileName());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(home.Root() + "/.config/korvena/registry.reg", Registry::DefaultFileName());
    setenv("XDG_CONFIG_HOME", "/elsewhere", 1);
    EXPECT_EQ("/elsewhere/korvena/registry.reg", Registry::DefaultFileName());
}

TEST(Registry, ValuesOfEveryTypeRoundTrip) {
    test::TempHome home;
    // The file and its folders sub/dir do not exist yet. OpenKey without create reports a missing
    // key, and with create it makes the key.
    Registry registry(home.Path("sub/dir/registry.reg"));
    EXPECT_FALSE(registry.OpenKey("\\SoftWare\\Test", false));
    ASSERT_TRUE(registry.OpenKey("\\SoftWare\\Test", true));
    registry.WriteString("Text", "Путь C:\\Каталог \"А\"");
    registry.WriteInteger("Number", -5);
    registry.WriteBool("Flag", true);
    registry.WriteDate("When", 43520.5);

    Registry other(home.Path("sub/dir/registry.reg"));
    // A second object over the same file sees the first one's writes, so each write must have
    // stored the file. It also shows that key paths may omit the leading backslash, keep a
    // trailing one and differ in case.
    ASSERT_TRUE(other.OpenKey("software\\TEST\\", false));
    EXPECT_EQ("Путь C:\\Каталог \"А\"", other.ReadString("text"));
    EXPECT_EQ(-5, other.ReadInteger("NUMBER"));
    EXPECT_TRUE(other.ReadBool("flag"));
    EXPECT_DOUBLE_EQ(43520.5, other.ReadDate("When"));
    // A missing text reads as empty, while a missing or wrongly typed number throws. Each reader
    // accepts only its own stored type.
    EXPECT_EQ("", other.ReadString("Absent"));
    EXPECT_THROW(other.ReadInteger("Absent"), KvfError);
    EXPECT_THROW(other.ReadInteger("Text"), KvfError);
    EXPECT_THROW(other.ReadString("Number"), KvfError);
    EXPECT_THROW(other.ReadDate("Number"), KvfError);

    other.WriteInteger("number", 7); // same value, other spelling: replaced in place
    EXPECT_TRUE(other.DeleteValue("FLAG"));
    EXPECT_FALSE(other.DeleteValue("Flag"));
    const std::string image = ReadFileBytes(home.Path("sub/dir/registry.reg"));
    // After the change in place and the delete, the file holds Text, Number and When in their
    // first order and spelling. Integers are stored as dwords, dates as eight binary bytes, and
    // each section is followed by a blank line.
    EXPECT_EQ(ToAnsi("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Test]\r\n"
                     "\"Text\"=\"Путь C:\\\\Каталог \\\"А\\\"\"\r\n"
                     "\"Number\"=dword:00000007\r\n"
                     "\"When\"=hex:00,00,00,00,10,40,e5,40\r\n\r\n"),
              image);
}

TEST(Registry, ReadsTheWindowsExport) {
    test::TempHome home;
    WriteFileAtomic(home.RegistryFile(), ReadFileBytes(KVF_TEST_DIR "/windows_export.reg"));
    Registry registry(home.RegistryFile());
    ASSERT_TRUE(registry.OpenKey(configurations, false));
    // Subkey names come back in file order with their stored spelling.
    EXPECT_EQ((std::vector<std::string>{"Локальная", "Сеть"}), registry.GetKeyNames());
    EXPECT_EQ("Сеть", registry.ReadString("DefaultConfig"));
    // Lowercase "сеть" finds the key stored as "Сеть", so case is ignored for Cyrillic too.
    ASSERT_TRUE(registry.OpenKey(configurations + "\\сеть", false));
    EXPECT_DOUBLE_EQ(43520.0, registry.ReadDate("ExpLastDate"));
    ASSERT_TRUE(registry.OpenKey("\\SoftWare\\Nordel\\Korvena\\Furniture380", false));
    EXPECT_EQ(2, registry.ReadInteger("TechnologMainWinState"));
    EXPECT_FALSE(registry.ReadBool("AutoReg"));
}

// Keys are created in the order Демо, Склад, Альфа, an unrelated key, then Бета.
TEST(Registry, SubkeysInFileOrderAndNewKeysInTheirSubtree) {
    test::TempHome home;
    Registry registry(home.RegistryFile());
    for (const char* name : {"Демо", "Склад", "Альфа"}) {
        ASSERT_TRUE(registry.OpenKey(configurations + "\\" + name, true));
        registry.WriteString("KVFCatalogDir", std::string("/data/") + name);
    }
    ASSERT_TRUE(registry.OpenKey("\\SoftWare\\Other", true));
    // A configuration made after an unrelated key joins its siblings.
    ASSERT_TRUE(registry.OpenKey(configurations + "\\Бета", true));
    // "ДЕМО" matches the existing Демо, so only its subkey Inner is added and the parent gains no
    // new name.
    ASSERT_TRUE(registry.OpenKey(configurations + "\\ДЕМО\\Inner", true));
    ASSERT_TRUE(registry.OpenKey(configurations, false));
    // Names keep creation order rather than alphabetical order.
    EXPECT_EQ((std::vector<std::string>{"Демо", "Склад", "Альфа", "Бета"}), registry.GetKeyNames());
    const std::string image = FromAnsi(ReadFileBytes(home.RegistryFile()));
    // The new Бета section is placed with its siblings, before the unrelated key, not at the end
    // of the file.
    EXPECT_LT(image.find("Belvarek\\Бета]"), image.find("[HKEY_CURRENT_USER\\SoftWare\\Other]"));
    // A value of the parent, written last, gets the parent's section before its subkeys.
    registry.WriteString("DefaultConfig", "Демо");
    const std::string after = FromAnsi(ReadFileBytes(home.RegistryFile()));
    EXPECT_EQ(
        0u,
        after.find("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SoftWare\\Nordel\\Korvena\\Furniture380\\DBConfig\\"
                   "Belvarek]\r\n\"DefaultConfig\"=\"Демо\"\r\n\r\n["));
    // Only whole path components match, so a shortened component name finds no key.
    EXPECT_TRUE(registry.KeyExists("\\SoftWare\\Nordel"));
    EXPECT_FALSE(registry.KeyExists("\\SoftWare\\Nord"));
}

// The dword value is not hex. Even OpenKey with create must fail on the parse and leave the file
// byte for byte as it was.
TEST(Registry, MalformedFileIsReportedAndNeverWrittenOver) {
    test::TempHome home;
    const std::string broken = "REGEDIT4\r\n[HKEY_CURRENT_USER\\SoftWare\\A]\r\n\"X\"=dword:zz\r\n";
    WriteFileAtomic(home.RegistryFile(), broken);
    Registry registry(home.RegistryFile());
    try {
        registry.OpenKey("\\SoftWare\\A", true);
        ADD_FAILURE() << "no error";
    } catch (const KvfError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find(home.RegistryFile())) << e.what();
        EXPECT_NE(std::string::npos, std::string(e.what()).find("строка 3")) << e.what();
    }
    EXPECT_EQ(broken, ReadFileBytes(home.RegistryFile()));
}

// A missing file and an empty file both behave as a registry with no keys.
TEST(Registry, MissingOrEmptyFileIsAnEmptyRegistry) {
    test::TempHome home;
    Registry registry(home.RegistryFile());
    EXPECT_FALSE(registry.KeyExists("\\SoftWare"));
    WriteFileAtomic(home.RegistryFile(), "");
    EXPECT_FALSE(registry.OpenKey("\\SoftWare", false));
    EXPECT_THROW(registry.ReadString("X"), KvfError); // no key open
}

// A new user's first change makes the registry's folder and its lock file;
// a change of several values holds the lock once, so a second object over the
// same file waits for it.
TEST(SeatsRegistry, LockIsBesideTheFileAndSpansSeveralChanges) {
    // Neither the registry file nor its folder new/korvena exists before the first change.
    test::TempHome home;
    const std::string file = home.Path("new/korvena/registry.reg");
    Registry registry(file);
    Registry other(file);
    {
        const Registry::Lock lock(registry);
        ASSERT_TRUE(registry.OpenKey("\\SoftWare\\Nordel", true));
        // A read-modify-write of a counter is made under one lock. A fresh file has no OrderNo, so
        // it starts at 1.
        registry.WriteInteger("OrderNo",
                              registry.ValueExists("OrderNo") ? registry.ReadInteger("OrderNo") + 1 : 1);
        // While the Lock is held, another FileLock on the same path gives up after 50 ms with a
        // KvfError.
        EXPECT_THROW(FileLock(file, std::chrono::milliseconds(50)), KvfError);
    }
    // Once the lock is released the other object can write, and it reads the counter stored under
    // the lock.
    ASSERT_TRUE(other.OpenKey("\\SoftWare\\Nordel", false));
    other.WriteString("Name", "x");
    EXPECT_EQ(1, other.ReadInteger("OrderNo"));
    EXPECT_TRUE(std::filesystem::exists(file + ".lock"));
}

} // namespace
} // namespace kvf
