// The order file: golden bytes, round trips, every older layout, the version
// check and the failures of loading and saving.

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/scripted_prompter.h"
#include "base/typed_stream.h"
#include "damaged_orders/damaged_orders.h"
#include "model/order.h"
#include "order_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

namespace kvf::test {
namespace {

namespace fs = std::filesystem;

// Fixture over a temporary folder named order_file: write puts bytes into it and returns a path to
// load, and dir is where saves go.
class OrderFile : public TempFolderTest {
protected:
    OrderFile() : TempFolderTest("order_file") {}

    // Records every message a load or save shows; tests that must answer a confirmation make their
    // own ScriptedPrompter with confirmAnswers set.
    ScriptedPrompter prompter;
};

// SmallOrder gives the bytes of a one-position order in the current 26.12.2019 layout. Loading
// them must convert nothing and show no message, and saving the order again must reproduce every
// byte.
TEST_F(OrderFile, CurrentLayoutIsWrittenByteForByte) {
    const std::string golden = SmallOrder("26.12.2019");
    TkvfOrder order;
    bool converted = true;
    ASSERT_TRUE(order.LoadFromFile(write("in.kfo370", golden), converted, prompter));
    EXPECT_FALSE(converted);
    EXPECT_TRUE(prompter.records.empty());

    const std::string out = (dir / "out.kfo370").string();
    ASSERT_TRUE(order.SaveToFile(out, prompter));
    EXPECT_EQ(golden, ReadFileBytes(out));
}

// Every older version text is wrapped by SmallOrder and loaded after a current file. The flags in
// each case say which fields that layout carries, and everything else must read the same in all of
// them.
TEST_F(OrderFile, EveryOlderLayoutReads) {
    struct Case {
        const char* version;
        bool params;       // the four parameter defaults instead of two texts
        std::int32_t dorn; // the left sash's backset: the position's before 23.07.2019
        const char* history;
        const char* comment;
        std::int32_t sideNo;
    };
    const Case cases[] = {
        {"09.12.2009", false, 207, "", "", 0},
        {"10.12.2009", true, 207, "", "", 0},
        {"05.10.2015", true, 207, "", "", 0},
        {"06.10.2015", true, 207, "hist", "", 0},
        {"02.03.2019", true, 207, "hist", "", 0},
        {"03.03.2019", true, 207, "hist", "comm", 0},
        {"22.07.2019", true, 207, "hist", "comm", 0},
        {"23.07.2019", true, 209, "hist", "comm", 0},
        {"25.12.2019", true, 209, "hist", "comm", 0},
        {"26.12.2019", true, 209, "hist", "comm", 1},
        // Compared by key: 19 x 365 + 12 x 31 + 26 is older than the current key.
        {"26.12.19", false, 207, "", "", 0},
        // The key, not the calendar: "01.01.2020" is older than "26.12.2019".
        {"01.01.2020", true, 209, "hist", "comm", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ScriptedPrompter answers;
        // The one scripted yes accepts the conversion question; the current version asks none, so
        // there the answer stays unused.
        answers.confirmAnswers = {true};
        // The order is reused: the file read before must leave nothing behind.
        TkvfOrder order;
        bool converted = false;
        // The current file loads first, so each value the older layout lacks must be reset by the
        // second load rather than kept from the first.
        ASSERT_TRUE(order.LoadFromFile(write("first.kfo370", SmallOrder("26.12.2019")), converted, answers));
        ASSERT_TRUE(order.LoadFromFile(write("old.kfo370", SmallOrder(c.version)), converted, answers));
        // Only the current version loads without converting; every other one sets converted and
        // shows exactly one confirmation.
        const bool current = std::string(c.version) == "26.12.2019";
        EXPECT_EQ(!current, converted);
        EXPECT_EQ(current ? 0u : 1u, answers.Texts(MessageKind::Confirmation).size());
        EXPECT_EQ(c.version, order.Version);
        // Layouts without the parameter defaults read Falz, Dorn and OpenType as 0 and keep their
        // second text, old2, in ObsoleteText2; the others give 101, 205, 401 and an empty text.
        EXPECT_EQ(c.params ? 101 : 0, order.Falz);
        EXPECT_EQ(c.params ? 205 : 0, order.Dorn);
        EXPECT_EQ(c.params ? 401 : 0, order.OpenType);
        EXPECT_EQ(c.params ? "" : "old2", order.ObsoleteText2);
        EXPECT_EQ("Иванов", order.Customer);
        EXPECT_EQ(2, order.PriceGroupNo);
        EXPECT_EQ(92.5f, order.Currency(1).Rate);
        EXPECT_EQ((std::vector<std::string>{"memo 1", "memo 2"}), order.Memo);
        ASSERT_EQ(1, order.Count());
        const TkvfConstruction& p = order.Position(0);
        EXPECT_EQ(&order, p.Order);
        EXPECT_EQ("Kitchen", p.Name);
        EXPECT_EQ(401, p.OpenType);
        // Files before 23.07.2019 give both sashes 207, while later ones give the left sash 209
        // and the right sash 0.
        EXPECT_EQ(c.dorn, p.LeftFlugel.Dorn);
        EXPECT_EQ(c.dorn == 207 ? 207 : 0, p.RightFlugel.Dorn);
        ASSERT_NE(nullptr, p.LeftFlugel.FurnComp);
        EXPECT_EQ(nullptr, p.RightFlugel.FurnComp);
        const TkvfFurnComp& comp = *p.LeftFlugel.FurnComp;
        EXPECT_EQ(std::vector<std::string>{"0=105"}, comp.Properties);
        EXPECT_EQ(255, comp.HingeColor);
        ASSERT_EQ(1, comp.ItemCount());
        EXPECT_EQ(c.history, comp.Item(0).History);
        EXPECT_EQ(c.comment, comp.Item(0).Comment);
        // Only the 26.12.2019 layout carries a side number: its item reads side 1 with parent
        // complect K, and the older ones read 0 and an empty text.
        EXPECT_EQ(c.sideNo, comp.Item(0).SideNo);
        EXPECT_EQ(c.sideNo ? "K" : "", comp.Item(0).ParentComplect);
        ASSERT_EQ(1u, p.LeftFlugel.MatList.size());
        EXPECT_EQ("29.6294", p.LeftFlugel.MatList[0]->Cost.Format4());
        EXPECT_EQ(700, p.LeftFlugel.Lines[0]->HandleHeight);
    }
}

// Loads the version check must refuse: converted stays false and exactly one message is shown,
// whose kind and text the case gives.
TEST_F(OrderFile, VersionCheck) {
    struct Case {
        const char* name;
        const char* version;
        bool answer;
        MessageKind kind;
        const char* message;
    };
    // The third case has the same key as the current version in the same year, 11 x 31 + 57 = 398
    // = 12 x 31 + 26. Its text still differs, so it is refused as newer, like 27.12.2019, whose
    // key is one more.
    const Case cases[] = {
        {"older, cancelled", "06.10.2015", false, MessageKind::Confirmation,
         "Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: 06.10.2015\r\nТекущая версия: "
         "26.12.2019"},
        {"newer", "27.12.2019", true, MessageKind::Warning,
         "Вы пытаетесь открыть заказ, созданный более новой версией программы, чем текущая.\r\nДанный модуль "
         "технолога поддерживает файлы заказа\r\nверсии не старше: 26.12.2019!\r\nЗагружаемая версия: "
         "27.12.2019"},
        {"another text with the same key", "57.11.2019", true, MessageKind::Warning,
         "Вы пытаетесь открыть заказ, созданный более новой версией программы, чем текущая.\r\nДанный модуль "
         "технолога поддерживает файлы заказа\r\nверсии не старше: 26.12.2019!\r\nЗагружаемая версия: "
         "57.11.2019"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter answers;
        // The newer cases script a yes, but their message is a warning and the load still fails,
        // so no answer lets such a file in.
        answers.confirmAnswers = {c.answer};
        TkvfOrder order;
        bool converted = true;
        ASSERT_FALSE(order.LoadFromFile(write("v.kfo370", SmallOrder(c.version)), converted, answers));
        EXPECT_FALSE(converted);
        ASSERT_EQ(1u, answers.records.size());
        EXPECT_EQ(c.kind, answers.records[0].kind);
        EXPECT_EQ(c.message, answers.records[0].text);
    }
}

// SmallOrder's second argument writes another header text. The load ignores it, succeeds with the
// position, and the order's Header keeps its fixed text.
TEST_F(OrderFile, HeaderIsNotCompared) {
    TkvfOrder order;
    bool converted = false;
    EXPECT_TRUE(
        order.LoadFromFile(write("h.kfo370", SmallOrder("26.12.2019", "anything")), converted, prompter));
    EXPECT_EQ("Korvena Furniture Order File", order.Header);
    EXPECT_EQ(1, order.Count());
}

// A missing file gives a single error starting with the load text. A damaged file may first show a
// reader error, so all records must be errors and only the last one must equal the table's
// message.
TEST_F(OrderFile, LoadFailuresShowTheLoadMessage) {
    {
        SCOPED_TRACE("missing file");
        ScriptedPrompter answers;
        TkvfOrder order;
        bool converted = false;
        EXPECT_FALSE(order.LoadFromFile((dir / "missing.kfo370").string(), converted, answers));
        ASSERT_EQ(1u, answers.records.size());
        EXPECT_EQ(MessageKind::Error, answers.records[0].kind);
        EXPECT_EQ(0u, answers.records[0].text.find("Ошибка загрузки заказа!\r\n("));
    }
    for (const DamagedOrder& damaged : kDamagedOrders) {
        SCOPED_TRACE(damaged.file);
        ScriptedPrompter answers;
        TkvfOrder order;
        bool converted = false;
        EXPECT_FALSE(order.LoadFromFile(DamagedOrderFile(damaged), converted, answers));
        EXPECT_EQ(answers.records.size(), answers.Texts(MessageKind::Error).size()) << "errors only";
        ASSERT_FALSE(answers.records.empty());
        EXPECT_EQ(damaged.message, answers.records.back().text);
    }
}

TEST_F(OrderFile, TruncatedFileShowsTheStringMessageAndIsRefused) {
    // The table entry is checked by name first, so a reordered table fails here instead of
    // silently testing another file.
    const DamagedOrder& cutInCustomer = kDamagedOrders[5];
    ASSERT_EQ(std::string("truncated_in_customer.kfo370"), cutInCustomer.file);
    TkvfOrder order;
    bool converted = false;
    EXPECT_FALSE(order.LoadFromFile(DamagedOrderFile(cutInCustomer), converted, prompter));
    // Two errors come in order: the string read asked for 6 characters and got 2, then the load
    // message follows.
    EXPECT_EQ((std::vector<std::string>{
                  "Ошибка чтения строки из потока!\r\nЗаказано: [6 символов], Считано: [2 символов]!",
                  cutInCustomer.message}),
              prompter.Texts(MessageKind::Error));
    // The two characters read stay in Customer, and nothing after the cut is read: there is no
    // system name and no position.
    EXPECT_EQ("Ив", order.Customer);
    EXPECT_EQ("", order.ProfSys);
    EXPECT_EQ(0, order.Count());
}

// A cut inside the header fails with the version read so far; any later cut
// loads what precedes it: saved again, the order keeps the file's bytes up to
// the few values read together with the one cut, and a cut text is the only
// message.
TEST_F(OrderFile, EveryCutOfTheFileLoadsOrFailsCleanly) {
    const std::string whole = SmallOrder("26.12.2019");
    const std::string version = "26.12.2019";
    // Offset just past the version text. A cut before it must fail the version check, and a cut at
    // or after it must load.
    const size_t versionEnd = whole.find(version) + version.size();
    // The longest run of values read together (a position's, a currency's) in this file.
    const size_t lostAtACut = 40;
    const std::regex cutText(
        "Ошибка чтения строки из потока!\r\nЗаказано: \\[\\d+ символов\\], Считано: \\[\\d+ символов\\]!");
    // Cuts every 7 bytes, from an empty file up to less than the whole.
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        ScriptedPrompter answers;
        TkvfOrder order;
        bool converted = false;
        TSpecStream stream = TSpecStream::FromBytes(whole.substr(0, cut), &answers);
        try {
            EXPECT_TRUE(order.LoadFromStream(stream, converted, answers));
            EXPECT_GE(cut, versionEnd) << "loaded without its whole version";
            TSpecStream saved;
            order.SaveToStream(saved);
            const std::string bytes(saved.Bytes().begin(), saved.Bytes().end());
            // kept is the length of the common prefix of the resaved bytes and the file. It may
            // fall short of the cut by at most lostAtACut; for example, a cut at 140 needs at
            // least 100 bytes kept.
            const size_t kept = static_cast<size_t>(
                std::mismatch(bytes.begin(), bytes.end(), whole.begin(), whole.end()).first - bytes.begin());
            EXPECT_GE(kept + lostAtACut, cut) << "read wrong before the cut";
        } catch (const KvfError& e) {
            EXPECT_LT(cut, versionEnd) << e.what();
            const std::string message = e.what();
            const std::string prefix = "Неверная версия файла: \"";
            ASSERT_EQ(0u, message.find(prefix)) << message;
            const std::string read = message.substr(prefix.size(), message.size() - prefix.size() - 1);
            EXPECT_EQ(0u, version.find(read)) << "a version other than the file's: " << message;
        }
        // Whether the load succeeded or failed, the only messages allowed are string-read errors
        // matching cutText.
        for (const std::string& text : answers.Texts(MessageKind::Error))
            EXPECT_TRUE(std::regex_match(text, cutText)) << text;
        EXPECT_EQ(answers.records.size(), answers.Texts(MessageKind::Error).size());
    }
}

// A save into folders that do not exist shows one error starting with the save text and leaves the
// existing file's bytes as they were.
TEST_F(OrderFile, SaveFailureKeepsTheOldFile) {
    const std::string path = write("keep.kfo370", "old");
    TkvfOrder order;
    EXPECT_FALSE(order.SaveToFile((dir / "no" / "such" / "x.kfo370").string(), prompter));
    ASSERT_EQ(1u, prompter.Texts(MessageKind::Error).size());
    EXPECT_EQ(0u, prompter.Texts(MessageKind::Error)[0].find("Ошибка сохранения заказа!\r\n("));
    EXPECT_EQ("old", ReadFileBytes(path));
    // A later save over that file succeeds, and the folder then holds only that file, so the save
    // leaves no other file behind.
    ASSERT_TRUE(order.SaveToFile(path, prompter));
    EXPECT_EQ(std::vector<fs::path>{path}, std::vector<fs::path>(fs::directory_iterator(dir), {}));
}

TEST_F(OrderFile, NewOrderRoundTrip) {
    TkvfOrder order;
    order.Version = "01.01.2000"; // the writer always writes the current version
    // Material is not written: the loaded order reads it as 0.
    order.Material = 5;
    order.OrderNo = "Заказ №1";
    order.NDSTax = 18.5f;
    order.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(3, 0.1f));
    TkvfConstruction& p = order.AddPosition();
    p.No = "1";
    p.SetShape({700, 1400, 0, 0, 0, 0, 0}, 0);
    const std::string path = (dir / "new.kfo370").string();
    ASSERT_TRUE(order.SaveToFile(path, prompter));
    // The save sets the order's Version to the current one, 26.12.2019.
    EXPECT_EQ("26.12.2019", order.Version);

    TkvfOrder loaded;
    bool converted = true;
    ASSERT_TRUE(loaded.LoadFromFile(path, converted, prompter));
    EXPECT_FALSE(converted);
    EXPECT_EQ(0, loaded.Material);
    EXPECT_EQ(order.Created, loaded.Created);
    EXPECT_EQ(order.RegDate, loaded.RegDate);
    EXPECT_TRUE(loaded.RegDateSet);
    EXPECT_EQ("Заказ №1", loaded.OrderNo);
    EXPECT_EQ(18.5f, loaded.NDSTax);
    EXPECT_EQ(0.1f, loaded.Currency(0).Rate);
    ASSERT_EQ(1, loaded.Count());
    EXPECT_EQ(4u, loaded.Position(0).LeftFlugel.Points.size());
    // Saving both orders must give the same bytes, so every value the file holds survived the
    // round trip.
    TSpecStream a;
    TSpecStream b;
    order.SaveToStream(a);
    loaded.SaveToStream(b);
    EXPECT_EQ(a.Bytes(), b.Bytes());
}

} // namespace
} // namespace kvf::test
