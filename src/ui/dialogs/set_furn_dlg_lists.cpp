// The additional complects page and the "Спецификация" page of the fittings dialog.

#include "base/number_format.h"
#include "base/prompter.h"
#include "catalog/catalog_lookups.h"
#include "catalog/tdm.h"
#include "model/construction.h"
#include "model/matlist_item.h"
#include "qt/qt_text.h"
#include "ui/dialogs/change_furn_dlg.h"
#include "ui/dialogs/select_complect_dlg.h"
#include "ui/dialogs/set_furn_dlg.h"
#include "ui/widgets/money_text.h"
#include "ui/windows/app_context.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvf {

namespace {

// Turns a UTF-8 source literal into a QString. Every Cyrillic caption and header on these two
// pages goes through it.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

// Lays out the additional complects page: a read-only two-column list with single-row selection,
// and Add/Delete buttons beside it. The event filter installed on the list lets plain Insert and
// Delete do what the buttons do.
void TSetFurnDlg::buildPage2(QWidget* page) {
    auto* layout = new QHBoxLayout(page);
    ComplectListView = new QTableWidget(0, 2, page);
    ComplectListView->setObjectName("ComplectListView");
    ComplectListView->setHorizontalHeaderLabels({u("№"), u("Комплект")});
    ComplectListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ComplectListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ComplectListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ComplectListView->verticalHeader()->hide();
    ComplectListView->horizontalHeader()->setStretchLastSection(true);
    ComplectListView->installEventFilter(this);
    layout->addWidget(ComplectListView, 1);
    auto* buttons = new QVBoxLayout;
    AddComplectBut = new QPushButton(u("Добавить"), page);
    AddComplectBut->setObjectName("AddComplectBut");
    DeleteComplectBut = new QPushButton(u("Удалить"), page);
    DeleteComplectBut->setObjectName("DeleteComplectBut");
    buttons->addWidget(AddComplectBut);
    buttons->addWidget(DeleteComplectBut);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(AddComplectBut, &QPushButton::clicked, this, &TSetFurnDlg::addComplect);
    connect(DeleteComplectBut, &QPushButton::clicked, this, &TSetFurnDlg::deleteComplect);
}

// Builds the composition page. Hidden column 0 carries, for each row, the sash and the item index
// it shows. editArticle and deleteArticle read the item back from there, so the visible numbering
// never has to match a table row.
void TSetFurnDlg::buildPage3(QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    ItemListView = new QTableWidget(0, 12, page);
    ItemListView->setObjectName("ItemListView");
    ItemListView->setHorizontalHeaderLabels({QString(), u("№"), u("Артикул #1"), u("Артикул #2"),
                                             u("Длина, мм"), u("Сторона №"), u("Кол."), u("Наименование"),
                                             u("Цена"), u("Стоимость"), u("Комплект"), u("Комментарий")});
    ItemListView->setColumnHidden(0, true);
    ItemListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ItemListView->setSelectionMode(QAbstractItemView::SingleSelection);
    ItemListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ItemListView->verticalHeader()->hide();
    ItemListView->verticalHeader()->setDefaultSectionSize(ItemListView->fontMetrics().height() + 6);
    layout->addWidget(ItemListView, 1);
    auto* row = new QHBoxLayout;
    AddArticleBut = new QPushButton(u("Добавить"), page);
    AddArticleBut->setObjectName("AddArticleBut");
    EditArticleBut = new QPushButton(u("Изменить"), page);
    EditArticleBut->setObjectName("EditArticleBut");
    DeleteArticleBut = new QPushButton(u("Удалить"), page);
    DeleteArticleBut->setObjectName("DeleteArticleBut");
    NoRecalcCheck = new QCheckBox(u("Не пересчитывать комплект"), page);
    NoRecalcCheck->setObjectName("NoRecalcCheck");
    CostPanel = new QLabel(page);
    CostPanel->setObjectName("CostPanel");
    CostPanel->setFrameShape(QFrame::Panel);
    CostPanel->setFrameShadow(QFrame::Sunken);
    CostPanel->setMinimumWidth(120);
    CostPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(AddArticleBut);
    row->addWidget(EditArticleBut);
    row->addWidget(DeleteArticleBut);
    row->addWidget(NoRecalcCheck);
    row->addStretch();
    row->addWidget(new QLabel(u("Итого:"), page));
    row->addWidget(CostPanel);
    layout->addLayout(row);
    connect(AddArticleBut, &QPushButton::clicked, this, &TSetFurnDlg::addArticle);
    connect(EditArticleBut, &QPushButton::clicked, this, &TSetFurnDlg::editArticle);
    // The lambda drops the row and column arguments; editArticle works on the current row, which
    // the double-click has already selected.
    connect(ItemListView, &QTableWidget::cellDoubleClicked, this, [this] { editArticle(); });
    connect(DeleteArticleBut, &QPushButton::clicked, this, &TSetFurnDlg::deleteArticle);
}

// Shows the additional complects of the sash shown, numbered from 1. An ID the catalog cannot name
// still gets a row, with a warning text, so it stays visible and can be deleted. The label below
// the pages is shown only while this sash's list is non-empty.
void TSetFurnDlg::fillComplectList() {
    const std::vector<std::string>& list = slots_[currentSash_ - 1].DopComplects;
    ComplectListView->setRowCount(static_cast<int>(list.size()));
    for (int r = 0; r < static_cast<int>(list.size()); ++r) {
        std::string name;
        if (!lookups_.TryGetComplectName(list[r], name))
            name = "------ НЕИЗВЕСТНЫЙ КОМПЛЕКТ: ПРОВЕРЬТЕ ДАННЫЕ ------";
        ComplectListView->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1) + "."));
        ComplectListView->setItem(r, 1, new QTableWidgetItem(qs(name)));
    }
    DopCompExistsLab->setVisible(!list.empty());
}

// Lets the user pick a complect from the catalog's complect table and appends its ID to the
// current sash's list. A cancelled picker or an empty ID changes nothing. Duplicates are not
// checked, so one complect can be listed twice. The new row, always the last, is selected.
void TSetFurnDlg::addComplect() {
    TSelectComplectDlg picker(ctx_.prompter, this);
    if (!picker.Execute(ctx_.Dm->T_FrnComp, "ID", "", 0, 0, {"Name"}))
        return;
    const std::string id = picker.Result();
    if (id.empty())
        return;
    slots_[currentSash_ - 1].DopComplects.push_back(id);
    fillComplectList();
    ComplectListView->selectRow(ComplectListView->rowCount() - 1);
}

// Takes only unmodified Insert and Delete pressed on the complect list, returning true so the list
// does not handle them as well. With a modifier held, or for any other widget or event, the base
// filter decides.
bool TSetFurnDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComplectListView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            addComplect();
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            deleteComplect();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Removes the complect of the selected row from the current sash's list; with no selection, or a
// row past the list's end, nothing happens. The selection then stays at the same row, or moves up
// when the last row was removed: deleting the second of three selects the new second, deleting the
// second of two selects the first.
void TSetFurnDlg::deleteComplect() {
    std::vector<std::string>& list = slots_[currentSash_ - 1].DopComplects;
    const int row = ComplectListView->currentRow();
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    list.erase(list.begin() + row);
    fillComplectList();
    if (!list.empty())
        ComplectListView->selectRow(std::min(row, static_cast<int>(list.size()) - 1));
}

// Rebuilds the whole table from the position's two compositions, left sash first. A sash with no
// composition is skipped. Before the right sash's items an empty row is inserted, even when the
// left sash has none. That row has no column-0 cell, so edit and delete ignore it.
void TSetFurnDlg::FillItemList() {
    ItemListView->setRowCount(0);
    // Each row is priced as the sash's material list prices it (an article with a length by the
    // metre), so the total is what the order window shows as the position's price.
    Money total;
    const ShownCurrency currency = ShownCurrencyOf(&lookups_, lookups_.Pricing().CurrencyID);
    // Only the price and cost columns (8 and 9) are right-aligned.
    auto cell = [this](int row, int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (column == 8 || column == 9)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ItemListView->setItem(row, column, item);
    };
    // The array order gives the sash numbers stored below: index 0 becomes 1 (left), index 1
    // becomes 2 (right).
    const TkvfFlugel* sashes[] = {&position_.LeftFlugel, &position_.RightFlugel};
    for (int s = 0; s < 2; ++s) {
        const TkvfFurnComp* comp = sashes[s]->FurnComp.get();
        if (comp == nullptr)
            continue;
        if (s == 1)
            ItemListView->insertRow(ItemListView->rowCount());
        for (int i = 0; i < comp->ItemCount(); ++i) {
            const TkvfFurnItem& item = comp->Item(i);
            const int row = ItemListView->rowCount();
            ItemListView->insertRow(row);
            auto* ref = new QTableWidgetItem;
            // UserRole holds the sash number and UserRole + 1 the item's index in that sash's
            // composition. editArticle and deleteArticle find the item by these two values.
            ref->setData(Qt::UserRole, s + 1);
            ref->setData(Qt::UserRole + 1, i);
            ItemListView->setItem(row, 0, ref);
            const ArticleInfo info = lookups_.GetArticleInfo(item.ID, true);
            const TkvfMatListItem line = PriceFurnItem(lookups_, item, true);
            total += line.Cost;
            cell(row, 1, qs(std::to_string(i + 1) + "."));
            cell(row, 2, qs(info.ProdArticle));
            cell(row, 3, qs(info.ProdArticle2));
            // A zero length leaves the cell empty; any other length is shown with one decimal.
            cell(row, 4, item.Length == 0 ? QString() : qs(FormatFixed(item.Length, 1)));
            cell(row, 5, QString::number(item.SideNo));
            cell(row, 6, QString::number(item.Count));
            cell(row, 7, qs(lookups_.GetArticleName(item.ID, true)));
            cell(row, 8, MoneyText(line.Price, currency));
            cell(row, 9, MoneyText(line.Cost, currency));
            if (item.Length > 0) {
                // Sold by the metre: the cost is the length in metres times the price, not the count.
                ItemListView->item(row, 9)->setToolTip(QString::number(line.Quantity) +
                                                       QString::fromUtf8(" × ") +
                                                       MoneyText(line.Price, currency));
            }
            cell(row, 10, qs(item.ParentComplect));
            cell(row, 11, qs(item.Comment));
        }
    }
    ItemListView->resizeColumnsToContents();
    // The total covers the items of both sashes, summed from the same priced lines shown in the
    // cost column.
    CostPanel->setText(MoneyText(total, currency));
}

// Asks the catalog for the article's name only to test it. Any exception from that lookup is shown
// as an error, and the article is refused.
bool TSetFurnDlg::knownArticle(const std::string& article) {
    // An article the catalog does not know could be neither priced nor printed.
    try {
        lookups_.GetArticleName(article, false);
        return true;
    } catch (const std::exception& e) {
        ctx_.prompter.Error(e.what());
        return false;
    }
}

// A hand-added article always goes into the left sash's composition, which is created if it has
// none. FindItem is given the entry's article, side and comment. When it finds an item, the
// entry's count is added to that item instead of a second row, e.g. adding 2 to an item with count
// 3 leaves one row with count 5. After every manual add, edit or delete, "Не пересчитывать
// комплект" is turned on.
void TSetFurnDlg::addArticle() {
    TChangeFurnDlg dialog(*ctx_.Dm, ctx_.prompter, this);
    TArticleEntry entry;
    entry.Count = 1;
    if (!dialog.Execute(entry) || entry.Article.empty() || !knownArticle(entry.Article))
        return;
    if (!position_.LeftFlugel.FurnComp)
        position_.LeftFlugel.FurnComp = std::make_unique<TkvfFurnComp>(&position_.LeftFlugel);
    TkvfFurnComp& comp = *position_.LeftFlugel.FurnComp;
    const int found = comp.FindItem(entry.Article, "", entry.SideNo, 0, entry.Comment);
    if (found >= 0)
        comp.Item(found).Count += entry.Count;
    else
        comp.AddItem(lookups_, entry.Article, "", entry.SideNo, entry.Count, entry.Comment, 0, true, "");
    NoRecalcCheck->setChecked(true);
    FillItemList();
}

// Edits the item the selected row points to through column 0; the separator row and an empty
// selection are ignored. The entry is prefilled from the item. Only OK with a non-empty article
// the catalog knows writes all five fields back. The table is then rebuilt and the same row
// selected again.
void TSetFurnDlg::editArticle() {
    const int row = ItemListView->currentRow();
    const QTableWidgetItem* ref = row >= 0 ? ItemListView->item(row, 0) : nullptr;
    if (ref == nullptr)
        return;
    TkvfFlugel& sash = ref->data(Qt::UserRole).toInt() == 1 ? position_.LeftFlugel : position_.RightFlugel;
    TkvfFurnItem& item = sash.FurnComp->Item(ref->data(Qt::UserRole + 1).toInt());
    TChangeFurnDlg dialog(*ctx_.Dm, ctx_.prompter, this);
    TArticleEntry entry{item.ID, item.SideNo, item.Comment, item.Length, item.Count};
    if (!dialog.Execute(entry) || entry.Article.empty() || !knownArticle(entry.Article))
        return;
    item.ID = entry.Article;
    item.SideNo = entry.SideNo;
    item.Comment = entry.Comment;
    item.Length = entry.Length;
    item.Count = entry.Count;
    NoRecalcCheck->setChecked(true);
    FillItemList();
    ItemListView->selectRow(row);
}

// Removes the item by the index stored in the row. The table is rebuilt afterwards because the
// items after it shift down by one index.
void TSetFurnDlg::deleteArticle() {
    const int row = ItemListView->currentRow();
    const QTableWidgetItem* ref = row >= 0 ? ItemListView->item(row, 0) : nullptr;
    if (ref == nullptr)
        return;
    TkvfFlugel& sash = ref->data(Qt::UserRole).toInt() == 1 ? position_.LeftFlugel : position_.RightFlugel;
    auto& items = sash.FurnComp->Items;
    items.erase(items.begin() + ref->data(Qt::UserRole + 1).toInt());
    NoRecalcCheck->setChecked(true);
    FillItemList();
}

} // namespace kvf
