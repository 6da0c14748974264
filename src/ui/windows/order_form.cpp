/*
 * Builds and drives the order-editing window: a status bar over a splitter, with the position list
 * and money total on the left and the construction text and sketch on the right. Menu actions are
 * registered by name in items_, so updateMenus and the main window can enable them through Item().
 * Signals from the list feed selectionChanged, checkStateChanged and the position commands, while
 * filling_ mutes those handlers while refreshList repopulates. The refresh chain runs RefreshAll,
 * then refreshList, which redraws the total, info panel and sketch, then updateMenus, which
 * mirrors onto the main window only while this child is active.
 */
#include "ui/windows/order_form.h"

#include "base/names.h"
#include "base/prompter.h"
#include "catalog/catalog_lookups.h"
#include "catalog/tdm.h"
#include "config/setup.h"
#include "drawing/sketch.h"
#include "model/order.h"
#include "model/order_history.h"
#include "qt/qt_canvas.h"
#include "qt/qt_text.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/report_list_dlg.h"
#include "ui/widgets/money_text.h"
#include "ui/widgets/position_clipboard.h"
#include "ui/widgets/position_list.h"
#include "ui/windows/app_context.h"
#include "ui/windows/document_guard.h"
#include "ui/windows/main_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvf {

// history_ is built on *order_, so order_ must be declared, and therefore initialised, before it;
// the header keeps that order.
TOrderForm::TOrderForm(TMainForm& main, QWidget* parent)
    : QWidget(parent), main_(main), ctx_(main.Context()), order_(std::make_unique<TkvfOrder>()),
      history_(std::make_unique<TOrderHistory>(*order_)),
      guard_(std::make_unique<TDocumentGuard>(ctx_.prompter, OrderWords)) {
    setObjectName("OrderForm");
    setWindowTitle(caption());

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("StatusBar");
    statusBar_->setSizeGripEnabled(false);
    // Panels 0 to 2 get a minimum width of 120 and no stretch; panel 3 takes stretch 1 and fills
    // the rest of the bar. Only the first three are given text in refreshStatusBar.
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new QLabel(statusBar_);
        statusPanels_[i]->setMinimumWidth(i < 3 ? 120 : 0);
        statusBar_->addWidget(statusPanels_[i], i == 3 ? 1 : 0);
    }

    listView_ = new TPositionList(this);
    constructionInfo_ = new QPlainTextEdit(this);
    constructionInfo_->setObjectName("ConstructionInfo");
    constructionInfo_->setReadOnly(true);
    constructionInfo_->setMaximumHeight(150);
    paintBox_ = new QWidget(this);
    paintBox_->setObjectName("PaintBox");
    paintBox_->setMinimumSize(200, 200);
    paintBox_->setAutoFillBackground(true);
    QPalette palette = paintBox_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    paintBox_->setPalette(palette);
    // Paint events of the box are handled in eventFilter, which draws the selected position's
    // sketch.
    paintBox_->installEventFilter(this);

    panel1_ = new QWidget(this);
    panel1_->setObjectName("Panel1");
    // A mouse release on this panel is caught in eventFilter and opens the order properties.
    panel1_->installEventFilter(this);
    auto* panelLayout = new QVBoxLayout(panel1_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(constructionInfo_);
    panelLayout->addWidget(paintBox_, 1);

    totalLabel_ = new QLabel(this);
    totalLabel_->setObjectName("TotalLabel");
    totalLabel_->setFrameShape(QFrame::Panel);
    totalLabel_->setFrameShadow(QFrame::Sunken);
    totalLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* listPanel = new QWidget(this);
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    listLayout->addWidget(listView_, 1);
    listLayout->addWidget(totalLabel_);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(listPanel);
    splitter->addWidget(panel1_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // 640/360 is the starting split; the 3:2 stretch factors share any later extra width.
    splitter->setSizes({640, 360});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(statusBar_);
    layout->addWidget(splitter, 1);

    // Item() returns null for a name not yet registered and updateMenus dereferences it, so the
    // menus must exist before RefreshAll runs below.
    createMenus();
    connect(listView_, &QTreeWidget::itemSelectionChanged, this, [this] { selectionChanged(); });
    connect(listView_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        // Only changes in the check column count as inclusion changes; edits in other columns are
        // ignored.
        if (column == TPositionList::CheckColumn) {
            checkStateChanged();
        }
    });
    connect(listView_, &QTreeWidget::itemDoubleClicked, this, [this] { EditPosition(); });
    connect(listView_, &TPositionList::EnterPressed, this, [this] { EditPosition(); });
    connect(listView_, &TPositionList::RowDropped, this,
            [this](int from, int to) { MovePosition(from, to); });
    connect(listView_->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { headerClicked(section); });
    // The paste item's enabled state follows whatever the clipboard now holds.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updateMenus(); });

    // Defaults go in first so the first fill of the list and total already uses the default
    // currency and VAT.
    setDefaults();
    RefreshAll();
}

TOrderForm::~TOrderForm() = default;

void TOrderForm::setDefaults() {
    const TkvfSetup& setup = ctx_.Setup;
    TkvfOrder& order = *order_;
    order.ProfSys = setup.DefProfSys;
    order.FurnSys = setup.DefFurnSys;
    order.Handle = setup.DefHandle;
    order.Falz = setup.DefFalzType;
    order.Dorn = setup.DefDornType;
    order.StulpType = setup.DefStulpFalzType;
    order.OpenType = setup.DefFlugelType;
    order.Material = setup.DefMaterial;
    order.CurrencyID = setup.CurCurrency;
    order.PriceGroupNo = setup.PriceGrpNo;
    // The setup's VAT rate is narrowed to float to fit the order's field.
    order.NDSTax = static_cast<float>(setup.NDSTax);
    order.GetTotalNDS = setup.TotalNDS;
    order.ShowIncludeNDS = setup.ShowIncludingNDS;
    if (auto catalog = lookups()) {
        // A catalog without these systems leaves the colours empty.
        try {
            order.InnerProfColor = catalog->GetSystemBaseColor(order.ProfSys);
            // The outer colour starts equal to the inner one. A throw from any of these calls
            // skips the rest, while fields already set keep their values.
            order.OuterProfColor = order.InnerProfColor;
            order.FurnColor = catalog->GetSystemBaseColor(order.FurnSys);
            catalog->LoadCurrencyRates(&order.Currencies);
        } catch (const std::exception&) {
        }
    }
}

// A fresh lookup is made on each call, pricing through the order's own currency list and current
// currency; it points into order_, so callers keep it local. Null when the context has no data
// module, and every caller then skips catalog work.
std::unique_ptr<CatalogLookups> TOrderForm::lookups() const {
    if (ctx_.Dm == nullptr) {
        return nullptr;
    }
    return std::make_unique<CatalogLookups>(*ctx_.Dm,
                                            CatalogPricing{&order_->Currencies, order_->CurrencyID});
}

QAction* TOrderForm::addItem(QMenu* menu, const char* name, const QString& caption,
                             std::function<void()> action, const QKeySequence& shortcut) {
    // Each action is also added to the window itself so its shortcut fires from here. items_ is
    // keyed by name, and registering a name twice keeps the later action.
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    // The shortcuts work while this window has the focus, whichever window's menus are merged.
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(item);
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    items_[name] = item;
    return item;
}

void TOrderForm::createMenus() {
    editMenu_ = new QMenu(QString::fromUtf8("&Редактировать"), this);
    editMenu_->setObjectName("EditMenu");
    addItem(
        editMenu_, "UndoItem", QString::fromUtf8("Отменить"), [this] { Undo(); },
        QKeySequence(Qt::CTRL | Qt::Key_Z));
    // addItem sets only Ctrl+Y; setShortcuts then replaces it with both Ctrl+Y and Ctrl+Shift+Z.
    addItem(
        editMenu_, "RedoItem", QString::fromUtf8("Повторить"), [this] { Redo(); },
        QKeySequence(Qt::CTRL | Qt::Key_Y))
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    editMenu_->addSeparator();
    addItem(
        editMenu_, "CopyItem", QString::fromUtf8("&Копировать"), [this] { CopyPositions(); },
        QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(
        editMenu_, "PasteItem", QString::fromUtf8("&Вставить"), [this] { PastePositions(); },
        QKeySequence(Qt::CTRL | Qt::Key_V));
    addItem(
        editMenu_, "SelectAllItem", QString::fromUtf8("&Выделить все"), [this] { SelectAll(); },
        QKeySequence(Qt::CTRL | Qt::Key_A));
    editMenu_->addSeparator();
    addItem(editMenu_, "ClearOrderItem", QString::fromUtf8("Очистить "), [this] { ClearOrder(); });
    editMenu_->addSeparator();
    addItem(editMenu_, "MergeItem", QString::fromUtf8("&Добавить из файла..."), [this] { MergeFromFile(); });

    orderMenu_ = new QMenu(QString::fromUtf8("&Заказ"), this);
    orderMenu_->setObjectName("OrderMenu");
    addItem(orderMenu_, "PropertyItem", QString::fromUtf8("&Реквизиты..."),
            [this] { PostOrderPropertiesRequest(); });
    orderMenu_->addSeparator();
    addItem(
        orderMenu_, "NewPosItem", QString::fromUtf8("Новая позиция..."), [this] { NewPosition(); },
        QKeySequence(Qt::Key_Insert));
    addItem(orderMenu_, "EditPosItem", QString::fromUtf8("Изменить позицию ..."), [this] { EditPosition(); });
    // Called at this point so the size-change entry sits between the edit and delete items.
    addSizeChange();
    addItem(
        orderMenu_, "DeletePosItem", QString::fromUtf8("&Удалить позицию"), [this] { DeletePosition(); },
        QKeySequence(Qt::CTRL | Qt::Key_Delete));
    orderMenu_->addSeparator();
    addItem(
        orderMenu_, "RecalcItem", QString::fromUtf8("Пересчитать"), [this] { Recalculate(); },
        QKeySequence(Qt::CTRL | Qt::Key_R));
    // true: the registration asks before it runs.
    addItem(orderMenu_, "RegistrateItem", QString::fromUtf8("Зарегистрировать"), [this] { Register(true); });
    QMenu* sortMenu = orderMenu_->addMenu(QString::fromUtf8("Сортировать"));
    sortMenu->setObjectName("SortPosMenu");
    addItem(sortMenu, "SortPosItem", QString::fromUtf8("По позициям"), [this] { SortByNo(); });
    addItem(sortMenu, "SortNameItem", QString::fromUtf8("По изделиям"), [this] { SortByName(); });

    serviceMenu_ = new QMenu(QString::fromUtf8("Сервис"), this);
    serviceMenu_->setObjectName("ServiceMenu");
    QMenu* exportMenu = serviceMenu_->addMenu(QString::fromUtf8("Экспорт в специальном формате"));
    exportMenu->setObjectName("SpecExportMenu");
    // Each format passes its own confirmation question, which exportOrder asks before anything
    // else.
    addItem(exportMenu, "ExportTBMItem", QString::fromUtf8("Формат \"ТБМ Навигатор\""),
            [this] { exportOrder(ExportFormat::Tbm, "Экспортировать данные в формат \"ТБМ Навигатор\"?"); });
    addItem(exportMenu, "ExportVorneItem", QString::fromUtf8("Формат \"ВорнеБела\""),
            [this] { exportOrder(ExportFormat::Vorne, "Экспортировать данные в формат \"Ворне Бела\"?"); });
    addItem(exportMenu, "ExportXMLItem", QString::fromUtf8("Формат XML"),
            [this] { exportOrder(ExportFormat::Xml, "Экспортировать данные в формат \"XML\"?"); });
}

QAction* TOrderForm::Item(const QString& name) const {
    const auto it = items_.find(name);
    return it == items_.end() ? nullptr : it->second;
}

QList<QMenu*> TOrderForm::MergedMenus() {
    return {editMenu_, orderMenu_, serviceMenu_};
}

std::string TOrderForm::DefaultFileName() const {
    // The default name comes from the order number passed through SanitizeFileName with '_' as its
    // second argument.
    return SanitizeFileName(order_->OrderNo, '_');
}

ShownCurrency TOrderForm::shownCurrency() const {
    // With no data module the lookup is null, and ShownCurrencyOf receives a null pointer.
    return ShownCurrencyOf(lookups().get(), order_->CurrencyID);
}

// Overwrites the shared Setup.Pricing with this order's rates, currency and VAT. The shared
// settings thus reflect whichever order last called it; UpdateMainMenu calls it, so activating a
// window republishes its context.
void TOrderForm::PublishPricingContext() {
    PricingContext& pricing = ctx_.Setup.Pricing;
    pricing.Clear();
    for (const auto& item : order_->Currencies) {
        pricing.Currencies.push_back({item->CurrencyID, item->Rate});
    }
    pricing.Currency = order_->CurrencyID;
    pricing.NDSTax = order_->NDSTax;
    setWindowTitle(caption());
}

// Copies this window's item states onto the main window's buttons, so updateMenus must have set
// those items first. Save buttons follow Unsaved(), and the order tool bar replaces the order-list
// one.
void TOrderForm::UpdateMainMenu(TMainForm& main) {
    PublishPricingContext();
    main.Item("PrintBut")->setEnabled(order_->HasIncluded());
    main.Item("SaveItem")->setEnabled(Unsaved());
    main.Item("SaveAllItem")->setEnabled(Unsaved());
    main.Item("SaveAsItem")->setEnabled(true);
    main.Item("SaveBut")->setEnabled(Unsaved());
    main.OrderToolBar()->setVisible(true);
    main.OrderLstToolBar()->setVisible(false);
    main.Item("OrderPropBut")->setEnabled(true);
    main.Item("NewPosBut")->setEnabled(Item("NewPosItem")->isEnabled());
    main.Item("EditPosBut")->setEnabled(Item("EditPosItem")->isEnabled());
    main.Item("DeletePosBut")->setEnabled(Item("DeletePosItem")->isEnabled());
}

void TOrderForm::updateMenus() {
    // selected_ may be -1 or stale after positions were removed, so it is checked against the
    // count.
    const bool selected = selected_ >= 0 && selected_ < order_->Count();
    const bool printable = order_->HasIncluded();
    Item("CopyItem")->setEnabled(selected);
    Item("EditPosItem")->setEnabled(selected);
    Item("ResizePosItem")->setEnabled(selected);
    Item("DeletePosItem")->setEnabled(selected);
    Item("PasteItem")->setEnabled(HasPositions(QApplication::clipboard()->mimeData()));
    Item("SelectAllItem")->setEnabled(order_->Count() > 0);
    Item("NewPosItem")->setEnabled(true);
    Item("MergeItem")->setEnabled(true);
    // Recalculation and the three exports need at least one included position.
    Item("RecalcItem")->setEnabled(printable);
    for (const char* name : {"ExportTBMItem", "ExportVorneItem", "ExportXMLItem"}) {
        Item(name)->setEnabled(printable);
    }
    updateUndoItems();
    // A window in the background leaves the main window's buttons to the active child.
    if (main_.ActiveChild() == this) {
        UpdateMainMenu(main_);
    }
}

void TOrderForm::refreshList() {
    // Fill and SelectIndex emit selection and item-changed signals. With filling_ set, the
    // handlers ignore them, so a refill records no inclusion steps in the history.
    filling_ = true;
    listView_->Fill(*order_, shownCurrency());
    // The selection is dropped when the order shrank below it: selected_ 5 with 3 positions
    // becomes -1.
    if (selected_ >= order_->Count()) {
        selected_ = -1;
    }
    listView_->SelectIndex(selected_);
    filling_ = false;
    // The total, info and sketch are refreshed here because the selection handler skipped them
    // while filling_ was set.
    refreshTotal();
    fillConstructionInfo();
    paintBox_->update();
}

void TOrderForm::refreshTotal() {
    const ShownCurrency currency = shownCurrency();
    // The total with VAT is the registry's cost; the VAT shown is the difference of the two
    // shown totals, so the line adds up to the cent.
    const Money total = order_->Total().Rounded(currency.Dec);
    const Money withVat = order_->TotalWithNDS().Rounded(currency.Dec);
    // The rate is printed only when VAT is taken on the total.
    const QString vat = order_->GetTotalNDS
                            ? QString::fromUtf8("НДС %1%:").arg(QString::number(order_->NDSTax))
                            : QString::fromUtf8("НДС:");
    // With two decimals, a total of 100.004 shows 100.00, a with-VAT total of 120.006 shows
    // 120.01, and the VAT shows 20.01.
    totalLabel_->setText(QString::fromUtf8("Итого без НДС: %1     %2 %3     Всего с НДС: %4")
                             .arg(MoneyText(total, currency), vat, MoneyText(withVat - total, currency),
                                  MoneyText(withVat, currency)));
}

void TOrderForm::refreshStatusBar() {
    // The fourth panel is not given text here.
    statusPanels_[0]->setText(qs(order_->OrderNo));
    statusPanels_[1]->setText(qs(order_->Customer));
    statusPanels_[2]->setText(qs(order_->ObjectName));
}

void TOrderForm::RefreshAll() {
    // The list is refreshed before the menus because refreshList may reset selected_, which
    // updateMenus reads.
    refreshList();
    refreshStatusBar();
    setWindowTitle(caption());
    updateMenus();
}

void TOrderForm::selectionChanged() {
    if (filling_) {
        return;
    }
    // The list's current row becomes the selection that the info panel, sketch and menus use.
    selected_ = listView_->CurrentIndex();
    fillConstructionInfo();
    paintBox_->update();
    updateMenus();
}

void TOrderForm::checkStateChanged() {
    if (filling_) {
        return;
    }
    // The loop is bounded by both the list and the order. Only the first row whose check differs
    // from the order is applied and recorded, one step per signal.
    for (int i = 0; i < listView_->topLevelItemCount() && i < order_->Count(); ++i) {
        const bool checked =
            listView_->topLevelItem(i)->checkState(TPositionList::CheckColumn) == Qt::Checked;
        if (checked != order_->Position(i).Included) {
            order_->Position(i).Included = checked;
            history_->RecordInclusion(
                {i}, StepName(checked ? TStepKind::IncludePosition : TStepKind::ExcludePosition,
                              order_->Position(i).No));
            break;
        }
    }
    // Only the total changes with inclusion, so the list itself is not refilled.
    refreshTotal();
    updateMenus();
}

void TOrderForm::ToggleAllIncluded() {
    // The first position decides the direction: if it is included, all are excluded, otherwise all
    // are included. With [in, out, in], include is false and flipped is {0, 2}. An empty order
    // gives include true and no flips.
    const bool include = order_->Count() == 0 || !order_->Position(0).Included;
    std::vector<int> flipped;
    for (int i = 0; i < order_->Count(); ++i) {
        if (order_->Position(i).Included != include) {
            order_->Position(i).Included = include;
            flipped.push_back(i);
        }
    }
    // Only the positions that actually flipped are recorded, so undoing restores exactly those.
    history_->RecordInclusion(std::move(flipped),
                              StepName(include ? TStepKind::IncludeAll : TStepKind::ExcludeAll));
    refreshList();
    updateMenus();
}

void TOrderForm::headerClicked(int section) {
    switch (section) {
    case TPositionList::CheckColumn:
        ToggleAllIncluded();
        break;
    case TPositionList::NoColumn:
        SortByNo();
        break;
    case TPositionList::NameColumn:
        SortByName();
        break;
    default:
        break;
    }
}

void TOrderForm::fillConstructionInfo() {
    constructionInfo_->clear();
    // With no valid selection or no catalog, the panel stays cleared.
    if (selected_ < 0 || selected_ >= order_->Count()) {
        return;
    }
    auto catalog = lookups();
    if (!catalog) {
        return;
    }
    const TkvfConstruction& position = order_->Position(selected_);
    // The panel is informative: a lookup that fails leaves it as far as it got.
    try {
        QStringList lines;
        lines << QString::fromUtf8("Фурнитура: %1").arg(qs(catalog->GetSystemName(position.FurnSys)));
        // Strike-plate systems are listed among the systems or, in most catalogs, on their own.
        std::string profile = catalog->GetSystemName(position.ProfSys);
        // An empty system name makes the code look the id up as a strike-plate system.
        if (profile.empty()) {
            profile = catalog->GetStrikeSystemName(position.ProfSys);
        }
        lines << QString::fromUtf8("Профиль: %1").arg(qs(profile));
        lines << QString::fromUtf8("Цвет: %1").arg(qs(catalog->GetColorName(position.Color)));
        lines << QString::fromUtf8("Фальц: %1").arg(qs(catalog->GetFalzName(position.Falz)));
        lines << QString::fromUtf8("Дорнмасс (ств 1 / ств 2): %1 / %2")
                     .arg(qs(catalog->GetDornName(position.LeftFlugel.Dorn)),
                          qs(catalog->GetDornName(position.RightFlugel.Dorn)));
        lines << QString::fromUtf8("Тип штульпа: %1").arg(qs(catalog->GetStulpName(position.StulpType)));
        lines << QString::fromUtf8("Тип створки: %1").arg(qs(catalog->GetOpenName(position.OpenType)));
        std::vector<std::string> names;
        // Each fitting name the position lists becomes its own line.
        position.ListFittingNames(*catalog, names);
        for (const std::string& name : names) {
            lines << qs(name);
        }
        // The text is set once, after every lookup has succeeded; a throw before this point leaves
        // the panel as cleared above.
        constructionInfo_->setPlainText(lines.join('\n'));
    } catch (const std::exception&) {
    }
    // The view is moved back to the first line after new text is set.
    constructionInfo_->moveCursor(QTextCursor::Start);
}

// Runs only from the paint box's paint event through eventFilter, where painting on that widget is
// allowed. The sketch fills the whole box at scale 1 with soAll.
void TOrderForm::paintSketch() {
    if (selected_ < 0 || selected_ >= order_->Count()) {
        return;
    }
    QPainter painter(paintBox_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QtCanvas canvas(painter);
    Draw(canvas, order_->Position(selected_), 0, 0, paintBox_->width(), paintBox_->height(), 1, soAll);
}

bool TOrderForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == paintBox_ && event->type() == QEvent::Paint) {
        paintSketch();
        // The paint event is consumed once the sketch is drawn.
        return true;
    }
    if (watched == panel1_ && event->type() == QEvent::MouseButtonRelease) {
        PostOrderPropertiesRequest();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TOrderForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a visible parent's state is saved: 1 for minimized, 2 for maximized, 0 otherwise.
    if (auto* window = parentWidget(); window != nullptr && window->isVisible()) {
        ctx_.Setup.TechnologOrderWinState = window->isMinimized() ? 1 : window->isMaximized() ? 2 : 0;
    }
}

void TOrderForm::closeEvent(QCloseEvent* event) {
    // For an unsaved order, Yes saves through the main window and keeps the window open if the
    // save fails; Cancel keeps it open; No closes it without saving.
    if (Unsaved()) {
        switch (ctx_.prompter.YesNoCancel("Сохранить заказ?")) {
        case YesNoCancelAnswer::Yes:
            if (!main_.SaveChild(*this)) {
                event->ignore();
                return;
            }
            break;
        case YesNoCancelAnswer::No:
            break;
        case YesNoCancelAnswer::Cancel:
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TOrderForm::PrintCommand() {
    // Does nothing when no position is included.
    if (order_->HasIncluded()) {
        ExecuteReportList(ctx_, *order_, this);
    }
}

void TOrderForm::exportOrder(ExportFormat format, const char* question) {
    if (!order_->HasIncluded() || !ctx_.prompter.Confirm(question)) {
        return;
    }
    // When the setup asks for it and some positions are excluded, a second confirmation is needed
    // before exporting only the included ones.
    if (ctx_.Setup.AlertIfNotFull && order_->IncludedCount() < order_->Count() &&
        !ctx_.prompter.Confirm("Заказ включен в расчет не полностью!\r\nПродолжать работу с выборкой?")) {
        return;
    }
    ExportOrder(format, ctx_, *order_, this);
}

void TOrderForm::SelectAll() {
    // The selection change this causes reaches selectionChanged through the list's signal.
    listView_->selectAll();
}

} // namespace kvf
