#pragma once
// The arrow in a column header that tells which column a list is sorted by.
// The lists sort in their own code (ascending only), so the header is told.

#include <QHeaderView>

namespace kvf {

inline void ShowSortIndicator(QHeaderView* header, int column) {
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, Qt::AscendingOrder);
}

} // namespace kvf
