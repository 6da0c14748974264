/*
 * A modal chooser that shows a ChoiceList as a read-only table with its caption, message and
 * column headers, preselects a row, and reports the table's current row through CurrentRow after
 * it closes. A double click, Enter or Return in the table, or the OK button, accepts the dialog;
 * Cancel rejects it. CurrentRow reads the current row whether the dialog was accepted or not. F3
 * switches the table between selecting whole rows and selecting single cells.
 */
#include "qt/db_lookup2_dlg.h"
#include "qt/qt_text.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvf {

TDBLookup2Dlg::TDBLookup2Dlg(const ChoiceList& list, QWidget* parent) : QDialog(parent) {
    setWindowTitle(qs(list.Caption));
    auto* layout = new QVBoxLayout(this);
    if (!list.Message.empty()) {
        auto* message = new QLabel(qs(list.Message), this);
        message->setWordWrap(true);
        layout->addWidget(message);
    }
    // The column count is the larger of the header count and the longest row, so a row longer than
    // the header list still gets every cell.
    int columns = static_cast<int>(list.Columns.size());
    for (const auto& row : list.Rows) {
        columns = std::max(columns, static_cast<int>(row.size()));
    }
    table_ = new QTableWidget(static_cast<int>(list.Rows.size()), columns, this);
    table_->setObjectName("ChoiceTable");
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    QStringList headers;
    for (const auto& column : list.Columns) {
        headers << qs(column);
    }
    table_->setHorizontalHeaderLabels(headers);
    // With no column names the header row is hidden entirely.
    if (list.Columns.empty()) {
        table_->horizontalHeader()->hide();
    }
    for (int r = 0; r < static_cast<int>(list.Rows.size()); ++r) {
        const auto& row = list.Rows[r];
        // A row shorter than the column count leaves its trailing cells without items.
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            table_->setItem(r, c, new QTableWidgetItem(qs(row[c])));
        }
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    if (!list.Rows.empty()) {
        // An Initial outside the rows falls back to the first row: with 5 rows, an Initial of 7 or
        // -1 selects row 0.
        int initial =
            list.Initial >= 0 && list.Initial < static_cast<int>(list.Rows.size()) ? list.Initial : 0;
        table_->selectRow(initial);
        // Setting the current cell also sets the current row that CurrentRow returns and that F3
        // selects again.
        table_->setCurrentCell(initial, 0);
    }
    connect(table_, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    // The filter lets eventFilter turn Enter and Return in the table into acceptance.
    table_->installEventFilter(this);
    layout->addWidget(table_);

    auto* buttons = new QDialogButtonBox(this);
    OkBut = buttons->addButton(QString::fromUtf8("&OK"), QDialogButtonBox::AcceptRole);
    OkBut->setObjectName("OkBut");
    CancelBut = buttons->addButton(QString::fromUtf8("&Cancel"), QDialogButtonBox::RejectRole);
    CancelBut->setObjectName("CancelBut");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // When the toggle goes back to row mode, the current row is selected again so the highlight
    // covers the whole row rather than the one cell.
    connect(f3, &QShortcut::activated, this, [this] {
        table_->setSelectionBehavior(table_->selectionBehavior() == QAbstractItemView::SelectRows
                                         ? QAbstractItemView::SelectItems
                                         : QAbstractItemView::SelectRows);
        const int row = table_->currentRow();
        if (row >= 0 && table_->selectionBehavior() == QAbstractItemView::SelectRows)
            table_->selectRow(row);
    });
    resize(480, 320);
}

int TDBLookup2Dlg::CurrentRow() const {
    // Gives -1 for an empty table; otherwise the table's current row, which is itself -1 when no
    // cell is current.
    return table_->rowCount() == 0 ? -1 : table_->currentRow();
}

bool TDBLookup2Dlg::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the table are handled here; Enter and Return accept the dialog and are
    // consumed, so the table never receives them.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDBLookup2Dlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the table after the base show, so arrow keys and Enter act on the list without
    // a click first.
    table_->setFocus();
}

} // namespace kvf
