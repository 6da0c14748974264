// Bringing orders back from the recycled or archive folder: the list read from
// the files, the free name in the orders folder (never replacing a file), the
// registration, and a file the registration refuses going back where it was.

#include "../catalog/catalog_fixture.h"
#include "base/atomic_file.h"
#include "registry/order_registry.h"
#include "registry/order_restore.h"
#include "support/test_orders.h"

namespace kvf {
namespace {

namespace fs = std::filesystem;

// Restores go from Recycled into the Orders folder made here. They register in the fixture's
// registry database and report through prompter_.
class RestoreOrder : public CatalogFixture {
protected:
    RestoreOrder() { fs::create_directories(Orders()); }

    std::string Orders() const { return (dir_ / "Orders").string(); }
    std::string Recycled() const { return (dir_ / "Recycled").string(); }
    std::string InRecycled(const std::string& name) const { return Recycled() + "/" + name; }

    // Every row as "No OrderFile", in the order of the number.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        // One string per row, in the order ReadRegistryRows returns them.
        for (const RegistryRow& r : ReadRegistryRows(dm_.DB_Registry))
            rows.push_back(r.No + " " + r.OrderFile);
        return rows;
    }

    std::vector<RestoredOrder> Restore(const std::vector<std::string>& files) {
        // Each entry of the result is one file handled. Restored holds the new path, or is empty
        // when the file did not end up restored. The last test shows fewer entries than files when
        // the user ends the restore.
        return RestoreOrderFiles(dm_.DB_Registry, files, Orders(), prompter_);
    }
};

// ListMovedOrders takes files ending in ".kfo" in any letter case, so a~1.KFO is listed and
// kept.kfo370 is not. A directory named folder.kfo is skipped. The list comes as a~1.KFO, b.kfo,
// broken.kfo. An unreadable file is kept in the list with an empty No and the load error text,
// rather than being dropped.
TEST_F(RestoreOrder, ListsTheMovedOrdersReadFromTheirFiles) {
    test::WriteTestOrder(InRecycled("b.kfo"), "B-2", "Сидоров");
    test::WriteTestOrder(InRecycled("a~1.KFO"), "A-1", "Петров");
    test::WriteTestOrder(InRecycled("kept.kfo370"), "K-1");
    WriteFileAtomic(InRecycled("broken.kfo"), "not an order");
    fs::create_directories(InRecycled("folder.kfo"));

    const std::vector<MovedOrder> list = ListMovedOrders(Recycled());
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(InRecycled("a~1.KFO"), list[0].File);
    EXPECT_EQ("A-1", list[0].No);
    EXPECT_EQ("Петров", list[0].Customer);
    EXPECT_GT(list[0].RegDate, 0);
    EXPECT_EQ("", list[0].Error);
    EXPECT_EQ(InRecycled("b.kfo"), list[1].File);
    EXPECT_EQ("B-2", list[1].No);
    EXPECT_EQ(InRecycled("broken.kfo"), list[2].File);
    EXPECT_EQ("", list[2].No);
    EXPECT_EQ("Ошибка загрузки заказа!\r\n(Неверная версия файла: \"\")", list[2].Error);

    // A folder that does not exist and an empty path both give an empty list rather than an error.
    EXPECT_TRUE(ListMovedOrders((dir_ / "Archive").string()).empty()) << "a folder never made";
    EXPECT_TRUE(ListMovedOrders("").empty()) << "a folder not configured";
}

// Cases for RestoredFileName. The ".kfo" extension becomes ".kfo370", and a trailing "~digits"
// added by a move is dropped, so a~12.kfo becomes a.kfo370. A tilde followed by letters, or a stem
// that is only "~5", is kept as it is. When the name is taken, the first unused "~N" is used, so
// with a.kfo370 and a~1.kfo370 present the answer is a~2.kfo370.
TEST_F(RestoreOrder, TheRestoredNameIsFreeInTheOrdersFolder) {
    struct Case {
        const char* name;
        const char* file;
        std::vector<const char*> taken; // files in the orders folder
        const char* restored;
    };
    const Case cases[] = {
        {"the orders' extension", "Заказ 5_2.kfo", {}, "Заказ 5_2.kfo370"},
        {"the number of a move into a taken name goes", "a~12.kfo", {}, "a.kfo370"},
        {"taken: the first free number", "a.kfo", {"a.kfo370", "a~1.kfo370", "A~3.kfo370"}, "a~2.kfo370"},
        {"a tilde without digits stays", "a~b.kfo", {}, "a~b.kfo370"},
        {"a name that is only a number stays", "~5.kfo", {}, "~5.kfo370"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The orders folder is remade for each case, so files taken in one case do not carry into
        // the next.
        fs::remove_all(Orders());
        fs::create_directories(Orders());
        for (const char* name : c.taken)
            WriteFileAtomic(Orders() + "/" + name, "taken");
        EXPECT_EQ(Orders() + "/" + c.restored, RestoredFileName(InRecycled(c.file), Orders()));
    }
}

// a.kfo370 is already taken, so the file goes to a~1.kfo370 with its bytes unchanged. The existing
// file is left alone, the source leaves Recycled, and the new row stores the name upper-cased
// after "%".
TEST_F(RestoreOrder, IntoAFolderHoldingTheNameTakesAFreeOneAndRegistersIt) {
    const std::string moved = test::WriteTestOrder(InRecycled("a~1.kfo"), "A-1", "Петров");
    const std::string movedBytes = ReadFileBytes(moved);
    WriteFileAtomic(Orders() + "/a.kfo370", "another order");

    const std::vector<RestoredOrder> done = Restore({moved});
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ(Orders() + "/a~1.kfo370", done[0].Restored);
    EXPECT_EQ("another order", ReadFileBytes(Orders() + "/a.kfo370"));
    EXPECT_EQ(movedBytes, ReadFileBytes(Orders() + "/a~1.kfo370"));
    EXPECT_FALSE(fs::exists(moved));
    EXPECT_EQ(std::vector<std::string>{"A-1 %A~1.KFO370"}, Rows());
    EXPECT_TRUE(prompter_.records.empty());
}

// A-1 is registered before the restore. old.kfo holds a-1, which is refused as a number already in
// the registry although its case differs. The refused file is put back in Recycled with the same
// bytes, and no copy stays in Orders. The refusal does not end the batch, since B-1 is still
// restored and registered.
TEST_F(RestoreOrder, ANumberAlreadyRegisteredIsRefusedAndTheFileGoesBack) {
    const std::string registered = test::WriteTestOrder(Orders() + "/a.kfo370", "A-1");
    // Added counts the rows the registration newly wrote.
    ASSERT_EQ(1, RegisterOrderFiles(dm_.DB_Registry, {registered}, Orders(), prompter_).Added);
    const std::string moved = test::WriteTestOrder(InRecycled("old.kfo"), "a-1", "Старый");
    const std::string fresh = test::WriteTestOrder(InRecycled("b.kfo"), "B-1");
    const std::string movedBytes = ReadFileBytes(moved);

    const std::vector<RestoredOrder> done = Restore({moved, fresh});
    ASSERT_EQ(2u, done.size());
    EXPECT_EQ("", done[0].Restored);
    EXPECT_EQ(Orders() + "/b.kfo370", done[1].Restored);
    EXPECT_EQ(movedBytes, ReadFileBytes(moved));
    EXPECT_FALSE(fs::exists(Orders() + "/old.kfo370"));
    EXPECT_EQ((std::vector<std::string>{"A-1 %A.KFO370", "B-1 %B.KFO370"}), Rows());
    EXPECT_EQ(
        std::vector<std::string>{"Загружаемый заказ № a-1 уже существует\r\nв реестре заказов, Вы можете "
                                 "только\r\nобновить данные!"},
        prompter_.Texts(MessageKind::Error));
}

// A file that cannot be loaded is never moved. It keeps its bytes in Recycled, Orders stays empty,
// no row is written, and the load error is shown once.
TEST_F(RestoreOrder, AnUnreadableFileStaysWhereItIs) {
    const std::string broken = InRecycled("broken.kfo");
    fs::create_directories(Recycled());
    WriteFileAtomic(broken, "not an order");
    const std::vector<RestoredOrder> done = Restore({broken});
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ("", done[0].Restored);
    EXPECT_EQ("not an order", ReadFileBytes(broken));
    EXPECT_TRUE(fs::is_empty(Orders()));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(std::vector<std::string>{"Ошибка загрузки заказа!\r\n(Неверная версия файла: \"\")"},
              prompter_.Texts(MessageKind::Error));
}

TEST_F(RestoreOrder, AFailedRegistrationPutsTheFileBackAndEndsTheRestoreWhenTheUserSaysSo) {
    const std::string a = test::WriteTestOrder(InRecycled("a.kfo"), "A-1");
    const std::string b = test::WriteTestOrder(InRecycled("b.kfo"), "B-1");
    // Every write of the registry fails; the user ends the registration at the first.
    dm_.DB_Registry.Exec("DROP TABLE \"OrderLst\"");
    // The one scripted answer, false, ends the restore at the first failure.
    prompter_.confirmAnswers = {false};

    const std::vector<RestoredOrder> done = Restore({a, b});
    // Only the first file has an entry: a was put back and b was never touched.
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ("", done[0].Restored);
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    EXPECT_TRUE(fs::is_empty(Orders()));
    const std::vector<std::string> questions = prompter_.Texts(MessageKind::ContinueOrAbort);
    ASSERT_EQ(1u, questions.size());
    // A position of zero means the question begins with this text; more text may follow it.
    EXPECT_EQ(0u, questions[0].find("Ошибка добавления заказа в реестр!")) << questions[0];
}

} // namespace
} // namespace kvf
