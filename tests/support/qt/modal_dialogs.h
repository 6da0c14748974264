#pragma once
// Answers modal dialogs from a test: an action runs on the next modal widget
// that comes up after the call, from inside its event loop (also when it opens
// inside another dialog's loop).

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace kvf::test {

// Runs `action` on the next visible modal widget.
void WhenModalShown(std::function<void(QWidget*)> action);
// Runs one action on each modal widget, in order, as they come up.
void WhenModalsShown(std::vector<std::function<void(QWidget*)>> actions);

// Clicks `button` of the next message box.
void AnswerMessageBox(QMessageBox::StandardButton button);
// Accepts the next file dialog with these names chosen in its folder (one name: typed in).
void ChooseFiles(const std::vector<std::string>& names);

} // namespace kvf::test
