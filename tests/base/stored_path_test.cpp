/*
 * Tests the stored form of order paths. MakeRelativePath upper-cases a Windows path and replaces a
 * leading base folder with '%', and ExpandRelativePath restores the base, also in upper case.
 * ResolveStoredPath maps a backslash path onto the real filesystem by matching each component
 * without regard to case. JoinPath joins two parts with a single slash.
 */
#include "base/stored_path.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kvf {
namespace {

namespace fs = std::filesystem;

TEST(StoredPath, MakeAndExpandKeepTheWindowsForm) {
    struct Case {
        const char* name;
        const char* base;
        const char* path;
        const char* stored;
        const char* expanded;
    };
    // The base matches only up to a separator, so Orders2 is not under Orders. A path that is
    // already stored is only upper-cased, and upper-casing covers Cyrillic as well as Latin
    // letters.
    const Case cases[] = {
        {"under the base", "C:\\Data\\Orders", "c:\\data\\orders\\A\\1.kfo370", "%A\\1.KFO370",
         "C:\\DATA\\ORDERS\\A\\1.KFO370"},
        {"outside the base", "C:\\Data\\Orders", "D:\\other\\2.kfo370", "D:\\OTHER\\2.KFO370",
         "D:\\OTHER\\2.KFO370"},
        {"base prefix without separator", "C:\\Data\\Orders", "C:\\Data\\Orders2\\x", "C:\\DATA\\ORDERS2\\X",
         "C:\\DATA\\ORDERS2\\X"},
        {"already stored", "C:\\Data", "%a\\b", "%A\\B", "C:\\DATA\\A\\B"},
        {"cyrillic upper case", "C:\\Заказы", "c:\\заказы\\ёлка.kfo370", "%ЁЛКА.KFO370",
         "C:\\ЗАКАЗЫ\\ЁЛКА.KFO370"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = MakeRelativePath(c.base, c.path);
        EXPECT_EQ(c.stored, stored);
        EXPECT_EQ(c.expanded, ExpandRelativePath(c.base, stored));
    }
}

class ResolveStoredPathTest : public ::testing::Test {
protected:
    // The real tree is in mixed case, so resolving must find names whose case differs from the
    // stored text.
    void SetUp() override { temp.Write("Orders/Заказы/Ёлка.kfo370", "x"); }
    test::TempFolder temp{"kvf-paths"};
    const fs::path& root = temp.Path();
};

TEST_F(ResolveStoredPathTest, ComponentsMatchIgnoringCase) {
    const std::string base = root.string();
    // Each backslash becomes '/', and each component takes the spelling found on disk.
    EXPECT_EQ(base + "/Orders/Заказы/Ёлка.kfo370", ResolveStoredPath(base + "\\ORDERS\\ЗАКАЗЫ\\ЁЛКА.KFO370"));
    // Missing components are kept as written, and so is what follows them.
    EXPECT_EQ(base + "/Orders/NEW/ЗАКАЗЫ", ResolveStoredPath(base + "\\orders\\NEW\\ЗАКАЗЫ"));
    // A trailing separator is kept as a trailing slash.
    EXPECT_EQ(base + "/Orders/", ResolveStoredPath(base + "\\ORDERS\\"));
}

TEST(StoredPath, JoinPath) {
    EXPECT_EQ("a/b", JoinPath("a", "b"));
    EXPECT_EQ("a/b", JoinPath("a/", "b"));
    // An empty first part adds no separator, and a first part that already ends in '/' does not
    // get a second one.
    EXPECT_EQ("b", JoinPath("", "b"));
    EXPECT_EQ("/b", JoinPath("/", "b"));
}

} // namespace
} // namespace kvf
