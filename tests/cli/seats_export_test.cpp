// Eight `kvf export` programs at the same moment, twenty rounds: each takes
// its own number, so each writes its own file, and the remembered number
// moves on by exactly eight; a file that exists is never replaced without --yes.

#include "../exports/export_fixture.h"
#include "base/atomic_file.h"
#include "base/text.h"
#include "config/registry.h"
#include "exports/supplier_format.h"
#include "kvf_at_once.h"
#include "run_kvf.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <set>

namespace kvf::test {
namespace {

constexpr int kRounds = 20;
constexpr int kWriters = 8;
const std::string kFirm = "7701234567";

class SeatsExportTest : public ExportFixture {
public:
    SeatsExportTest() {
        EXPECT_EQ(0, cli::run({"config", "add", "Демо", "--catalog", (dir_ / "catalog").string(), "--server",
                               dir_.string(), "--reports", (dir_ / "report").string(), "--temp",
                               home_.Path("tmp"), "--default"})
                         .status);
        WriteFileAtomic((dir_ / "catalog" / "KVFurniture.ini").string(),
                        ToAnsi("[Firm]\r\nName=Окна\r\nINN=" + kFirm + "\r\n"));
    }

    // The number the XML export remembered; 0 before the first.
    static int remembered() {
        Registry registry(Registry::DefaultFileName());
        if (!registry.OpenKey(XmlFormat.RegistryKey, false) || !registry.ValueExists("OrderNo"))
            return 0;
        return registry.ReadInteger("OrderNo");
    }

    size_t exportFiles() const {
        return static_cast<size_t>(
            std::distance(fs::directory_iterator(ExportDir()), fs::directory_iterator()));
    }

    std::string order() const { return OrdersDir() + "/ORDER15.KFO370"; }

    TempHome home_;
};

TEST_F(SeatsExportTest, ExportsAtOnceTakeDifferentNumbersAndFiles) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int before = remembered();
        const size_t filesBefore = exportFiles();
        const std::vector<std::vector<std::string>> commands(kWriters, {"export", "xml", order()});
        std::set<std::string> written;
        for (const cli::KvfRun& r : cli::RunKvfAtOnce(commands, home_.Root())) {
            ASSERT_EQ(0, r.status) << r.err;
            written.insert(r.out);
        }
        std::set<std::string> expected;
        for (int number = before + 1; number <= before + kWriters; ++number)
            expected.insert(ExportFileName(XmlFormat, ExportDir(), kFirm, number) + "\n");
        ASSERT_EQ(expected, written);
        ASSERT_EQ(filesBefore + kWriters, exportFiles());
        ASSERT_EQ(before + kWriters, remembered());
    }
}

TEST_F(SeatsExportTest, AnExistingFileIsNeverReplacedWithoutYes) {
    // Another program has just written the file the next number names.
    const std::string taken = ExportFileName(XmlFormat, ExportDir(), kFirm, 1);
    WriteFileAtomic(taken, "another program's export");
    const cli::Result refused = cli::run({"export", "xml", order()});
    EXPECT_EQ(1, refused.status);
    EXPECT_NE(std::string::npos, refused.err.find("Файл [" + taken + "] уже существует!")) << refused.err;
    EXPECT_EQ("another program's export", ReadFileBytes(taken));

    const cli::Result replaced = cli::run({"export", "xml", order(), "--order-no", "1", "--yes"});
    EXPECT_EQ(0, replaced.status) << replaced.err;
    EXPECT_NE("another program's export", ReadFileBytes(taken));
}

} // namespace
} // namespace kvf::test
