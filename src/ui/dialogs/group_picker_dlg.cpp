/*
 * The shared base of the group-tree pickers. A tree built once from the constructor's roots sits
 * beside a read-only TDataGrid over a TTableModel. Execute binds the table and saves its filter
 * and order in scope objects. It then builds the columns, lets the subclass run prepare, and runs
 * the dialog. Each change of current node, and each collapse, calls the subclass's filterFor and
 * reloads the grid. done records the key of the grid's current row on OK and drops the scope
 * objects, however the dialog closes.
 */
#include "ui/dialogs/group_picker_dlg.h"

#include "base/prompter.h"
#include "catalog/table.h"
#include "qt/ok_cancel_buttons.h"
#include "ui/models/table_model.h"
#include "ui/widgets/data_grid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvf {

namespace {

// The item data role that holds each tree node's group code; codeOf reads it back.
constexpr int kCodeRole = Qt::UserRole;

} // namespace

QString DisplayName(const std::string& field) {
    if (SameAsciiName(field, "ID"))
        return QString::fromUtf8("Код");
    if (SameAsciiName(field, "Name"))
        return QString::fromUtf8("Наименование");
    return QString::fromStdString(field);
}

TGroupPickerDlg::TGroupPickerDlg(Prompter& prompter, std::vector<TGroupNode> roots, QWidget* parent)
    : QDialog(parent), prompter_(prompter) {
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    tree_ = new QTreeWidget(split);
    tree_->setObjectName("TreeView");
    tree_->setHeaderHidden(true);
    // The tree is filled before any signal is connected, so building it reaches nodeChanged with
    // nothing.
    addNodes(nullptr, roots);
    auto* right = new QWidget(split);
    gridColumn_ = new QVBoxLayout(right);
    gridColumn_->setContentsMargins(0, 0, 0, 0);
    grid_ = new TDataGrid(right);
    grid_->setObjectName("Grid");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridColumn_->addWidget(grid_);
    // Extra width goes to the grid side when the dialog grows.
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    layout->addWidget(OkCancelButtons(this));

    // Enter or Return in the grid closes with OK, the same path a double-click takes; other keys
    // report false.
    grid_->KeyHandler = [this](QKeyEvent* key) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        return false;
    };
    connect(grid_, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WindowShortcut);
    // F3 toggles between whole-row and single-cell selection.
    connect(f3, &QShortcut::activated, this, [this] {
        grid_->setSelectionBehavior(grid_->selectionBehavior() == QAbstractItemView::SelectRows
                                        ? QAbstractItemView::SelectItems
                                        : QAbstractItemView::SelectRows);
    });
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { nodeChanged(node); });
    // A collapse also refilters, and nodeChanged makes the collapsed node current. Collapsing a
    // parent while one of its children is selected therefore shows the parent's records.
    connect(tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { nodeChanged(node); });
    resize(760, 480);
}

void TGroupPickerDlg::addNodes(QTreeWidgetItem* parent, const std::vector<TGroupNode>& nodes) {
    for (const TGroupNode& node : nodes) {
        auto* item = new QTreeWidgetItem(QStringList{QString::fromUtf8(node.Caption)});
        item->setData(0, kCodeRole, node.Code);
        if (parent == nullptr)
            tree_->addTopLevelItem(item);
        else
            parent->addChild(item);
        // Depth first: each node's children are added right under it.
        addNodes(item, node.Children);
    }
}

int TGroupPickerDlg::codeOf(const QTreeWidgetItem* node) {
    // A null node maps to 0, the code for no group.
    return node == nullptr ? 0 : node->data(0, kCodeRole).toInt();
}

bool TGroupPickerDlg::SelectNode(const QString& caption) {
    // MatchRecursive finds nodes at any depth; when captions repeat, the first one found is used.
    const auto found = tree_->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    // setCurrentItem emits currentItemChanged, which runs nodeChanged as a click would.
    tree_->setCurrentItem(found.front());
    return true;
}

void TGroupPickerDlg::nodeChanged(QTreeWidgetItem* node) {
    // data_ is null until Execute, so tree changes made before then do not filter anything.
    if (data_ == nullptr || node == nullptr)
        return;
    if (tree_->currentItem() != node) {
        // The blocker stops setCurrentItem from firing currentItemChanged, which would run
        // nodeChanged a second time for the same node.
        const QSignalBlocker block(tree_);
        tree_->setCurrentItem(node);
    }
    BusyCursor busy(prompter_);
    filterFor(node);
    reload();
}

void TGroupPickerDlg::reload() {
    model_->Reload();
    // Keeps the grid on the table's current record after a reload. A row of -1 falls back to row
    // 0, and an empty result moves nowhere.
    const int row = model_->CurrentTableRow();
    if (model_->rowCount() > 0)
        grid_->GoToRow(row >= 0 ? row : 0);
}

bool TGroupPickerDlg::Execute(Table& data, const std::string& keyField, const std::string& caption,
                              int expandCode, int selectCode, const std::vector<std::string>& columns) {
    data_ = &data;
    keyField_ = keyField;
    result_.clear();
    setWindowTitle(QString::fromStdString(caption));
    // The table's filter and order are saved before any column or filter work, so done can put
    // them back.
    filterKept_.emplace(data);
    orderKept_.emplace(data);

    std::vector<TGridColumn> gridColumns;
    for (const std::string& field : columns) {
        const FieldDef& def = data.Field(field);
        // Column widths are clamped, so a 2-character field gets 4 and a 100-character field gets
        // 40.
        gridColumns.push_back({field, DisplayName(def.Name), std::clamp(def.Size, 4, 40)});
    }
    // The model is read-only, so the grid cannot change the table.
    model_ = new TTableModel(data, gridColumns, prompter_, this);
    model_->SetReadOnly(true);
    grid_->SetTableModel(model_);
    reload();

    // The first root with groups under it opens (a root of its own, such as
    // "Все артикулы", has nothing to show).
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        if (tree_->topLevelItem(i)->childCount() > 0) {
            tree_->topLevelItem(i)->setExpanded(true);
            break;
        }
    }
    // Walks every node at any depth. A code of 0 never matches, so passing 0 expands or selects
    // nothing; when several nodes share selectCode, the last one stays current. data_ is already
    // set, so selecting a node here filters the grid through nodeChanged.
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const int code = codeOf(*it);
        if (code != 0 && code == expandCode)
            (*it)->setExpanded(true);
        if (code != 0 && code == selectCode)
            tree_->setCurrentItem(*it);
    }
    // The grid, not the tree, takes the focus: a tree focused without a node selects
    // its first one, which would drop the table's own filter.
    grid_->setFocus();
    // The model and columns exist by now, and the dialog is not yet shown.
    prepare();
    return exec() == QDialog::Accepted;
}

void TGroupPickerDlg::done(int result) {
    if (data_ != nullptr) {
        if (result == QDialog::Accepted) {
            // MoveTo puts the table on the grid's row, so AsString reads that record's key. With
            // no row, or a failed move, result_ keeps the empty value Execute gave it.
            const int row = grid_->CurrentRow();
            if (row >= 0 && model_->MoveTo(row))
                result_ = data_->AsString(keyField_);
        }
        // OK, Cancel and closing the window all pass through done, so the table is restored on
        // every way out.
        filterKept_.reset();
        orderKept_.reset();
    }
    QDialog::done(result);
}

} // namespace kvf
