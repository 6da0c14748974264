// Bringing orders back in the registry window: the pages "Архив" and "Корзина"
// list the moved files, "Восстановить" restores the chosen ones and the
// registry page shows them; and the open dialog opens moved orders (".kfo").

#include "base/atomic_file.h"
#include "registry/order_registry.h"
#include "registry_windows_fixture.h"
#include "ui/models/moved_orders_model.h"
#include "ui/models/order_list_model.h"
#include "ui/windows/moved_orders_page.h"
#include "ui/windows/order_list_form.h"

#include <QAction>
#include <QFileDialog>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace kvf::test {
namespace {

namespace fs = std::filesystem;
using Record = ScriptedPrompter::Record;

// Fixture over RegistryWindows whose helpers drive the registry form through its tabs, grid and
// tool bar as a user would, so each test checks what the windows show rather than calling the
// registry directly.
class RestoreOrderWindow : public RegistryWindows {
protected:
    // Deletes (into the recycled folder) or archives the registry's current row, confirmed.
    void removeCurrent(bool archive) {
        // Queues one yes for the confirmation the action asks, so the trigger goes on without a
        // blocking dialog; the row removed is whichever one is current in the registry grid.
        prompter.confirmAnswers = {true};
        main->Item(archive ? "MoveToArchiveBut" : "DeleteRegOrderBut")->trigger();
    }

    // Picks the tab by its visible caption and clicks the centre of its tab rectangle, so the page
    // change runs through the tab bar's own signals; a caption that matches no tab leaves the
    // current page as it is.
    static void showPage(TOrderListForm& form, const char* caption) {
        QTabBar* tabs = form.Pages()->tabBar();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QString::fromUtf8(caption))
                QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
    }

    // Clicks on the grid's viewport, where the view takes mouse events, at the centre of the row's
    // number cell; the modifiers pass through, so Ctrl adds a row to the choice instead of
    // replacing it.
    static void clickRow(TMovedOrdersPage& page, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect cell = page.Grid()->visualRect(page.Model()->index(row, TMovedOrdersModel::NoColumn));
        QTest::mouseClick(page.Grid()->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    // Clicks "Восстановить" on the page's tool bar.
    static void restore(TMovedOrdersPage& page) {
        // The button is found as the tool bar's widget for its first action; in a void helper, a
        // failed ASSERT only returns from the helper, and the test goes on without the click.
        auto* tools = page.findChild<QToolBar*>("RestoreToolBar");
        ASSERT_NE(nullptr, tools);
        QWidget* button = tools->widgetForAction(tools->actions().front());
        ASSERT_NE(nullptr, button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The page's rows as "No | date empty or not | customer | file".
    static std::vector<std::string> listed(const TMovedOrdersPage& page) {
        std::vector<std::string> rows;
        const TMovedOrdersModel& model = *page.Model();
        for (int row = 0; row < model.rowCount(); ++row) {
            auto cell = [&](int column) { return model.index(row, column).data().toString().toStdString(); };
            rows.push_back(cell(TMovedOrdersModel::NoColumn) + " | " +
                           (cell(TMovedOrdersModel::RegDateColumn).empty() ? "" : "date") + " | " +
                           cell(TMovedOrdersModel::CustomerColumn) + " | " +
                           cell(TMovedOrdersModel::FileColumn));
        }
        return rows;
    }

    // The order numbers of the registry page, top to bottom in the order the model shows them.
    static std::vector<QString> numbers(const TOrderListForm& form) {
        std::vector<QString> values;
        for (int row = 0; row < form.Model()->rowCount(); ++row)
            values.push_back(form.Model()->index(row, TOrderListModel::NoColumn).data().toString());
        return values;
    }
};

TEST_F(RestoreOrderWindow, TheRecycledPageListsTheFilesAndRestoreBringsOneBack) {
    order("a.kfo370", "A-1", "Петров");
    order("b.kfo370", "B-1", "Сидоров");
    TOrderListForm& form = openRegistry();
    registerFiles(form, {"a.kfo370", "b.kfo370"});
    // The current row is the first registered, A-1; it goes to the recycled folder as a.kfo, with
    // the shorter extension the next check expects.
    removeCurrent(false);
    ASSERT_EQ((std::vector<QString>{"B-1"}), numbers(form));
    ASSERT_TRUE(fs::exists(paths.RecycledDir + "/a.kfo"));
    // A file that does not load as an order, so the page must still list it, with a load error in
    // place of its data.
    WriteFileAtomic(paths.RecycledDir + "/broken.kfo", "not an order");
    // Another order took the name meanwhile.
    order("a.kfo370", "C-1", "Новый");
    // Called only to take the messages so far out of the way, so the empty check after the restore
    // covers the restore alone.
    messages();

    showPage(form, "Корзина");
    TMovedOrdersPage& page = *form.RecycledPage();
    ASSERT_EQ(&page, form.Pages()->currentWidget());
    const std::vector<std::string> rows = listed(page);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("A-1 | date | Петров | a.kfo", rows[0]);
    // The broken file has neither a number nor a date, and the customer column carries the load
    // error text.
    EXPECT_EQ(0u, rows[1].find(" |  | Ошибка загрузки заказа! (")) << rows[1];
    EXPECT_EQ(1u, page.Chosen().size()) << "the first row is chosen";
    EXPECT_TRUE(form.Item("RestoreOrderItem")->isEnabled());
    // While a moved-orders page is current, the registry's delete and archive items are disabled.
    EXPECT_FALSE(main->Item("DeleteRegOrderBut")->isEnabled()) << "the registry's row is not shown";
    EXPECT_FALSE(main->Item("MoveToArchiveBut")->isEnabled());
    showPage(form, "Архив");
    EXPECT_EQ(0, form.ArchivePage()->Model()->rowCount());
    EXPECT_FALSE(form.Item("RestoreOrderItem")->isEnabled()) << "nothing to restore";

    showPage(form, "Корзина");
    clickRow(page, 0);
    restore(page);
    EXPECT_TRUE(messages().empty());
    // After a restore the form goes back to the registry page, index 0, and makes the restored row
    // current.
    EXPECT_EQ(0, form.Pages()->currentIndex());
    EXPECT_EQ((std::vector<QString>{"A-1", "B-1"}), numbers(form));
    EXPECT_EQ(QString("A-1"),
              form.Model()->index(form.Grid()->currentIndex().row(), TOrderListModel::NoColumn).data());
    EXPECT_FALSE(fs::exists(paths.RecycledDir + "/a.kfo"));
    // a.kfo370 is taken by the new order C-1, so the restored file gets the name a~1.kfo370, and
    // the registry row points at it.
    EXPECT_TRUE(fs::exists(paths.OrdersDir + "/a~1.kfo370"));
    const std::vector<RegistryRow> registry = ReadRegistryRows(dm.DB_Registry);
    ASSERT_EQ(2u, registry.size());
    EXPECT_EQ("%A~1.KFO370", registry[0].OrderFile);
    EXPECT_EQ("Петров", registry[0].Customer);

    showPage(form, "Корзина");
    EXPECT_EQ(1u, listed(page).size());
    // The row that moves into the restored row's place becomes the chosen one, here the broken
    // file.
    EXPECT_EQ(0u, listed(page)[0].find(" |  | Ошибка")) << "the row in the restored one's place is chosen";
    ASSERT_EQ(1u, page.Chosen().size());
    EXPECT_EQ(paths.RecycledDir + "/broken.kfo", page.Chosen()[0].File);
}

// "a-1" is registered after A-1 was archived; restoring A-1 is refused as a duplicate number, so
// the number comparison ignores letter case.
TEST_F(RestoreOrderWindow, ANumberRegisteredMeanwhileKeepsTheFileInTheArchive) {
    order("a.kfo370", "A-1");
    TOrderListForm& form = openRegistry();
    registerFiles(form, {"a.kfo370"});
    removeCurrent(true);
    order("other.kfo370", "a-1");
    registerFiles(form, {"other.kfo370"});
    messages();

    showPage(form, "Архив");
    TMovedOrdersPage& page = *form.ArchivePage();
    ASSERT_EQ(std::vector<std::string>{"A-1 | date | Иванов | a.kfo"}, listed(page));
    clickRow(page, 0);
    // Triggers the form's menu action rather than the tool bar button; both restore the chosen
    // rows.
    form.Item("RestoreOrderItem")->trigger();
    EXPECT_EQ((std::vector<Record>{{MessageKind::Error, "Загружаемый заказ № A-1 уже существует\r\nв реестре "
                                                        "заказов, Вы можете только\r\nобновить данные!"}}),
              messages());
    // On refusal the archive page stays current, keeps its row, and no file is written to the
    // orders folder.
    EXPECT_EQ(&page, form.Pages()->currentWidget());
    EXPECT_EQ(std::vector<std::string>{"A-1 | date | Иванов | a.kfo"}, listed(page));
    EXPECT_FALSE(fs::exists(paths.OrdersDir + "/a.kfo370"));
    EXPECT_EQ((std::vector<QString>{"a-1"}), numbers(form));
}

// The three orders are written straight into the recycled folder, with no registry rows, so the
// page lists them from the files alone.
TEST_F(RestoreOrderWindow, SeveralChosenAreRestoredAndADoubleClickOpensOne) {
    for (const char* no : {"A-1", "B-1", "C-1"})
        WriteTestOrder(paths.RecycledDir + "/" + std::string(no) + ".kfo", no);
    TOrderListForm& form = openRegistry();
    showPage(form, "Корзина");
    TMovedOrdersPage& page = *form.RecycledPage();
    ASSERT_EQ(3, page.Model()->rowCount());

    // A double click: the press and release of the first click, then the second.
    clickRow(page, 1);
    const QRect cell = page.Grid()->visualRect(page.Model()->index(1, TMovedOrdersModel::NoColumn));
    // The single click before this supplies the first press and release, so together with this
    // call the grid sees a full double click.
    QTest::mouseDClick(page.Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Lets the open request triggered by the double click run before factory.opened is checked.
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{paths.RecycledDir + "/B-1.kfo"}, factory.opened);
    // The double click opened an order window; making the first subwindow active again lets the
    // restore run with the registry form in front.
    main->MdiArea()->setActiveSubWindow(main->MdiArea()->subWindowList().front());

    clickRow(page, 0);
    // Ctrl-click adds row 2 to row 0, so A-1 and C-1 are restored and B-1 stays in the recycled
    // folder.
    clickRow(page, 2, Qt::ControlModifier);
    form.Item("RestoreOrderItem")->trigger();
    EXPECT_EQ((std::vector<QString>{"A-1", "C-1"}), numbers(form));
    // The last restored order, C-1, becomes the current row.
    EXPECT_EQ(QString("C-1"),
              form.Model()->index(form.Grid()->currentIndex().row(), TOrderListModel::NoColumn).data());
    showPage(form, "Корзина");
    EXPECT_EQ(std::vector<std::string>{"B-1 | date | Иванов | B-1.kfo"}, listed(page));
}

TEST_F(RestoreOrderWindow, TheOpenDialogOpensAMovedOrder) {
    const std::string moved = WriteTestOrder(paths.RecycledDir + "/a.kfo", "A-1");
    QStringList filters;
    QString filter;
    // When the file dialog comes up, this keeps its filters and the preselected filter, picks the
    // moved file and accepts.
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        filters = dialog->nameFilters();
        filter = dialog->selectedNameFilter();
        dialog->selectFile(QString::fromStdString(moved));
        static_cast<QDialog*>(dialog)->accept();
    });
    main->OpenFiles(2);
    // The .kfo filter is both offered and preselected, so moved orders show in the dialog without
    // changing the filter.
    EXPECT_TRUE(filters.contains(QString::fromUtf8("Заказ 317 (*.kfo)")));
    EXPECT_EQ(QString::fromUtf8("Заказ 317 (*.kfo)"), filter);
    EXPECT_EQ(std::vector<std::string>{moved}, factory.opened);

    // Given by name (a recent file, a drop): an order too.
    const std::string archived = WriteTestOrder(paths.ArchiveDir + "/b.kfo", "B-1");
    // A file passed by name, with no dialog, opens as an order too and raises no message.
    main->OpenFileList({QString::fromStdString(archived)});
    EXPECT_EQ((std::vector<std::string>{moved, archived}), factory.opened);
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace kvf::test
