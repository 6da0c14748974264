// kvf order explain against a small catalog: the trace agrees with what
// `kvf order recalc` stores, and the order file stays as it was.

#include "run_kvf.h"
#include "small_catalog.h"

#include "model/construction.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

namespace kvf::cli::test {
namespace {

using nlohmann::json;

// Both files are built fresh through SmallCatalogs before each test body runs, as member
// initialisers. Tests then compare an explain run against a recalculation of the same order and
// catalog.
class ExplainCommand : public ::testing::Test, protected SmallCatalogs {
protected:
    std::string catalog = WriteCatalog("catalog");
    std::string order = WriteOrder();
};

// The articles of the items of each position's first sash after `kvf order recalc`.
std::vector<std::multiset<std::string>> RecalculatedItems(const std::string& file) {
    // A multiset is used so the order of items does not matter but repeated articles do. Each
    // position's left sash must have a FurnComp, because it is dereferenced without a check.
    ScriptedPrompter prompter;
    TkvfOrder order;
    bool converted = false;
    EXPECT_TRUE(order.LoadFromFile(file, converted, prompter));
    std::vector<std::multiset<std::string>> items;
    for (int i = 0; i < order.Count(); ++i) {
        std::multiset<std::string>& ids = items.emplace_back();
        for (const auto& item : order.Position(i).LeftFlugel.FurnComp->Items)
            ids.insert(item->ID);
    }
    return items;
}

TEST_F(ExplainCommand, TheTraceAgreesWithTheRecalculatedOrder) {
    // The bytes are taken before explain runs so the test can prove that explain does not rewrite
    // the order file.
    const std::string before = Bytes(order);
    const Result r = run({"order", "explain", order, "--catalog", catalog});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(before, Bytes(order));
    const json result = json::parse(r.out);

    // Recalc writes to a separate file, so the order that explain read stays the reference for
    // both runs.
    const std::string recalculated = (folder / "recalculated.kfo370").string();
    ASSERT_EQ(0, run({"order", "recalc", order, "--catalog", catalog, "--out", recalculated}).status);
    const std::vector<std::multiset<std::string>> items = RecalculatedItems(recalculated);

    // The small order has three positions of one sash each, and every sash reports the FFB
    // parameter as 70.
    ASSERT_EQ(3u, result["Positions"].size());
    for (size_t i = 0; i < 3; ++i) {
        const json& position = result["Positions"][i];
        SCOPED_TRACE(position["No"].get<std::string>());
        EXPECT_EQ(nullptr, position["Error"]);
        ASSERT_EQ(1u, position["Sashes"].size());
        const json& sash = position["Sashes"][0];
        EXPECT_EQ(1, sash["Sash"]);
        EXPECT_EQ(70, sash["Parameters"]["FFB"]);
        std::multiset<std::string> taken;
        for (const json& complect : sash["Complects"])
            for (const json& row : complect["Rows"]) {
                // A row is taken exactly when its Reason is null, so every row carries either an
                // article or a reason, never both or neither.
                EXPECT_EQ(row["Taken"].get<bool>(), row["Reason"].is_null()) << row.dump();
                // Only taken rows that are not merged enter the multiset. It must then equal the
                // recalculated sash's items exactly, duplicates included.
                if (row["Taken"].get<bool>() && !row["Merged"].get<bool>())
                    taken.insert(row["Article"].get<std::string>());
            }
        EXPECT_EQ(items[i], taken);
    }
    // Row 2 of position 1 is element E2, rejected by its height rule. The condition shows 140
    // against 150, and the sentence shows the same values as 1400 and 1500 mm.
    const json& rows = result["Positions"][0]["Sashes"][0]["Complects"][0]["Rows"];
    EXPECT_EQ(json::parse(R"({"Row":2,"Element":"E2","Taken":false,"Reason":"FFH 140 < FFHMin 150",
        "Filter":null,"Candidates":null,"Article":null,"Chosen":false,"Merged":false,"Count":null,
        "CountFrom":null,"Length":null,"LengthFrom":null,"Parts":[],
        "Text":"не подходит: высота по фальцу 1400 мм меньше допустимой 1500 мм"})"),
              rows[1]);
    // Position 3 is the one with a second complect. It comes from the Additional slot and is
    // complect C2.
    const json& additional = result["Positions"][2]["Sashes"][0]["Complects"][1];
    EXPECT_EQ("Additional", additional["Slot"]);
    EXPECT_EQ("C2", additional["ID"]);
}

// The sentences of the "Разбор" page: as the text, and beside the JSON's keys.
class ExplainPageCommand : public ExplainCommand {};

TEST_F(ExplainPageCommand, OnePositionAsText) {
    // With --pos 1 and --text, only the first position is printed. Each level is indented two more
    // spaces: position, sash, parameters, complect, then numbered rows with their filter, count or
    // condition lines below them.
    const Result r = run({"order", "explain", order, "--catalog", catalog, "--pos", "1", "--text"});
    ASSERT_EQ(0, r.status) << r.err;
    EXPECT_EQ(
        "Позиция 1\n"
        "  Створка\n"
        "    Параметры\n"
        "      Размер по фальцу: 700 × 1400 мм\n"
        "      Система фурнитуры: 1205\n"
        "      Система ответных планок: —\n"
        "      Цвет фурнитуры: RAL\n"
        "      Фальц: 12/20-9\n"
        "      Дорн: 15 мм\n"
        "      Тип штульпа: одиночная створка\n"
        "      Тип створки: 0\n"
        "      Направление: левое\n"
        "      Профиль (ширина × толщина): 0 × 0 мм\n"
        "    Комплект: Комплект C1\n"
        "      1. Петля -> Петля x 2: единственный подходящий артикул; количество 2 из правила комплекта\n"
        "         фильтр: ID='E1' (кандидатов 1)\n"
        "         количество: Number 2\n"
        "      2. Ручка: не подходит: высота по фальцу 1400 мм меньше допустимой 1500 мм\n"
        "         условие: FFH 140 < FFHMin 150\n",
        r.out);
}

// Each sash, complect and row gains "Text"; every other key keeps its value.
TEST_F(ExplainPageCommand, TheJsonAddsTheSentences) {
    // With --pos 1 the JSON still holds a Positions array, but it has only the chosen position, at
    // index 0.
    const Result r = run({"order", "explain", order, "--catalog", catalog, "--pos", "1"});
    ASSERT_EQ(0, r.status) << r.err;
    const json sash = json::parse(r.out)["Positions"][0]["Sashes"][0];
    EXPECT_EQ("Створка", sash["Text"]);
    const json& complect = sash["Complects"][0];
    EXPECT_EQ("Комплект: Комплект C1", complect["Text"]);
    const json& taken = complect["Rows"][0];
    EXPECT_EQ("единственный подходящий артикул; количество 2 из правила комплекта", taken["Text"]);
    // Erasing Text and comparing the rest pins that the sentence is only added. Filter keeps its
    // trailing space, and Length is 0 while LengthFrom is null.
    json rest = taken;
    rest.erase("Text");
    EXPECT_EQ(json::parse(R"({"Row":1,"Element":"E1","Taken":true,"Reason":null,"Filter":"ID='E1' ",
        "Candidates":1,"Article":"A1","Chosen":false,"Merged":false,"Count":2,"CountFrom":"Number 2",
        "Length":0,"LengthFrom":null,"Parts":[]})"),
              rest);
    // The sash's keys must be exactly these six, so Text is the only key the page adds at sash
    // level.
    std::set<std::string> keys;
    for (const auto& [key, value] : sash.items())
        keys.insert(key);
    EXPECT_EQ((std::set<std::string>{"Sash", "Parameters", "Complects", "Accessories", "Error", "Text"}),
              keys);
}

TEST_F(ExplainCommand, AFailingPositionShowsWhereItStopped) {
    // The callback adds a set row to the catalog before it is saved. It puts element E9, which has
    // no articles, into complect C2.
    const std::string broken = WriteCatalog("broken", [](TDM& dm) {
        Row(dm.T_FrnSet, {{"ID", "C2"}, {"Item", "E9"}, {"Number", 1}, {"Required", 1}});
    });
    const Result r = run({"order", "explain", order, "--catalog", broken, "--pos", "2"});
    // A row that cannot be filled does not fail the position: Error stays null, and the row's
    // Reason explains it.
    ASSERT_EQ(0, r.status) << r.err;
    const json position = json::parse(r.out)["Positions"][0];
    EXPECT_EQ(nullptr, position["Error"]);
    EXPECT_EQ("у элемента нет артикулов", position["Sashes"][0]["Complects"][0]["Rows"][1]["Reason"]);

    const std::string noComplect = WriteCatalog("no-complect", [](TDM& dm) {
        // Deleting complect C2 from the complect table makes position 2's sash fail as a whole.
        ASSERT_TRUE(dm.T_FrnComp.FindKey({Value("C2")}));
        dm.T_FrnComp.Delete();
    });
    const Result failed = run({"order", "explain", order, "--catalog", noComplect, "--pos", "2"});
    // The command still exits 0. The failure is reported in the JSON on both the sash and the
    // position, with the same text.
    ASSERT_EQ(0, failed.status) << failed.err;
    const json sash = json::parse(failed.out)["Positions"][0]["Sashes"][0];
    EXPECT_EQ("Комплект фурнитуры [C2] не найден в документации!", sash["Error"]);
    EXPECT_EQ("Комплект фурнитуры [C2] не найден в документации!",
              json::parse(failed.out)["Positions"][0]["Error"]);
}

} // namespace
} // namespace kvf::cli::test
