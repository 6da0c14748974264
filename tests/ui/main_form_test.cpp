/*
 * Tests for the main MDI frame, each building a form from a per-test context of scripted prompter,
 * file-backed registry, temporary paths and setup. Child windows come from a factory whose windows
 * append every request (create, save, print, register, close) to one shared log, so tests can
 * check both which child the frame routes a command to and in what order. Dialogs are answered
 * through WhenModalShown callbacks armed before the call that opens them. Some tests build a
 * second form on the same fixture to check what the first one persisted.
 */
#include "ui/windows/main_form.h"

#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "config/desktop_memory.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"
#include "support/qt/menu_captions.h"
#include "support/qt/modal_dialogs.h"
#include "ui/windows/app_context.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace kvf {
namespace {

using test::WhenModalShown;

// A child window of any kind that logs what the frame asks of it.
class FakeChild : public QWidget, public TChildWindow {
public:
    // The log is held by reference, so it must outlive the window; in the tests it is the
    // fixture's log.
    FakeChild(ChildKind kind, std::string name, std::vector<std::string>& log)
        : kind_(kind), name_(std::move(name)), log_(log) {
        setWindowTitle(QString::fromStdString(name_));
    }
    ChildKind Kind() const override { return kind_; }
    QWidget* Widget() override { return this; }
    // Mirrors what a real child does when activated: a registry shows the registry bar and enables
    // registration, any other kind shows the order bar and enables save, print and properties.
    // Tests read these bars and items to see which kind the frame treats as active.
    void UpdateMainMenu(TMainForm& main) override {
        if (kind_ == ChildKind::Registry) {
            main.OrderLstToolBar()->setVisible(true);
            main.Item("RegistrateOrderBut")->setEnabled(true);
            return;
        }
        main.OrderToolBar()->setVisible(true);
        for (const char* name : {"SaveItem", "SaveAsItem", "SaveAllItem", "PrintBut", "OrderPropBut"}) {
            main.Item(name)->setEnabled(true);
        }
    }
    bool IsNew() const override { return isNew; }
    // FileName is where a non-new window saves; DefaultFileName is what a save-as dialog would
    // offer. The test on saving checks both paths.
    std::string FileName() const override { return "/orders/" + name_ + ".kfo370"; }
    std::string DefaultFileName() const override { return name_ + ".kfo370"; }
    bool SaveToFile(const std::string& fileName) override {
        log_.push_back("save " + name_ + " " + fileName);
        return true;
    }
    void OrderPropertiesRequest() override { log_.push_back("properties request " + name_); }
    void PrintCommand() override { log_.push_back("print " + name_); }
    void RegisterCommand() override { log_.push_back("register " + name_); }
    int SelectedCount() const override { return selected; }
    // Returned menus are owned by the test, not by this window.
    QList<QMenu*> MergedMenus() override { return menus; }

    bool isNew = false;
    // Lets a test make one window veto closing, which should stop the frame's own close.
    bool refuseClose = false;
    int selected = 0;
    QList<QMenu*> menus;

protected:
    // Every close attempt is logged, refused or not, so the close order of several children is
    // visible.
    void closeEvent(QCloseEvent* event) override {
        log_.push_back("close " + name_);
        if (refuseClose) {
            event->ignore();
        }
    }

private:
    ChildKind kind_;
    std::string name_;
    std::vector<std::string>& log_;
};

class FakeFactory : public TChildFactory {
public:
    explicit FakeFactory(std::vector<std::string>& log) : log_(log) {}
    bool Supports(ChildKind) const override { return true; }
    TChildWindow* CreateOrderWindow(TMainForm&, const std::string& fileName) override {
        log_.push_back("create order " + fileName);
        // One counter serves orders and selections alike, so the names go order1, order2,
        // selection3 and so on in creation order; tests that expect "order1" rely on this.
        return last = new FakeChild(ChildKind::Order, "order" + std::to_string(++count_), log_);
    }
    TChildWindow* CreateSelectionWindow(TMainForm&, const std::string& fileName,
                                        TChildWindow* source) override {
        // A null source is the plain "new selection" path; a non-null one marks creation from the
        // registry, which the registry test checks.
        log_.push_back("create selection " + fileName + (source ? " from registry" : ""));
        return last = new FakeChild(ChildKind::Selection, "selection" + std::to_string(++count_), log_);
    }
    TChildWindow* CreateRegistryWindow(TMainForm&) override {
        log_.push_back("create registry");
        // Always named "registry", so a second registry would log the same "create registry" line;
        // the reuse test checks the log stays empty instead.
        return last = new FakeChild(ChildKind::Registry, "registry", log_);
    }
    // Last window made, letting a test adjust its flags after the frame created it.
    FakeChild* last = nullptr;

private:
    std::vector<std::string>& log_;
    int count_ = 0;
};

class MainFormTest : public ::testing::Test {
protected:
    // The registry file lives in the temporary directory, which works only because dir is declared
    // before registry and is therefore constructed first.
    MainFormTest() : registry(dir.path().toStdString() + "/registry.reg"), factory(log) {
        paths.ConfigName = "Демо";
        paths.ServerDir = dir.path().toStdString();
        paths.OrdersDir = paths.ServerDir + "/Orders";
        paths.SelectionDir = paths.ServerDir + "/Selection";
        // Both folders are created up front so dialogs opened on them and files written into them
        // find an existing directory.
        QDir().mkpath(QString::fromStdString(paths.OrdersDir));
        QDir().mkpath(QString::fromStdString(paths.SelectionDir));
    }

    // Each call replaces the context, so any earlier form must already be destroyed; tests reset
    // or scope the previous form before calling again.
    std::unique_ptr<TMainForm> makeForm(bool developer = false, TChildFactory* children = nullptr) {
        // The context is stored in the fixture rather than locally so that it exists for as long
        // as the returned form.
        context = std::make_unique<TAppContext>(
            TAppContext{prompter, registry, paths, setup, {}, dir.path().toStdString()});
        context->Switches.DeveloperMode = developer;
        context->Children = children;
        return std::make_unique<TMainForm>(*context);
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    Registry registry;
    TkvfPaths paths;
    TkvfSetup setup;
    std::unique_ptr<TAppContext> context;
    std::vector<std::string> log;
    FakeFactory factory;
};

TEST_F(MainFormTest, CaptionMenusAndShortcuts) {
    auto form = makeForm();
    EXPECT_EQ(QString::fromUtf8("Korvena ФУРНИТУРА: [Демо]"), form->windowTitle());
    const test::ItemCaption items[] = {
        {"OrderListItem", "Реестр заказов...", {}},
        {"NewItem", "&Новый", {}},
        {"NewOrderItem", "Заказ", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"NewOrderSelectionItem", "Выборка", {}},
        {"OpenItem", "&Открыть...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"SaveItem", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"SaveAsItem", "&Сохранить как...", {}},
        {"SaveAllItem", "&Сохранить все", {}},
        {"CloseItem", "&Закрыть", {}},
        {"CloseAllItem", "З&акрыть все", {}},
        {"PrinterSetup", "&Настройка принтера...", {}},
        {"ReportDesignItem", "Дизайнер отчетов...", {}},
        {"ExitItem", "&Выход", QKeySequence(Qt::ALT | Qt::Key_X)},
        {"FirmNameItem", "Реквизиты фирмы...", {}},
        {"OptionsItem", "&Настройка параметров...", {}},
        {"FTPItem", "Настройка FTP...", {}},
        {"CatalogItem", "Справочник комплектующих...", {}},
        {"PriceGrpItem", "Ценовые группы...", {}},
        {"WindowCascadeItem", "&Каскад", {}},
        {"WindowTileItem", "&Мозайка", {}},
        {"WindowArangeItem", "&Сортировать иконки", {}},
        {"WindowMinimizeItem", "Минимизировать все", {}},
        {"AboutUsItem", "О Нас...", {}},
        {"DebugModeItem", "Режим отладки", {}},
        {"AboutItem", "&О программе...", {}},
        {"OrderListBut", "Реестр", {}},
        {"NewBut", "Новый", {}},
        {"OpenBut", "Открыть", {}},
        {"SaveBut", "Сохранить ", {}},
        {"PrintBut", "Печать", {}},
        {"OrderPropBut", "Реквизиты", {}},
        {"NewPosBut", "Добавить", {}},
        {"EditPosBut", "Изменить", {}},
        {"DeletePosBut", "Удалить", {}},
        {"RegistrateOrderBut", "Регистрация", {}},
        {"OpenRegOrderBut", "Открыть", {}},
        {"DeleteRegOrderBut", "Удалить", {}},
        {"MoveToArchiveBut", "В архив", {}},
    };
    test::ExpectItemCaptions(*form, items);
    EXPECT_EQ(QStringList({"&Файл", "&Установки", "&Окно", "&Помощь"}), test::MenuCaptions(*form->menuBar()));
    EXPECT_TRUE(form->Item("CurrencyItem")->text().startsWith(QString::fromUtf8("Курсы валют на ")));
    // Only the length of the text after the fixed prefix is pinned (10 characters), not its
    // content.
    EXPECT_EQ(10, form->Item("CurrencyItem")->text().size() - QString::fromUtf8("Курсы валют на ").size());
}

TEST_F(MainFormTest, NavigatorHints) {
    auto form = makeForm();
    const std::pair<const char*, const char*> hints[] = {{"NavFirst", "Первая"},
                                                         {"NavPrior", "Предыдущая"},
                                                         {"NavNext", "Следующая"},
                                                         {"NavLast", "Последняя"},
                                                         {"NavEdit", "Редактировать"},
                                                         {"NavPost", "Записать изменения"},
                                                         {"NavCancel", "Отменить изменения"},
                                                         {"NavRefresh", "Обновить данные"}};
    for (auto [name, hint] : hints) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QString::fromUtf8(hint), form->Item(name)->toolTip());
    }
}

// Resizing below the minimum snaps back on each axis separately: 500×300 becomes 640×480, while
// 800×300 keeps the width and only raises the height to 480.
TEST_F(MainFormTest, MinimumSizeSnapsBack) {
    auto form = makeForm();
    EXPECT_EQ(QSize(640, 480), form->size());
    EXPECT_EQ(QPoint(0, 0), form->pos());
    form->show();
    form->resize(500, 300);
    EXPECT_EQ(QSize(640, 480), form->size());
    form->resize(800, 300);
    EXPECT_EQ(QSize(800, 480), form->size());
}

// Checks the four status panels' widths and that a status-tip event sent to the frame lands in
// panel 0.
TEST_F(MainFormTest, StatusBarPanelsAndHints) {
    auto form = makeForm();
    const int widths[] = {290, 135, 135, 50};
    for (int i = 0; i < 4; ++i) {
        auto* panel = form->statusBar()->findChild<QLabel*>(QString("StatusPanel%1").arg(i));
        ASSERT_NE(nullptr, panel);
        EXPECT_EQ(widths[i], panel->width());
    }
    QStatusTipEvent tip(QString::fromUtf8("Реестр"));
    QApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(QString::fromUtf8("Реестр"), form->StatusPanel(0));
}

// With a factory but no open child, every command that needs a child stays disabled and only the
// main toolbar shows.
TEST_F(MainFormTest, WithoutChildrenOnlyTheMainBarAndNoChildCommands) {
    auto form = makeForm(false, &factory);
    form->show();
    for (const char* name : {"SaveItem", "SaveAsItem", "SaveAllItem", "SaveBut", "PrintBut", "CloseItem",
                             "CloseAllItem", "OrderPropBut", "RegistrateOrderBut"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(form->Item(name)->isEnabled());
    }
    EXPECT_TRUE(form->Item("NewBut")->isEnabled());
    EXPECT_TRUE(form->MainToolBar()->isVisible());
    EXPECT_FALSE(form->OrderToolBar()->isVisible());
    EXPECT_FALSE(form->OrderLstToolBar()->isVisible());
}

// With no factory in the context, entries that would open a window are disabled, including
// currency, catalog and price groups.
TEST_F(MainFormTest, EntriesWithoutTheirWindowsAreDisabled) {
    auto form = makeForm();
    for (const char* name : {"OrderListItem", "NewOrderItem", "NewOrderSelectionItem", "OpenItem", "NewBut",
                             "OpenBut", "OrderListBut", "CurrencyItem", "CatalogItem", "PriceGrpItem"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(form->Item(name)->isEnabled());
    }
}

TEST_F(MainFormTest, DeveloperEntriesFollowTheSwitch) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        auto form = makeForm(developer);
        for (const char* name : {"ReportDesignItem", "CatalogItem", "FTPItem"}) {
            // Compares the action's own visibility flag, so the form need not be shown.
            EXPECT_EQ(developer, form->Item(name)->isVisible());
        }
    }
}

// Each trigger flips setup.Debug, so two triggers restore the starting value.
TEST_F(MainFormTest, DebugModeItemSetsTheDebugFlag) {
    auto form = makeForm();
    EXPECT_FALSE(setup.Debug);
    form->Item("DebugModeItem")->trigger();
    EXPECT_TRUE(setup.Debug);
    form->Item("DebugModeItem")->trigger();
    EXPECT_FALSE(setup.Debug);
}

TEST_F(MainFormTest, ActiveChildKindChoosesTheBarsAndTheRouting) {
    auto form = makeForm(false, &factory);
    form->show();
    form->NewOrder();
    EXPECT_TRUE(form->OrderToolBar()->isVisible());
    EXPECT_FALSE(form->OrderLstToolBar()->isVisible());
    EXPECT_TRUE(form->Item("SaveBut")->isEnabled());
    EXPECT_TRUE(form->Item("CloseAllItem")->isEnabled());
    // Toolbar commands go to the active child, here the only order window.
    form->Item("PrintBut")->trigger();
    EXPECT_EQ("print order1", log.back());

    form->OpenOrderList();
    // Opening the registry activates its window through queued events, so they are processed
    // before the bars are checked.
    QApplication::processEvents();
    EXPECT_EQ("create registry", log.back());
    EXPECT_FALSE(form->OrderToolBar()->isVisible());
    EXPECT_TRUE(form->OrderLstToolBar()->isVisible());
    EXPECT_FALSE(form->Item("SaveItem")->isEnabled());
    form->Item("RegistrateOrderBut")->trigger();
    EXPECT_EQ("register registry", log.back());
    // A second "Реестр" brings the open registry forward instead of making another.
    log.clear();
    form->OpenOrderList();
    QApplication::processEvents();
    EXPECT_TRUE(log.empty());
}

TEST_F(MainFormTest, NewOrderPostsItsPropertiesRequest) {
    auto form = makeForm(false, &factory);
    // Only the creation is logged at once; the properties request is queued and appears after
    // events are processed. The prompter counts one busy state and no nested one.
    form->NewOrder();
    EXPECT_EQ(std::vector<std::string>({"create order "}), log);
    QApplication::processEvents();
    EXPECT_EQ("properties request order1", log.back());
    EXPECT_EQ(1, prompter.busySets);
    EXPECT_FALSE(prompter.nestedBusy);
}

TEST_F(MainFormTest, FirstChildTakesTheSavedChildState) {
    // A saved order-window state of 2 makes the first child open maximized.
    setup.TechnologOrderWinState = 2;
    auto form = makeForm(false, &factory);
    form->show();
    form->NewOrder();
    auto windows = form->MdiArea()->subWindowList();
    ASSERT_EQ(1, windows.size());
    EXPECT_TRUE(windows[0]->isMaximized());
}

TEST_F(MainFormTest, SelectionFromRegistryAsksAndHandsTheRegistryOver) {
    auto form = makeForm(false, &factory);
    form->show();
    form->OpenRegistryRequest();
    // Two selected registry rows plus a yes answer lead to a confirmation and a selection created
    // with the registry as source; the empty file name yields the double space in the expected
    // line.
    factory.last->selected = 2;
    prompter.confirmAnswers = {true};
    form->NewOrderSelection();
    EXPECT_EQ(std::vector<std::string>({"Создать выборку на основании выделенных заказов?"}),
              prompter.Texts(MessageKind::Confirmation));
    EXPECT_EQ("create selection  from registry", log.back());
}

TEST_F(MainFormTest, SaveOfANewOrderGoesToSaveAs) {
    auto form = makeForm(false, &factory);
    form->show();
    form->NewOrder();
    // Marking the window new after creation makes the next Save go through the save-as dialog.
    factory.last->isNew = true;
    QString title, directory;
    QStringList filters;
    // Armed before the trigger because the dialog runs modally inside it; the callback records the
    // dialog's title, filters and folder, then accepts a chosen file.
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        directory = dialog->directory().absolutePath();
        dialog->selectFile(QString::fromStdString(paths.OrdersDir + "/new.kfo370"));
        static_cast<QDialog*>(dialog)->accept();
    });
    form->Item("SaveItem")->trigger();
    EXPECT_EQ(QString::fromUtf8("Сохранить заказ..."), title);
    EXPECT_EQ(QStringList({"Заказ (*.kfo370)", "Все файлы (*.*)"}), filters);
    EXPECT_EQ(QString::fromStdString(paths.OrdersDir), directory);
    EXPECT_EQ("save order1 " + paths.OrdersDir + "/new.kfo370", log.back());

    // A window no longer new saves straight to its own FileName without a dialog.
    factory.last->isNew = false;
    form->Item("SaveItem")->trigger();
    EXPECT_EQ("save order1 /orders/order1.kfo370", log.back());
}

TEST_F(MainFormTest, OpenDialogFiltersAndOrderOfWindows) {
    auto form = makeForm(false, &factory);
    form->show();
    for (const char* name : {"a.kfo370", "b.kfo370", "c.kfo370"}) {
        QFile file(QString::fromStdString(paths.OrdersDir + "/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString title, filter;
    QStringList filters;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        filter = dialog->selectedNameFilter();
        EXPECT_EQ(QFileDialog::ExistingFiles, dialog->fileMode());
        // Three names in one quoted string; the test expects one order window per name, created in
        // this order.
        dialog->selectFile("\"a.kfo370\" \"b.kfo370\" \"c.kfo370\"");
        static_cast<QDialog*>(dialog)->accept();
    });
    // With argument 0 the dialog preselects the order filter.
    form->OpenFiles(0);
    EXPECT_EQ(QString::fromUtf8("Открыть..."), title);
    EXPECT_EQ(TMainForm::OpenFilters(), filters);
    EXPECT_EQ(QString::fromUtf8("Заказ 370 (*.kfo370)"), filter);
    const std::vector<std::string> expected = {"create order " + paths.OrdersDir + "/a.kfo370",
                                               "create order " + paths.OrdersDir + "/b.kfo370",
                                               "create order " + paths.OrdersDir + "/c.kfo370"};
    EXPECT_EQ(expected, log);
    EXPECT_EQ(3, form->Children().size());
}

TEST_F(MainFormTest, DropDownMenuNeedsTheMouseOverAButton) {
    auto form = makeForm(false, &factory);
    // Without the mouse over a dropdown button, preparing the popup leaves it empty.
    form->PrepareMenuPopup();
    EXPECT_TRUE(form->MenuPopup()->actions().isEmpty());

    auto* newBut = form->findChild<QToolButton*>("NewBut");
    ASSERT_NE(nullptr, newBut);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(newBut, &enter);
    EXPECT_EQ(TMainForm::NewButOwner, form->DropDownOwner());
    // Preparing the popup consumes the owner, which goes back to NoDropDownOwner, and fills the
    // two "new" choices; triggering the second creates a selection.
    form->PrepareMenuPopup();
    ASSERT_EQ(2, form->MenuPopup()->actions().size());
    EXPECT_EQ(QString::fromUtf8("Заказ"), form->MenuPopup()->actions()[0]->text());
    EXPECT_EQ(QString::fromUtf8("Выборка"), form->MenuPopup()->actions()[1]->text());
    EXPECT_EQ(TMainForm::NoDropDownOwner, form->DropDownOwner());
    form->MenuPopup()->actions()[1]->trigger();
    EXPECT_EQ("create selection ", log.front());
}

TEST_F(MainFormTest, ActiveChildMenusSitBetweenFileAndSettings) {
    auto form = makeForm(false, &factory);
    form->show();
    form->NewOrder();
    QMenu edit(QString::fromUtf8("&Редактировать"));
    QMenu order(QString::fromUtf8("&Заказ"));
    factory.last->menus = {&edit, &order};
    // The active child's menus are inserted between File and Settings; once the registry becomes
    // active they are removed again.
    form->MenuUpdate();
    auto captions = [&form] { return test::MenuCaptions(*form->menuBar()); };
    EXPECT_EQ(QStringList({"&Файл", "&Редактировать", "&Заказ", "&Установки", "&Окно", "&Помощь"}),
              captions());
    form->OpenRegistryRequest();
    EXPECT_EQ(QStringList({"&Файл", "&Установки", "&Окно", "&Помощь"}), captions());
}

TEST_F(MainFormTest, WindowMenuListsTheChildren) {
    auto form = makeForm(false, &factory);
    form->show();
    form->NewOrder();
    form->NewOrder();
    // The window list is rebuilt when the menu is about to show, so the signal is emitted by hand;
    // separators are skipped so only the arrange commands and the numbered children remain.
    emit form->WindowMenu()->aboutToShow();
    QStringList texts;
    for (QAction* action : form->WindowMenu()->actions()) {
        if (!action->isSeparator()) {
            texts << action->text();
        }
    }
    EXPECT_EQ(QStringList({"&Каскад", "&Мозайка", "&Сортировать иконки", "Минимизировать все", "&1 order1",
                           "&2 order2"}),
              texts);
}

TEST_F(MainFormTest, ClosingClosesChildrenLastToFirstAndARefusalKeepsItOpen) {
    auto form = makeForm(false, &factory);
    form->show();
    form->NewOrder();
    FakeChild* first = factory.last;
    form->NewOrder();
    form->NewOrder();
    // The first window refuses, so closing the frame asks children last to first, returns false
    // and leaves the frame shown; after events run only the refusing window remains. Once it
    // agrees, the frame closes.
    first->refuseClose = true;
    log.clear();
    EXPECT_FALSE(form->close());
    EXPECT_EQ(std::vector<std::string>({"close order3", "close order2", "close order1"}), log);
    EXPECT_TRUE(form->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(1, form->Children().size());

    first->refuseClose = false;
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainFormTest, ClosingAnOrderWindowClearsStatusPanelsTwoAndThree) {
    auto form = makeForm(false, &factory);
    form->show();
    form->OpenRegistryRequest();
    form->SetStatusPanel(2, "2");
    form->SetStatusPanel(3, "3");
    // Closing the registry keeps panels 2 and 3; closing an order window clears both.
    form->findChild<QMdiArea*>()->closeActiveSubWindow();
    QApplication::processEvents();
    EXPECT_EQ("2", form->StatusPanel(2));
    form->NewOrder();
    form->findChild<QMdiArea*>()->closeActiveSubWindow();
    QApplication::processEvents();
    EXPECT_EQ("", form->StatusPanel(2));
    EXPECT_EQ("", form->StatusPanel(3));
}

TEST_F(MainFormTest, NewsEntriesShowTheirPanels) {
    auto form = makeForm();
    form->show();
    // Both news panels start hidden and appear when their menu entries are triggered.
    auto* news = form->findChild<QWidget*>("GeneralNewsPanel");
    ASSERT_NE(nullptr, news);
    EXPECT_FALSE(form->Item("ShowGeneralNewsPanelItem")->isChecked());
    EXPECT_FALSE(news->isVisible());
    form->Item("ShowGeneralNewsPanelItem")->trigger();
    EXPECT_TRUE(news->isVisible());
    form->Item("ShowPersonalInfoPanelItem")->trigger();
    EXPECT_TRUE(form->findChild<QToolBar*>("PersonalInfoBar")->isVisible());
}

TEST_F(MainFormTest, DestroyingStoresTheWindowState) {
    setup.TechnologMainWinState = 0;
    auto form = makeForm();
    // Destroying a maximized frame writes 2 into the saved main-window state.
    form->showMaximized();
    form.reset();
    EXPECT_EQ(2, setup.TechnologMainWinState);
}

TEST_F(MainFormTest, RecentFilesListTheOpenedAndSavedFilesAndOpenThemAgain) {
    auto form = makeForm(false, &factory);
    form->show();
    const QString order = QString::fromStdString(paths.OrdersDir + "/a.kfo370");
    const QString selection = QString::fromStdString(paths.SelectionDir + "/s.kfs370");
    {
        QFile file(order);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        dialog->selectFile("a.kfo370");
        static_cast<QDialog*>(dialog)->accept();
    });
    // Opening a file records it in the recent list.
    form->OpenFiles(1);
    // Saving a selection under a new name puts that file first.
    FakeChild savedSelection(ChildKind::Selection, "selection", log);
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        dialog->selectFile(selection);
        static_cast<QDialog*>(dialog)->accept();
    });
    savedSelection.isNew = true;
    // Saving under a new name puts that file first, ahead of the opened one.
    form->SaveChildAs(savedSelection);

    QMenu* recent = form->RecentMenu();
    ASSERT_NE(nullptr, recent);
    // The recent submenu hangs inside the File menu, and its entries carry numbered accelerators.
    EXPECT_TRUE(form->findChild<QMenu*>("FileMenu")->actions().contains(recent->menuAction()));
    emit recent->aboutToShow();
    QStringList entries;
    for (QAction* item : recent->actions()) {
        entries << item->text();
    }
    EXPECT_EQ(QStringList({"&1 " + selection, "&2 " + order}), entries);

    // A second program's registry sees the list; the list survives the window.
    form.reset();
    // A second Registry on the same file, read after the form is gone, sees the list in the same
    // order.
    Registry other(registry.FileName());
    EXPECT_EQ((std::vector<std::string>{selection.toStdString(), order.toStdString()}),
              ReadRecentFiles(other));

    {
        // Only the selection file exists now, so the first recent entry opens as a selection
        // window.
        QFile file(selection);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    log.clear();
    form = makeForm(false, &factory);
    form->show();
    emit form->RecentMenu()->aboutToShow();
    form->RecentMenu()->actions().at(0)->trigger();
    EXPECT_EQ(std::vector<std::string>{"create selection " + selection.toStdString()}, log);

    // A file that is gone is reported and forgotten.
    QFile::remove(order);
    form->OpenRecentFile(order);
    ASSERT_EQ(1u, prompter.records.size());
    EXPECT_EQ(MessageKind::Error, prompter.records[0].kind);
    EXPECT_NE(std::string::npos, prompter.records[0].text.find(order.toStdString()));
    EXPECT_EQ(std::vector<std::string>{selection.toStdString()}, ReadRecentFiles(other));
}

TEST_F(MainFormTest, TheMainWindowsPlaceAndEachChildsSizeComeBack) {
    {
        auto form = makeForm(false, &factory);
        // Geometry and child size set on this form are expected back on a second form built from
        // the same fixture after this one closes.
        form->Initialise();
        form->setGeometry(30, 40, 700, 520);
        form->NewOrder();
        QMdiSubWindow* window = form->MdiArea()->subWindowList().at(0);
        window->showNormal();
        window->resize(333, 222);
        form->close();
    }
    auto form = makeForm(false, &factory);
    form->Initialise();
    EXPECT_EQ(QRect(30, 40, 700, 520), form->geometry());
    form->NewOrder();
    QMdiSubWindow* window = form->MdiArea()->subWindowList().at(0);
    EXPECT_EQ(QSize(333, 222), window->size());
    // Another kind of window keeps its own size.
    form->NewOrderSelection();
    EXPECT_NE(QSize(333, 222), form->MdiArea()->subWindowList().at(1)->size());
}

// An existing catalog folder without its database file must not get one created; opening fails
// with a single error whose text starts with the database name and folder, not one error per
// table.
TEST_F(MainFormTest, ACatalogFolderWithoutItsCatalogOpensNothing) {
    TDM dm;
    paths.CatalogDir = paths.ServerDir + "/Catalog";
    paths.RegistryDir = paths.ServerDir;
    paths.ReportDir = paths.ServerDir;
    QDir().mkpath(QString::fromStdString(paths.CatalogDir));
    auto form = makeForm();
    context->Dm = &dm;
    form->Initialise();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(paths.CatalogDir + "/catalog.sqlite")));
    EXPECT_FALSE(dm.DB_Catalog.IsOpen());
    EXPECT_FALSE(dm.T_Catalog.Active());
    ASSERT_EQ(1u, prompter.records.size()) << "one error, none for each table";
    EXPECT_EQ(MessageKind::Error, prompter.records[0].kind);
    EXPECT_EQ(0u, prompter.records[0].text.find("Ошибка открытия базы данных PZDB_Catalog [" +
                                                paths.CatalogDir + "]"))
        << prompter.records[0].text;
}

TEST_F(MainFormTest, AServerThatDoesNotAnswerIsOfferedAgainUntilTheUserCancels) {
    TDM dm;
    // The test relies on no server answering at this address.
    paths.Database = "postgresql://designer@127.0.0.1:1/firm?connect_timeout=5";
    auto form = makeForm();
    context->Dm = &dm;
    // Answer 1 leads to another connection attempt and answer 2 ends them, so two rounds of error
    // plus question are expected and the catalog stays closed.
    prompter.twoButtonAnswers = {1, 2};
    form->Initialise();
    EXPECT_FALSE(dm.DB_Catalog.IsOpen());
    std::vector<MessageKind> kinds;
    for (const auto& r : prompter.records)
        kinds.push_back(r.kind);
    // Each attempt: one error naming the server, then the question.
    EXPECT_EQ((std::vector<MessageKind>{MessageKind::Error, MessageKind::TwoButton, MessageKind::Error,
                                        MessageKind::TwoButton}),
              kinds);
    EXPECT_NE(std::string::npos, prompter.records[0].text.find("127.0.0.1:1")) << prompter.records[0].text;
    EXPECT_EQ("Сервер базы данных не отвечает. Повторить подключение?", prompter.records[1].text);
}

} // namespace
} // namespace kvf
