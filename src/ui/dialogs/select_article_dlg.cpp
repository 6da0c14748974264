/*
 * Picks an article with the group picker. A fixed group tree filters the article table by its
 * Group field, and a search row above the grid locates a record by the field of the chosen column.
 * Clicking a column header switches the table's index to one that starts with that column's field.
 * ExecuteSorted stores a sort field and a starting text that the prepare override applies once the
 * grid's columns exist. filterFor sets the table filter for a tree node. After each change of
 * order, markSortedColumns recomputes the header's sort indicator from the table's current index.
 */
#include "ui/dialogs/select_article_dlg.h"

#include "base/prompter.h"
#include "catalog/schema.h"
#include "catalog/table.h"
#include "ui/models/table_model.h"
#include "ui/widgets/data_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvf {

namespace {

// "Все артикулы" has no code: it switches the filter off.
std::vector<TGroupNode> articleGroups() {
    // Codes form ranges: a node with children covers code to code + 99 (Фурнитура 200 covers
    // 201-226), a leaf matches its code exactly, and code 0 switches filtering off (see
    // filterFor).
    return {{"Все артикулы", 0, {}},
            {"Фурнитура",
             200,
             {{"Замок со средним ПР", 201, {}},
              {"Замок с фиксированным ПР", 202, {}},
              {"Пов. замок со средним ПР", 203, {}},
              {"Пов. замок с фиксированным ПР", 204, {}},
              {"Механизм штульповый", 205, {}},
              {"Удлинитель / Промежуточная передача", 207, {}},
              {"Концевой запор", 206, {}},
              {"Шпингалет", 208, {}},
              {"Угловой переключатель", 209, {}},
              {"Ножницы", 210, {}},
              {"Средний запор", 211, {}},
              {"Средний прижим", 212, {}},
              {"Петля оконная", 213, {}},
              {"Декоративная накладка", 214, {}},
              {"Ответная планка", 215, {}},
              {"Подкладка", 216, {}},
              {"Защелка балконная", 217, {}},
              {"Блокиратор", 218, {}},
              {"Подъемник створки", 219, {}},
              {"Прочий аксессуар", 220, {}},
              {"Ручки оконная", 221, {}},
              {"Замок дверной", 222, {}},
              {"Петля дверная", 223, {}},
              {"Ручка дверная", 224, {}},
              {"Доводчик дверной", 225, {}},
              {"Аксессуар дверной", 226, {}}}},
            {"Прочие материалы", 1000, {}}};
}

// The fields the table's current order sorts by.
std::vector<std::string> orderFields(const Table& table) {
    // Finds the field list of the table's current index in its schema; an empty index name means
    // the key order. An unknown table or index gives no fields, so no column gets a sort
    // indicator.
    const TableSpec* layout = FindTableSpec(table.TableName());
    if (layout == nullptr)
        return {};
    if (table.IndexName().empty())
        return layout->KeyFields;
    for (const IndexSpec& index : layout->Indexes) {
        if (SameAsciiName(index.Name, table.IndexName()))
            return index.Fields;
    }
    return {};
}

// The order whose leading field is `field`: "" for the key, else the index's name;
// the field's own name when no order starts with it (setting it then fails).
std::string orderStartingWith(const Table& table, const std::string& field) {
    // The key is tried before the indexes, and the first index whose leading field matches wins;
    // names are compared ignoring ASCII case.
    const TableSpec* layout = FindTableSpec(table.TableName());
    if (layout == nullptr)
        return field;
    if (!layout->KeyFields.empty() && SameAsciiName(layout->KeyFields.front(), field))
        return {};
    for (const IndexSpec& index : layout->Indexes) {
        if (!index.Fields.empty() && SameAsciiName(index.Fields.front(), field))
            return index.Name;
    }
    return field;
}

} // namespace

TSelectArticleDlg::TSelectArticleDlg(Prompter& prompter, QWidget* parent)
    : TGroupPickerDlg(prompter, articleGroups(), parent) {
    setObjectName("SelectArticleDlg");
    auto* row = new QHBoxLayout;
    SearchFieldCombo = new QComboBox(this);
    SearchFieldCombo->setObjectName("SearchFieldCombo");
    LookupEdit = new QLineEdit(this);
    LookupEdit->setObjectName("LookupEdit");
    // A long group name beside the search box shrinks, rather than the box or the tree.
    LookupEdit->setMinimumWidth(180);
    FilterName = new QLabel(QString::fromUtf8("Отключен"), this);
    FilterName->setObjectName("FilterName");
    // The Ignored horizontal policy lets the group name shrink below its text width, so a long
    // name does not widen the dialog; the tooltip set in filterFor shows it in full.
    FilterName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FilterName->setMinimumWidth(120);
    row->addWidget(new QLabel(QString::fromUtf8("Поиск:"), this));
    row->addWidget(SearchFieldCombo);
    row->addWidget(LookupEdit, 1);
    row->addWidget(FilterName, 1);
    // The search row goes first in the base's grid column, above the grid.
    gridColumn_->insertLayout(0, row);
    // The event filter sends Up and Down from the search box to the grid (see eventFilter).
    LookupEdit->installEventFilter(this);
    // Each keystroke searches again with the whole text typed so far.
    connect(LookupEdit, &QLineEdit::textChanged, this, &TSelectArticleDlg::search);
    connect(Grid()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { SortByColumn(column); });
}

bool TSelectArticleDlg::ExecuteSorted(Table& data, const std::string& keyField, const std::string& caption,
                                      const std::vector<std::string>& columns, const std::string& startText,
                                      const std::string& sortField) {
    // Stored for prepare, which reads them.
    sortField_ = sortField;
    startText_ = startText;
    return Execute(data, keyField, caption, 0, 0, columns);
}

void TSelectArticleDlg::prepare() {
    SearchFieldCombo->clear();
    // The item data holds the column's field in upper case; search passes it to Locate.
    for (const TGridColumn& column : Model()->Columns())
        SearchFieldCombo->addItem(column.Caption, QString::fromStdString(column.Field).toUpper());
    // A sortField_ that names no grid column leaves the table's order as it is; a failing
    // SortByColumn shows its error and also leaves the order unchanged.
    for (int c = 0; c < static_cast<int>(Model()->Columns().size()); ++c) {
        if (SameAsciiName(Model()->Columns()[c].Field, sortField_))
            SortByColumn(c);
    }
    // Called again because SortByColumn does not run when no column matches, and the header must
    // still show the current index.
    markSortedColumns();
    // Setting the text fires search through textChanged, so the grid starts on the first record
    // matching startText_.
    LookupEdit->setText(QString::fromStdString(startText_));
    LookupEdit->setFocus();
}

void TSelectArticleDlg::filterFor(QTreeWidgetItem* node) {
    const int code = codeOf(node);
    // Code 0 is "Все артикулы". Filtering is switched off but the old filter text is kept, unlike
    // in the component picker.
    if (code == 0) {
        data_->SetFiltered(false);
        FilterName->setText(QString::fromUtf8("Отключен"));
        FilterName->setToolTip({});
        return;
    }
    // A group node covers 100 codes, e.g. Фурнитура 200 gives "Group >= 200 and Group < 300"; a
    // leaf gives an exact match such as "Group=205". "Прочие материалы" 1000 has no children, so
    // only Group 1000 is shown.
    if (node->childCount() > 0)
        data_->SetFilter("Group >= " + std::to_string(code) + " and Group < " + std::to_string(code + 100));
    else
        data_->SetFilter("Group=" + std::to_string(code));
    data_->SetFiltered(true);
    FilterName->setText(node->text(0));
    FilterName->setToolTip(node->text(0));
}

bool TSelectArticleDlg::SortByColumn(int column) {
    const auto& columns = Model()->Columns();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return false;
    const std::string& field = columns[column].Field;
    // orderStartingWith returns the field name itself when no order starts with it, and
    // SetIndexName is then expected to reject it. On failure the search field and header stay as
    // they were, and false is returned.
    try {
        BusyCursor busy(prompter_);
        data_->SetIndexName(orderStartingWith(*data_, field));
    } catch (const std::exception& e) {
        prompter_.ErrorDetail("Не могу установить индекс по данному полю", e.what());
        return false;
    }
    // The search field follows the sorted column.
    SearchFieldCombo->setCurrentIndex(column);
    reload();
    markSortedColumns();
    return true;
}

void TSelectArticleDlg::markSortedColumns() {
    const std::vector<std::string> fields = orderFields(*data_);
    QHeaderView* header = Grid()->horizontalHeader();
    // Hidden first, so nothing shows when no field matches. A header has one sort indicator, so
    // when several fields of the order are grid columns, the last matching column keeps it.
    header->setSortIndicatorShown(false);
    const auto& columns = Model()->Columns();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        for (const std::string& f : fields) {
            if (SameAsciiName(f, columns[c].Field)) {
                header->setSortIndicatorShown(true);
                header->setSortIndicator(c, Qt::AscendingOrder);
            }
        }
    }
}

void TSelectArticleDlg::search(const QString& text) {
    const QString field = SearchFieldCombo->currentData().toString();
    // Nothing is searched without a search field, with an empty box (clearing the text does not
    // move the grid), or before a table is set.
    if (field.isEmpty() || text.isEmpty() || data_ == nullptr)
        return;
    LocateOptions options;
    options.CaseInsensitive = true;
    options.PartialKey = true;
    // A partial, case-insensitive match: typing "зам" finds the first record whose field starts
    // with "Зам". With no match the grid stays where it is.
    if (!data_->Locate(field.toStdString(), {Value(text.toStdString())}, options))
        return;
    // Locate moves the table's current record; the grid is then moved to that record's row in the
    // model.
    const int row = Model()->CurrentTableRow();
    if (row >= 0)
        Grid()->GoToRow(row);
}

bool TSelectArticleDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LookupEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down in the search box move focus to the grid instead of being handled by the
        // box, so the user can step on from where the search landed; the key is consumed.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Grid()->setFocus();
            return true;
        }
    }
    return TGroupPickerDlg::eventFilter(watched, event);
}

} // namespace kvf
