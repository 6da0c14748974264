// The registry lists saved files: a file is named by at most one row, rows
// follow their file when it moves or leaves, and the check finds the rows that
// do not describe their file.

#include "base/atomic_file.h"
#include "base/text.h"
#include "model/order.h"
#include "registry/order_registration.h"
#include "registry/order_registry.h"
#include "registry_backends.h"
#include "support/test_orders.h"

#include <algorithm>

namespace kvf {
namespace {

namespace fs = std::filesystem;

// This suite runs on both back ends with an Orders folder under the fixture folder. Rows are
// written straight into OrderLst with SQL, so a test can set up states such as two rows naming one
// file.
class RegistryMatchesFilesCatalog : public RegistryBackendTest {
protected:
    RegistryMatchesFilesCatalog() { fs::create_directories(Orders()); }

    std::string Orders() const { return (dir_ / "Orders").string(); }
    std::string File(const std::string& name) const { return Orders() + "/" + name; }
    // The whole path of an orders folder file as the registry stores a path outside it.
    std::string WholeStored(const std::string& name) const {
        // For example, a file under Orders becomes its full path with every letter upper-cased and
        // '/' turned into '\'. This names the same file as the "%NAME" form does.
        std::string path = AnsiUpperCase(File(name));
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    void Rows(const std::string& values) {
        // values is a raw SQL VALUES list, and each row gives only No, Customer and OrderFile.
        dm_.DB_Registry.Exec("INSERT INTO OrderLst (No, Customer, OrderFile) VALUES " + values);
    }

    // Every row as "No Customer OrderFile", in the order of the number.
    std::vector<std::string> Records() {
        std::vector<std::string> rows;
        for (const RegistryRow& r : ReadRegistryRows(dm_.DB_Registry))
            rows.push_back(r.No + " " + r.Customer + " " + r.OrderFile);
        return rows;
    }

    static std::unique_ptr<TkvfOrder> Order(const std::string& no) {
        // An order held in memory with only a number and the customer "new", saved under the name
        // given to RegisterOrder.
        auto order = std::make_unique<TkvfOrder>();
        order->OrderNo = no;
        order->Customer = "new";
        return order;
    }

    RegistryFolders Folders() const {
        // The orders, recycled and archive folders, in that order.
        return {Orders(), (dir_ / "Recycled").string(), (dir_ / "Archive").string()};
    }
};

INSTANTIATE_TEST_SUITE_P(, RegistryMatchesFilesCatalog, kRegistryBackends, BackendName);

// RegisterOrder saves x.kfo370 under number no, with savedNo as the second argument. The row
// naming the file, in either stored form, is rewritten with the new number, customer and the
// "%X.KFO370" form. Any other row naming the file goes, and a row holding savedNo but naming
// another file stays. When the new number matches a row naming the file apart from case, as z does
// Z, the kept row takes the new spelling.
TEST_P(RegistryMatchesFilesCatalog, TheOrderWindowWritesTheRowOfItsFile) {
    struct Case {
        const char* name;
        std::string rows;
        const char* no;
        const char* savedNo;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"the row naming the file takes a new number",
         "('A', 'a', '%X.KFO370'), ('B', 'b', '%B.KFO370')",
         "C",
         "",
         {"B b %B.KFO370", "C new %X.KFO370"}},
        {"the file's row wins over the saved number's",
         "('A', 'a', '%A.KFO370'), ('B', 'b', '%X.KFO370')",
         "C",
         "A",
         {"A a %A.KFO370", "C new %X.KFO370"}},
        {"two rows naming the file become one",
         "('A', 'a', '%X.KFO370'), ('Z', 'z', '%X.KFO370')",
         "A",
         "A",
         {"A new %X.KFO370"}},
        {"the first row naming the file takes the number of another",
         "('A', 'a', '%X.KFO370'), ('Z', 'z', '%X.KFO370')",
         "z",
         "",
         {"z new %X.KFO370"}},
        {"the whole path names the same file",
         "('A', 'a', '" + WholeStored("x.kfo370") + "')",
         "A",
         "A",
         {"A new %X.KFO370"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is emptied for each case, and x.kfo370 is rewritten with that case's number.
        dm_.DB_Registry.Exec("DELETE FROM OrderLst");
        Rows(c.rows);
        test::WriteTestOrder(File("x.kfo370"), c.no);
        RegisterOrder(dm_.T_OrderList, *Order(c.no), c.savedNo, Orders(), "%X.KFO370");
        EXPECT_EQ(c.records, Records());
    }
}

// Both rows name x.kfo370, one in each stored form. Registering the file leaves one row with the
// file's number and customer, counts it as Updated, and shows one Information message built from
// the file and the old number X-1.
TEST_P(RegistryMatchesFilesCatalog, RegisteringAFileARowNamesUpdatesThatRowAndSaysSo) {
    const std::string x = test::WriteTestOrder(File("x.kfo370"), "X-2", "Новый");
    Rows("('X-1', 'old', '%X.KFO370'), ('X-1 copy', 'old', '" + WholeStored("x.kfo370") + "')");

    const RegisterResult result = RegisterOrderFiles(dm_.DB_Registry, {x}, Orders(), prompter_);
    EXPECT_EQ(1, result.Updated);
    EXPECT_EQ(0, result.Added);
    EXPECT_EQ(0, result.Refused);
    EXPECT_EQ(std::vector<std::string>{"X-2 Новый %X.KFO370"}, Records());
    EXPECT_EQ(std::vector<std::string>{RowUpdatedMessage(x, "X-1")},
              prompter_.Texts(MessageKind::Information));

    // Its new number belongs to another file's row: refused, nothing changes.
    const std::string y = test::WriteTestOrder(File("y.kfo370"), "Y-1");
    Rows("('Y-1', 'y', '%Y.KFO370')");
    // x now holds y-1, which matches another file's Y-1 apart from case. The registration is
    // refused and neither row changes.
    test::WriteTestOrder(x, "y-1");
    const RegisterResult refused = RegisterOrderFiles(dm_.DB_Registry, {x}, Orders(), prompter_);
    EXPECT_EQ(1, refused.Refused);
    EXPECT_EQ((std::vector<std::string>{"X-2 Новый %X.KFO370", "Y-1 y %Y.KFO370"}), Records());
    EXPECT_EQ(
        std::vector<std::string>{"Загружаемый заказ № y-1 уже существует\r\nв реестре заказов, Вы можете "
                                 "только\r\nобновить данные!"},
        prompter_.Texts(MessageKind::Error));
}

// The file's number x-2 matches the second row's X-2 apart from case. The single row kept takes
// the file's spelling and customer, and no error is shown.
TEST_P(RegistryMatchesFilesCatalog, AFileTwoRowsNameTakesTheNumberOfTheSecond) {
    const std::string x = test::WriteTestOrder(File("x.kfo370"), "x-2");
    Rows("('X-1', 'a', '%X.KFO370'), ('X-2', 'b', '" + WholeStored("x.kfo370") + "')");
    const RegisterResult result = RegisterOrderFiles(dm_.DB_Registry, {x}, Orders(), prompter_);
    EXPECT_EQ(1, result.Updated);
    EXPECT_EQ(std::vector<std::string>{"x-2 Иванов %X.KFO370"}, Records());
    EXPECT_TRUE(prompter_.Texts(MessageKind::Error).empty());
}

// RemoveRegistryRows is given only A-1, yet when the file leaves Orders it removes both rows
// naming a.kfo370 and returns 2. This happens on archiving, or on deleting with moveFiles.
// Deleting without moving the file removes only the selected row and returns 1.
TEST_P(RegistryMatchesFilesCatalog, AFileLeavingTheOrdersFolderTakesEveryRowNamingIt) {
    struct Case {
        const char* name;
        RemovalKind kind;
        bool moveFiles;
        std::vector<std::string> records;
        bool fileStays;
    };
    const Case cases[] = {
        {"archived", RemovalKind::Archive, false, {"K-1 k %K.KFO370"}, false},
        {"deleted into the recycled folder", RemovalKind::Delete, true, {"K-1 k %K.KFO370"}, false},
        {"deleted, the file staying",
         RemovalKind::Delete,
         false,
         {"A-2 a " + WholeStored("a.kfo370"), "K-1 k %K.KFO370"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm_.DB_Registry.Exec("DELETE FROM OrderLst");
        const std::string a = test::WriteTestOrder(File("a.kfo370"), "A-1");
        test::WriteTestOrder(File("k.kfo370"), "K-1");
        Rows("('A-1', 'a', '%A.KFO370'), ('A-2', 'a', '" + WholeStored("a.kfo370") +
             "'), ('K-1', 'k', '%K.KFO370')");
        // Messages are cleared for each case, so the counts below belong to this removal.
        prompter_.records.clear();

        EXPECT_EQ(c.fileStays ? 1 : 2,
                  RemoveRegistryRows(dm_.DB_Registry, {"A-1"}, c.kind, c.moveFiles, Folders(), prompter_));
        EXPECT_EQ(c.records, Records());
        EXPECT_EQ(c.fileStays, fs::exists(a));
        // The file moved once: no warning of a missing file for the second row.
        EXPECT_TRUE(prompter_.Texts(MessageKind::Warning).empty());
        // One Information message is shown when the file moved, and none when it stayed.
        EXPECT_EQ(c.fileStays ? 0u : 1u, prompter_.Texts(MessageKind::Information).size());
        // The destination folders are removed, so each case starts without them.
        fs::remove_all(Folders().Archive);
        fs::remove_all(Folders().Recycled);
    }
}

TEST_P(RegistryMatchesFilesCatalog, RowsFollowARenamedFile) {
    Rows("('A-1', 'a', '%A.KFO370'), ('B-1', 'b', '%B.KFO370'), ('C-1', 'c', '%C.KFO370')");
    {
        Database::Transaction tx(dm_.DB_Registry);
        // a.kfo370 renamed over b.kfo370: B-1's file is gone, A-1 names the new name.
        EXPECT_EQ(1, MoveRegistryFileRows(dm_.DB_Registry, Orders(), "%A.KFO370", WholeStored("b.kfo370")));
        tx.Commit();
    }
    EXPECT_EQ((std::vector<std::string>{"A-1 a " + WholeStored("b.kfo370"), "C-1 c %C.KFO370"}), Records());
}

TEST_P(RegistryMatchesFilesCatalog, TheDetailsPageCannotNameAnotherRowsFile) {
    Rows("('A-1', 'a', '%A.KFO370'), ('B-1', 'b', '%B.KFO370')");
    // The file given for B-1 is A-1's, written in the other stored form. The call returns false,
    // shows one error naming the file and A-1, and changes no row.
    EXPECT_FALSE(
        SetRegistryDetails(dm_.DB_Registry, Orders(), "B-1", WholeStored("a.kfo370"), "note", prompter_));
    EXPECT_EQ(
        std::vector<std::string>{"Файл " + WholeStored("a.kfo370") + " уже указан в записи реестра № A-1."},
        prompter_.Texts(MessageKind::Error));
    EXPECT_EQ((std::vector<std::string>{"A-1 a %A.KFO370", "B-1 b %B.KFO370"}), Records());
    // Its own file, or a file no row names, is taken.
    EXPECT_TRUE(SetRegistryDetails(dm_.DB_Registry, Orders(), "A-1", WholeStored("a.kfo370"), "", prompter_));
    EXPECT_TRUE(SetRegistryDetails(dm_.DB_Registry, Orders(), "B-1", "%C.KFO370", "", prompter_));
    EXPECT_EQ((std::vector<std::string>{"A-1 a " + WholeStored("a.kfo370"), "B-1 b %C.KFO370"}), Records());
}

TEST_P(RegistryMatchesFilesCatalog, TheCheckFindsRowsThatDoNotDescribeTheirFile) {
    test::WriteTestOrder(File("good.kfo370"), "G-1");
    test::WriteTestOrder(File("other.kfo370"), "O-2", "Файлов");
    WriteFileAtomic(File("junk.kfo370"), "not an order");
    Rows("('G-1', 'g', '%GOOD.KFO370'), ('M-1', 'm', '%MISSING.KFO370'), ('O-1', 'o', '%OTHER.KFO370'), "
         "('J-1', 'j', '%JUNK.KFO370'), ('E-1', 'e', '')");

    // The mismatches come sorted by number. Kind 0 is shown for E-1, whose path is empty, and for
    // M-1, whose file is missing. Kind 2 is shown for J-1's unreadable file, and kind 1, with the
    // number its file holds, for O-1. G-1, whose file holds its own number, is not reported.
    const std::vector<RegistryMismatch> found = CheckRegistryFiles(dm_.DB_Registry, Orders());
    std::vector<std::string> seen;
    for (const RegistryMismatch& m : found)
        seen.push_back(m.No + " " + std::to_string(static_cast<int>(m.Kind)) + " " +
                       (m.Kind == RegistryMismatchKind::OtherNumber ? m.FileNo : ""));
    EXPECT_EQ((std::vector<std::string>{"E-1 0 ", "J-1 2 ", "M-1 0 ", "O-1 1 O-2"}), seen);

    // Removing the empty row, keeping the junk one, refreshing the renumbered one, removing the missing one.
    prompter_.confirmAnswers = {true, false, true};
    prompter_.twoButtonAnswers = {1};
    // Found counts the mismatches passed in. Refreshed counts rows rewritten from their file, as
    // O-1 became O-2 with the file's customer, and Removed counts rows deleted. J-1, which is
    // kept, is in neither.
    const MismatchResolution done = ResolveRegistryMismatches(dm_.DB_Registry, Orders(), found, prompter_);
    EXPECT_EQ(4, done.Found);
    EXPECT_EQ(1, done.Refreshed);
    EXPECT_EQ(2, done.Removed);
    EXPECT_EQ(
        (std::vector<std::string>{"G-1 g %GOOD.KFO370", "J-1 j %JUNK.KFO370", "O-2 Файлов %OTHER.KFO370"}),
        Records());
    const std::vector<std::string> info = prompter_.Texts(MessageKind::Information);
    ASSERT_FALSE(info.empty());
    // The first Information message starts with the count and then lists the rows beginning with
    // E-1.
    EXPECT_TRUE(info.front().starts_with("Записи реестра, не соответствующие файлам заказов (4):\r\n№ E-1: "))
        << info.front();

    prompter_.records.clear();
    // An empty list only shows the message that every row matches its file.
    ResolveRegistryMismatches(dm_.DB_Registry, Orders(), {}, prompter_);
    EXPECT_EQ(std::vector<std::string>{"Все записи реестра соответствуют файлам заказов."},
              prompter_.Texts(MessageKind::Information));
}

} // namespace
} // namespace kvf
