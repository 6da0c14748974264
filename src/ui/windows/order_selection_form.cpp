/*
 * Keeps one selection of order positions open in a window: the TkvfOrderSelection object is the
 * data, and the tree view only mirrors its items, rewritten row by row through writeRow whenever
 * the selection changes. Menu commands, header clicks, checkbox edits and drag moves all change
 * selection_ first, then redraw the affected rows, restore the current row from curIndex_ and
 * raise modified_. The shared state is small. ctx_.Setup.Pricing receives this selection's
 * currencies through publishPricing, and main_ menus are refreshed through updateState while this
 * window is the active child. TDocumentGuard decides on opening, read-only use and overwrites
 * during load and save.
 */
#include "ui/windows/order_selection_form.h"

#include "base/file_stamp.h"
#include "base/names.h"
#include "base/number_format.h"
#include "base/prompter.h"
#include "base/text.h"
#include "catalog/catalog_lookups.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/setup.h"
#include "model/order_selection.h"
#include "qt/qt_text.h"
#include "registry/order_registry.h"
#include "registry/selection_orders.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/order_file_dialog.h"
#include "ui/dialogs/report_list_dlg.h"
#include "ui/dialogs/selection_prop_dlg.h"
#include "ui/widgets/sort_indicator.h"
#include "ui/windows/app_context.h"
#include "ui/windows/document_guard.h"
#include "ui/windows/main_form.h"
#include "ui/windows/order_list_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <optional>

namespace kvf {

TSelectionListView::TSelectionListView(QWidget* parent) : QTreeWidget(parent) {}

// The drop is always accepted with IgnoreAction, so the view itself never moves or removes a row.
// Only rows dragged from this list (source null or this view) and carrying Qt's item-model drag
// format ask the form for a move.
void TSelectionListView::dropEvent(QDropEvent* event) {
    // Only rows of this list move; the rows are then rewritten from the
    // selection, never moved by the view itself.
    const bool ownRows = (event->source() == nullptr || event->source() == this) &&
                         event->mimeData()->hasFormat("application/x-qabstractitemmodeldatalist");
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // The dragged row is taken as the current one, because single selection means a drag starts
    // from the current item.
    const int from = indexOfTopLevelItem(currentItem());
    // A drop below the last row or on empty space gives -1 and no move.
    const int to = target != nullptr ? indexOfTopLevelItem(target) : -1;
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (ownRows && from >= 0 && to >= 0 && from != to)
        emit MoveRequested(from, to);
}

// The new selection gets its defaults from the catalog and from the setup's current currency and
// NDS tax before any file is loaded. The lookups object lives only for that call.
TOrderSelectionForm::TOrderSelectionForm(TAppContext& ctx, TMainForm& main, QWidget* parent)
    : QWidget(parent), ctx_(ctx), main_(main), selection_(std::make_unique<TkvfOrderSelection>()),
      guard_(std::make_unique<TDocumentGuard>(ctx_.prompter, SelectionWords)) {
    setObjectName("OrderSelectionForm");
    {
        CatalogLookups lookups(*ctx_.Dm);
        InitNewSelection(*selection_, lookups, ctx_.Setup.CurCurrency, ctx_.Setup.NDSTax);
    }

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar");
    status->setSizeGripEnabled(false);
    // Panel 0 shows the selection number and panel 1 its name, as updateStatus writes them.
    // StatusText reads them by the same index.
    for (int i = 0; i < 2; ++i) {
        statusPanels_[i] = new QLabel(status);
        statusPanels_[i]->setMinimumWidth(i == 0 ? 150 : 300);
        status->addWidget(statusPanels_[i], i);
    }
    list_ = new TSelectionListView(this);
    list_->setObjectName("ListView");
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    // InternalMove only enables dragging. TSelectionListView::dropEvent turns each drop into
    // MoveRequested, and moveItem applies it to the selection.
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    list_->setHeaderLabels({"[..]", QString::fromUtf8("Заказ"), QString::fromUtf8("Позиция"),
                            QString::fromUtf8("Ширина"), QString::fromUtf8("Высота"),
                            QString::fromUtf8("Кол-во"), QString::fromUtf8("Наименование"),
                            QString::fromUtf8("Файл")});
    for (int column : {WidthColumn, HeightColumn, NumberColumn})
        list_->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    list_->header()->setSectionsClickable(true);
    // One width per header label, eight in all, in the order of the labels above.
    const int widths[] = {40, 100, 70, 70, 70, 60, 200, 200};
    for (int i = 0; i < 8; ++i)
        list_->setColumnWidth(i, widths[i]);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(status);
    layout->addWidget(list_);

    connect(list_->header(), &QHeaderView::sectionClicked, this, &TOrderSelectionForm::headerClicked);
    connect(list_, &QTreeWidget::itemChanged, this, &TOrderSelectionForm::itemChecked);
    connect(list_, &TSelectionListView::MoveRequested, this, &TOrderSelectionForm::moveItem);
    // curIndex_ follows the user's current row so the row can be restored after the list is
    // rewritten. Rewrites made under a QSignalBlocker do not update it, so those callers set
    // curIndex_ themselves.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        curIndex_ = list_->indexOfTopLevelItem(list_->currentItem());
        updateState();
    });

    selectionMenu_ = new QMenu(QString::fromUtf8("&Выборка"), this);
    selectionMenu_->setObjectName("SelectionMenu");
    connect(addItem(selectionMenu_, "PropertyItem", "&Реквизиты..."), &QAction::triggered, this,
            &TOrderSelectionForm::PropertyItemClick);
    connect(addItem(selectionMenu_, "AddOrderItem", "Добавить заказ...", QKeySequence(Qt::Key_Insert)),
            &QAction::triggered, this, &TOrderSelectionForm::AddOrderItemClick);
    connect(
        addItem(selectionMenu_, "DeletePosItem", "&Удалить позицию", QKeySequence(Qt::CTRL | Qt::Key_Delete)),
        &QAction::triggered, this, &TOrderSelectionForm::DeletePosItemClick);
    connect(addItem(selectionMenu_, "RefreshSelectionItem", "Обновить данные"), &QAction::triggered, this,
            &TOrderSelectionForm::RefreshSelectionItemClick);
    QMenu* sortMenu = selectionMenu_->addMenu(QString::fromUtf8("Сортировать позиции"));
    sortMenu->setObjectName("SortPosMenu");
    connect(addItem(sortMenu, "SortOrderItem", "По заказам"), &QAction::triggered, this,
            [this] { sortBy(&TkvfOrderSelection::SortByOrderNo, OrderColumn); });
    connect(addItem(sortMenu, "SortPosItem", "По позициям"), &QAction::triggered, this,
            [this] { sortBy(&TkvfOrderSelection::SortByPosNo, PosColumn); });
    connect(addItem(sortMenu, "SortNameItem", "По изделиям"), &QAction::triggered, this,
            [this] { sortBy(&TkvfOrderSelection::SortByName, NameColumn); });
    connect(addItem(sortMenu, "SortFileNameItem", "По файлам"), &QAction::triggered, this,
            [this] { sortBy(&TkvfOrderSelection::SortByFile, FileColumn); });

    serviceMenu_ = new QMenu(QString::fromUtf8("Сервис"), this);
    serviceMenu_->setObjectName("ServiceMenu");
    QMenu* exportMenu = serviceMenu_->addMenu(QString::fromUtf8("Экспорт в специальном формате"));
    exportMenu->setObjectName("SpecExportMenu1");
    connect(addItem(exportMenu, "ExportTBMItem", "Формат \"ТБМ Навигатор\""), &QAction::triggered, this,
            [this] { exportSelection(ExportFormat::Tbm, "ТБМ Навигатор"); });
    connect(addItem(exportMenu, "ExportVorneItem", "Формат \"ВорнеБела\""), &QAction::triggered, this,
            [this] { exportSelection(ExportFormat::Vorne, "Ворне Бела"); });
    connect(addItem(exportMenu, "ExportXMLItem", "Формат XML"), &QAction::triggered, this,
            [this] { exportSelection(ExportFormat::Xml, "XML"); });

    // The caption and the two status panels reflect the freshly initialised, unsaved selection.
    setWindowTitle(guard_->Caption(fileName_));
    updateStatus();
    updateState();
}

TOrderSelectionForm::~TOrderSelectionForm() = default;

// Each item is also added to the form, so its shortcut (for example Insert or Ctrl+Delete) fires
// only while focus is inside this window. It is recorded in items_ for lookup by name.
QAction* TOrderSelectionForm::addItem(QMenu* menu, const char* name, const char* caption,
                                      const QKeySequence& shortcut) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    items_.emplace_back(name, action);
    return action;
}

// A linear search of items_ by object name; nullptr when no item has that name.
QAction* TOrderSelectionForm::Item(const QString& name) const {
    for (const auto& [n, action] : items_)
        if (n == name)
            return action;
    return nullptr;
}

QList<QMenu*> TOrderSelectionForm::MergedMenus() {
    return {selectionMenu_, serviceMenu_};
}

// panel must be 0 or 1, the only panels created.
QString TOrderSelectionForm::StatusText(int panel) const {
    return statusPanels_[panel]->text();
}

// Called when this window drives the main menu. It also re-publishes the selection's pricing, so
// the shared pricing context matches the window the user is working in.
void TOrderSelectionForm::UpdateMainMenu(TMainForm& main) {
    setWindowTitle(guard_->Caption(fileName_));
    publishPricing();
    main.OrderToolBar()->setVisible(true);
    main.Item("SaveItem")->setEnabled(modified_);
    main.Item("SaveAsItem")->setEnabled(true);
    main.Item("SaveAllItem")->setEnabled(modified_);
    main.Item("OrderPropBut")->setEnabled(true);
    main.Item("PrintBut")->setEnabled(selection_->HasIncluded());
    main.Item("NewPosBut")->setEnabled(Item("AddOrderItem")->isEnabled());
    main.Item("DeletePosBut")->setEnabled(Item("DeletePosItem")->isEnabled());
}

// Overwrites the shared pricing context with this selection's currency list with rates, its
// currency and its NDS tax. Whichever window publishes last determines what other code reads
// there.
void TOrderSelectionForm::publishPricing() {
    PricingContext& pricing = ctx_.Setup.Pricing;
    pricing.Currencies.clear();
    for (const auto& item : selection_->Currencies)
        pricing.Currencies.push_back({item->CurrencyID, item->Rate});
    pricing.Currency = selection_->CurrencyID;
    pricing.NDSTax = selection_->NDSTax;
}

void TOrderSelectionForm::updateStatus() {
    statusPanels_[0]->setText(qs(selection_->SelNo));
    statusPanels_[1]->setText(qs(selection_->SelName));
}

// DeletePosItem is enabled only with a current row. The main menu is refreshed only while this
// form is the active child, so a background window cannot rewrite it.
void TOrderSelectionForm::updateState() {
    Item("DeletePosItem")->setEnabled(list_->currentItem() != nullptr);
    if (main_.ActiveChild() == this)
        main_.MenuUpdate();
}

void TOrderSelectionForm::setModified() {
    modified_ = true;
    updateState();
}

// Writes selection item index into list row index, creating the row when the list has none there
// yet. Callers must therefore fill rows in increasing order or rewrite existing ones. fine passes
// 1 instead of 0 as FormatFixed's digit count for width and height.
void TOrderSelectionForm::writeRow(int index, bool fine) {
    // Blocks itemChanged while the check state is set, so itemChecked does not treat the redraw as
    // a user edit.
    const QSignalBlocker block(list_);
    QTreeWidgetItem* row = list_->topLevelItem(index);
    if (row == nullptr) {
        row = new QTreeWidgetItem;
        row->setFlags((row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) &
                      ~Qt::ItemIsDropEnabled);
        for (int column : {WidthColumn, HeightColumn, NumberColumn})
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        list_->insertTopLevelItem(index, row);
    }
    const TkvfOrderSelectionItem& item = selection_->Item(index);
    row->setCheckState(IncludedColumn, item.Included ? Qt::Checked : Qt::Unchecked);
    row->setText(OrderColumn, qs(item.OrderNo));
    row->setText(PosColumn, qs(item.PosNo));
    row->setText(WidthColumn, qs(FormatFixed(item.Width, fine ? 1 : 0)));
    row->setText(HeightColumn, qs(FormatFixed(item.Height, fine ? 1 : 0)));
    row->setText(NumberColumn, QString::number(item.Number));
    row->setText(NameColumn, qs(item.Name));
    row->setText(FileColumn, qs(item.OrderFile));
}

// Rewrites every row in place without clearing the list, then puts the current row back at
// curIndex_. After a sort, that is the same position rather than the same item.
void TOrderSelectionForm::rewriteRows() {
    for (int i = 0; i < selection_->Count(); ++i)
        writeRow(i, true);
    focusCurrent();
}

// Does nothing when curIndex_ is -1 or beyond the list, for example after the last row was
// deleted.
void TOrderSelectionForm::focusCurrent() {
    if (curIndex_ >= 0 && curIndex_ < list_->topLevelItemCount()) {
        QTreeWidgetItem* row = list_->topLevelItem(curIndex_);
        list_->setCurrentItem(row);
        list_->scrollToItem(row);
    }
}

bool TOrderSelectionForm::ReadOnly() const {
    return guard_->ReadOnly();
}

// The file is loaded into a new object and swapped in only on success, so a failed or refused open
// leaves the current selection, name and rows untouched.
bool TOrderSelectionForm::LoadFromFile(const std::string& fileName) {
    if (!guard_->Open(fileName))
        return false;
    bool converted = false;
    auto loaded = std::make_unique<TkvfOrderSelection>();
    if (!loaded->LoadFromFile(fileName, converted, ctx_.prompter))
        return false;
    selection_ = std::move(loaded);
    fileName_ = fileName;
    isNew_ = false;
    savedNo_ = selection_->SelNo;
    // When the loader reports the file as converted, the window starts modified, so closing it
    // offers to save.
    modified_ = converted;
    publishPricing();
    list_->clear();
    for (int i = 0; i < selection_->Count(); ++i)
        writeRow(i, false);
    curIndex_ = selection_->Count() > 0 ? 0 : -1;
    focusCurrent();
    setWindowTitle(guard_->Caption(fileName_));
    updateStatus();
    updateState();
    return true;
}

void TOrderSelectionForm::OrderPropertiesRequest() {
    PropertyItemClick();
}

void TOrderSelectionForm::PropertyItemClick() {
    CatalogLookups lookups(*ctx_.Dm);
    std::unique_ptr<TSelectionPropDlg> dialog;
    {
        BusyCursor busy(ctx_.prompter);
        dialog = std::make_unique<TSelectionPropDlg>(ctx_.Setup, lookups, ctx_.prompter, this);
    }
    // The selection is marked modified only when Run reports acceptance. Status and state are
    // refreshed either way.
    if (dialog->Run(*selection_)) {
        publishPricing();
        modified_ = true;
    }
    dialog.reset();
    updateStatus();
    updateState();
    // The registry batch is queued rather than run here, so it starts after this handler and the
    // dialog have fully returned.
    if (sourceRegistry_)
        QMetaObject::invokeMethod(this, &TOrderSelectionForm::AddRegistryOrders, Qt::QueuedConnection);
}

// Runs at most once per request, because sourceRegistry_ is cleared first. The QPointer drops out
// if the registry window was destroyed meanwhile. The registry grid stays disabled while its
// marked orders are read and added one by one; afterwards the marks are cleared.
void TOrderSelectionForm::AddRegistryOrders() {
    QPointer<TOrderListForm> registry = sourceRegistry_;
    sourceRegistry_ = nullptr;
    if (!registry || !registry->TableOpen())
        return;
    BusyCursor busy(ctx_.prompter);
    registry->SetTableControlsEnabled(false);
    for (const auto& [no, stored] : registry->MarkedOrders()) {
        // A mark whose stored file is not a file on disk is reported by its number and path and
        // skipped; the others are still added.
        const std::string path = OrderFileOnDisk(ctx_.Paths.OrdersDir, stored);
        if (QFileInfo(qs(path)).isFile())
            AddOrderFile(path);
        else
            ctx_.prompter.Error("Невозможно найти файл заказа № " + no + "!\r\nФайл: " + path + ".");
    }
    registry->ClearMarks();
    registry->SetTableControlsEnabled(true);
}

void TOrderSelectionForm::PrintCommand() {
    if (selection_->HasIncluded())
        ExecuteReportList(ctx_, *selection_, this);
}

// Nothing happens without included positions or without confirmation. When the setup asks for
// alerts and some positions are excluded, the user must agree to export only a part.
void TOrderSelectionForm::exportSelection(ExportFormat format, const char* formatName) {
    if (!selection_->HasIncluded() ||
        !ctx_.prompter.Confirm("Экспортировать данные в формат \"" + std::string(formatName) + "\"?"))
        return;
    if (ctx_.Setup.AlertIfNotFull && selection_->IncludedCount() < selection_->Count() &&
        !ctx_.prompter.Confirm(
            "Выборка включена в расчет не полностью!\r\nПродолжать работу с частью позиций?"))
        return;
    ExportSelection(format, ctx_, *selection_, this);
}

void TOrderSelectionForm::AddOrderItemClick() {
    const QStringList files = ChooseOrderFiles(this, ctx_.Paths.OrdersDir);
    if (files.isEmpty())
        return;
    BusyCursor busy(ctx_.prompter);
    for (const QString& file : files)
        AddOrderFile(file.toStdString());
}

// The last change reported becomes the current row. Added rows are drawn with 0 digits and changed
// ones with 1. An empty change list leaves modified_ as it was.
void TOrderSelectionForm::AddOrderFile(const std::string& file) {
    const std::vector<SelectionChange> changes =
        AddOrderFileToSelection(*selection_, file, ctx_.Paths.OrdersDir, ctx_.prompter);
    for (const SelectionChange& change : changes) {
        writeRow(change.Index, !change.Added);
        curIndex_ = change.Index;
    }
    focusCurrent();
    if (!changes.empty())
        setModified();
}

// The selection item and its list row are removed at the same index, keeping both in step.
// Deleting row 2 of 3 leaves two items and makes row 1 current. Deleting the only row gives -1,
// and no row is focused.
void TOrderSelectionForm::DeletePosItemClick() {
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || !ctx_.prompter.Confirm("Удалить позицию?"))
        return;
    selection_->DeleteItem(row);
    {
        const QSignalBlocker block(list_);
        delete list_->takeTopLevelItem(row);
    }
    curIndex_ = std::min(row, selection_->Count() - 1);
    focusCurrent();
    setModified();
}

void TOrderSelectionForm::RefreshSelectionItemClick() {
    if (!ctx_.prompter.Confirm("Обновить данные выборки?"))
        return;
    {
        BusyCursor busy(ctx_.prompter);
        selection_->Refresh(false, ctx_.Paths.OrdersDir, ctx_.prompter);
    }
    rewriteRows();
    setModified();
}

// The checkbox header toggles all positions from the first row's state. If row 0 is unchecked,
// every position becomes included; if it is checked, every one is excluded.
void TOrderSelectionForm::headerClicked(int section) {
    switch (section) {
    case IncludedColumn: {
        if (selection_->Count() == 0)
            return;
        const bool included = list_->topLevelItem(0)->checkState(IncludedColumn) != Qt::Checked;
        for (auto& item : selection_->Items)
            item->Included = included;
        for (int i = 0; i < selection_->Count(); ++i)
            writeRow(i, true);
        setModified();
        break;
    }
    case OrderColumn:
        sortBy(&TkvfOrderSelection::SortByOrderNo, OrderColumn);
        break;
    case PosColumn:
        sortBy(&TkvfOrderSelection::SortByPosNo, PosColumn);
        break;
    case NameColumn:
        sortBy(&TkvfOrderSelection::SortByName, NameColumn);
        break;
    case FileColumn:
        sortBy(&TkvfOrderSelection::SortByFile, FileColumn);
        break;
    default:
        break;
    }
}

void TOrderSelectionForm::itemChecked(QTreeWidgetItem* row, int column) {
    const int index = list_->indexOfTopLevelItem(row);
    if (column != IncludedColumn || index < 0)
        return;
    const bool included = row->checkState(IncludedColumn) == Qt::Checked;
    if (selection_->Item(index).Included != included) {
        selection_->Item(index).Included = included;
        setModified();
    }
}

// sort is one of TkvfOrderSelection's sort methods, called on the current selection. The new order
// counts as a modification because it is part of what gets saved.
void TOrderSelectionForm::sortBy(void (TkvfOrderSelection::*sort)(), int column) {
    ((*selection_).*sort)();
    rewriteRows();
    ShowSortIndicator(list_->header(), column);
    setModified();
}

// After the erase the later items shift down, so inserting at to leaves the item exactly at index
// to. Moving 1 to 3 in A,B,C,D,E gives A,C,D,B,E.
void TOrderSelectionForm::moveItem(int from, int to) {
    auto item = std::move(selection_->Items[static_cast<size_t>(from)]);
    selection_->Items.erase(selection_->Items.begin() + from);
    selection_->Items.insert(selection_->Items.begin() + to, std::move(item));
    curIndex_ = to;
    rewriteRows();
    setModified();
}

// An empty name tells Save to write over the file this selection was loaded from or last saved to.
// A new selection always passes the name it was given.
bool TOrderSelectionForm::SaveToFile(const std::string& fileName) {
    return Save(!isNew_ && fileName == fileName_ ? std::string() : fileName);
}

std::string TOrderSelectionForm::chooseNewName() {
    return ChooseSaveFileName(this, SavedFileKind::Selection, ctx_.Paths.SelectionDir,
                              SanitizeFileName(selection_->SelNo, '_'));
}

// Offers a copy name derived from the current file name and saves there; cancelling the dialog
// gives false.
bool TOrderSelectionForm::saveCopy() {
    const std::string target =
        ChooseSaveFileName(this, SavedFileKind::Selection, ctx_.Paths.SelectionDir,
                           TDocumentGuard::CopyName(std::filesystem::path(fileName_).filename().string()));
    return !target.empty() && Save(target);
}

// An empty number blocks every save, and the properties dialog is queued so it opens after the
// failed save returns.
bool TOrderSelectionForm::Save(const std::string& file) {
    if (selection_->SelNo.empty()) {
        ctx_.prompter.Error("Не указан номер заказа!");
        QMetaObject::invokeMethod(this, &TOrderSelectionForm::OrderPropertiesRequest, Qt::QueuedConnection);
        return false;
    }
    // over means writing to the opened file, either in place (empty name) or under the same name.
    const bool over = !isNew_ && (file.empty() || SameFile(file, fileName_));
    // On a read-only file, an in-place save becomes a save of a copy, while an explicit save under
    // the same name is refused.
    if (over && guard_->ReadOnly()) {
        if (file.empty())
            return saveCopy();
        guard_->RefuseOriginal(fileName_);
        return false;
    }
    if (over) {
        // When the guard returns a value, the save ends with that result; otherwise it goes on
        // with the write below.
        if (const std::optional<bool> ended = guard_->BeforeSave(fileName_, [this] { return saveCopy(); }))
            return *ended;
    }
    if (!file.empty()) {
        if (!selection_->SaveToFile(file, ctx_.prompter))
            return false;
        fileName_ = file;
        isNew_ = false;
        guard_->Moved(fileName_);
    } else {
        // In place, the file is written under its current name first and only then renamed. A
        // changed number may lead to a new name, and cancelling that choice cancels the whole
        // save.
        std::string target = fileName_;
        if (!SameText(savedNo_, selection_->SelNo) &&
            ctx_.prompter.Confirm("Изменился номер выборки. Переименовать файл согласно нового номера?")) {
            target = chooseNewName();
            if (target.empty())
                return false;
        }
        if (!selection_->SaveToFile(fileName_, ctx_.prompter))
            return false;
        guard_->Saved(fileName_);
        if (!SameText(target, fileName_)) {
            std::error_code error;
            std::filesystem::rename(fileName_, target, error);
            // A failed rename keeps the old name and still counts the save as done, since the data
            // was already written.
            if (error) {
                ctx_.prompter.Error("Ошибка переноса файла!");
            } else {
                fileName_ = target;
                guard_->Moved(fileName_);
            }
        }
    }
    setWindowTitle(guard_->Caption(fileName_));
    modified_ = false;
    savedNo_ = selection_->SelNo;
    updateState();
    updateStatus();
    return true;
}

// A modified selection asks before closing. Cancel or a failed save keeps the window open, and a
// selection never saved goes through save-as. Main status panels 2 and 3 are cleared only when the
// window really closes.
void TOrderSelectionForm::closeEvent(QCloseEvent* event) {
    if (modified_) {
        switch (ctx_.prompter.YesNoCancel("Сохранить выборку?")) {
        case YesNoCancelAnswer::Cancel:
            event->ignore();
            return;
        case YesNoCancelAnswer::Yes:
            if (!(isNew_ ? main_.SaveChildAs(*this) : main_.SaveChild(*this))) {
                event->ignore();
                return;
            }
            break;
        case YesNoCancelAnswer::No:
            break;
        }
    }
    main_.SetStatusPanel(2, {});
    main_.SetStatusPanel(3, {});
    event->accept();
}

} // namespace kvf
