#pragma once
// TOrderListForm: the registry window "Реестр заказов". The grid of the
// registry table with its marks, a details page of the current row, and the
// registry's operations (register, open, refresh, delete, archive, clear,
// find, sort), which run the shared functions of registry/order_registry.h.
// The pages "Архив" and "Корзина" list the files moved out by an archive or a
// delete; "Восстановить" brings the chosen ones back (registry/order_restore.h).
// At most one exists; the main window brings it to the front.
//
// The window follows the registry: it asks a RegistryChangeWatch every second
// and, when anyone changed the registry, re-reads it as the refresh command
// does. A change waits while the re-read would disturb the user (see
// refreshWouldDisturb) and is shown as soon as it no longer would.

#include "ui/windows/child_window.h"

#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace kvf {

struct TAppContext;
class RegistryChangeWatch;
class Table;
class TMovedOrdersPage;
class TOrderListModel;

class TOrderListForm : public QWidget, public TChildWindow {
    Q_OBJECT
public:
    TOrderListForm(TAppContext& ctx, TMainForm& main, QWidget* parent = nullptr);
    ~TOrderListForm() override;

    // TChildWindow.
    ChildKind Kind() const override { return ChildKind::Registry; }
    QWidget* Widget() override { return this; }
    void UpdateMainMenu(TMainForm& main) override;
    QList<QMenu*> MergedMenus() override;
    void RegisterCommand() override { RegistrateOrderItemClick(); }
    void OpenSelectedRequest() override;
    void DeleteRegisteredCommand() override { DeleteOrders(true); }
    void MoveToArchiveCommand() override { MoveToArchiveItemClick(); }
    void Navigate(NavigateButton button) override;
    int SelectedCount() const override;

    // Whether the registry table opened with the window.
    bool TableOpen() const;
    // Menu items by component name ("RegistrateOrderItem", "SortDateItem", ...).
    QAction* Item(const QString& name) const;
    QTableView* Grid() const { return grid_; }
    TOrderListModel* Model() const { return model_; }
    QTabWidget* Pages() const { return pages_; }
    // The pages of the archive and the recycled folder.
    TMovedOrdersPage* ArchivePage() const { return archivePage_; }
    TMovedOrdersPage* RecycledPage() const { return recycledPage_; }

    // The commands.
    void RegistrateOrderItemClick();
    // The open request: opens the current row's order in a new order window; on the archive or
    // recycled page, the first chosen file's.
    void OpenRegOrder();
    void RefreshLinkItemClick();
    // "Проверить реестр": the rows whose file is missing or holds another number, refreshed or removed.
    void CheckRegistryItemClick();
    // The current row, or the marked rows, leave the registry; `confirm` asks "Удалить заказ?" first.
    void DeleteOrders(bool confirm);
    void MoveToArchiveItemClick();
    // "Восстановить": the chosen files of the archive or recycled page go back into the orders
    // folder and the registry; the registry page then shows the last one restored.
    void RestoreOrderItemClick();
    void ClearOrderListItemClick();
    void FindOrderItemClick();
    // "" (by number), "Date", "CustName" or "ObjName".
    void SortBy(const std::string& indexName);

    // The marked rows' numbers and stored order files, in the order they were marked.
    std::vector<std::pair<std::string, std::string>> MarkedOrders() const;
    void ClearMarks();
    // Disables the grid and the details while another window works through the rows.
    void SetTableControlsEnabled(bool enabled);
    // Re-reads the table (other programs' changes included), keeping the current row (by its
    // number; when it is gone, the row now in its place), the marks and the order.
    void RefreshTable();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addItem(QMenu* menu, const char* name, const char* caption, void (TOrderListForm::*slot)(),
                     const QKeySequence& shortcut = {});
    void UpdateState();
    void headerClicked(int section);
    void gridClicked(const QModelIndex& index);
    void currentRowChanged();
    void loadDetails();
    void postDetails();
    // Re-reads the table when the registry changed since the last re-read and the re-read would not
    // disturb the user; the window's timer calls it every second.
    void followRegistry();
    // Whether the details page holds an edit of the current row not yet written.
    bool detailsEdited() const;
    // A modal dialog or a popup is open (the window's or another's, which may be working through
    // the registry table), another window works through the marked rows, or the details are edited.
    bool refreshWouldDisturb() const;
    // The current row's number; empty when the table has no rows.
    std::string currentNo() const;
    void goToRowId(int64_t rowId);
    // Delete or archive: the marked rows, else the current one.
    void removeOrders(bool archive);
    // The archive or recycled page when it is the current one, else nullptr.
    TMovedOrdersPage* movedPage() const;
    void openOrderWindow(const std::string& path);

    TAppContext& ctx_;
    TMainForm& main_;
    Table& table_;
    bool tableOpen_ = false;
    bool shown_ = false;
    TOrderListModel* model_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* idEdit_ = nullptr;
    QLineEdit* customerEdit_ = nullptr;
    QLineEdit* phoneEdit_ = nullptr;
    QLineEdit* objectEdit_ = nullptr;
    QLineEdit* addressEdit_ = nullptr;
    QLineEdit* orderFileEdit_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    TMovedOrdersPage* archivePage_ = nullptr;
    TMovedOrdersPage* recycledPage_ = nullptr;
    QMenu* orderListMenu_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    QActionGroup* sortGroup_ = nullptr;
    std::vector<std::pair<QString, QAction*>> items_;
    int anchorRow_ = -1; // where a shift-click range of marks starts
    // nullptr: the registry could not be watched.
    std::unique_ptr<RegistryChangeWatch> watch_;
    // The watch told of a change not yet re-read.
    bool registryChanged_ = false;
};

} // namespace kvf
