/*
 * Shows the shared order registry table in a grid, with a details page and two pages of moved
 * order files, and turns menu commands into registry operations. The grid reads table_ through
 * TOrderListModel, and the table's current record is kept on the grid's current row. Commands act
 * on that record or on the marked rows, then call RefreshTable, which reopens the table, reloads
 * the model and returns to the same order number. Edits to the file and note fields are written
 * back on focus loss, row change or Post. When a change watch can be made, a one-second timer
 * refreshes after another writer's change, unless that would disturb the user.
 */
#include "ui/windows/order_list_form.h"

#include "base/prompter.h"
#include "base/text.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/setup.h"
#include "qt/qt_text.h"
#include "registry/order_registry.h"
#include "registry/order_restore.h"
#include "registry/registry_change_watch.h"
#include "registry/registry_database.h"
#include "ui/dialogs/order_file_dialog.h"
#include "ui/models/order_list_model.h"
#include "ui/widgets/sort_indicator.h"
#include "ui/windows/app_context.h"
#include "ui/windows/main_form.h"
#include "ui/windows/moved_orders_page.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvf {

namespace {

// How often the window asks whether the registry changed: a change shows within two seconds.
constexpr int kFollowIntervalMs = 1000;

std::string str(const QString& s) {
    return s.toStdString();
}

// The memo's lines joined with CR LF, as the note is stored.
std::string noteText(const QPlainTextEdit& memo) {
    // Each LF gets a CR before it, so "a\nb" becomes "a\r\nb". loadDetails removes the CRs again,
    // and detailsEdited compares in this stored form.
    std::string text = str(memo.toPlainText());
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// table_ is the data module's order list table, shared with other windows. The tab order matters:
// the list is page 0 and the details page 1, which both the tab handler and Navigate rely on. The
// archive and recycled pages follow.
TOrderListForm::TOrderListForm(TAppContext& ctx, TMainForm& main, QWidget* parent)
    : QWidget(parent), ctx_(ctx), main_(main), table_(ctx.Dm->T_OrderList) {
    setObjectName("OrderListForm");
    setWindowTitle(QString::fromUtf8("Реестр заказов"));

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PC");
    pages_->setTabPosition(QTabWidget::South);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    auto* listPage = new QWidget;
    listPage->setObjectName("TS_OrderList");
    model_ = new TOrderListModel(this);
    model_->SetCatalog(ctx_.Dm);
    grid_ = new QTableView(listPage);
    grid_->setObjectName("OrderGrid");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(TOrderListModel::SelectedColumn, 40);
    grid_->setColumnWidth(TOrderListModel::NoColumn, 120);
    grid_->setColumnWidth(TOrderListModel::RegDateColumn, 90);
    grid_->setColumnWidth(TOrderListModel::CustomerColumn, 220);
    grid_->setColumnWidth(TOrderListModel::ObjectColumn, 220);
    // The grid's filter handles its keys; the file field and the memo are filtered for focus loss,
    // which writes their edits back.
    grid_->installEventFilter(this);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(grid_);
    pages_->addTab(listPage, QString::fromUtf8("Реестр заказов"));

    auto* orderPage = new QWidget;
    orderPage->setObjectName("TS_Order");
    auto* form = new QFormLayout(orderPage);
    auto edit = [&](const char* name, const char* caption) {
        auto* e = new QLineEdit(orderPage);
        e->setObjectName(name);
        e->setReadOnly(true);
        form->addRow(QString::fromUtf8(caption), e);
        return e;
    };
    idEdit_ = edit("IDEdit", "Номер заказа");
    customerEdit_ = edit("CustomerEdit", "Заказчик");
    phoneEdit_ = edit("wwDBEdit5", "Телефон");
    objectEdit_ = edit("wwDBEdit1", "Объект");
    addressEdit_ = edit("wwDBEdit4", "Адрес");
    orderFileEdit_ = edit("OrderFileEdit", "Файл заказа");
    // Only the file field and the memo are editable; UpdateState makes them read-only when there
    // is no row.
    orderFileEdit_->setReadOnly(false);
    orderFileEdit_->installEventFilter(this);
    memo_ = new QPlainTextEdit(orderPage);
    memo_->setObjectName("Memo");
    memo_->installEventFilter(this);
    form->addRow(QString::fromUtf8("Примечание"), memo_);
    pages_->addTab(orderPage, QString::fromUtf8("Реквизиты"));

    orderListMenu_ = new QMenu(QString::fromUtf8("&Реестр заказов"), this);
    orderListMenu_->setObjectName("OrderListMenu");
    addItem(orderListMenu_, "RegistrateOrderItem", "Зарегистрировать заказ",
            &TOrderListForm::RegistrateOrderItemClick);
    addItem(orderListMenu_, "OpenRegOrderItem", "Открыть заказ", &TOrderListForm::OpenSelectedRequest);
    addItem(orderListMenu_, "DeleteRegOrderItem", "&Удалить заказ", &TOrderListForm::DeleteRegisteredCommand);
    addItem(orderListMenu_, "MoveToArchiveItem", "Перенести в архив",
            &TOrderListForm::MoveToArchiveItemClick);
    QAction* restore =
        addItem(orderListMenu_, "RestoreOrderItem", "Восстановить", &TOrderListForm::RestoreOrderItemClick);
    restore->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    addItem(orderListMenu_, "RefreshLinkItem", "Обновить данные", &TOrderListForm::RefreshLinkItemClick);
    addItem(orderListMenu_, "CheckRegistryItem", "Проверить реестр", &TOrderListForm::CheckRegistryItemClick);
    orderListMenu_->addSeparator();
    addItem(orderListMenu_, "ClearOrderListItem", "Очистить реестр",
            &TOrderListForm::ClearOrderListItemClick);
    orderListMenu_->addSeparator();
    addItem(orderListMenu_, "FindOrderItem", "Найти...", &TOrderListForm::FindOrderItemClick,
            QKeySequence(Qt::CTRL | Qt::Key_F));

    sortMenu_ = new QMenu(QString::fromUtf8("Сортировать"), this);
    sortMenu_->setObjectName("SortMenu");
    sortGroup_ = new QActionGroup(this);
    const std::pair<const char*, const char*> sorts[] = {{"SortNoItem", "По номеру заказа"},
                                                         {"SortDateItem", "По дате"},
                                                         {"SortCustomerItem", "По Ф.И.О. заказчика"},
                                                         {"SortObjectItem", "По наименованию объекта"}};
    // This list runs in step with sorts: item i sets index name i. The empty name is number order,
    // which SortBy maps back to SortNoItem.
    const char* const indexes[] = {"", "Date", "CustName", "ObjName"};
    for (size_t i = 0; i < std::size(sorts); ++i) {
        QAction* action = sortMenu_->addAction(QString::fromUtf8(sorts[i].second));
        action->setObjectName(sorts[i].first);
        action->setCheckable(true);
        sortGroup_->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, index = std::string(indexes[i])] { SortBy(index); });
        // Sort actions are kept in items_ too, so Item finds them by name.
        items_.emplace_back(sorts[i].first, action);
    }
    // Matches the empty index name the table gets below.
    Item("SortNoItem")->setChecked(true);

    archivePage_ = new TMovedOrdersPage(ctx_.Paths.ArchiveDir, restore);
    archivePage_->setObjectName("TS_Archive");
    pages_->addTab(archivePage_, QString::fromUtf8("Архив"));
    recycledPage_ = new TMovedOrdersPage(ctx_.Paths.RecycledDir, restore);
    recycledPage_->setObjectName("TS_Recycled");
    pages_->addTab(recycledPage_, QString::fromUtf8("Корзина"));
    for (TMovedOrdersPage* page : {archivePage_, recycledPage_}) {
        connect(page, &TMovedOrdersPage::ChosenChanged, this, &TOrderListForm::UpdateState);
        connect(page, &TMovedOrdersPage::OpenRequested, this, &TOrderListForm::OpenSelectedRequest);
    }
    // The details page reloads its fields when shown. A moved-order page rereads its folder each
    // time it is shown.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            loadDetails();
        if (TMovedOrdersPage* moved = movedPage())
            moved->Reload();
        UpdateState();
    });

    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TOrderListForm::headerClicked);
    connect(grid_, &QTableView::clicked, this, &TOrderListForm::gridClicked);
    connect(grid_, &QTableView::doubleClicked, this, [this] { OpenSelectedRequest(); });

    try {
        // A removal killed midway is finished first so the list shows rows and files in step;
        // before the watch is made, which would tell of it.
        PrepareRegistry(table_.GetDatabase());
        // Made before the table is read, so nothing committed after the read goes unseen.
        try {
            watch_ = WatchRegistry(table_.GetDatabase());
        } catch (const std::exception&) {
            // Not watched: the window shows others' changes on request only.
        }
        // Read afresh: another window may have opened the shared table long ago.
        table_.Close();
        table_.Open();
        tableOpen_ = true;
    } catch (const std::exception& e) {
        ctx_.prompter.Error("Ошибка открытия файла [" + table_.TableName() + "]\r\n(" + e.what() + ")");
    }
    if (tableOpen_) {
        table_.SetIndexName("");
        table_.First();
        model_->Reload(table_);
    }
    // Connected after the first load. Selecting the first row then fires it, which moves the table
    // to that row and fills the details.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TOrderListForm::currentRowChanged);
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, TOrderListModel::NoColumn));
    setFocusProxy(grid_);
    UpdateState();
    // Without a watch there is no timer, and others' changes appear only through Refresh or this
    // window's own commands.
    if (watch_) {
        auto* follow = new QTimer(this);
        connect(follow, &QTimer::timeout, this, &TOrderListForm::followRegistry);
        follow->start(kFollowIntervalMs);
    }
}

// The table is closed only if this window opened it. A close error is reported and not thrown out
// of the destructor.
TOrderListForm::~TOrderListForm() {
    if (!tableOpen_)
        return;
    try {
        table_.Close();
    } catch (const std::exception& e) {
        ctx_.prompter.Error("Ошибка закрытия файла [" + table_.TableName() + "]\r\n(" + e.what() + ")");
    }
}

// Each action is added to the window with WidgetWithChildrenShortcut, so its shortcut works only
// while focus is inside this window. It is also recorded in items_ under its name.
QAction* TOrderListForm::addItem(QMenu* menu, const char* name, const char* caption,
                                 void (TOrderListForm::*slot)(), const QKeySequence& shortcut) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    items_.emplace_back(name, action);
    return action;
}

// Linear search by object name, returning nullptr for an unknown name. Callers here use the result
// directly, so the names they pass must match those given to addItem.
QAction* TOrderListForm::Item(const QString& name) const {
    for (const auto& [n, action] : items_)
        if (n == name)
            return action;
    return nullptr;
}

QList<QMenu*> TOrderListForm::MergedMenus() {
    return {orderListMenu_, sortMenu_};
}

bool TOrderListForm::TableOpen() const {
    return tableOpen_ && table_.Active();
}

// Counts the marks in the mark column, not the grid's selection.
int TOrderListForm::SelectedCount() const {
    return static_cast<int>(model_->Marks().size());
}

// Row commands need registry rows on a page that shows them. Restore needs a chosen file and an
// open table. The main window's menus are updated only while this window is the active child.
void TOrderListForm::UpdateState() {
    // The registry's row commands act on a row the archive and recycled pages do not show.
    const TMovedOrdersPage* moved = movedPage();
    const bool rows = model_->rowCount() > 0 && moved == nullptr;
    const bool chosen = moved != nullptr && !moved->Chosen().empty();
    for (const char* name : {"DeleteRegOrderItem", "MoveToArchiveItem", "RefreshLinkItem"})
        Item(name)->setEnabled(rows);
    Item("OpenRegOrderItem")->setEnabled(rows || chosen);
    Item("RestoreOrderItem")->setEnabled(chosen && TableOpen());
    orderFileEdit_->setReadOnly(!rows);
    memo_->setReadOnly(!rows);
    if (main_.ActiveChild() == this)
        main_.MenuUpdate();
}

// The toolbar buttons copy the enabled state of this window's items, so UpdateState must have run
// first. Navigation depends only on the row count.
void TOrderListForm::UpdateMainMenu(TMainForm& main) {
    const bool rows = model_->rowCount() > 0;
    main.SetStatusPanel(0, QString::fromUtf8("Заказов: %1").arg(model_->rowCount()));
    main.OrderLstToolBar()->setVisible(true);
    main.Item("RegistrateOrderBut")->setEnabled(true);
    main.Item("OpenRegOrderBut")->setEnabled(Item("OpenRegOrderItem")->isEnabled());
    main.Item("DeleteRegOrderBut")->setEnabled(Item("DeleteRegOrderItem")->isEnabled());
    main.Item("MoveToArchiveBut")->setEnabled(Item("MoveToArchiveItem")->isEnabled());
    for (const char* name :
         {"NavFirst", "NavPrior", "NavNext", "NavLast", "NavEdit", "NavPost", "NavCancel", "NavRefresh"})
        main.Item(name)->setEnabled(rows);
    if (pages_->currentIndex() == 0)
        grid_->setFocus();
}

// Only the first show places the MDI subwindow at the top-left corner; later shows leave it where
// the user put it.
void TOrderListForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        if (auto* window = qobject_cast<QMdiSubWindow*>(parentWidget()))
            window->move(0, 0);
    }
}

// Stores 1 for minimized, 2 for maximized and 0 otherwise. Resizes while hidden are skipped so
// they are not recorded as the user's state.
void TOrderListForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!isVisible())
        return;
    QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
    ctx_.Setup.TechnologOrderWinState = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
}

// Ctrl+Delete deletes without asking, and Enter opens the order. Space toggles the current row's
// mark whatever modifiers are held. Other events go on to the watched widget.
bool TOrderListForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            DeleteOrders(false);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            OpenSelectedRequest();
            return true;
        }
        if (key->key() == Qt::Key_Space && grid_->currentIndex().isValid()) {
            model_->ToggleMark(grid_->currentIndex().row());
            return true;
        }
    }
    if ((watched == orderFileEdit_ || watched == memo_) && event->type() == QEvent::FocusOut)
        postDetails();
    return QWidget::eventFilter(watched, event);
}

// Queued, so the order window opens after the click or key handler has returned.
void TOrderListForm::OpenSelectedRequest() {
    QMetaObject::invokeMethod(this, &TOrderListForm::OpenRegOrder, Qt::QueuedConnection);
}

// On a moved-order page, the first chosen file is opened. In the list, the stored OrderFile is
// resolved under the orders folder, and a path that is not a file is reported with the order's
// number.
void TOrderListForm::OpenRegOrder() {
    if (const TMovedOrdersPage* moved = movedPage()) {
        const std::vector<MovedOrder> chosen = moved->Chosen();
        if (!chosen.empty())
            openOrderWindow(chosen.front().File);
        return;
    }
    if (!TableOpen() || table_.IsEmpty() || table_.RecNo() < 0)
        return;
    const std::string path = OrderFileOnDisk(ctx_.Paths.OrdersDir, table_.AsString("OrderFile"));
    if (!QFileInfo(qs(path)).isFile()) {
        ctx_.prompter.Error("Невозможно найти файл заказа № " + table_.AsString("No") + "!\r\nФайл: " + path +
                            ".");
        return;
    }
    openOrderWindow(path);
}

// Nothing opens without a child factory that supports order windows, or when it returns no window.
void TOrderListForm::openOrderWindow(const std::string& path) {
    if (ctx_.Children == nullptr || !ctx_.Children->Supports(ChildKind::Order))
        return;
    BusyCursor busy(ctx_.prompter);
    if (TChildWindow* child = ctx_.Children->CreateOrderWindow(main_, path))
        main_.AddChild(child);
}

// The list page is shown so the result is visible. The table controls are disabled while
// registering and refreshing, and the busy cursor ends before UpdateState.
void TOrderListForm::RegistrateOrderItemClick() {
    if (!TableOpen())
        return;
    pages_->setCurrentIndex(0);
    const QStringList files = ChooseOrderFiles(this, ctx_.Paths.OrdersDir);
    if (files.isEmpty())
        return;
    std::vector<std::string> names;
    for (const QString& file : files)
        names.push_back(str(file));
    {
        BusyCursor busy(ctx_.prompter);
        SetTableControlsEnabled(false);
        RegisterOrderFiles(table_.GetDatabase(), names, ctx_.Paths.OrdersDir, ctx_.prompter);
        RefreshTable();
        SetTableControlsEnabled(true);
    }
    UpdateState();
}

void TOrderListForm::RefreshLinkItemClick() {
    if (!TableOpen() || table_.IsEmpty() || !ctx_.prompter.Confirm("Обновить данные по заказу?"))
        return;
    {
        BusyCursor busy(ctx_.prompter);
        RefreshRegistryRow(table_.GetDatabase(), currentNo(), ctx_.Paths.OrdersDir, ctx_.prompter);
        RefreshTable();
    }
    UpdateState();
}

// Found mismatches are passed on to be resolved with the user's prompts. The table is refreshed
// even after an error, so the list shows whatever was changed before it.
void TOrderListForm::CheckRegistryItemClick() {
    if (!TableOpen())
        return;
    {
        BusyCursor busy(ctx_.prompter);
        SetTableControlsEnabled(false);
        try {
            const std::vector<RegistryMismatch> found =
                CheckRegistryFiles(table_.GetDatabase(), ctx_.Paths.OrdersDir);
            ResolveRegistryMismatches(table_.GetDatabase(), ctx_.Paths.OrdersDir, found, ctx_.prompter);
        } catch (const std::exception& e) {
            ctx_.prompter.ErrorDetail("Ошибка проверки реестра", e.what());
        }
        RefreshTable();
        SetTableControlsEnabled(true);
    }
    UpdateState();
}

// Called with false from Ctrl+Delete, which skips the question.
void TOrderListForm::DeleteOrders(bool confirm) {
    if (!TableOpen() || table_.IsEmpty() || (confirm && !ctx_.prompter.Confirm("Удалить заказ?")))
        return;
    removeOrders(false);
}

void TOrderListForm::MoveToArchiveItemClick() {
    if (!TableOpen() || table_.IsEmpty() ||
        !ctx_.prompter.Confirm("Поместить заказ в архив и удалить его из реестра?"))
        return;
    removeOrders(true);
}

// Marked rows take precedence; only with no marks is the current row removed. The marks are
// cleared because their rows are gone.
void TOrderListForm::removeOrders(bool archive) {
    std::vector<std::string> numbers;
    for (const auto& [no, file] : MarkedOrders())
        numbers.push_back(no);
    if (numbers.empty())
        numbers.push_back(currentNo());
    {
        BusyCursor busy(ctx_.prompter);
        RemoveRegistryRows(table_.GetDatabase(), numbers,
                           archive ? RemovalKind::Archive : RemovalKind::Delete, ctx_.Setup.MoveToRecycled,
                           {ctx_.Paths.OrdersDir, ctx_.Paths.RecycledDir, ctx_.Paths.ArchiveDir},
                           ctx_.prompter);
        model_->ClearMarks();
        RefreshTable();
    }
    UpdateState();
}

// done runs in step with files and chosen. The last restored order's number is kept, and after the
// refresh the list page is shown on that row.
void TOrderListForm::RestoreOrderItemClick() {
    TMovedOrdersPage* page = movedPage();
    if (!TableOpen() || page == nullptr)
        return;
    const std::vector<MovedOrder> chosen = page->Chosen();
    if (chosen.empty())
        return;
    std::vector<std::string> files;
    for (const MovedOrder& order : chosen)
        files.push_back(order.File);
    std::string restoredNo;
    {
        BusyCursor busy(ctx_.prompter);
        SetTableControlsEnabled(false);
        const std::vector<RestoredOrder> done =
            RestoreOrderFiles(table_.GetDatabase(), files, ctx_.Paths.OrdersDir, ctx_.prompter);
        for (size_t i = 0; i < done.size(); ++i)
            if (!done[i].Restored.empty())
                restoredNo = chosen[i].No;
        RefreshTable();
        SetTableControlsEnabled(true);
    }
    if (!restoredNo.empty()) {
        pages_->setCurrentIndex(0);
        if (table_.Locate("No", {Value{restoredNo}}))
            goToRowId(table_.RowId());
    }
    UpdateState();
}

void TOrderListForm::ClearOrderListItemClick() {
    if (!TableOpen() || table_.IsEmpty() ||
        !ctx_.prompter.Confirm("Очистить реестр заказов не удаляя файлы заказов?"))
        return;
    ClearRegistry(table_.GetDatabase(), ctx_.prompter);
    RefreshTable();
    UpdateState();
}

void TOrderListForm::FindOrderItemClick() {
    if (!TableOpen())
        return;
    // The current column picks the field: the customer and object columns search their own fields,
    // and any other column searches the number. A cancelled prompt ends the search; an empty text
    // is still searched.
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : -1;
    RegistryFindField field = RegistryFindField::No;
    const char* prompt = "Номер заказа";
    if (column == TOrderListModel::CustomerColumn) {
        field = RegistryFindField::Customer;
        prompt = "Заказчик";
    } else if (column == TOrderListModel::ObjectColumn) {
        field = RegistryFindField::Object;
        prompt = "Объект";
    }
    const std::optional<std::string> text = ctx_.prompter.InputText("Поиск", prompt, "");
    if (!text)
        return;
    if (FindRegistryRow(table_, field, *text))
        goToRowId(table_.RowId());
}

// The current row's id is kept across the index change and selected again afterwards. For example,
// "CustName" checks SortCustomerItem and puts the indicator on the customer column; any other name
// counts as number order.
void TOrderListForm::SortBy(const std::string& indexName) {
    if (!TableOpen())
        return;
    const int64_t current = table_.RecNo() >= 0 ? table_.RowId() : -1;
    table_.SetIndexName(indexName);
    model_->Reload(table_);
    const char* item = indexName == "Date"       ? "SortDateItem"
                       : indexName == "CustName" ? "SortCustomerItem"
                       : indexName == "ObjName"  ? "SortObjectItem"
                                                 : "SortNoItem";
    Item(item)->setChecked(true);
    ShowSortIndicator(grid_->horizontalHeader(), indexName == "Date"       ? TOrderListModel::RegDateColumn
                                                 : indexName == "CustName" ? TOrderListModel::CustomerColumn
                                                 : indexName == "ObjName"  ? TOrderListModel::ObjectColumn
                                                                           : TOrderListModel::NoColumn);
    goToRowId(current);
}

// The mark column's header marks every row when none is marked, and clears all marks otherwise.
// The number column and any other column sort by number.
void TOrderListForm::headerClicked(int section) {
    switch (section) {
    case TOrderListModel::SelectedColumn:
        if (model_->Marks().empty())
            model_->MarkAll();
        else
            model_->ClearMarks();
        break;
    case TOrderListModel::RegDateColumn:
        SortBy("Date");
        break;
    case TOrderListModel::CustomerColumn:
        SortBy("CustName");
        break;
    case TOrderListModel::ObjectColumn:
        SortBy("ObjName");
        break;
    default:
        SortBy("");
        break;
    }
}

// A click on the mark column or a Ctrl-click toggles one mark. Shift-click marks every row from
// the anchor through the clicked one, and only marks. For example, anchor 2 and a click on 0 mark
// 2, 1 and 0. The anchor stays, so further Shift-clicks extend from it.
void TOrderListForm::gridClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    if (index.column() == TOrderListModel::SelectedColumn || modifiers & Qt::ControlModifier) {
        model_->ToggleMark(index.row());
    } else if (modifiers & Qt::ShiftModifier && anchorRow_ >= 0 && anchorRow_ < model_->rowCount()) {
        const int step = index.row() >= anchorRow_ ? 1 : -1;
        for (int row = anchorRow_;; row += step) {
            model_->Mark(row);
            if (row == index.row())
                break;
        }
        return;
    }
    anchorRow_ = index.row();
}

// Pending edits are posted before the table cursor moves, so they are written to the row they were
// made on. The details are then reloaded for the new row.
void TOrderListForm::currentRowChanged() {
    postDetails();
    const QModelIndex current = grid_->currentIndex();
    if (current.isValid() && TableOpen())
        table_.GotoRowId(model_->At(current.row()).RowId);
    loadDetails();
}

// An id of -1, or one not in the model, falls back to the first row. The current column is kept.
void TOrderListForm::goToRowId(int64_t rowId) {
    const int row = rowId >= 0 ? model_->RowOf(rowId) : -1;
    const int column =
        grid_->currentIndex().isValid() ? grid_->currentIndex().column() : TOrderListModel::NoColumn;
    if (row >= 0)
        grid_->setCurrentIndex(model_->index(row, column));
    else if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, column));
    if (grid_->currentIndex().isValid())
        grid_->scrollTo(grid_->currentIndex());
}

// Gives nullptr on the list and details pages.
TMovedOrdersPage* TOrderListForm::movedPage() const {
    QWidget* page = pages_->currentWidget();
    return page == archivePage_ ? archivePage_ : page == recycledPage_ ? recycledPage_ : nullptr;
}

std::string TOrderListForm::currentNo() const {
    return TableOpen() && !table_.IsEmpty() && table_.RecNo() >= 0 ? table_.AsString("No") : std::string();
}

void TOrderListForm::loadDetails() {
    const bool row = TableOpen() && !table_.IsEmpty() && table_.RecNo() >= 0;
    auto field = [&](const char* name) { return row ? qs(table_.AsString(name)) : QString(); };
    // The number is shown in upper case; detailsEdited compares it in the same form.
    idEdit_->setText(row ? qs(AnsiUpperCase(table_.AsString("No"))) : QString());
    customerEdit_->setText(field("Customer"));
    phoneEdit_->setText(field("Phone"));
    objectEdit_->setText(field("Object"));
    addressEdit_->setText(field("Address"));
    orderFileEdit_->setText(field("OrderFile"));
    std::string note = row ? table_.AsString("Note") : std::string();
    std::erase(note, '\r');
    memo_->setPlainText(qs(note));
}

// The number field must still show the current row's number. This keeps one row's edits from being
// compared with, or written to, another row after the table cursor has moved.
bool TOrderListForm::detailsEdited() const {
    const std::string no = currentNo();
    return !no.empty() && idEdit_->text() == qs(AnsiUpperCase(no)) &&
           (str(orderFileEdit_->text()) != table_.AsString("OrderFile") ||
            noteText(*memo_) != table_.AsString("Note"));
}

// If writing fails, the file field goes back to the stored value; the memo keeps its text.
void TOrderListForm::postDetails() {
    if (!detailsEdited())
        return;
    if (SetRegistryDetails(table_.GetDatabase(), ctx_.Paths.OrdersDir, currentNo(),
                           str(orderFileEdit_->text()), noteText(*memo_), ctx_.prompter)) {
        RefreshTable();
        UpdateState();
    } else {
        orderFileEdit_->setText(qs(table_.AsString("OrderFile")));
    }
}

void TOrderListForm::Navigate(NavigateButton button) {
    const int rows = model_->rowCount();
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    const int column =
        grid_->currentIndex().isValid() ? grid_->currentIndex().column() : TOrderListModel::NoColumn;
    // Targets are clamped to the rows. For example, Prior on row 0 stays on 0, and Next with no
    // current row goes to row 0.
    auto go = [&](int target) {
        if (rows > 0)
            grid_->setCurrentIndex(model_->index(std::clamp(target, 0, rows - 1), column));
    };
    switch (button) {
    case NavigateButton::First:
        go(0);
        break;
    case NavigateButton::Prior:
        go(row - 1);
        break;
    case NavigateButton::Next:
        go(row + 1);
        break;
    case NavigateButton::Last:
        go(rows - 1);
        break;
    case NavigateButton::Edit:
        pages_->setCurrentIndex(1);
        memo_->setFocus();
        break;
    case NavigateButton::Post:
        postDetails();
        break;
    case NavigateButton::Cancel:
        loadDetails();
        break;
    case NavigateButton::Refresh:
        RefreshTable();
        UpdateState();
        break;
    }
}

// The table cursor walks the marks and then returns to its row. A marked id no longer in the table
// is skipped.
std::vector<std::pair<std::string, std::string>> TOrderListForm::MarkedOrders() const {
    std::vector<std::pair<std::string, std::string>> orders;
    if (!TableOpen())
        return orders;
    const int64_t current = table_.RecNo() >= 0 ? table_.RowId() : -1;
    for (int64_t rowId : model_->Marks())
        if (table_.GotoRowId(rowId))
            orders.emplace_back(table_.AsString("No"), table_.AsString("OrderFile"));
    if (current >= 0)
        table_.GotoRowId(current);
    return orders;
}

void TOrderListForm::ClearMarks() {
    model_->ClearMarks();
}

// A disabled grid also makes refreshWouldDisturb true, so the timer does not refresh in the middle
// of a command.
void TOrderListForm::SetTableControlsEnabled(bool enabled) {
    grid_->setEnabled(enabled);
    orderFileEdit_->setEnabled(enabled);
    memo_->setEnabled(enabled);
}

void TOrderListForm::RefreshTable() {
    if (!TableOpen())
        return;
    // Every change so far is about to be read; one committed during the read is told by the
    // watch's next answer.
    if (watch_)
        watch_->Changed();
    // The watch has just been read, so a change noted earlier is covered by this refresh.
    registryChanged_ = false;
    const std::string no = currentNo();
    // The number and row are kept so the same order, or the same place, is shown again after the
    // reload.
    const int position = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    try {
        table_.Close();
        table_.Open();
    } catch (const std::exception& e) {
        // A table that cannot be reopened makes TableOpen false, which disables the commands until
        // a later refresh.
        tableOpen_ = false;
        ctx_.prompter.Error("Ошибка открытия файла [" + table_.TableName() + "]\r\n(" + e.what() + ")");
    }
    // Signals are blocked so the reload does not run currentRowChanged, which would post details
    // and move the cursor. The cursor and details are set here instead.
    const QSignalBlocker block(grid_->selectionModel());
    model_->Reload(table_);
    if (!no.empty() && TableOpen() && table_.Locate("No", {Value{no}})) {
        goToRowId(table_.RowId());
    } else if (model_->rowCount() > 0) {
        // When the number is gone, the same row position is kept, clamped to the rows: row 7 with
        // 5 rows left becomes row 4.
        grid_->setCurrentIndex(
            model_->index(std::min(position, model_->rowCount() - 1), TOrderListModel::NoColumn));
        table_.GotoRowId(model_->At(grid_->currentIndex().row()).RowId);
    }
    loadDetails();
    // Files come and go with the rows: a delete, an archive or a restore, here or in another program.
    if (TMovedOrdersPage* moved = movedPage())
        moved->Reload();
}

// A change seen while a refresh would disturb the user stays noted in registryChanged_ and is
// applied on a later tick.
void TOrderListForm::followRegistry() {
    if (!TableOpen() || !watch_)
        return;
    if (watch_->Changed())
        registryChanged_ = true;
    if (!registryChanged_ || refreshWouldDisturb())
        return;
    RefreshTable();
    UpdateState();
}

// A refresh waits while a modal dialog or popup is open, while a command has disabled the grid, or
// while the details hold edits that have not been posted.
bool TOrderListForm::refreshWouldDisturb() const {
    return QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr ||
           !grid_->isEnabled() || detailsEdited();
}

} // namespace kvf
