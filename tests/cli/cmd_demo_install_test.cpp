// `kvf demo install`: the demo installation `make run` uses, made by the same
// code as the program's first start.

#include "run_kvf.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;

TEST(FirstStartCmdDemoInstall, MakesTheDemoOnceAndListsItsOrdersOnce) {
    test::TempHome home;
    setenv("XDG_DATA_HOME", home.Path("data").c_str(), 1);
    const std::string demo = home.Path("data/korvena/demo");
    // Two passes check that installing is repeatable. The second run must still print the same
    // demo folder, leave one line in the configuration list, and list three lines in the registry
    // rather than twice as many.
    for (const char* pass : {"first", "again"}) {
        SCOPED_TRACE(pass);
        const Result installed = run({"demo", "install"});
        ASSERT_EQ(0, installed.status) << installed.err;
        EXPECT_EQ(demo + "\n", installed.out);
        EXPECT_EQ("* Демо\n", run({"config", "list"}).out);
        const Result listed = run({"registry", "list"});
        ASSERT_EQ(0, listed.status) << listed.err;
        EXPECT_EQ(3, std::count(listed.out.begin(), listed.out.end(), '\n')) << listed.out;
    }
    // The catalog and reports databases are checked only after both passes, so they must exist and
    // survive the second install.
    EXPECT_TRUE(fs::exists(demo + "/catalog/catalog.sqlite"));
    EXPECT_TRUE(fs::exists(demo + "/reports/reports.sqlite"));

    // A source folder that does not exist must fail with the message below, and the target folder
    // must not be created.
    const Result missing =
        run({"demo", "install", "--source", home.Path("nothing"), "--target", home.Path("x")});
    EXPECT_NE(0, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("Демонстрационный каталог не найден")) << missing.err;
    EXPECT_FALSE(fs::exists(home.Path("x")));
    // Unsetting the variable keeps the temporary data folder from leaking into later tests in the
    // same process.
    unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace kvf::cli
