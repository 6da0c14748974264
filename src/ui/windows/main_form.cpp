/*
 * Builds and runs the main multi-document window: menus, tool bars, a four-panel status bar and
 * news panels, around child windows for orders, selections and the order registry made by the
 * context's child factory. Every command is a QAction kept by object name in items_. MenuUpdate,
 * the drop-down popup and the active child (through UpdateMainMenu) find and enable commands by
 * that name. MenuUpdate first disables every child command and hides the child tool bars, then
 * lets the active child enable its own and merges its menus. Work that opens windows or dialogs
 * from startup or menus is posted through the event queue as requests, and each request first
 * emits RequestReceived. Closing goes from the newest child to the oldest and stops when one
 * refuses.
 */
#include "ui/windows/main_form.h"

#include "base/ole_date.h"
#include "base/prompter.h"
#include "catalog/tdm.h"
#include "config/last_currency_update.h"
#include "config/paths.h"
#include "config/recovery_folder.h"
#include "config/registry.h"
#include "config/setup.h"
#include "qt/qt_text.h"
#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/catalog_dlg.h"
#include "ui/dialogs/currency_dlg.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/firm_info_dlg.h"
#include "ui/dialogs/ftp_setup_dlg.h"
#include "ui/dialogs/options_dlg.h"
#include "ui/dialogs/order_file_dialog.h"
#include "ui/dialogs/price_group_dlg.h"
#include "ui/dialogs/report_designer.h"
#include "ui/windows/app_context.h"
#include "ui/windows/autosave.h"
#include "ui/windows/user_guide.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace kvf {

namespace {

const char* const MainCaption = "Korvena ФУРНИТУРА";

// Used in the currency item's caption, so the date shown is the day the menus were built; it is
// not refreshed later.
QString todayText() {
    return qs(FormatDate(NowOle()));
}

// The commands a child enables in its own menu update.
const char* const ChildCommands[] = {
    "SaveItem",        "SaveAsItem",        "SaveAllItem",      "SaveBut",      "PrintBut",
    "OrderPropBut",    "NewPosBut",         "EditPosBut",       "DeletePosBut", "RegistrateOrderBut",
    "OpenRegOrderBut", "DeleteRegOrderBut", "MoveToArchiveBut", "NavFirst",     "NavPrior",
    "NavNext",         "NavLast",           "NavEdit",          "NavPost",      "NavCancel",
    "NavRefresh"};

// Adds the child create() makes (under a busy cursor) and, once the window
// is shown, asks it for the properties of the new order or selection.
template <class Create> void addNewChild(TMainForm& form, Prompter& prompter, Create create) {
    TChildWindow* child = nullptr;
    {
        // The busy cursor covers only creating and adding the child; it is gone before the queued
        // properties request runs.
        BusyCursor busy(prompter);
        child = create();
        if (child != nullptr) {
            form.AddChild(child);
        }
    }
    if (child != nullptr) {
        // Queued, so the request runs from the event loop after this call and the caller have
        // returned.
        QMetaObject::invokeMethod(
            child->Widget(), [child] { child->OrderPropertiesRequest(); }, Qt::QueuedConnection);
    }
}

} // namespace

// The call order matters. Tool bars read the menu items' enabled state, the news panels bind to
// the personal-info bar made with the tool bars, and MenuUpdate needs both the items and the child
// tool bars.
TMainForm::TMainForm(TAppContext& context, QWidget* parent) : QMainWindow(parent), ctx_(context) {
    setObjectName("MainForm");
    setWindowTitle(QString("%1: [%2]").arg(QString::fromUtf8(MainCaption), qs(ctx_.Paths.ConfigName)));
    setMinimumSize(MinWidth, MinHeight);
    // Starts at the minimum size at the origin; Initialise later restores the stored place and
    // state.
    setGeometry(0, 0, MinWidth, MinHeight);
    setAcceptDrops(true);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("ClientArea");
    setCentralWidget(mdi_);

    createMenus();
    createToolBars();
    createStatusBar();
    createNewsPanels();
    // Any change of the active child reruns MenuUpdate, so commands always follow the current
    // child.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { MenuUpdate(); });
    MenuUpdate();
    // The recovery folder is derived from the registry file's location.
    autoSave_ = std::make_unique<TAutoSave>(*this, RecoveryFolderOf(ctx_.registry.FileName()));
}

TMainForm::~TMainForm() {
    // Children still open go down with the window: no menu updates from here on.
    closingDown_ = true;
    // Child windows are still destroyed after this body runs, in the base destructor.
    // Disconnecting keeps the area's activation signal from reaching a form that is half torn
    // down.
    disconnect(mdi_, nullptr, this, nullptr);
    if (ctx_.Dm != nullptr) {
        ctx_.Dm->CloseDatabases();
    }
    // State and place are stored while the window still holds its own geometry and flags.
    storeWindowState();
    storeWindowPlace();
    // printer_ stays null until Printer() is first called.
    delete printer_;
}

// Creates an action owned by the form, registers it under name in items_, and adds it to menu when
// one is given; a null menu is used for tool-bar actions. An empty action leaves the trigger
// unconnected, for items wired elsewhere. Adding the same name twice replaces the map entry, but
// the older action stays a child of the form.
QAction* TMainForm::addItem(QMenu* menu, const char* name, const QString& caption,
                            std::function<void()> action, const QKeySequence& shortcut) {
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    if (action) {
        connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    }
    if (menu != nullptr) {
        menu->addAction(item);
    }
    items_[name] = item;
    return item;
}

// Returns null for a name never added. The callers in this file use the result without a check, so
// every name they pass must have been added by then.
QAction* TMainForm::Item(const QString& name) const {
    auto found = items_.find(name);
    return found == items_.end() ? nullptr : found->second;
}

void TMainForm::createMenus() {
    // Each group of commands is enabled only when a factory exists and supports that kind of
    // child.
    const bool orders = ctx_.Children && ctx_.Children->Supports(ChildKind::Order);
    const bool selections = ctx_.Children && ctx_.Children->Supports(ChildKind::Selection);
    const bool registry = ctx_.Children && ctx_.Children->Supports(ChildKind::Registry);

    fileMenu_ = menuBar()->addMenu(QString::fromUtf8("&Файл"));
    fileMenu_->setObjectName("FileMenu");
    addItem(fileMenu_, "OrderListItem", QString::fromUtf8("Реестр заказов..."), [this] {
        OpenOrderList();
    })->setEnabled(registry);
    QMenu* newMenu = fileMenu_->addMenu(QString::fromUtf8("&Новый"));
    newMenu->setObjectName("NewMenu");
    // The submenu's action is not made by addItem, so it is registered by hand; MenuUpdate copies
    // its enabled state onto NewBut.
    items_["NewItem"] = newMenu->menuAction();
    newMenu->menuAction()->setObjectName("NewItem");
    newMenu->setEnabled(orders || selections);
    addItem(
        newMenu, "NewOrderItem", QString::fromUtf8("Заказ"), [this] { NewOrder(); },
        QKeySequence(Qt::CTRL | Qt::Key_N))
        ->setEnabled(orders);
    addItem(newMenu, "NewOrderSelectionItem", QString::fromUtf8("Выборка"), [this] {
        NewOrderSelection();
    })->setEnabled(selections);
    addItem(
        fileMenu_, "OpenItem", QString::fromUtf8("&Открыть..."), [this] { OpenFiles(0); },
        QKeySequence(Qt::CTRL | Qt::Key_O))
        ->setEnabled(orders || selections);
    fileMenu_->addSeparator();
    addItem(
        fileMenu_, "SaveItem", QString::fromUtf8("Сохранить"),
        [this] {
            // Does nothing unless the active child is an order or a selection.
            withActive({ChildKind::Order, ChildKind::Selection}, [this](auto& c) { SaveChild(c); });
        },
        QKeySequence(Qt::CTRL | Qt::Key_S));
    addItem(fileMenu_, "SaveAsItem", QString::fromUtf8("&Сохранить как..."), [this] {
        withActive({ChildKind::Order, ChildKind::Selection}, [this](auto& c) { SaveChildAs(c); });
    });
    addItem(fileMenu_, "SaveAllItem", QString::fromUtf8("&Сохранить все"), [this] { SaveAll(); });
    fileMenu_->addSeparator();
    recentMenu_ = fileMenu_->addMenu(QString::fromUtf8("Недавние файлы"));
    recentMenu_->setObjectName("RecentMenu");
    // The recent list is rebuilt each time the menu opens, so it always shows the current list.
    connect(recentMenu_, &QMenu::aboutToShow, this, &TMainForm::FillRecentMenu);
    recentMenu_->menuAction()->setEnabled(orders || selections);
    addItem(fileMenu_, "CloseItem", QString::fromUtf8("&Закрыть"), [this] { mdi_->closeActiveSubWindow(); });
    addItem(fileMenu_, "CloseAllItem", QString::fromUtf8("З&акрыть все"), [this] { CloseAll(); });
    fileMenu_->addSeparator();
    addItem(fileMenu_, "PrinterSetup", QString::fromUtf8("&Настройка принтера..."), [this] {
        // The shared printer is created on first use, so settings chosen here apply to later
        // prints in this run.
        QPrintDialog dialog(&Printer(), this);
        dialog.exec();
    });
    addItem(fileMenu_, "ReportDesignItem", QString::fromUtf8("Дизайнер отчетов..."), [this] {
        TReportDesigner designer(ctx_, this);
        designer.exec();
    });
    fileMenu_->addSeparator();
    addItem(
        fileMenu_, "ExitItem", QString::fromUtf8("&Выход"), [this] { close(); },
        QKeySequence(Qt::ALT | Qt::Key_X));

    settingsMenu_ = menuBar()->addMenu(QString::fromUtf8("&Установки"));
    settingsMenu_->setObjectName("SettingsMenu");
    // Catalog commands need the data module and stay disabled without it.
    const bool catalog = ctx_.Dm != nullptr;
    addItem(settingsMenu_, "CurrencyItem", QString::fromUtf8("Курсы валют на") + " " + todayText(), [this] {
        PostCurrencyRatesRequest();
    })->setEnabled(catalog);
    addItem(settingsMenu_, "FirmNameItem", QString::fromUtf8("Реквизиты фирмы..."), [this] {
        TFirmInfoDlg dialog(ctx_.Setup, ctx_.prompter, this);
        dialog.exec();
    });
    addItem(settingsMenu_, "OptionsItem", QString::fromUtf8("&Настройка параметров..."), [this] {
        TOptionsDlg dialog(ctx_.Setup, this);
        if (dialog.exec() == QDialog::Accepted) {
            // The autosave interval is reapplied only when the dialog is accepted.
            autoSave_->ApplyInterval();
        }
    });
    addItem(settingsMenu_, "FTPItem", QString::fromUtf8("Настройка FTP..."), [this] {
        TFTPSetupDlg dialog(ctx_.Setup, ctx_.prompter, this);
        dialog.exec();
    });
    addItem(settingsMenu_, "CatalogItem", QString::fromUtf8("Справочник комплектующих..."), [this] {
        TCatalogDlg dialog(*ctx_.Dm, ctx_.prompter, this);
        dialog.PlaceIn(mdi_->geometry());
        // Only in developer mode is the catalog dialog given the orders folder.
        if (ctx_.Switches.DeveloperMode)
            dialog.SetOrdersFolder(ctx_.Paths.OrdersDir);
        dialog.exec();
    })->setEnabled(catalog);
    addItem(settingsMenu_, "PriceGrpItem", QString::fromUtf8("Ценовые группы..."), [this] {
        TPriceGroupDlg dialog(ctx_.Dm->T_PriceGrp, ctx_.Setup, ctx_.prompter, ctx_.ClipBoard, this);
        dialog.exec();
    })->setEnabled(catalog);

    windowMenu_ = menuBar()->addMenu(QString::fromUtf8("&Окно"));
    windowMenu_->setObjectName("WindowMenu");
    addItem(windowMenu_, "WindowCascadeItem", QString::fromUtf8("&Каскад"),
            [this] { mdi_->cascadeSubWindows(); });
    addItem(windowMenu_, "WindowTileItem", QString::fromUtf8("&Мозайка"), [this] { mdi_->tileSubWindows(); });
    addItem(windowMenu_, "WindowArangeItem", QString::fromUtf8("&Сортировать иконки"), [this] {
        // Minimised children line up along the bottom edge.
        int x = 0;
        for (QMdiSubWindow* window : mdi_->subWindowList()) {
            if (window->isMinimized()) {
                window->move(x, mdi_->viewport()->height() - window->height());
                x += window->width();
            }
        }
    });
    addItem(windowMenu_, "WindowMinimizeItem", QString::fromUtf8("Минимизировать все"),
            [this] { MinimizeAll(); });
    // The numbered window list at the end of the menu is rebuilt each time the menu opens.
    connect(windowMenu_, &QMenu::aboutToShow, this, [this] { fillWindowMenu(); });

    QMenu* helpMenu = menuBar()->addMenu(QString::fromUtf8("&Помощь"));
    helpMenu->setObjectName("HelpMenu");
    addUserGuideItem(helpMenu);
    addItem(helpMenu, "AboutUsItem", QString::fromUtf8("О Нас..."), [this] { PostPresentationRequest(); });
    // The check state is written straight into the settings object on every toggle.
    QAction* debug = addItem(helpMenu, "DebugModeItem", QString::fromUtf8("Режим отладки"), {});
    debug->setCheckable(true);
    debug->setChecked(ctx_.Setup.Debug);
    connect(debug, &QAction::toggled, this, [this](bool on) { ctx_.Setup.Debug = on; });
    helpMenu->addSeparator();
    // These checkable items get no action here; createNewsPanels ties their toggles to the panels'
    // visibility.
    addItem(helpMenu, "ShowGeneralNewsPanelItem", QString::fromUtf8("Панель новостей"), {})
        ->setCheckable(true);
    addItem(helpMenu, "ShowPersonalInfoPanelItem", QString::fromUtf8("Панель личных сообщений"), {})
        ->setCheckable(true);
    addItem(helpMenu, "CheckNewsItem", QString::fromUtf8("Проверить новости"), [this] { PostNewsRequest(); });
    helpMenu->addSeparator();
    addItem(helpMenu, "AboutItem", QString::fromUtf8("&О программе..."), [this] {
        TAboutDlg dialog(this);
        dialog.exec();
    });
}

void TMainForm::addUserGuideItem(QMenu* helpMenu) {
    QAction* guide = addItem(
        helpMenu, "UserGuideItem", QString::fromUtf8("Руководство пользователя"),
        [this] { OpenUserGuide(ctx_.prompter, QString::fromStdString(ctx_.ExeFolder)); },
        QKeySequence(Qt::Key_F1));
    // The status tip makes the item's caption appear in status panel 0 while the item is hovered.
    guide->setStatusTip(guide->text());
    helpMenu->addSeparator();
}

void TMainForm::createToolBars() {
    QStyle* st = style();
    // Tool-bar actions are registered in items_ like menu items, so MenuUpdate and children reach
    // them by name.
    auto button = [this](QToolBar* bar, const char* name, const char* caption, QStyle::StandardPixmap icon,
                         std::function<void()> action) {
        QAction* item = addItem(nullptr, name, QString::fromUtf8(caption), std::move(action));
        item->setIcon(style()->standardIcon(icon));
        // Trimming drops trailing spaces, such as the one in the save button's caption, from the
        // hint.
        item->setStatusTip(item->text().trimmed());
        bar->addAction(item);
        return item;
    };

    mainToolBar_ = addToolBar("MainToolBar");
    mainToolBar_->setObjectName("MainToolBar");
    mainToolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* orderList = button(mainToolBar_, "OrderListBut", "Реестр", QStyle::SP_FileDialogDetailedView,
                                [this] { OpenOrderList(); });
    // Mirrors the menu item's state, which is why createMenus must run first.
    orderList->setEnabled(Item("OrderListItem")->isEnabled());

    // One popup serves both the New and the Open button; its content is rebuilt on each opening
    // from dropDownOwner_.
    menuPopup_ = new QMenu(this);
    menuPopup_->setObjectName("MenuPopup");
    connect(menuPopup_, &QMenu::aboutToShow, this, [this] { PrepareMenuPopup(); });
    auto dropDown = [&](const char* name, const char* caption, QStyle::StandardPixmap icon,
                        std::function<void()> action) {
        QAction* item = button(mainToolBar_, name, caption, icon, std::move(action));
        auto* tool = qobject_cast<QToolButton*>(mainToolBar_->widgetForAction(item));
        tool->setObjectName(name);
        tool->setMenu(menuPopup_);
        tool->setPopupMode(QToolButton::MenuButtonPopup);
        // The filter lets the form note which drop-down button the mouse entered last.
        tool->installEventFilter(this);
        return tool;
    };
    newBut_ = dropDown("NewBut", "Новый", QStyle::SP_FileIcon, [this] {
        TChildWindow* active = ActiveChild();
        // A new selection is made when the active child is a selection; otherwise a new order is
        // made.
        active && active->Kind() == ChildKind::Selection ? NewOrderSelection() : NewOrder();
    });
    openBut_ = dropDown("OpenBut", "Открыть", QStyle::SP_DialogOpenButton, [this] { OpenFiles(0); });
    button(mainToolBar_, "SaveBut", "Сохранить ", QStyle::SP_DialogSaveButton,
           [this] { Item("SaveItem")->trigger(); });
    button(mainToolBar_, "PrintBut", "Печать", QStyle::SP_FileDialogContentsView, [this] {
        withActive({ChildKind::Order, ChildKind::Selection}, [](auto& c) { c.PrintCommand(); });
    });

    orderToolBar_ = addToolBar("OrderToolBar");
    orderToolBar_->setObjectName("OrderToolBar");
    orderToolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button(orderToolBar_, "OrderPropBut", "Реквизиты", QStyle::SP_FileDialogInfoView, [this] {
        withActive({ChildKind::Order, ChildKind::Selection}, [](auto& c) { c.PropertiesCommand(); });
    });
    button(orderToolBar_, "NewPosBut", "Добавить", QStyle::SP_FileDialogNewFolder, [this] {
        withActive({ChildKind::Order, ChildKind::Selection}, [](auto& c) { c.AddCommand(); });
    });
    button(orderToolBar_, "EditPosBut", "Изменить", QStyle::SP_FileDialogDetailedView,
           [this] { withActive({ChildKind::Order}, [](auto& c) { c.EditCommand(); }); });
    button(orderToolBar_, "DeletePosBut", "Удалить", QStyle::SP_TrashIcon, [this] {
        withActive({ChildKind::Order, ChildKind::Selection}, [](auto& c) { c.DeleteCommand(); });
    });

    orderLstToolBar_ = addToolBar("OrderLstToolBar");
    orderLstToolBar_->setObjectName("OrderLstToolBar");
    orderLstToolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button(orderLstToolBar_, "RegistrateOrderBut", "Регистрация", QStyle::SP_DialogApplyButton,
           [this] { withActive({ChildKind::Registry}, [](auto& c) { c.RegisterCommand(); }); });
    button(orderLstToolBar_, "OpenRegOrderBut", "Открыть", QStyle::SP_DialogOpenButton,
           [this] { withActive({ChildKind::Registry}, [](auto& c) { c.OpenSelectedRequest(); }); });
    button(orderLstToolBar_, "DeleteRegOrderBut", "Удалить", QStyle::SP_TrashIcon,
           [this] { withActive({ChildKind::Registry}, [](auto& c) { c.DeleteRegisteredCommand(); }); });
    button(orderLstToolBar_, "MoveToArchiveBut", "В архив", QStyle::SP_DriveFDIcon,
           [this] { withActive({ChildKind::Registry}, [](auto& c) { c.MoveToArchiveCommand(); }); });
    orderLstToolBar_->addSeparator();
    struct Nav {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        NavigateButton button;
    };
    const Nav navigator[] = {
        {"NavFirst", "Первая", QStyle::SP_MediaSkipBackward, NavigateButton::First},
        {"NavPrior", "Предыдущая", QStyle::SP_MediaSeekBackward, NavigateButton::Prior},
        {"NavNext", "Следующая", QStyle::SP_MediaSeekForward, NavigateButton::Next},
        {"NavLast", "Последняя", QStyle::SP_MediaSkipForward, NavigateButton::Last},
        {"NavEdit", "Редактировать", QStyle::SP_FileDialogContentsView, NavigateButton::Edit},
        {"NavPost", "Записать изменения", QStyle::SP_DialogApplyButton, NavigateButton::Post},
        {"NavCancel", "Отменить изменения", QStyle::SP_DialogCancelButton, NavigateButton::Cancel},
        {"NavRefresh", "Обновить данные", QStyle::SP_BrowserReload, NavigateButton::Refresh},
    };
    for (const Nav& nav : navigator) {
        // Each navigator button sends its NavigateButton value to the active child, and only when
        // that child is the registry.
        QAction* item = addItem(nullptr, nav.name, QString(), [this, b = nav.button] {
            withActive({ChildKind::Registry}, [b](auto& c) { c.Navigate(b); });
        });
        item->setIcon(st->standardIcon(nav.icon));
        item->setToolTip(QString::fromUtf8(nav.hint));
        item->setStatusTip(QString::fromUtf8(nav.hint));
        orderLstToolBar_->addAction(item);
        auto* tool = qobject_cast<QToolButton*>(orderLstToolBar_->widgetForAction(item));
        tool->setObjectName(nav.name);
        // The caption is empty, so only the icon shows; the hint serves as tooltip and status tip.
        tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    // The personal-messages band of the news client.
    personalInfoBar_ = addToolBar("PersonalInfoBar");
    personalInfoBar_->setObjectName("PersonalInfoBar");
    personalInfoBar_->hide();
}

void TMainForm::createNewsPanels() {
    // The news client's panels: the general news beside the windows and the
    // personal messages as the last band; their menu entries show and hide them.
    auto* news = new QDockWidget(QString::fromUtf8("Новости"), this);
    news->setObjectName("GeneralNewsPanel");
    news->setWidget(new QListWidget(news));
    addDockWidget(Qt::RightDockWidgetArea, news);
    news->hide();
    auto bind = [this](const char* item, QWidget* panel) {
        QAction* action = Item(item);
        // isVisibleTo is used because the form itself is not shown yet. A hidden panel starts
        // unchecked, and from then on toggling the item shows or hides the panel.
        action->setChecked(panel->isVisibleTo(this));
        connect(action, &QAction::toggled, panel, &QWidget::setVisible);
    };
    bind("ShowGeneralNewsPanelItem", news);
    bind("ShowPersonalInfoPanelItem", personalInfoBar_);
}

void TMainForm::createStatusBar() {
    // Fixed pixel widths of panels 0 to 3.
    static const int widths[4] = {290, 135, 135, 50};
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addWidget(panels_[i]);
    }
}

QPrinter& TMainForm::Printer() {
    if (printer_ == nullptr) {
        printer_ = new QPrinter(QPrinter::HighResolution);
    }
    return *printer_;
}

// Panel numbers outside 0..3 are ignored, so SetStatusPanel(4, text) does nothing.
void TMainForm::SetStatusPanel(int panel, const QString& text) {
    if (panel >= 0 && panel < 4) {
        panels_[panel]->setText(text);
    }
}

QString TMainForm::StatusPanel(int panel) const {
    return panel >= 0 && panel < 4 ? panels_[panel]->text() : QString();
}

bool TMainForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::StatusTip:
        // The hint of the control under the mouse goes to panel 0, never over the panels.
        SetStatusPanel(0, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    case QEvent::WindowActivate: {
        // The base handles activation first; the menus are then brought up to date for whatever
        // child is current.
        bool handled = QMainWindow::event(event);
        MenuUpdate();
        return handled;
    }
    default:
        return QMainWindow::event(event);
    }
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Only the Enter event is observed, and the event is always passed on.
    if (event->type() == QEvent::Enter) {
        if (watched == newBut_) {
            dropDownOwner_ = NewButOwner;
        } else if (watched == openBut_) {
            dropDownOwner_ = OpenButOwner;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::PrepareMenuPopup() {
    // clear() deletes the actions the popup made last time, and their connections go with them.
    menuPopup_->clear();
    // The owner is read and reset, so each opening needs a fresh mouse pass over one of the two
    // buttons.
    const int owner = dropDownOwner_;
    dropDownOwner_ = NoDropDownOwner;
    if (owner != NewButOwner && owner != OpenButOwner) {
        // Opened without the mouse passing over a button: nothing to show.
        QMetaObject::invokeMethod(menuPopup_, &QMenu::close, Qt::QueuedConnection);
        return;
    }
    QAction* order = menuPopup_->addAction(QString::fromUtf8("Заказ"));
    QAction* selection = menuPopup_->addAction(QString::fromUtf8("Выборка"));
    order->setObjectName("PopupOrderItem");
    selection->setObjectName("PopupSelectionItem");
    // For New, the two entries mirror the New submenu's items and create an order or a selection.
    if (owner == NewButOwner) {
        order->setEnabled(Item("NewOrderItem")->isEnabled());
        selection->setEnabled(Item("NewOrderSelectionItem")->isEnabled());
        connect(order, &QAction::triggered, this, [this] { NewOrder(); });
        connect(selection, &QAction::triggered, this, [this] { NewOrderSelection(); });
    } else {
        order->setEnabled(Item("OpenItem")->isEnabled());
        selection->setEnabled(Item("OpenItem")->isEnabled());
        // For Open, filter index 1 opens the order filter and 3 the selection filter, matching
        // OpenFiles' numbering.
        connect(order, &QAction::triggered, this, [this] { OpenFiles(1); });
        connect(selection, &QAction::triggered, this, [this] { OpenFiles(3); });
    }
}

QList<TChildWindow*> TMainForm::Children() const {
    QList<TChildWindow*> children;
    // Creation order; sub-windows whose widget is not a TChildWindow are skipped.
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* child = dynamic_cast<TChildWindow*>(window->widget())) {
            children << child;
        }
    }
    return children;
}

TChildWindow* TMainForm::ActiveChild() const {
    QMdiSubWindow* window = mdi_->currentSubWindow();
    // Null when no sub-window is current or its widget is not a TChildWindow.
    return window == nullptr ? nullptr : dynamic_cast<TChildWindow*>(window->widget());
}

void TMainForm::AddChild(TChildWindow* child) {
    QWidget* widget = child->Widget();
    // Delete-on-close on both the widget and its sub-window means closing a child frees both.
    widget->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* window = mdi_->addSubWindow(widget);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (child->Kind() == ChildKind::Order) {
        // Closing an order clears status panels 2 and 3, except while the form shuts down.
        connect(widget, &QObject::destroyed, this, [this] {
            if (!closingDown_) {
                SetStatusPanel(2, {});
                SetStatusPanel(3, {});
            }
        });
    }
    connect(window, &QObject::destroyed, this, [this] {
        if (!closingDown_) {
            MenuUpdate();
        }
    });
    // The child's size is restored before its show state is applied.
    restoreChildSize(child, window);
    applyChildState(window);
    mdi_->setActiveSubWindow(window);
    MenuUpdate();
}

void TMainForm::applyChildState(QMdiSubWindow* window) {
    // Only the first child follows the stored state (1 minimised, 2 maximised, anything else
    // normal); later children are simply shown.
    if (mdi_->subWindowList().size() != 1) {
        window->show();
        return;
    }
    switch (ctx_.Setup.TechnologOrderWinState) {
    case 1:
        window->showMinimized();
        break;
    case 2:
        window->showMaximized();
        break;
    default:
        window->showNormal();
        break;
    }
}

// Runs action on the active child only when its kind is in kinds; with no active child or another
// kind, nothing happens.
void TMainForm::withActive(std::initializer_list<ChildKind> kinds,
                           const std::function<void(TChildWindow&)>& action) {
    TChildWindow* child = ActiveChild();
    if (child == nullptr) {
        return;
    }
    for (ChildKind kind : kinds) {
        if (child->Kind() == kind) {
            action(*child);
            return;
        }
    }
}

void TMainForm::MenuUpdate() {
    // Close commands need at least one sub-window.
    const bool anyChild = !mdi_->subWindowList().isEmpty();
    Item("CloseItem")->setEnabled(anyChild);
    Item("CloseAllItem")->setEnabled(anyChild);
    Item("NewBut")->setEnabled(Item("NewItem")->isEnabled());
    Item("OpenBut")->setEnabled(Item("OpenItem")->isEnabled());
    // Every child command starts disabled, and the child tool bars start hidden; only the active
    // child's UpdateMainMenu turns its own back on.
    for (const char* name : ChildCommands) {
        Item(name)->setEnabled(false);
    }
    TChildWindow* active = ActiveChild();
    mergeChildMenus(active);
    orderToolBar_->setVisible(false);
    orderLstToolBar_->setVisible(false);
    if (active != nullptr) {
        active->UpdateMainMenu(*this);
        // Copied after the child has set SaveItem, so the button follows whatever the child
        // decided.
        Item("SaveBut")->setEnabled(Item("SaveItem")->isEnabled());
    }
    const bool developer = ctx_.Switches.DeveloperMode;
    // Developer-only items are hidden, not disabled, outside developer mode.
    Item("ReportDesignItem")->setVisible(developer);
    Item("CatalogItem")->setVisible(developer);
    Item("FTPItem")->setVisible(developer);
}

void TMainForm::mergeChildMenus(TChildWindow* child) {
    // The menus merged for the previously active child are taken off first, so at most one child's
    // menus are shown.
    for (QAction* action : mergedMenus_) {
        menuBar()->removeAction(action);
    }
    mergedMenus_.clear();
    if (child == nullptr) {
        return;
    }
    for (QMenu* menu : child->MergedMenus()) {
        // Inserted before the settings menu, so a child's menus sit between the File and Settings
        // menus.
        menuBar()->insertMenu(settingsMenu_->menuAction(), menu);
        mergedMenus_ << menu->menuAction();
    }
}

void TMainForm::fillWindowMenu() {
    for (QAction* action : windowListActions_) {
        windowMenu_->removeAction(action);
        // Removed actions are deleted later, since one of them may be the action whose trigger is
        // still being handled.
        action->deleteLater();
    }
    windowListActions_.clear();
    const auto windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) {
        return;
    }
    windowListActions_ << windowMenu_->addSeparator();
    int number = 1;
    for (QMdiSubWindow* window : windows) {
        // The number is a mnemonic: the first window in creation order becomes "&1 title",
        // reachable with its key 1.
        QAction* action = windowMenu_->addAction(QString("&%1 %2").arg(number++).arg(window->windowTitle()));
        action->setCheckable(true);
        action->setChecked(window == mdi_->currentSubWindow());
        // The guarded pointer turns the action into a no-op if its window closed while the menu
        // still held it.
        connect(action, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(window)] {
            if (w) {
                mdi_->setActiveSubWindow(w);
            }
        });
        windowListActions_ << action;
    }
}

// Only one registry window is kept. An existing one is brought forward; otherwise opening one is
// posted as a request.
void TMainForm::OpenOrderList() {
    for (TChildWindow* child : Children()) {
        if (child->Kind() == ChildKind::Registry) {
            if (auto* window = qobject_cast<QMdiSubWindow*>(child->Widget()->parentWidget())) {
                mdi_->setActiveSubWindow(window);
            }
            child->Widget()->raise();
            return;
        }
    }
    PostOpenRegistryRequest();
}

void TMainForm::NewOrder() {
    // Without order support, nothing happens.
    if (!ctx_.Children || !ctx_.Children->Supports(ChildKind::Order)) {
        return;
    }
    addNewChild(*this, ctx_.prompter, [&] { return ctx_.Children->CreateOrderWindow(*this, {}); });
}

void TMainForm::NewOrderSelection() {
    if (!ctx_.Children || !ctx_.Children->Supports(ChildKind::Selection)) {
        return;
    }
    // The new selection is based on the registry's selected orders only when the registry is
    // active, has at least one selected order, and the user confirms; otherwise it starts empty.
    TChildWindow* source = ActiveChild();
    if (source == nullptr || source->Kind() != ChildKind::Registry || source->SelectedCount() < 1 ||
        !ctx_.prompter.Confirm("Создать выборку на основании выделенных заказов?")) {
        source = nullptr;
    }
    addNewChild(*this, ctx_.prompter,
                [&] { return ctx_.Children->CreateSelectionWindow(*this, {}, source); });
}

// The order of the filters matters: 0 and 1 are orders, 2 is selections. OpenFiles counts from 1,
// so its index 3 means entry 2.
QStringList TMainForm::OpenFilters() {
    return {QString::fromUtf8("Заказ 370 (*.kfo370)"), QString::fromUtf8("Заказ 317 (*.kfo)"),
            QString::fromUtf8("Выборка (*.kfs370)")};
}

void TMainForm::OpenFiles(int filterIndex) {
    // Index 0 picks the filter from the active child. An active selection gives 3, that is entry
    // 2, starting in the selection folder; anything else gives 1, the orders folder.
    if (filterIndex == 0) {
        TChildWindow* active = ActiveChild();
        filterIndex = active != nullptr && active->Kind() == ChildKind::Selection ? 3 : 1;
    }
    FileDialogSetup setup;
    setup.Caption = QString::fromUtf8("Открыть...");
    setup.ObjectName = "OpenOrderDlg";
    setup.Filters = OpenFilters();
    setup.Filter = filterIndex - 1;
    setup.DefaultSuffix = "kfo370";
    setup.Start = qs(filterIndex == 3 ? ctx_.Paths.SelectionDir : ctx_.Paths.OrdersDir);
    int chosenFilter = -1;
    const QStringList files = ChooseFilesToOpen(this, setup, true, &chosenFilter);
    if (files.isEmpty()) {
        return;
    }
    // Both order filters open orders: "*.kfo" also holds the orders a delete or an archive moved.
    const ChildKind kind = chosenFilter == 2 ? ChildKind::Selection : ChildKind::Order;
    if (!ctx_.Children || !ctx_.Children->Supports(kind)) {
        return;
    }
    // One busy cursor covers the whole batch. A file whose child could not be made is skipped and
    // not added to the recent list.
    BusyCursor busy(ctx_.prompter);
    for (const QString& file : files) {
        TChildWindow* child = kind == ChildKind::Order
                                  ? ctx_.Children->CreateOrderWindow(*this, file.toStdString())
                                  : ctx_.Children->CreateSelectionWindow(*this, file.toStdString(), nullptr);
        if (child != nullptr) {
            AddChild(child);
            RememberFile(file.toStdString());
        }
    }
}

bool TMainForm::SaveChild(TChildWindow& child) {
    if (child.Kind() != ChildKind::Order && child.Kind() != ChildKind::Selection) {
        return false;
    }
    // A child never saved goes through the save-as path to get a file name.
    if (child.IsNew()) {
        return SaveChildAs(child);
    }
    BusyCursor busy(ctx_.prompter);
    if (!child.SaveToFile(child.FileName())) {
        return false;
    }
    // Autosave hears of a save only when it succeeded.
    autoSave_->Saved(child);
    return true;
}

bool TMainForm::SaveChildAs(TChildWindow& child) {
    const bool order = child.Kind() == ChildKind::Order;
    if (!order && child.Kind() != ChildKind::Selection) {
        return false;
    }
    const std::string file = ChooseSaveFileName(this, order ? SavedFileKind::Order : SavedFileKind::Selection,
                                                order ? ctx_.Paths.OrdersDir : ctx_.Paths.SelectionDir,
                                                child.IsNew() ? child.DefaultFileName() : child.FileName());
    if (file.empty()) {
        return false;
    }
    BusyCursor busy(ctx_.prompter);
    if (!child.SaveToFile(file)) {
        return false;
    }
    autoSave_->Saved(child);
    RememberFile(file);
    return true;
}

void TMainForm::SaveAll() {
    const auto children = Children();
    // Saves go from the newest child to the oldest; a failed or cancelled save does not stop the
    // others.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->Kind() == ChildKind::Order || (*it)->Kind() == ChildKind::Selection) {
            SaveChild(**it);
        }
    }
}

void TMainForm::CloseAll() {
    const auto windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    // Closes from the newest to the oldest; a child that refuses simply stays open.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->close();
    }
}

void TMainForm::MinimizeAll() {
    const auto windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->showMinimized();
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Children close from the last to the first; one that refuses keeps the program open.
    bool refused = false;
    const auto windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // Every child is asked, even after one refused, so all that agree close.
        if (!(*it)->close()) {
            refused = true;
        }
    }
    if (refused) {
        event->ignore();
        MenuUpdate();
        return;
    }
    // Set before the teardown that follows acceptance, so the destroyed hooks skip their status
    // and menu updates.
    closingDown_ = true;
    autoSave_->EndOfRun();
    event->accept();
}

void TMainForm::storeWindowState() {
    // The codes match the switch in Initialise and applyChildState: 1 minimised, 2 maximised, 0
    // normal.
    ctx_.Setup.TechnologMainWinState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
}

// The member call is queued on this form and runs from the event loop after the current handler
// returns.
void TMainForm::postRequest(void (TMainForm::*request)()) {
    QMetaObject::invokeMethod(
        this, [this, request] { (this->*request)(); }, Qt::QueuedConnection);
}

void TMainForm::PostOpenRegistryRequest() {
    postRequest(&TMainForm::OpenRegistryRequest);
}
void TMainForm::PostCurrencyRatesRequest() {
    postRequest(&TMainForm::CurrencyRatesRequest);
}
void TMainForm::PostPresentationRequest() {
    postRequest(&TMainForm::PresentationRequest);
}
void TMainForm::PostNewsRequest() {
    postRequest(&TMainForm::NewsRequest);
}

void TMainForm::OpenRegistryRequest() {
    // The signal is emitted first, even when no registry window can be made.
    emit RequestReceived("OpenRegistryRequest");
    if (ctx_.Children && ctx_.Children->Supports(ChildKind::Registry)) {
        BusyCursor busy(ctx_.prompter);
        if (TChildWindow* child = ctx_.Children->CreateRegistryWindow(*this)) {
            AddChild(child);
        }
    }
}

void TMainForm::CurrencyRatesRequest() {
    emit RequestReceived("CurrencyRatesRequest");
    if (ctx_.Dm != nullptr) {
        TCurrencyDlg dialog(ctx_.Dm->T_Currency, ctx_.prompter, this);
        dialog.setWindowTitle(Item("CurrencyItem")->text());
        // The last update is recorded only on acceptance with auto-loading on, which is what
        // CurrencyUpdateDue in Initialise then checks.
        if (dialog.exec() == QDialog::Accepted && ctx_.Setup.AutoLoadCurrency) {
            WriteLastCurrencyUpdate(LastCurrencyUpdateFile(ctx_.Paths.ServerDir, ctx_.ExeFolder), Today());
        }
    }
}

// The presentation window and the news client are not part of this program yet:
// the requests are received and do nothing visible.
void TMainForm::PresentationRequest() {
    emit RequestReceived("PresentationRequest");
}
void TMainForm::NewsRequest() {
    emit RequestReceived("NewsRequest");
}

void TMainForm::Initialise() {
    // Without a data module, no databases are opened.
    if (ctx_.Dm != nullptr) {
        // The catalog comes with the installation: a missing one is reported, never made empty.
        ctx_.Dm->OpenDatabases(
            {ctx_.Paths.CatalogDir, ctx_.Paths.RegistryDir, ctx_.Paths.ReportDir, ctx_.Paths.Database},
            ctx_.prompter, 0, false);
        // Catalog tables are opened only when the catalog database opened.
        if (ctx_.Dm->DB_Catalog.IsOpen()) {
            ctx_.Dm->OpenCatalogTables(ctx_.prompter);
        }
    }
    // The stored place is restored before the stored show state is applied.
    restoreWindowPlace();
    switch (ctx_.Setup.TechnologMainWinState) {
    case 1:
        showMinimized();
        break;
    case 2:
        showMaximized();
        break;
    default:
        showNormal();
        break;
    }
    // Painted now, so the window is drawn before the posted requests start running.
    repaint();
    // The requests are queued in this order and run in it once the message loop handles them:
    // registry, presentation, currency rates, news.
    if (ctx_.Setup.AutoOpenReg) {
        PostOpenRegistryRequest();
    }
    if (ctx_.Switches.PresentationEnabled) {
        PostPresentationRequest();
    }
    if (ctx_.Setup.AutoLoadCurrency &&
        CurrencyUpdateDue(LastCurrencyUpdateFile(ctx_.Paths.ServerDir, ctx_.ExeFolder), Today())) {
        PostCurrencyRatesRequest();
    }
    PostNewsRequest();
}

} // namespace kvf
