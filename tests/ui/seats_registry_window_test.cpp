// The registry window follows the registry: another program's registration,
// in this process (a second data module over the same registry) or from a
// `kvf` process, shows within two seconds, with the current row, the marks,
// the order and the scroll position kept. It re-reads nothing while nothing
// changes, and a change waits while the user is in the middle of something.

#include "model/order.h"
#include "registry/order_registration.h"
#include "registry/order_registry.h"
#include "registry_windows_fixture.h"
#include "ui/models/order_list_model.h"
#include "ui/windows/order_list_form.h"

#include <QAction>
#include <QDialog>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <chrono>
#include <functional>

namespace kvf::test {
namespace {

using namespace std::chrono_literals;

// What the window promises: a change shows within this long.
constexpr int kFollowWithinMs = 2000;

// Another program on the same installation: a data module of its own, so its
// own connection to the registry.
class OtherProgram {
public:
    explicit OtherProgram(const TkvfPaths& paths) : paths_(paths) {
        EXPECT_TRUE(dm_.OpenDatabases({paths.CatalogDir, paths.RegistryDir, paths.ReportDir}, quiet_));
    }
    ~OtherProgram() { dm_.CloseDatabases(); }

    // What an order window does after saving with automatic registration.
    void SaveRegistered(const std::string& file) {
        TkvfOrder order;
        bool converted = false;
        ASSERT_TRUE(order.LoadFromFile(file, converted, quiet_));
        RegisterOrder(dm_.T_OrderList, order, "", paths_.OrdersDir, StoredOrderFile(paths_.OrdersDir, file));
    }
    void Delete(const std::string& no) {
        RemoveRegistryRows(dm_.DB_Registry, {no}, RemovalKind::Delete, false, {paths_.OrdersDir, {}, {}},
                           quiet_);
    }
    std::vector<RegistryRow> Rows() { return ReadRegistryRows(dm_.DB_Registry); }
    Database& Registry() { return dm_.DB_Registry; }

private:
    const TkvfPaths& paths_;
    ScriptedPrompter quiet_;
    TDM dm_;
};

class SeatsRegistryWindow : public RegistryWindows {
protected:
    // The installation's configuration is also the one `kvf` finds.
    SeatsRegistryWindow() : other(paths) {
        install.AddConfiguration();
        install.WriteIni();
    }

    // Rows "N-01" ... without files; customers in the reverse order of the numbers.
    void fill(int rows) {
        Database::Transaction tx(other.Registry());
        for (int i = 1; i <= rows; ++i) {
            RegistryRow row;
            row.No = QString("N-%1").arg(i, 2, 10, QChar('0')).toStdString();
            row.RegDate = 45000 + i;
            row.Customer = QString::fromUtf8("Заказчик %1").arg(100 - i).toStdString();
            WriteRegistryRow(other.Registry(), row, std::nullopt);
        }
        tx.Commit();
    }

    TOrderListForm& open() {
        main->OpenRegistryRequest();
        auto* form = dynamic_cast<TOrderListForm*>(main->ActiveChild());
        EXPECT_NE(nullptr, form);
        return *form;
    }

    static bool waitForRows(const TOrderListForm& form, int rows) {
        return QTest::qWaitFor([&] { return form.Model()->rowCount() == rows; }, kFollowWithinMs);
    }

    static std::string currentNo(const TOrderListForm& form) {
        return form.Model()->At(form.Grid()->currentIndex().row()).No.toStdString();
    }

    static std::vector<std::string> markedNumbers(const TOrderListForm& form) {
        std::vector<std::string> numbers;
        for (const auto& [no, file] : form.MarkedOrders())
            numbers.push_back(no);
        return numbers;
    }

    static std::vector<std::string> customers(const TOrderListForm& form) {
        std::vector<std::string> values;
        for (int row = 0; row < form.Model()->rowCount(); ++row)
            values.push_back(form.Model()->At(row).Customer.toStdString());
        return values;
    }

    std::string rowCountShown() const { return main->StatusPanel(0).toStdString(); }

    OtherProgram other;
};

TEST_F(SeatsRegistryWindow, ShowsWhatOthersRegisterKeepingThePlace) {
    fill(60);
    TOrderListForm& form = open();
    form.SortBy("CustName");
    form.Model()->ToggleMark(5);
    form.Model()->ToggleMark(50);
    const std::vector<std::string> marked = markedNumbers(form);
    form.Grid()->setCurrentIndex(form.Model()->index(40, TOrderListModel::NoColumn));
    form.Grid()->scrollTo(form.Grid()->currentIndex(), QAbstractItemView::PositionAtCenter);
    QScrollBar* scroll = form.Grid()->verticalScrollBar();
    ASSERT_LT(0, scroll->value()) << "the grid shows a part of the rows";
    const int scrolledTo = scroll->value();
    const std::string current = currentNo(form);

    struct Writer {
        const char* name;
        std::function<void(const std::string& file)> save;
    };
    const Writer writers[] = {
        {"an order window of another program", [&](const std::string& file) { other.SaveRegistered(file); }},
        {"kvf registry add",
         [](const std::string& file) {
             QProcess kvf;
             kvf.start(KVF_CLI, {"registry", "add", QString::fromStdString(file)});
             ASSERT_TRUE(kvf.waitForFinished(30000));
             EXPECT_EQ(0, kvf.exitCode()) << kvf.readAllStandardError().toStdString();
         }},
    };
    int rows = 60;
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        // Sorted first by its customer: the row comes in above the current one.
        const std::string no = "W-" + std::to_string(rows);
        writer.save(order(no + ".kfo370", no, "Аверин " + std::to_string(100 - rows)));
        const auto registered = std::chrono::steady_clock::now();
        ASSERT_TRUE(waitForRows(form, ++rows));
        EXPECT_LT(std::chrono::steady_clock::now() - registered, 2s);
        EXPECT_EQ("Заказов: " + std::to_string(rows), rowCountShown());
        EXPECT_EQ(no, form.Model()->At(0).No.toStdString());
        EXPECT_EQ(current, currentNo(form));
        EXPECT_EQ(marked, markedNumbers(form));
        EXPECT_TRUE(form.Item("SortCustomerItem")->isChecked());
        std::vector<std::string> sorted = customers(form);
        std::ranges::sort(sorted);
        EXPECT_EQ(sorted, customers(form));
        EXPECT_EQ(scrolledTo, scroll->value());
    }
}

TEST_F(SeatsRegistryWindow, TakesANeighbourWhenTheCurrentRowGoes) {
    fill(10);
    TOrderListForm& form = open();
    form.Model()->ToggleMark(2);
    form.Grid()->setCurrentIndex(form.Model()->index(4, TOrderListModel::NoColumn));
    other.Delete("N-05");
    ASSERT_TRUE(waitForRows(form, 9));
    EXPECT_EQ(4, form.Grid()->currentIndex().row());
    EXPECT_EQ("N-06", currentNo(form));
    EXPECT_EQ((std::vector<std::string>{"N-03"}), markedNumbers(form));
    EXPECT_EQ("Заказов: 9", rowCountShown());
}

TEST_F(SeatsRegistryWindow, ReReadsNothingWhileNothingChanges) {
    fill(3);
    TOrderListForm& form = open();
    int reads = 0;
    QObject::connect(form.Model(), &QAbstractItemModel::modelReset, [&] { ++reads; });
    QTest::qWait(kFollowWithinMs + 100);
    EXPECT_EQ(0, reads);

    // The window's own change is re-read once, when it is written, and not again.
    form.Navigate(NavigateButton::Edit);
    form.findChild<QPlainTextEdit*>("Memo")->setPlainText(QString::fromUtf8("позвонить"));
    form.Navigate(NavigateButton::Post);
    EXPECT_EQ(1, reads);
    QTest::qWait(kFollowWithinMs + 100);
    EXPECT_EQ(1, reads);
}

TEST_F(SeatsRegistryWindow, WaitsWhileTheUserIsInTheMiddleOfSomething) {
    fill(3);
    TOrderListForm& form = open();
    auto* memo = form.findChild<QPlainTextEdit*>("Memo");
    QString note;
    using Meanwhile = std::function<void()>;
    // The note typed on the details page, then `end` pressed on the navigator.
    auto editNoteThen = [&](NavigateButton end) {
        return [&, end](const Meanwhile& meanwhile) {
            form.Navigate(NavigateButton::Edit);
            memo->setPlainText(note);
            meanwhile();
            form.Navigate(end);
        };
    };

    struct Case {
        const char* name;
        // Runs `meanwhile` while the user is in the middle of something, then ends it.
        std::function<void(const Meanwhile& meanwhile)> interrupt;
        bool noteWritten;
    };
    const Case cases[] = {
        {"a details edit, then written", editNoteThen(NavigateButton::Post), true},
        {"a details edit, then abandoned", editNoteThen(NavigateButton::Cancel), false},
        {"the window's file dialog",
         [&](const Meanwhile& meanwhile) {
             WhenModalShown([&](QWidget* dialog) {
                 meanwhile();
                 static_cast<QDialog*>(dialog)->reject();
             });
             form.Item("RegistrateOrderItem")->trigger();
         },
         false},
    };
    int rows = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string no = "W-" + std::to_string(rows);
        const std::string current = currentNo(form);
        note = QString::fromUtf8("позвонить: ") + c.name;
        c.interrupt([&] {
            const QString shown = memo->toPlainText();
            other.SaveRegistered(order(no + ".kfo370", no));
            QTest::qWait(kFollowWithinMs + 100);
            EXPECT_EQ(rows, form.Model()->rowCount());
            EXPECT_EQ(shown.toStdString(), memo->toPlainText().toStdString()) << "the edit is not lost";
        });
        ASSERT_TRUE(waitForRows(form, ++rows));
        EXPECT_EQ("Заказов: " + std::to_string(rows), rowCountShown());
        for (const RegistryRow& row : other.Rows()) {
            if (row.No == current) {
                EXPECT_EQ(c.noteWritten, row.Note == note.toStdString());
            }
        }
    }
}

} // namespace
} // namespace kvf::test
