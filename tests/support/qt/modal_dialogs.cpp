/*
 * Answers modal dialogs by polling. Each helper starts a 5 ms repeating timer whose slot looks at
 * the application's active modal widget. Once a visible one passes the filter, the slot stops the
 * timer and runs the action. The timer fires from whichever event loop is running, so the action
 * runs inside the dialog's own exec loop. WhenModalsShown chains its actions by arming the next
 * one only after the previous one has run.
 */
#include "modal_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace kvf::test {

namespace {

// Polls for the next visible modal widget that `accepts` takes, then runs `action` on it once.
void whenModalShown(std::function<bool(QWidget*)> accepts, std::function<void(QWidget*)> action) {
    // The lambda holds the shared_ptr, so the timer lives on after this function returns.
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(5);
    QObject::connect(timer.get(), &QTimer::timeout, [timer, accepts, action] {
        QWidget* modal = QApplication::activeModalWidget();
        // A missing, hidden or unaccepted widget is skipped, and the next tick tries again.
        if (modal == nullptr || !modal->isVisible() || !accepts(modal)) {
            return;
        }
        // The timer stops before the action runs, because the action may start another modal loop
        // in which a still-running timer would fire again.
        timer->stop();
        action(modal);
    });
    timer->start();
}

} // namespace

void WhenModalShown(std::function<void(QWidget*)> action) {
    whenModalShown([](QWidget*) { return true; }, std::move(action));
}

void WhenModalsShown(std::vector<std::function<void(QWidget*)>> actions) {
    if (actions.empty()) {
        return;
    }
    auto first = actions.front();
    actions.erase(actions.begin());
    // The rest of the actions are armed only from inside the first action, so each one waits for a
    // modal that is current after the previous action has run.
    WhenModalShown([first, rest = std::move(actions)](QWidget* modal) {
        first(modal);
        WhenModalsShown(rest);
    });
}

void AnswerMessageBox(QMessageBox::StandardButton button) {
    whenModalShown([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                   [button](QWidget* modal) { static_cast<QMessageBox*>(modal)->button(button)->click(); });
}

void ChooseFiles(const std::vector<std::string>& names) {
    WhenModalShown([names](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        // A single name is passed as it stands, the way it would be typed into the name field.
        if (names.size() == 1) {
            dialog->selectFile(QString::fromStdString(names.front()));
        } else {
            QString selection;
            for (const std::string& name : names) {
                // Several names become one list of quoted names separated by spaces, for example
                // "a.kvf" "b.kvf".
                selection += "\"" + QString::fromStdString(name) + "\" ";
            }
            dialog->selectFile(selection.trimmed());
        }
        static_cast<QDialog*>(dialog)->accept();
    });
}

} // namespace kvf::test
