// The stored form of an order file's path, one rule for registry rows and
// selection items: every way of naming a file gives one form, and the rows
// stored in the older forms still name their files.

#include "base/text.h"
#include "registry/order_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace kvf {
namespace {

namespace fs = std::filesystem;

// `text` with a leading "$CWD" replaced by the working folder: as a path on
// disk, or (`stored`) as the stored form writes it.
std::string inWorkingFolder(const std::string& text, bool stored) {
    // Text that does not begin with "$CWD" is returned unchanged, so absolute and empty cases do
    // not depend on the working folder.
    if (!text.starts_with("$CWD"))
        return text;
    std::string folder = fs::current_path().string();
    // The stored form uses backslashes and upper case, so the working folder is converted the same
    // way: /home/u/t becomes \HOME\U\T.
    if (stored) {
        std::replace(folder.begin(), folder.end(), '/', '\\');
        folder = AnsiUpperCase(folder);
    }
    // substr(4) drops only the four characters of "$CWD" and keeps the separator after them.
    return folder + text.substr(4);
}

// Each case names one file in some way. The expected stored form is "%" plus the upper-cased path
// below the orders folder when the file lies inside it once "." and ".." are resolved. Otherwise
// it is the whole upper-cased path with backslashes.
TEST(StoredOrderFileTest, OneFormForEveryWayOfNamingTheFile) {
    struct Case {
        const char* name;
        const char* ordersFolder;
        const char* file;
        const char* stored;
    };
    const Case cases[] = {
        {"inside the orders folder", "/srv/Server/Orders", "/srv/Server/Orders/Заказ 1.kfo370",
         "%ЗАКАЗ 1.KFO370"},
        {"below it", "/srv/Server/Orders", "/srv/Server/Orders/2024/a.kfo370", "%2024\\A.KFO370"},
        {"the folder written in another case", "/srv/server/orders", "/SRV/Server/Orders/a.kfo370",
         "%A.KFO370"},
        {"elsewhere", "/srv/Server/Orders", "/srv/Server/Archive/a.kfo370",
         "\\SRV\\SERVER\\ARCHIVE\\A.KFO370"},
        {"a folder that only begins like it", "/srv/Orders", "/srv/Orders2/a.kfo370",
         "\\SRV\\ORDERS2\\A.KFO370"},
        {"out of the folder through ..", "/srv/Orders", "/srv/Orders/../Archive/a.kfo370",
         "\\SRV\\ARCHIVE\\A.KFO370"},
        {"into the folder through .. and .", "/srv/Orders", "/srv/Archive/../Orders/./a.kfo370", "%A.KFO370"},
        {"the folder with a separator at its end", "/srv/Orders/", "/srv/Orders/a.kfo370", "%A.KFO370"},
        {"no orders folder", "", "/home/a.kfo370", "\\HOME\\A.KFO370"},
        {"a relative file without an orders folder", "", "a.kfo370", "$CWD\\A.KFO370"},
        {"a relative file in the orders folder", "$CWD/Orders", "Orders/a.kfo370", "%A.KFO370"},
        {"a relative orders folder", "Orders", "$CWD/Orders/a.kfo370", "%A.KFO370"},
        {"no file", "/srv/Orders", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected text and both inputs all pass through inWorkingFolder, so the relative
        // cases compare against the folder the test runs in.
        EXPECT_EQ(inWorkingFolder(c.stored, true),
                  StoredOrderFile(inWorkingFolder(c.ordersFolder, false), inWorkingFolder(c.file, false)));
    }
}

// A row stored in an older form, such as "%HOME\A.KFO370" with the whole path after "%", must
// still match the form StoredOrderFile gives today for the same file. The last case checks that a
// different file does not match.
TEST(StoredOrderFileTest, RowsStoredInTheOlderFormsStillNameTheirFiles) {
    struct Case {
        const char* name;
        const char* ordersFolder;
        const char* row;
        const char* file;
        bool same;
    };
    const Case cases[] = {
        {"\"%\" and the whole path without an orders folder", "", "%HOME\\A.KFO370", "/home/a.kfo370", true},
        {"the whole path of a file in a relative orders folder", "Orders", "$CWD\\ORDERS\\A.KFO370",
         "Orders/a.kfo370", true},
        {"\"%\" of a relative orders folder", "Orders", "%A.KFO370", "$CWD/Orders/a.kfo370", true},
        {"another file", "/srv/Orders", "%B.KFO370", "/srv/Orders/a.kfo370", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = inWorkingFolder(c.ordersFolder, false);
        // The row is expanded as a stored form and the file as a path on disk; only the file goes
        // through StoredOrderFile before the comparison.
        EXPECT_EQ(c.same, SameStoredOrderFile(folder, inWorkingFolder(c.row, true),
                                              StoredOrderFile(folder, inWorkingFolder(c.file, false))));
    }
}

} // namespace
} // namespace kvf
