/*
 * Tests the recent-files list and saved window places, both kept in a registry file. The list
 * keeps at most eight entries, newest first, with no repeats. Two Registry objects on one file see
 * each other's additions. Names the registry cannot hold are not added. A window place written and
 * read back is unchanged, and stored text in the wrong form reads as absent.
 */
#include "config/desktop_memory.h"

#include "config/registry.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvf {
namespace {

class DesktopFilesMemory : public ::testing::Test {
protected:
    // Members are initialised in declaration order; dir_ refers to temp_'s path, so temp_ must
    // stay declared first.
    test::TempFolder temp_{"kvf-desktop-memory"};
    const std::filesystem::path& dir_ = temp_.Path();
    std::string file_ = (dir_ / "registry.reg").string();
};

TEST_F(DesktopFilesMemory, RecentFilesKeepTheNewestEightWithoutRepeats) {
    Registry registry(file_);
    EXPECT_TRUE(ReadRecentFiles(registry).empty());
    for (int i = 1; i <= 10; ++i) {
        AddRecentFile(registry, "/orders/" + std::to_string(i) + ".kfo370");
    }
    std::vector<std::string> expected;
    // After ten additions, 1 and 2 have fallen off, and the rest come back newest first.
    for (int i = 10; i >= 3; --i) {
        expected.push_back("/orders/" + std::to_string(i) + ".kfo370");
    }
    EXPECT_EQ(expected, ReadRecentFiles(registry));

    // Opening one again brings it to the top, once.
    AddRecentFile(registry, "/orders/5.kfo370");
    const std::vector<std::string> list = ReadRecentFiles(registry);
    // Re-adding an entry that is already present moves it to the front and keeps the list at
    // eight.
    ASSERT_EQ(8u, list.size());
    EXPECT_EQ("/orders/5.kfo370", list[0]);
    EXPECT_EQ(1, std::count(list.begin(), list.end(), "/orders/5.kfo370"));

    RemoveRecentFile(registry, "/orders/5.kfo370");
    EXPECT_EQ(7u, ReadRecentFiles(registry).size());
}

TEST_F(DesktopFilesMemory, ASecondProgramSeesAndKeepsTheFirstsEntries) {
    Registry first(file_);
    Registry second(file_);
    AddRecentFile(first, "/orders/а.kfo370");
    AddRecentFile(second, "/orders/б.kfo370");
    // The second object's addition comes first, and the first object's entry is still there, so
    // each write builds on what the file already holds.
    EXPECT_EQ((std::vector<std::string>{"/orders/б.kfo370", "/orders/а.kfo370"}), ReadRecentFiles(first));
}

TEST_F(DesktopFilesMemory, NamesTheRegistryCannotHoldAreNotRemembered) {
    Registry registry(file_);
    AddRecentFile(registry, "/orders/1.kfo370");
    for (const char* name : {"/orders/日本.kfo370", "/orders/a\nb.kfo370", ""}) {
        SCOPED_TRACE(name);
        // AddRecentFile returns the list, and here it comes back unchanged for a name outside the
        // stored range, a name with a line break, and an empty name.
        EXPECT_EQ(std::vector<std::string>{"/orders/1.kfo370"}, AddRecentFile(registry, name));
        EXPECT_EQ(std::vector<std::string>{"/orders/1.kfo370"}, ReadRecentFiles(registry));
    }
}

TEST_F(DesktopFilesMemory, WindowPlacesRoundTripAndBadValuesAreIgnored) {
    Registry registry(file_);
    EXPECT_FALSE(ReadWindowPlace(registry, "MainForm"));
    WriteWindowPlace(registry, "MainForm", {10, 20, 900, 700});
    EXPECT_EQ((WindowPlace{10, 20, 900, 700}), ReadWindowPlace(registry, "MainForm"));
    // Each of these is rejected: too few fields, a zero third field, non-numbers, too many fields,
    // and the wrong separator.
    for (const char* text : {"1,2,3", "1,2,0,5", "a,b,c,d", "1,2,3,4,5", "1;2;3;4"}) {
        SCOPED_TRACE(text);
        registry.OpenKey(WindowPlacesKey, true);
        registry.WriteString("OrderForm", text);
        EXPECT_FALSE(ReadWindowPlace(registry, "OrderForm"));
    }
}

} // namespace
} // namespace kvf
