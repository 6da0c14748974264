/*
 * Tests FindRegisteredOrder and RegisterOrder against the OrderLst table, once per registry
 * backend. The fixture inserts rows with raw SQL and creates an orders folder holding only the
 * files NEW and MINE. A % file argument resolves inside that folder. Cases cover: case-insensitive
 * lookup; choosing whether to update or append; leaving an open filtered table as it was; rows
 * added through another connection; and refusals for a missing number or a missing file.
 */
#include "registry/order_registration.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "model/order.h"
#include "registry/order_registry.h"
#include "registry_backends.h"

namespace kvf {
namespace {

class OrderRegistrationTest : public RegistryBackendTest {
protected:
    // Rows are written directly by SQL, so the setup does not depend on the code under test.
    void Rows(const std::string& values) {
        dm_.DB_Registry.Exec("INSERT INTO OrderLst (No, RegDate, Customer, OrderFile) VALUES " + values);
    }

    // Every record as "No Customer OrderFile", in the table's key order.
    std::vector<std::string> Records() {
        Table& table = dm_.T_OrderList;
        // The table's open or closed state is restored afterwards, so a test can still check that
        // the registration functions left it closed.
        const bool wasOpen = table.Active();
        table.Open();
        std::vector<std::string> rows;
        for (table.First(); !table.Eof(); table.Next())
            rows.push_back(table.AsString("No") + " " + table.AsString("Customer") + " " +
                           table.AsString("OrderFile"));
        if (!wasOpen)
            table.Close();
        return rows;
    }

    // An orders folder holding the files registered ("NEW", "MINE"), none of the rows' files.
    OrderRegistrationTest() {
        std::filesystem::create_directories(Orders());
        for (const char* name : {"NEW", "MINE"})
            WriteFileAtomic(Orders() + "/" + name, "");
    }
    std::string Orders() const { return (dir_ / "Orders").string(); }

    static std::unique_ptr<TkvfOrder> Order(const std::string& no, const std::string& customer) {
        auto order = std::make_unique<TkvfOrder>();
        order->OrderNo = no;
        order->Customer = customer;
        return order;
    }
};

// BackendName labels each instance, and every TEST_P below runs once per entry of
// kRegistryBackends.
INSTANTIATE_TEST_SUITE_P(, OrderRegistrationTest, kRegistryBackends, BackendName);

// Returns the stored RegDate when found. The number is compared whole and ignoring case, for
// Cyrillic as well as Latin. Afterwards the table is closed again.
TEST_P(OrderRegistrationTest, FindsANumberIgnoringLetterCase) {
    Rows("('ab-1', 45000, 'x', ''), ('АБ-2', 45001, 'y', '')");
    struct Case {
        const char* name;
        const char* no;
        std::optional<double> regDate;
    };
    const Case cases[] = {
        {"Latin, other case", "AB-1", 45000},
        {"Cyrillic, other case", "аб-2", 45001},
        {"a prefix is not the number", "ab", std::nullopt},
        {"absent", "ab-3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.regDate, FindRegisteredOrder(dm_.T_OrderList, c.no));
        EXPECT_FALSE(dm_.T_OrderList.Active());
    }
}

// Rules, in order: a record with the same number, ignoring case, is updated and takes the new
// spelling. Failing that, the record under savedNo is updated. Failing that, a new record is
// appended. The customer and file always come from the order and the file argument.
TEST_P(OrderRegistrationTest, ChoosesTheRecordToWrite) {
    struct Case {
        const char* name;
        const char* no;
        const char* savedNo;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"a new number is appended", "C", "", {"A a %A", "B b %B", "C new %NEW"}},
        {"the same number is updated, ignoring case", "b", "b", {"A a %A", "b new %NEW"}},
        {"a renumbered order updates its old record", "D", "a", {"B b %B", "D new %NEW"}},
        {"a renumbered order without an old record updates the new number's",
         "B",
         "Z",
         {"A a %A", "B new %NEW"}},
        {"a renumbered order with neither is appended", "E", "Z", {"A a %A", "B b %B", "E new %NEW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm_.DB_Registry.Exec("DELETE FROM OrderLst");
        Rows("('A', 45000, 'a', '%A'), ('B', 45000, 'b', '%B')");
        RegisterOrder(dm_.T_OrderList, *Order(c.no, "new"), c.savedNo, Orders(), "%NEW");
        EXPECT_EQ(c.records, Records());
    }
}

// Even though the lookup and the update both reach record A, which the filter hides, the table
// afterwards still has the same filter and still sits on C.
TEST_P(OrderRegistrationTest, AnOpenTableKeepsItsFilterAndRow) {
    Rows("('A', 45000, 'a', ''), ('B', 45000, 'b', ''), ('C', 45000, 'c', '')");
    Table& table = dm_.T_OrderList;
    table.Open();
    table.SetFilter("Customer <> 'a'");
    table.SetFiltered(true);
    table.First();
    table.Next();
    ASSERT_EQ("C", table.AsString("No"));
    EXPECT_TRUE(FindRegisteredOrder(table, "a").has_value());
    RegisterOrder(table, *Order("A", "z"), "", Orders(), "");
    EXPECT_TRUE(table.Active());
    EXPECT_TRUE(table.Filtered());
    EXPECT_EQ("Customer <> 'a'", table.Filter());
    EXPECT_EQ("C", table.AsString("No"));
    table.Close();
}

// Another program registers through its own connection after this one has
// loaded the table: its row is found, never registered a second time.
TEST_P(OrderRegistrationTest, ANumberAnotherProgramRegisteredMeanwhileIsUpdated) {
    Rows("('A', 45000, 'a', '%A')");
    Table& table = dm_.T_OrderList;
    table.Open();
    {
        Database other("other", DatabaseKind::Registry);
        OpenOther(other);
        other.Exec("INSERT INTO OrderLst (No, RegDate, Customer, OrderFile) VALUES ('B', 45001, 'b', '%B')");
    }
    EXPECT_EQ(std::optional<double>(45001), FindRegisteredOrder(table, "b"));
    RegisterOrder(table, *Order("b", "mine"), "", Orders(), "%MINE");
    EXPECT_EQ((std::vector<std::string>{"A a %A", "b mine %MINE"}), Records());
    EXPECT_EQ(2, table.RecordCount()) << "the open table shows the database's rows";
    table.Close();
}

// Fails before touching the table: a KvfError is thrown, nothing is written and the table stays
// closed.
TEST_P(OrderRegistrationTest, AnOrderWithoutANumberIsNotRegistered) {
    try {
        RegisterOrder(dm_.T_OrderList, *Order("", "x"), "", Orders(), "");
        FAIL() << "no error";
    } catch (const KvfError& e) {
        EXPECT_STREQ("Заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера.", e.what());
    }
    EXPECT_TRUE(Records().empty());
    EXPECT_FALSE(dm_.T_OrderList.Active());
}

// Another program removed the file between the save and the registration.
TEST_P(OrderRegistrationTest, AFileGoneMeanwhileIsNotRegistered) {
    try {
        RegisterOrder(dm_.T_OrderList, *Order("A", "x"), "", Orders(), "%GONE");
        FAIL() << "no error";
    } catch (const KvfError& e) {
        EXPECT_EQ(MissingOrderFileMessage("A", Orders() + "/GONE"), e.what());
    }
    EXPECT_TRUE(Records().empty());
}

// The registration date's fractional part does not appear in the message; only the date is shown.
TEST_P(OrderRegistrationTest, TheRefusalMessage) {
    EXPECT_EQ("Заказ с номером К-1 был зарегистрирован 15.03.2023!\r\nУкажите другой номер заказа.",
              AlreadyRegisteredMessage("К-1", 45000.75));
}

} // namespace
} // namespace kvf
