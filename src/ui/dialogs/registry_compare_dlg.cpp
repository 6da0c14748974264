/*
 * Shows how registered orders compare with a catalog: a sortable summary table, plus a details
 * window opened by a double click. The constructor resolves each order's display currency once
 * into currencies_, which runs parallel to orders_. Sorting moves table rows, so each row's number
 * cell carries the order's original index under OrderIndexRole. ShowDetails maps a clicked row
 * back to orders_ and currencies_ through that index. The details window is created on first use,
 * then reused, its tree cleared and refilled for each order.
 */
#include "ui/dialogs/registry_compare_dlg.h"

#include "base/number_format.h"
#include "catalog/catalog_lookups.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvf {

namespace {

// A cell that sorts by a number of its own rather than by its text.
class NumberItem : public QTableWidgetItem {
public:
    // Amounts are right-aligned like numbers; number_ holds the value the cell sorts by.
    NumberItem(const QString& text, double number) : QTableWidgetItem(text), number_(number) {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // When both cells are NumberItems they compare by number, otherwise by text. As text, 1200
    // sorts before 950 because of its first character; as numbers, 950 comes first.
    bool operator<(const QTableWidgetItem& other) const override {
        const auto* item = dynamic_cast<const NumberItem*>(&other);
        return item != nullptr ? number_ < item->number_ : QTableWidgetItem::operator<(other);
    }

private:
    double number_;
};

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

QString quantity(float q) {
    return text(FormatFloatShort(q));
}

QString price(const std::optional<Money>& money, const ShownCurrency& currency) {
    // An absent price shows as a dash.
    return money ? MoneyText(*money, currency) : QString::fromUtf8("—");
}

// A role of its own, above Qt::UserRole, holds a row's index into orders_.
constexpr int OrderIndexRole = Qt::UserRole + 1;

} // namespace

TRegistryCompareDlg::TRegistryCompareDlg(std::vector<OrderComparison> orders, TDM& catalog, QWidget* parent)
    : QDialog(parent), orders_(std::move(orders)) {
    // The lookups are built once for all orders. currencies_[r] is then the display currency of
    // orders_[r].
    CatalogLookups lookups(catalog);
    for (const OrderComparison& o : orders_)
        currencies_.push_back(ShownCurrencyOf(&lookups, o.Currency));
    setObjectName("RegistryCompareDlg");
    setWindowTitle(QString::fromUtf8("Сравнение с каталогом"));
    auto* layout = new QVBoxLayout(this);
    summary_ = new QTableWidget(static_cast<int>(orders_.size()), 6, this);
    summary_->setObjectName("Summary");
    summary_->setHorizontalHeaderLabels(
        {QString::fromUtf8("Номер заказа"), QString::fromUtf8("Заказчик"), QString::fromUtf8("Было"),
         QString::fromUtf8("Стало"), QString::fromUtf8("Разница"), QString::fromUtf8("Позиции с ошибками")});
    summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summary_->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < static_cast<int>(orders_.size()); ++r) {
        const OrderComparison& o = orders_[static_cast<size_t>(r)];
        const ShownCurrency& currency = currencies_[static_cast<size_t>(r)];
        auto* no = new QTableWidgetItem(text(o.No));
        // The index is stored before sorting is turned on, so it still names the right order after
        // rows move.
        no->setData(OrderIndexRole, r);
        summary_->setItem(r, 0, no);
        summary_->setItem(r, 1, new QTableWidgetItem(text(o.Customer)));
        // Totals and difference are filled only for an order without an error. For an order with
        // an error, columns 2 to 4 get empty NumberItems valued 0. Sorting by those columns then
        // still compares numbers and ranks failed orders as zero, while column 5 shows the error
        // text.
        if (o.Error.empty()) {
            summary_->setItem(r, 2, new NumberItem(MoneyText(o.OldTotal, currency), o.OldTotal.ToDouble()));
            summary_->setItem(r, 3, new NumberItem(MoneyText(o.NewTotal, currency), o.NewTotal.ToDouble()));
            summary_->setItem(r, 4,
                              new NumberItem(MoneyText(o.Difference(), currency), o.Difference().ToDouble()));
            QStringList errors;
            for (const std::string& p : o.ErrorPositions())
                errors << text(p);
            summary_->setItem(r, 5, new QTableWidgetItem(errors.join(", ")));
        } else {
            for (int c = 2; c < 5; ++c)
                summary_->setItem(r, c, new NumberItem(QString(), 0));
            summary_->setItem(r, 5, new QTableWidgetItem(text(o.Error)));
        }
    }
    // Sorting is enabled only after every cell is set. With sorting on, setItem can move a row
    // while it is still being filled, so later cells of row r would land in the wrong row.
    summary_->setSortingEnabled(true);
    summary_->sortItems(0, Qt::AscendingOrder);
    summary_->horizontalHeader()->setStretchLastSection(true);
    summary_->resizeColumnsToContents();
    // The row passed here is the visual row after sorting; ShowDetails resolves it through the
    // stored index.
    connect(summary_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { ShowDetails(row); });
    layout->addWidget(summary_);
    resize(800, 500);
}

void TRegistryCompareDlg::ShowDetails(int row) {
    const QTableWidgetItem* no = summary_->item(row, 0);
    // A row with no number cell, such as an invalid row, shows nothing.
    if (no == nullptr)
        return;
    const size_t index = static_cast<size_t>(no->data(OrderIndexRole).toInt());
    const OrderComparison& o = orders_[index];
    const ShownCurrency& currency = currencies_[index];
    // The window and its tree are children of this dialog, built on the first call and reused
    // afterwards.
    if (details_ == nullptr) {
        details_ = new QDialog(this);
        details_->setObjectName("CompareDetails");
        auto* layout = new QVBoxLayout(details_);
        detailsTree_ = new QTreeWidget(details_);
        detailsTree_->setObjectName("DetailsTree");
        detailsTree_->setHeaderLabels({QString::fromUtf8("Позиция / артикул"),
                                       QString::fromUtf8("Кол-во было"), QString::fromUtf8("Кол-во стало"),
                                       QString::fromUtf8("Цена была"), QString::fromUtf8("Цена стала")});
        detailsTree_->setColumnWidth(0, 220);
        layout->addWidget(detailsTree_);
        details_->resize(700, 400);
    }
    details_->setWindowTitle(QString::fromUtf8("Заказ № ") + text(o.No));
    // Removes the previous order's items before this order's are added.
    detailsTree_->clear();
    // An order-level error comes first, as a top-level item.
    if (!o.Error.empty())
        new QTreeWidgetItem(detailsTree_, {text(o.Error)});
    // Each position becomes a top-level item. Its children are its old and new errors, then one
    // item per changed article with old and new quantity and price.
    for (const PositionComparison& p : o.Positions) {
        auto* position = new QTreeWidgetItem(detailsTree_, {QString::fromUtf8("Позиция ") + text(p.No)});
        if (!p.Old.Error.empty())
            new QTreeWidgetItem(position, {QString::fromUtf8("Было: ") + text(p.Old.Error)});
        if (!p.New.Error.empty())
            new QTreeWidgetItem(position, {QString::fromUtf8("Стало: ") + text(p.New.Error)});
        for (const ArticleChange& c : p.Changes)
            new QTreeWidgetItem(position, {text(c.ID), quantity(c.OldQuantity), quantity(c.NewQuantity),
                                           price(c.OldPrice, currency), price(c.NewPrice, currency)});
        position->setExpanded(true);
    }
    // The window is shown without blocking; raise brings it forward when it is already open behind
    // the summary.
    details_->show();
    details_->raise();
}

} // namespace kvf
