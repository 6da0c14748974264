/*
 * Shows an order's positions as a flat list whose row i is position i of the order. Fill rebuilds
 * all rows at once, and CurrentIndex, SelectedIndices and SelectIndex translate between rows and
 * position indices. A drag within the list does not move rows itself; it only emits RowDropped
 * with the two row indices.
 */
#include "ui/widgets/position_list.h"

#include "model/order.h"
#include "qt/qt_text.h"
#include "ui/widgets/money_text.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>

namespace kvf {

TPositionList::TPositionList(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("ListView");
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSortingEnabled(false);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setHeaderLabels({"[..]", QString::fromUtf8("Позиция"), QString::fromUtf8("Ширина"),
                     QString::fromUtf8("Высота"), QString::fromUtf8("Кол-во"),
                     QString::fromUtf8("Наименование"), QString::fromUtf8("Цена"),
                     QString::fromUtf8("Стоимость")});
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    // One width per Column value in enum order, so the array has to grow with the enum.
    const int widths[] = {36, 70, 64, 64, 56, 240, 130, 130};
    for (int column = CheckColumn; column <= TotalColumn; ++column) {
        setColumnWidth(column, widths[column]);
    }
}

void TPositionList::Fill(const TkvfOrder& order, const ShownCurrency& currency) {
    // Signals stay blocked while rows are removed and added, so setting check states reports no
    // item changes; afterwards the earlier blocking state is restored rather than simply
    // unblocked.
    const bool blocked = blockSignals(true);
    setUpdatesEnabled(false);
    clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(order.Count());
    for (int i = 0; i < order.Count(); ++i) {
        const TkvfConstruction& position = order.Position(i);
        std::int32_t width = 0;
        std::int32_t height = 0;
        position.GetSize(width, height);
        auto* item = new QTreeWidgetItem(
            QStringList{QString(), qs(position.No), QString::number(width), QString::number(height),
                        QString::number(position.Number), qs(position.Name),
                        MoneyText(position.Cost, currency), MoneyText(position.PositionTotal(), currency)});
        // Rows can be selected, checked and dragged but not edited; ItemIsDropEnabled lets a row
        // be a drop target.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                       Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren);
        item->setCheckState(CheckColumn, position.Included ? Qt::Checked : Qt::Unchecked);
        item->setTextAlignment(CostColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(TotalColumn, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // All rows go in with one call while painting is off.
    addTopLevelItems(items);
    setUpdatesEnabled(true);
    blockSignals(blocked);
}

int TPositionList::CurrentIndex() const {
    QTreeWidgetItem* current = currentItem();
    // The current item counts only when it is also selected; otherwise the first selected item is
    // used, and -1 is returned when nothing is selected.
    if (current != nullptr && current->isSelected()) {
        return indexOfTopLevelItem(current);
    }
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.front());
}

std::vector<int> TPositionList::SelectedIndices() const {
    std::vector<int> indices;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected()) {
            indices.push_back(i);
        }
    }
    return indices;
}

void TPositionList::SelectIndex(int index) {
    // A negative index, or one past the last row, finds no item and leaves the list with no
    // selection and no current row.
    QTreeWidgetItem* item = index >= 0 ? topLevelItem(index) : nullptr;
    if (item == nullptr) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    clearSelection();
    setCurrentItem(item);
    item->setSelected(true);
    scrollToItem(item);
}

void TPositionList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPositionList::dragMoveEvent(QDragMoveEvent* event) {
    // Drops are offered only over a row, so dropping onto empty space below the rows is refused.
    if (event->source() == this && itemAt(event->position().toPoint()) != nullptr) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TPositionList::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // The dragged row is taken to be the current one; dropping a row onto itself still emits
    // RowDropped with two equal indices.
    const int from = CurrentIndex();
    if (event->source() != this || target == nullptr || from < 0) {
        event->ignore();
        return;
    }
    // The list is rebuilt from the order; Qt must not move the row itself.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    emit RowDropped(from, indexOfTopLevelItem(target));
}

void TPositionList::keyPressEvent(QKeyEvent* event) {
    // Enter is consumed here and is not passed on to the tree widget.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit EnterPressed();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace kvf
