/*
 * Implements the Prompter's notices and questions as Qt modal boxes parented on the prompter's
 * window, plus a busy cursor with a single slot. Each box runs through showBox, twoButtonBox or a
 * dialog of its own, inside an ArrowWhileShown guard that lays the arrow over any override cursor
 * only while the box exists. SetBusy and RestoreCursor keep at most one override of their own on
 * the application's cursor stack, tracked by busy_, and the destructor takes it off.
 */
#include "qt/qt_prompter.h"

#include "qt/db_lookup2_dlg.h"
#include "qt/qt_text.h"
#include "qt/two_button_dialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kvf {

namespace {

// The arrow cursor while a box is up, whatever the busy cursor shows.
class ArrowWhileShown {
public:
    // The arrow is pushed only when an override cursor is already set; with none, the normal
    // cursor already shows.
    ArrowWhileShown() : active_(QApplication::overrideCursor() != nullptr) {
        if (active_) {
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        }
    }
    // Pops only the arrow this guard pushed, so the busy cursor beneath comes back when the box
    // closes.
    ~ArrowWhileShown() {
        if (active_) {
            QApplication::restoreOverrideCursor();
        }
    }
    // Copying is deleted because two copies would pop the same pushed cursor twice.
    ArrowWhileShown(const ArrowWhileShown&) = delete;
    ArrowWhileShown& operator=(const ArrowWhileShown&) = delete;

private:
    bool active_;
};

QMessageBox::StandardButton showBox(QWidget* parent, QMessageBox::Icon icon, const char* caption,
                                    const std::string& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton) {
    ArrowWhileShown arrow;
    QMessageBox box(icon, QString::fromUtf8(caption), qs(text), buttons, parent);
    box.setDefaultButton(defaultButton);
    // exec gives the code of the standard button that closed the box, cast back to the enum for
    // the callers to compare.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The two-button box; with `cancel` a third button, "Отмена", that answers 0.
int twoButtonBox(QWidget* parent, const std::string& caption, const std::string& text,
                 const std::string& first, const std::string& second, bool cancel) {
    ArrowWhileShown arrow;
    TTwoButtonDialog dialog(qs(caption), qs(text), qs(first), qs(second), parent);
    if (cancel)
        dialog.AddCancelButton(QString::fromUtf8("Отмена"));
    const int result = dialog.exec();
    // The dialog ends with 1 or 2 from its buttons and with 0 when rejected; any other result is
    // also mapped to 0.
    return result == 1 || result == 2 ? result : 0;
}

} // namespace

QtPrompter::~QtPrompter() {
    RestoreCursor();
}

void QtPrompter::Warning(const std::string& text) {
    // Warning, Error and ContinueOrAbort beep before the box; Information and the plain questions
    // do not.
    QApplication::beep();
    showBox(parent_, QMessageBox::Warning, "Предупреждение", text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompter::Error(const std::string& text) {
    QApplication::beep();
    showBox(parent_, QMessageBox::Critical, "Ошибка", text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompter::Information(const std::string& text) {
    showBox(parent_, QMessageBox::Information, "Информация", text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompter::Confirm(const std::string& text) {
    // Only OK counts as agreement; Cancel gives false.
    return showBox(parent_, QMessageBox::Question, "Подтверждение", text,
                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) == QMessageBox::Ok;
}

bool QtPrompter::ContinueOrAbort(const std::string& text) {
    QApplication::beep();
    // Only OK continues; Abort gives false.
    return showBox(parent_, QMessageBox::Question, "Подтверждение", text,
                   QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok) == QMessageBox::Ok;
}

int QtPrompter::TwoButton(const std::string& caption, const std::string& text, const std::string& first,
                          const std::string& second) {
    return twoButtonBox(parent_, caption, text, first, second, false);
}

int QtPrompter::TwoButtonOrCancel(const std::string& caption, const std::string& text,
                                  const std::string& first, const std::string& second) {
    return twoButtonBox(parent_, caption, text, first, second, true);
}

YesNoCancelAnswer QtPrompter::YesNoCancel(const std::string& text) {
    // Any answer other than Yes or No, including Cancel, gives Cancel.
    switch (showBox(parent_, QMessageBox::Question, "Подтверждение", text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return YesNoCancelAnswer::Yes;
    case QMessageBox::No:
        return YesNoCancelAnswer::No;
    default:
        return YesNoCancelAnswer::Cancel;
    }
}

std::optional<std::string> QtPrompter::InputText(const std::string& caption, const std::string& prompt,
                                                 const std::string& initial) {
    ArrowWhileShown arrow;
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(qs(caption));
    dialog.setLabelText(qs(prompt));
    dialog.setTextValue(qs(initial));
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancelling gives no value, which is different from an accepted empty text (an empty string).
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // toStdString gives UTF-8, the same encoding that qs reads.
    return dialog.textValue().toStdString();
}

int QtPrompter::ChooseRow(const ChoiceList& list) {
    ArrowWhileShown arrow;
    TDBLookup2Dlg dialog(list, parent_);
    // The dialog's exec result is not read; the answer is the table's current row, -1 for an empty
    // list.
    dialog.exec();
    return dialog.CurrentRow();
}

void QtPrompter::SetBusy(BusyKind kind) {
    Qt::CursorShape shape = kind == BusyKind::Hourglass ? Qt::WaitCursor : Qt::BusyCursor;
    // While already busy, only the shape of our one override changes and nothing more is pushed.
    if (busy_) {
        QApplication::changeOverrideCursor(shape);
        return;
    }
    QApplication::setOverrideCursor(shape);
    busy_ = true;
}

void QtPrompter::RestoreCursor() {
    if (!busy_) {
        return;
    }
    // busy_ is cleared before the pop, and the early return makes a second RestoreCursor, or the
    // destructor after one, do nothing.
    busy_ = false;
    QApplication::restoreOverrideCursor();
}

} // namespace kvf
