/*
 * Table model over a snapshot of moved order files: Reload replaces the whole list from
 * ListMovedOrders in one model reset, and data maps each MovedOrder onto four columns. An entry
 * with a non-empty Error counts as unreadable: it shows no date, and its customer cell shows the
 * error in red, with CR-LF turned into spaces so it fits on one line.
 */
#include "ui/models/moved_orders_model.h"

#include "base/ole_date.h"
#include "qt/qt_text.h"

#include <QBrush>
#include <QFileInfo>

namespace kvf {

TMovedOrdersModel::TMovedOrdersModel(QObject* parent) : QAbstractTableModel(parent) {}

void TMovedOrdersModel::Reload(const std::string& folder) {
    beginResetModel();
    orders_ = ListMovedOrders(folder);
    endResetModel();
}

// Linear search for the first entry whose File matches exactly.
int TMovedOrdersModel::RowOf(const std::string& file) const {
    for (size_t i = 0; i < orders_.size(); ++i)
        if (orders_[i].File == file)
            return static_cast<int>(i);
    return -1;
}

int TMovedOrdersModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(orders_.size());
}

int TMovedOrdersModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TMovedOrdersModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the list, so an index older than the last reset reads as empty
    // instead of reaching At.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const MovedOrder& order = At(index.row());
    const bool unreadable = !order.Error.empty();
    if (role == Qt::ForegroundRole && unreadable && index.column() == CustomerColumn)
        return QBrush(Qt::red);
    if (role == Qt::ToolTipRole)
        return qs(index.column() == FileColumn ? order.File : order.Error);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NoColumn:
        return qs(order.No);
    case RegDateColumn:
        return unreadable ? QString() : qs(FormatDate(order.RegDate));
    case CustomerColumn:
        return unreadable ? qs(order.Error).replace("\r\n", " ") : qs(order.Customer);
    case FileColumn:
        return QFileInfo(qs(order.File)).fileName();
    default:
        return {};
    }
}

QVariant TMovedOrdersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const captions[] = {"Номер заказа", "Дата", "Заказчик", "Файл"};
    // A section outside the four captions gives a null value.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

} // namespace kvf
