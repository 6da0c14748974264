/*
 * Builds a row of auto-raised tool buttons, one for each NavButton passed and in the order passed.
 * Each shows a standard style icon and the same hint as tooltip and status tip. Every button calls
 * Click, which acts on the grid's current model. The moving buttons go through GoToRow, so leaving
 * an edited row posts just as it does in the grid. Insert, delete, edit, post, cancel and refresh
 * call the model or the grid directly.
 */
#include "ui/widgets/db_navigator.h"

#include "base/prompter.h"
#include "ui/models/table_model.h"
#include "ui/widgets/data_grid.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace kvf {

QString TDBNavigator::Hint(NavButton button) {
    switch (button) {
    case NavButton::First:
        return QString::fromUtf8("Первая");
    case NavButton::PriorPage:
        return QString::fromUtf8("Предыдущая страница");
    case NavButton::Prior:
        return QString::fromUtf8("Предыдущая");
    case NavButton::Next:
        return QString::fromUtf8("Следующая");
    case NavButton::NextPage:
        return QString::fromUtf8("Следующая страница");
    case NavButton::Last:
        return QString::fromUtf8("Последняя");
    case NavButton::Insert:
        return QString::fromUtf8("Новая запись");
    case NavButton::Delete:
        return QString::fromUtf8("Удалить запись");
    case NavButton::Edit:
        return QString::fromUtf8("Редактировать");
    case NavButton::Post:
        return QString::fromUtf8("Записать изменения");
    case NavButton::Cancel:
        return QString::fromUtf8("Отменить изменения");
    case NavButton::Refresh:
        return QString::fromUtf8("Обновить данные");
    }
    // This is reached only for a value outside the enum, and the hint is then empty.
    return {};
}

namespace {

QStyle::StandardPixmap iconOf(NavButton button) {
    switch (button) {
    case NavButton::First:
        return QStyle::SP_MediaSkipBackward;
    case NavButton::PriorPage:
    case NavButton::Prior:
        return QStyle::SP_MediaSeekBackward;
    case NavButton::Next:
    case NavButton::NextPage:
        return QStyle::SP_MediaSeekForward;
    case NavButton::Last:
        return QStyle::SP_MediaSkipForward;
    case NavButton::Insert:
        return QStyle::SP_FileDialogNewFolder;
    case NavButton::Delete:
        return QStyle::SP_TrashIcon;
    case NavButton::Edit:
        return QStyle::SP_FileDialogContentsView;
    case NavButton::Post:
        return QStyle::SP_DialogApplyButton;
    case NavButton::Cancel:
        return QStyle::SP_DialogCancelButton;
    case NavButton::Refresh:
        return QStyle::SP_BrowserReload;
    }
    return QStyle::SP_CustomBase;
}

} // namespace

TDBNavigator::TDBNavigator(TDataGrid& grid, Prompter& prompter, std::vector<NavButton> buttons,
                           QWidget* parent)
    : QWidget(parent), grid_(grid), prompter_(prompter) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (NavButton button : buttons) {
        auto* tool = new QToolButton(this);
        tool->setIcon(style()->standardIcon(iconOf(button)));
        tool->setToolTip(Hint(button));
        tool->setStatusTip(Hint(button));
        tool->setAutoRaise(true);
        connect(tool, &QToolButton::clicked, this, [this, button] { Click(button); });
        layout->addWidget(tool);
        // The pairs keep construction order. A button passed twice gets two tools, and Button
        // returns the first of them.
        buttons_.emplace_back(button, tool);
    }
    layout->addStretch();
}

QToolButton* TDBNavigator::Button(NavButton button) const {
    for (const auto& [which, tool] : buttons_) {
        if (which == button) {
            return tool;
        }
    }
    return nullptr;
}

void TDBNavigator::Click(NavButton button) {
    TTableModel* model = grid_.TableModel();
    if (model == nullptr) {
        return;
    }
    const int rows = model->rowCount();
    const int row = grid_.CurrentRow();
    // A page is the number of rows the viewport shows, and at least 1: a 300-pixel viewport with
    // 24-pixel rows gives 12. A zero row height, as on an empty grid, is taken as 1.
    const int page = std::max(1, grid_.viewport()->height() / std::max(1, grid_.rowHeight(0)));
    switch (button) {
    // On an empty model every target is out of range and GoToRow ignores it. With no current row
    // (-1), Next goes to row 0.
    case NavButton::First:
        grid_.GoToRow(0);
        break;
    case NavButton::PriorPage:
        grid_.GoToRow(std::max(0, row - page));
        break;
    case NavButton::Prior:
        grid_.GoToRow(std::max(0, row - 1));
        break;
    case NavButton::Next:
        grid_.GoToRow(std::min(rows - 1, row + 1));
        break;
    case NavButton::NextPage:
        grid_.GoToRow(std::min(rows - 1, row + page));
        break;
    case NavButton::Last:
        grid_.GoToRow(rows - 1);
        break;
    case NavButton::Insert: {
        // With no current row, the blank record goes before row 0. The grid moves onto the new row
        // only when the insert succeeded.
        const int at = row < 0 ? 0 : row;
        if (model->InsertRecord(at)) {
            grid_.GoToRow(at);
        }
        break;
    }
    case NavButton::Delete:
        // Only the current row is deleted, not the selection. The question is skipped when the
        // grid's ConfirmDelete is off.
        if (row >= 0 && (!grid_.ConfirmDelete || prompter_.Confirm("Удалить запись?"))) {
            model->DeleteRows({row});
        }
        break;
    case NavButton::Edit:
        if (grid_.currentIndex().isValid()) {
            grid_.edit(grid_.currentIndex());
        }
        break;
    case NavButton::Post:
        // The open cell editor is committed first, so its text is part of what gets posted.
        grid_.CommitEditor();
        model->PostEdits();
        break;
    case NavButton::Cancel:
        model->CancelEdits();
        break;
    case NavButton::Refresh:
        grid_.CommitEditor();
        // Reload runs only after a successful post, so a row that failed to post is not re-read.
        if (model->PostEdits()) {
            model->Reload();
        }
        break;
    }
}

} // namespace kvf
