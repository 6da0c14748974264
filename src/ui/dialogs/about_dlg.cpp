/*
 * Builds a borderless about box: a raised box frame fills the dialog and holds a large bold
 * centred product label, a read-only six-row, two-column table of label and value pairs, and an OK
 * button that accepts. Only the build row is computed, from ExeFileVersion(); every other value is
 * fixed text.
 */
#include "ui/dialogs/about_dlg.h"

#include "base/version.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvf {

// With FramelessWindowHint there is no title bar. The frame added below with zero outer margins is
// the dialog's only visible border.
TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("AboutDlg");
    setWindowTitle(QString::fromUtf8("О программе"));
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);

    auto* product = new QLabel(QString::fromUtf8("KORVENA ФУРНИТУРА"), frame);
    product->setObjectName("ProductLabel");
    QFont font = product->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 6);
    product->setFont(font);
    product->setAlignment(Qt::AlignCenter);
    layout->addWidget(product);

    const QString rows[][2] = {
        {QString::fromUtf8("Версия"), "3.81"},
        {QString::fromUtf8("Сборка"), QString::fromStdString(ExeFileVersion())},
        {QString::fromUtf8("Редакция"), QString::fromUtf8("Русская")},
        {QString::fromUtf8("Версия *.kvf"), "26.12.2019"},
        {QString::fromUtf8("Версия *.ksf"), "06.10.2015"},
        {QString::fromUtf8("Модификация"), "3.81.5.400"},
    };
    // The 6 by 2 table size and the loop bounds below must match the rows array, since both are
    // written out by hand.
    grid_ = new QTableWidget(6, 2, frame);
    grid_->setObjectName("Grid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // With no edit triggers and no selection, the grid only displays values.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 2; ++c) {
            grid_->setItem(r, c, new QTableWidgetItem(rows[r][c]));
        }
    }
    // The columns are first fitted to their contents, and then the last one stretches to fill the
    // width.
    grid_->resizeColumnsToContents();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // This assumes every row is as tall as row 0, plus 4 pixels of margin. A row height of 30
    // gives a minimum height of 184.
    grid_->setMinimumHeight(grid_->rowHeight(0) * 6 + 4);
    layout->addWidget(grid_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, frame);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(360, 300);
}

} // namespace kvf
