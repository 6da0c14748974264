/*
 * Builds the start-up recovery dialog as a table with one row per recovered copy. Each row shows
 * when the copy was written, its document title or damage message, an action combo and a file
 * path. Row i always shows copies[i]. Each combo stores a RecoveryChoice as the item data of every
 * entry. SetChoice and Choice therefore work through that data, not through item positions,
 * because damaged and intact copies offer different entries. The OK and Cancel buttons come from
 * MakeOkCancelRow.
 */
#include "ui/dialogs/recovery_dlg.h"

#include "qt/ok_cancel_buttons.h"
#include "qt/qt_text.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvf {

namespace {

// A damaged copy (non-empty Problem) shows the path of the copy itself: its image file, or its
// info file when the image path is empty. An intact copy shows the real file it belongs to, or a
// placeholder when that file name is empty.
QString fileText(const RecoveredCopy& copy) {
    if (!copy.Problem.empty()) {
        return qs(copy.ImageFile.empty() ? copy.InfoFile : copy.ImageFile);
    }
    return copy.Info.RealFile.empty() ? QString::fromUtf8("(не сохранялся)") : qs(copy.Info.RealFile);
}

QString documentText(const RecoveredCopy& copy) {
    // A damaged copy shows its problem text after a prefix, in place of a title.
    if (!copy.Problem.empty()) {
        return QString::fromUtf8("Копия повреждена: ") + qs(copy.Problem);
    }
    return qs(copy.Info.Title);
}

} // namespace

TRecoveryDlg::TRecoveryDlg(const std::vector<RecoveredCopy>& copies, QWidget* parent) : QDialog(parent) {
    setObjectName("RecoveryDlg");
    setWindowTitle(QString::fromUtf8("Восстановление документов"));
    auto* layout = new QVBoxLayout(this);
    auto* note =
        new QLabel(QString::fromUtf8("Программа была завершена аварийно. Остались копии несохраненных "
                                     "документов.\nОткрытый документ нужно сохранить: копия сама "
                                     "файл не заменяет."),
                   this);
    note->setObjectName("NoteLabel");
    layout->addWidget(note);

    // Rows follow the order of copies, so a row index is also an index into copies. The four
    // columns are laid out by the Column enum.
    table_ = new QTableWidget(static_cast<int>(copies.size()), 4, this);
    table_->setObjectName("CopyTable");
    table_->setHorizontalHeaderLabels({QString::fromUtf8("Время"), QString::fromUtf8("Документ"),
                                       QString::fromUtf8("Действие"), QString::fromUtf8("Файл")});
    table_->verticalHeader()->hide();
    // Cells are read-only and cannot be selected, so the combos are the only part of a row the
    // user can change.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    for (int row = 0; row < table_->rowCount(); ++row) {
        const RecoveredCopy& copy = copies[static_cast<size_t>(row)];
        // Info.Time is read as seconds since the Unix epoch and shown in local time as
        // day.month.year hours:minutes.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(copy.Info.Time);
        table_->setItem(row, TimeColumn, new QTableWidgetItem(time.toString("dd.MM.yyyy hh:mm")));
        auto* document = new QTableWidgetItem(documentText(copy));
        // Only an intact copy gets a tooltip naming the process id and host that wrote it.
        if (copy.Problem.empty()) {
            document->setToolTip(QString::fromUtf8("Копию записала программа %1 на компьютере %2")
                                     .arg(copy.Info.Pid)
                                     .arg(qs(copy.Info.Host)));
        }
        table_->setItem(row, DocumentColumn, document);
        auto* file = new QTableWidgetItem(fileText(copy));
        file->setToolTip(file->text()); // a long path is cut at the dialog's edge
        table_->setItem(row, FileColumn, file);
        auto* combo = new QComboBox(table_);
        // Open is added only for an intact copy. A damaged copy's combo therefore has two entries
        // and an intact one has three, so the same choice can sit at different indexes.
        if (copy.Problem.empty()) {
            combo->addItem(QString::fromUtf8("Открыть"), static_cast<int>(RecoveryChoice::Open));
        }
        combo->addItem(QString::fromUtf8("Удалить копию"), static_cast<int>(RecoveryChoice::Discard));
        combo->addItem(QString::fromUtf8("Оставить на потом"), static_cast<int>(RecoveryChoice::Keep));
        // Open is preselected for an intact copy and the last entry, Keep, for a damaged one. For
        // example, a damaged copy has count 2, so index 1 (Keep) is chosen.
        combo->setCurrentIndex(copy.Problem.empty() ? 0 : combo->count() - 1);
        table_->setCellWidget(row, ChoiceColumn, combo);
    }
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumWidth(860);
    layout->addWidget(table_);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    okBut_ = buttons.Ok;
    cancelBut_ = buttons.Cancel;
    layout->addLayout(buttons.Layout);
}

QComboBox* TRecoveryDlg::ChoiceCombo(int row) const {
    // cellWidget gives nullptr for a cell without a widget, and qobject_cast of nullptr stays
    // nullptr.
    return qobject_cast<QComboBox*>(table_->cellWidget(row, ChoiceColumn));
}

void TRecoveryDlg::SetChoice(int row, RecoveryChoice choice) {
    QComboBox* combo = ChoiceCombo(row);
    // findData gives -1 when this row's combo lacks the choice, for example Open on a damaged
    // copy. The current choice is then left unchanged.
    const int index = combo->findData(static_cast<int>(choice));
    if (index >= 0) {
        combo->setCurrentIndex(index);
    }
}

RecoveryChoice TRecoveryDlg::Choice(int row) const {
    // Turns the stored int back into the enum. This relies on the constructor storing every entry
    // as static_cast<int> of a RecoveryChoice.
    return static_cast<RecoveryChoice>(ChoiceCombo(row)->currentData().toInt());
}

} // namespace kvf
