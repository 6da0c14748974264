#pragma once
// TMovedOrdersPage: a page of the registry window listing the order files of
// the archive or the recycled folder, with a tool bar for the window's
// "Восстановить". Rows are chosen as in any list (click, Ctrl, Shift); a
// re-read keeps the files chosen that are still there, and when none is, the
// row in the current one's place is chosen.

#include <QWidget>

#include <string>
#include <vector>

class QAction;
class QTableView;

namespace kvf {

struct MovedOrder;
class TMovedOrdersModel;

class TMovedOrdersPage : public QWidget {
    Q_OBJECT
public:
    // `folder`: the archive or recycled folder; empty when not configured.
    TMovedOrdersPage(std::string folder, QAction* restore, QWidget* parent = nullptr);

    // Lists the folder afresh.
    void Reload();
    // The chosen rows' orders, in the order of the list.
    std::vector<MovedOrder> Chosen() const;

    QTableView* Grid() const { return grid_; }
    TMovedOrdersModel* Model() const { return model_; }

signals:
    void ChosenChanged();
    // A row was double-clicked.
    void OpenRequested();

private:
    std::string folder_;
    TMovedOrdersModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

} // namespace kvf
