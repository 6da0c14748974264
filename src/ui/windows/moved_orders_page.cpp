/*
 * Shows the moved order files of one folder in a read-only, multi-row table, under a tool bar
 * holding the restore action the caller passes in. Reload rereads the folder into the model, then
 * puts back the chosen rows and the current row by file name, with selection signals blocked, and
 * emits ChosenChanged once. Chosen gives the selected orders top to bottom, and a double click
 * emits OpenRequested.
 */
#include "ui/windows/moved_orders_page.h"

#include "ui/models/moved_orders_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kvf {

TMovedOrdersPage::TMovedOrdersPage(std::string folder, QAction* restore, QWidget* parent)
    : QWidget(parent), folder_(std::move(folder)) {
    auto* tools = new QToolBar(this);
    tools->setObjectName("RestoreToolBar");
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addAction(restore);

    model_ = new TMovedOrdersModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName("MovedGrid");
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setAlternatingRowColors(true);
    // Row height is the font height plus 6 pixels.
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(TMovedOrdersModel::NoColumn, 120);
    grid_->setColumnWidth(TMovedOrdersModel::RegDateColumn, 90);
    grid_->setColumnWidth(TMovedOrdersModel::CustomerColumn, 260);
    // Every selection change is forwarded as ChosenChanged, so the owner can update actions such
    // as restore.
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMovedOrdersPage::ChosenChanged);
    connect(grid_, &QTableView::doubleClicked, this, &TMovedOrdersPage::OpenRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(grid_);
}

void TMovedOrdersPage::Reload() {
    // Kept by file name, not by row, since a reload can reorder or drop rows.
    std::vector<std::string> chosen;
    for (const MovedOrder& order : Chosen())
        chosen.push_back(order.File);
    const QModelIndex current = grid_->currentIndex();
    // With no current row, position 0 is used for the fallback below.
    const int position = current.isValid() ? current.row() : 0;
    const std::string currentFile = current.isValid() ? model_->At(position).File : std::string();
    {
        // Keeps the rebuilding of the selection silent; a single ChosenChanged follows at the end.
        const QSignalBlocker block(grid_->selectionModel());
        model_->Reload(folder_);
        QItemSelectionModel& selection = *grid_->selectionModel();
        // Files no longer in the folder give row -1 and are skipped.
        for (const std::string& file : chosen)
            if (const int row = model_->RowOf(file); row >= 0)
                selection.select(model_->index(row, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (const int row = model_->RowOf(currentFile); row >= 0)
            selection.setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
        // Nothing chosen is left: the row now in the current one's place is, as in the registry's list.
        if (!selection.hasSelection() && model_->rowCount() > 0)
            selection.setCurrentIndex(model_->index(std::min(position, model_->rowCount() - 1), 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Emitted even when the chosen set did not change.
    emit ChosenChanged();
}

std::vector<MovedOrder> TMovedOrdersPage::Chosen() const {
    // selectedRows follows the order in which ranges were selected; sorting makes the result
    // follow the rows, e.g. rows chosen as 5 then 2 come back as 2, 5.
    QModelIndexList rows = grid_->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<MovedOrder> chosen;
    for (const QModelIndex& index : rows)
        chosen.push_back(model_->At(index.row()));
    return chosen;
}

} // namespace kvf
