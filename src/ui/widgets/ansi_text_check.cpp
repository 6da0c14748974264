/*
 * Checks a dialog's line edits and plain text memos for text that NonAnsiMessage refuses, and
 * stops at the first one. The prompter shows that edit's refusal after bringIntoView has made the
 * edit visible.
 */
#include "ui/widgets/ansi_text_check.h"

#include "base/prompter.h"
#include "base/text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace kvf {

namespace {

QString typedText(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return memo->toPlainText();
    return {};
}

// Makes every page on the way from `dialog` down to `widget` the current one.
void bringIntoView(QWidget& dialog, QWidget* widget) {
    // Walks up the parents until the dialog is reached. Each widget whose parent is a
    // QStackedWidget becomes that stack's current page, so nested pages all turn.
    for (QWidget* child = widget; child != nullptr && child != &dialog; child = child->parentWidget()) {
        if (auto* pages = qobject_cast<QStackedWidget*>(child->parentWidget()))
            pages->setCurrentWidget(child);
    }
}

} // namespace

bool AnsiTextsAccepted(QWidget& dialog, Prompter& prompter) {
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QPlainTextEdit*>(widget))
            continue;
        const std::string refusal = NonAnsiMessage(typedText(widget).toStdString());
        // An empty message means the text converts whole.
        if (refusal.empty())
            continue;
        bringIntoView(dialog, widget);
        widget->setFocus();
        prompter.Warning(refusal);
        return false;
    }
    return true;
}

} // namespace kvf
