// kvf order recalc against a small catalog in a temporary folder.

#include "small_catalog.h"

#include "cli/commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;

class RecalcCommand : public ::testing::Test, protected test::SmallCatalogs {
protected:
    // Only the folders and path are prepared here. Each test writes its own catalog and order, so
    // it can vary the rows or leave one out.
    RecalcCommand() {
        catalogDir = folder / "catalog";
        fs::create_directory(catalogDir);
        orderFile = (folder / "order.kfo370").string();
    }

    // Complect C1 adds article A1 (2.5 in currency 1) `rows` times; with
    // `broken` an element row without an element follows.
    void WriteCatalog(int rows, bool broken = false) {
        // The catalog folder is the first database path and the temporary folder the other two.
        // The tables must be opened before rows are added, and the databases are closed at the end
        // so later runs can open them.
        ScriptedPrompter prompter;
        TDM dm;
        ASSERT_TRUE(dm.OpenDatabases({catalogDir.string(), folder.string(), folder.string()}, prompter));
        ASSERT_TRUE(dm.OpenCatalogTables(prompter));
        Row(dm.T_FalzList, {{"ID", 112}, {"FalzLuft", 12}, {"FalzSize", 20}, {"FalzPos", 9}});
        Row(dm.T_DornList, {{"ID", 215}, {"DornMass", 15.0}});
        Row(dm.T_Currency, {{"ID", 1}, {"Name", "EUR"}, {"Value", 1.0}});
        Row(dm.T_Catalog, {{"ID", "A1"}, {"Name", "Петля"}, {"Price", 2.5}, {"Currency", 1}});
        Row(dm.T_FrnComp, {{"ID", "C1"}, {"Name", "Комплект"}, {"TFlugelAvailable", 1}, {"Direct", 1}});
        Row(dm.T_FrnItem, {{"ID", "E1"}, {"Name", "Элемент"}});
        Row(dm.T_FrnArt, {{"ID", "E1"}, {"CatalogID", "A1"}});
        // Each pass adds a separate set row for E1. With two rows a normal recalculation gives A1
        // x2, while --debug keeps them as two A1 x1 items.
        for (int i = 0; i < rows; ++i)
            Row(dm.T_FrnSet, {{"ID", "C1"}, {"Item", "E1"}, {"Number", 1}});
        // A set row with an empty Item makes a recalculation fail, naming the complect and the
        // position.
        if (broken)
            Row(dm.T_FrnSet, {{"ID", "C1"}, {"Item", ""}, {"Number", 1}});
        dm.CloseDatabases();
    }

    // Two positions of one 700 x 1400 mm sash each, choosing complect C1, with
    // a stale item (seven of A1, never priced) that a recalculation replaces.
    void WriteOrder(bool staleItem = true) {
        // Each position gets one sash choosing complect C1. The stale item has count 7 and is
        // never priced, so its cost stays 0 until a recalculation.
        ScriptedPrompter prompter;
        TkvfOrder order;
        StartOrder(order);
        for (const char* no : {"1", "2"}) {
            TkvfFurnComp& comp = AddSashPosition(order, no, 1, "C1");
            if (staleItem) {
                comp.Items.push_back(std::make_unique<TkvfFurnItem>(&comp));
                comp.Items.back()->Set("A1", "C1", 0, 7, "", 0, "");
            }
        }
        ASSERT_TRUE(order.SaveToFile(orderFile, prompter));
    }

    int Run(std::vector<std::string> words) {
        // The streams are cleared so each call's output is seen alone. RunOrderRecalc takes the
        // words after "order recalc".
        out.str("");
        err.str("");
        return RunOrderRecalc(words, out, err);
    }

    // Items of the first sash of each position as "ID xCount", and the costs.
    std::vector<std::string> Load(const std::string& file) {
        // Cost is shown as Raw(), the money's integer with four decimal places: 2.5 is 25000, so
        // two A1 give 5.0, or 50000.
        ScriptedPrompter prompter;
        TkvfOrder order;
        bool converted = false;
        EXPECT_TRUE(order.LoadFromFile(file, converted, prompter));
        std::vector<std::string> lines;
        for (int i = 0; i < order.Count(); ++i) {
            const TkvfConstruction& p = order.Position(i);
            std::string line = p.No + ":";
            for (const auto& item : p.LeftFlugel.FurnComp->Items)
                line += " " + item->ID + " x" + std::to_string(item->Count);
            line += " cost " + std::to_string(p.Cost.Raw());
            lines.push_back(line);
        }
        return lines;
    }

    fs::path catalogDir;
    std::string orderFile;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(RecalcCommand, RecomputesEveryPositionAndSaves) {
    WriteCatalog(2);
    WriteOrder();
    const std::string target = (folder / "new.kfo370").string();
    // With --out the result goes to the new file and the source keeps its stale A1 x7 at cost 0.
    // Without --out, as below, the source itself is overwritten.
    EXPECT_EQ(0, Run({orderFile, "--catalog", catalogDir.string(), "--out", target})) << err.str();
    EXPECT_EQ((std::vector<std::string>{"1: A1 x2 cost 50000", "2: A1 x2 cost 50000"}), Load(target));
    EXPECT_EQ((std::vector<std::string>{"1: A1 x7 cost 0", "2: A1 x7 cost 0"}), Load(orderFile));

    EXPECT_EQ(0, Run({orderFile, "--catalog", catalogDir.string(), "--debug"})) << err.str();
    EXPECT_EQ((std::vector<std::string>{"1: A1 x1 A1 x1 cost 50000", "2: A1 x1 A1 x1 cost 50000"}),
              Load(orderFile));
}

TEST_F(RecalcCommand, PricesOnlyKeepsTheItems) {
    WriteCatalog(1);
    WriteOrder();
    // --prices-only keeps the seven stale A1 and prices them: 7 × 2.5 = 17.5, or 175000 raw.
    EXPECT_EQ(0, Run({orderFile, "--catalog", catalogDir.string(), "--prices-only"})) << err.str();
    EXPECT_EQ((std::vector<std::string>{"1: A1 x7 cost 175000", "2: A1 x7 cost 175000"}), Load(orderFile));
}

TEST_F(RecalcCommand, AnErrorStopsTheRunAndWritesNothing) {
    WriteCatalog(1, true);
    WriteOrder();
    const std::string before = Bytes(orderFile);
    // The catalog's message keeps its CRLF line ends, then the position follows. The order file's
    // bytes must not change, and no output file is created.
    EXPECT_EQ(1, Run({orderFile, "--catalog", catalogDir.string()}));
    EXPECT_EQ("В БД наборов фурнитуры в комплекте\r\n[Комплект] содержится пустой элемент!\r\n[Позиция: 1]\n",
              err.str());
    EXPECT_EQ(before, Bytes(orderFile));
    EXPECT_FALSE(fs::exists(folder / "out.kfo370"));
}

TEST_F(RecalcCommand, OlderOrderIsConvertedOnlyWithYes) {
    // "01.01.2020" has a smaller version key than the current "26.12.2019".
    WriteCatalog(1);
    // No stale item is added, so after conversion each position holds only the one A1 from the
    // catalog: cost 25000.
    WriteOrder(false);
    std::string bytes = Bytes(orderFile);
    // Only the first occurrence of the version, ten characters long, is replaced in the saved
    // bytes.
    bytes.replace(bytes.find(kCurrentOrderVersion), 10, "01.01.2020");
    std::ofstream(orderFile, std::ios::binary) << bytes;
    const std::string before = Bytes(orderFile);
    EXPECT_EQ(1, Run({orderFile, "--catalog", catalogDir.string()}));
    EXPECT_EQ(before, Bytes(orderFile));
    EXPECT_EQ(0, Run({orderFile, "--catalog", catalogDir.string(), "--yes"})) << err.str();
    EXPECT_EQ((std::vector<std::string>{"1: A1 x1 cost 25000", "2: A1 x1 cost 25000"}), Load(orderFile));
}

TEST_F(RecalcCommand, MissingCatalogFolderAndMissingFile) {
    WriteOrder();
    // Both a catalog folder that does not exist and an order file that does not exist end with
    // exit 1 and a message on stderr.
    EXPECT_EQ(1, Run({orderFile, "--catalog", (folder / "nowhere").string()}));
    EXPECT_NE("", err.str());
    WriteCatalog(1);
    EXPECT_EQ(1, Run({(folder / "none.kfo370").string(), "--catalog", catalogDir.string()}));
    EXPECT_NE("", err.str());
}

} // namespace
} // namespace kvf::cli
