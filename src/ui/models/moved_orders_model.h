#pragma once
// TMovedOrdersModel: the order files of the archive or the recycled folder as
// the registry window lists them (registry/order_restore.h): number, date and
// customer read from each file, and the file's name. A file that cannot be read
// shows its error in place of the customer.

#include "registry/order_restore.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace kvf {

class TMovedOrdersModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NoColumn, RegDateColumn, CustomerColumn, FileColumn, ColumnCount };

    explicit TMovedOrdersModel(QObject* parent = nullptr);

    // Lists the folder afresh; nothing when it is not configured.
    void Reload(const std::string& folder);

    const MovedOrder& At(int row) const { return orders_.at(static_cast<size_t>(row)); }
    // The row of that file, -1 when none.
    int RowOf(const std::string& file) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<MovedOrder> orders_;
};

} // namespace kvf
