#pragma once
// The open dialog for order files of the registry and selection windows:
// title "Открыть заказ...", several files at once, in the orders folder; and
// the save dialog of orders and selections.

#include <QStringList>

#include <string>

class QWidget;

namespace kvf {

// The chosen files; empty after Cancel. The filter "Заказ" takes the files
// "*.kfo" and "*.kfo370" (a "*.kfo" pattern matched both on the original
// platform, through its short file names).
QStringList ChooseOrderFiles(QWidget* parent, const std::string& ordersFolder);

enum class SavedFileKind { Order, Selection };

// The save dialog "Сохранить заказ..." or "Сохранить выборку..." in `folder`
// with `name` proposed. The chosen file always has the kind's extension
// (".kfo370", ".kfs370"): a name typed with another one gets it appended, so
// other tools never take an order for a selection. Empty after Cancel.
std::string ChooseSaveFileName(QWidget* parent, SavedFileKind kind, const std::string& folder,
                               const std::string& name);

} // namespace kvf
