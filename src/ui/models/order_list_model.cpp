/*
 * Table model holding a text snapshot of every registry row together with a list of marked rowids.
 * Reload walks the table once, formats each row's fields, and puts the table's cursor back where
 * it was. Marks are kept by rowid, not by row position, so they stay on their orders through a
 * re-read or a new sort order, and marks whose rows have gone are dropped. The mark methods change
 * only marks_ and then signal the whole check-box column.
 */
#include "ui/models/order_list_model.h"

#include "base/money.h"
#include "base/ole_date.h"
#include "catalog/catalog_lookups.h"
#include "catalog/table.h"
#include "qt/qt_text.h"
#include "ui/widgets/money_text.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace kvf {

TOrderListModel::TOrderListModel(QObject* parent) : QAbstractTableModel(parent) {}

void TOrderListModel::Reload(Table& table) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(static_cast<size_t>(table.RecordCount()));
    // Walking the table moves its cursor, so the current record's rowid is saved first; -1 when
    // there is no current record (RecNo below 0).
    const int64_t current = table.RecNo() >= 0 ? table.RowId() : -1;
    std::unique_ptr<CatalogLookups> lookups =
        catalog_ ? std::make_unique<CatalogLookups>(*catalog_) : nullptr;
    std::unordered_map<int, ShownCurrency> currencies;
    for (table.First(); !table.Eof(); table.Next()) {
        Row& r = rows_.emplace_back();
        r.RowId = table.RowId();
        r.No = qs(table.AsString("No"));
        r.RegDate = table.IsNull("RegDate") ? QString() : qs(FormatDate(table.AsFloat("RegDate")));
        r.Customer = qs(table.AsString("Customer"));
        r.Object = qs(table.AsString("Object"));
        const int currency = static_cast<int>(table.AsInteger("Currency"));
        // Each currency code is resolved once per reload: 500 rows in two currencies need two
        // lookups.
        auto shown = currencies.find(currency);
        if (shown == currencies.end())
            shown = currencies.emplace(currency, ShownCurrencyOf(lookups.get(), currency)).first;
        // The cost is read as raw money units and formatted with the currency found for its code.
        r.Cost = MoneyText(Money::FromRaw(table.AsMoneyUnits("Cost")), shown->second);
    }
    if (current >= 0)
        table.GotoRowId(current);
    std::unordered_set<int64_t> present;
    for (const Row& r : rows_)
        present.insert(r.RowId);
    // Marks {5, 9} with only rowid 5 still in the table become {5}; the remaining marks keep their
    // marking order.
    std::erase_if(marks_, [&](int64_t id) { return !present.contains(id); });
    endResetModel();
}

int TOrderListModel::RowOf(int64_t rowId) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].RowId == rowId)
            return static_cast<int>(i);
    return -1;
}

bool TOrderListModel::IsMarked(int row) const {
    // Linear in the number of marks. At throws for a row outside the snapshot.
    return std::find(marks_.begin(), marks_.end(), At(row).RowId) != marks_.end();
}

void TOrderListModel::ToggleMark(int row) {
    const int64_t id = At(row).RowId;
    auto it = std::find(marks_.begin(), marks_.end(), id);
    // A new mark is appended, so Marks() lists rowids in the order they were marked.
    if (it == marks_.end())
        marks_.push_back(id);
    else
        marks_.erase(it);
    marksChanged();
}

void TOrderListModel::Mark(int row) {
    // Marking an already marked row changes nothing and emits no signal.
    if (!IsMarked(row)) {
        marks_.push_back(At(row).RowId);
        marksChanged();
    }
}

void TOrderListModel::MarkAll() {
    // Replaces the marking order with the display order of the rows.
    marks_.clear();
    for (const Row& r : rows_)
        marks_.push_back(r.RowId);
    marksChanged();
}

void TOrderListModel::ClearMarks() {
    marks_.clear();
    marksChanged();
}

void TOrderListModel::marksChanged() {
    // Nothing is emitted for an empty model, because index(-1, ...) would be an invalid end of the
    // range.
    if (!rows_.empty())
        emit dataChanged(index(0, SelectedColumn), index(static_cast<int>(rows_.size()) - 1, SelectedColumn),
                         {Qt::CheckStateRole});
}

int TOrderListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TOrderListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TOrderListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // At throws for a row outside the snapshot instead of reading past it.
    const Row& r = At(index.row());
    if (role == Qt::CheckStateRole && index.column() == SelectedColumn)
        return IsMarked(index.row()) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == CostColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NoColumn:
        return r.No;
    case RegDateColumn:
        return r.RegDate;
    case CustomerColumn:
        return r.Customer;
    case ObjectColumn:
        return r.Object;
    case CostColumn:
        return r.Cost;
    default:
        return {};
    }
}

QVariant TOrderListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const captions[] = {"[...]",    "Номер заказа", "Дата",
                                           "Заказчик", "Объект",       "Стоимость"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

// Only the marks column is checkable. setData is not overridden, so a click on the box changes
// nothing by itself; marks change only through the mark methods.
Qt::ItemFlags TOrderListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == SelectedColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

} // namespace kvf
