// The complect and article pickers over small tables built here.

#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "fittings_fixture.h"
#include "support/qt/modal_dialogs.h"
#include "ui/dialogs/change_furn_dlg.h"
#include "ui/dialogs/select_article_dlg.h"
#include "ui/dialogs/select_complect_dlg.h"
#include "ui/models/table_model.h"
#include "ui/widgets/data_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kvf {
namespace {

using test::WhenModalShown;

// The values of a field over the grid's rows.
std::set<std::string> Column(TGroupPickerDlg& picker, const char* field) {
    // Walks the model's cursor over every row and reads the field through the table, so the cursor
    // ends on the last row; the set drops duplicates and orders the values as strings, so group
    // "1000" sorts before "201".
    std::set<std::string> values;
    TTableModel& model = *picker.Model();
    for (int r = 0; r < model.rowCount(); ++r) {
        model.MoveTo(r);
        values.insert(model.GetTable().AsString(field));
    }
    return values;
}

// Builds the databases in a fresh temporary directory and fills the complect table with five rows
// and the catalog with six articles before each test.
class PickersTest : public ::testing::Test {
protected:
    PickersTest() {
        const std::string root = dir.path().toStdString();
        // The same directory serves for all three database roots, and the scripted prompter
        // collects every message shown during opening and later in the test.
        EXPECT_TRUE(dm.OpenDatabases({root, root, root}, prompter));
        EXPECT_TRUE(dm.OpenCatalogTables(prompter));
        // Two complects share group 31, so the door-handle node must show exactly two rows; group
        // 30 holds only H1, the row picked with Return in the first test.
        const std::pair<const char*, int> components[] = {
            {"W1", 10}, {"H1", 30}, {"D1", 31}, {"D2", 31}, {"P1", 33}};
        for (auto [id, group] : components)
            add(dm.T_FrnComp,
                {{"ID", std::string(id)}, {"Group", int64_t{group}}, {"Name", std::string(id)}});
        struct Article {
            const char* id;
            int group;
            const char* name;
        };
        // In key order "Abris" comes first of the names starting with "ab"; by name "abc".
        const Article articles[] = {{"A-050", 220, "Abris"},
                                    {"B-200", 208, "Шпингалет торцевой"},
                                    {"C-300", 215, "Ответная планка"},
                                    {"D-400", 1000, "Саморез"},
                                    {"E-500", 5, "Abacus"},
                                    {"Z-999", 201, "abc"}};
        for (const Article& a : articles)
            add(dm.T_Catalog,
                {{"ID", std::string(a.id)}, {"Group", int64_t{a.group}}, {"Name", std::string(a.name)}});
    }

    // Appends one record, sets each field in the given order and posts it, so each call adds
    // exactly one row.
    static void add(Table& table, std::vector<std::pair<const char*, Value>> values) {
        table.Append();
        for (auto& [field, value] : values)
            table.SetValue(field, value);
        table.Post();
    }

    // Declared before the data module, so the directory is created first and removed last, after
    // the tables have been closed.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TDM dm;
};

TEST_F(PickersTest, ComplectTreeFiltersByGroupAndTheRootShowsAll) {
    TSelectComplectDlg picker(prompter);
    // The callback runs once the picker is shown modally and drives it, while Execute below stays
    // blocked until the dialog closes.
    WhenModalShown([this](QWidget* modal) {
        auto& p = *qobject_cast<TSelectComplectDlg*>(modal);
        EXPECT_EQ(5, p.Model()->rowCount()) << "no group selected";
        ASSERT_EQ(1, p.TreeView()->topLevelItemCount());
        EXPECT_TRUE(p.TreeView()->topLevelItem(0)->isExpanded());
        // The single root node is expanded, and the test expects sixteen group nodes under it.
        EXPECT_EQ(16, p.TreeView()->topLevelItem(0)->childCount());
        ASSERT_TRUE(p.SelectNode(QString::fromUtf8("Ручка дверная")));
        EXPECT_EQ((std::set<std::string>{"31"}), Column(p, "Group"));
        EXPECT_EQ(2, p.Model()->rowCount());
        // The root node clears the group filter again: all five complects return.
        ASSERT_TRUE(p.SelectNode(QString::fromUtf8("Все комплекты")));
        EXPECT_EQ(5, p.Model()->rowCount());
        ASSERT_TRUE(p.SelectNode(QString::fromUtf8("Ручка оконная")));
        p.Grid()->setFocus();
        // Return on the grid accepts the current row, which after the window-handle node is H1,
        // the only complect in group 30.
        QTest::keyClick(p.Grid(), Qt::Key_Return);
    });
    ASSERT_TRUE(picker.Execute(dm.T_FrnComp, "ID", "", 0, 0, {"Name"}));
    EXPECT_EQ("H1", picker.Result());
    // The group filter the picker applied while open is gone once Execute returns.
    EXPECT_FALSE(dm.T_FrnComp.Filtered());
}

TEST_F(PickersTest, CancelLeavesTheResultEmptyAndTheCallersFilter) {
    // A filter the caller set before opening; the picker must start with it and put it back
    // afterwards.
    dm.T_FrnComp.SetFilter("Group=31");
    dm.T_FrnComp.SetFiltered(true);
    TSelectComplectDlg picker(prompter);
    WhenModalShown([](QWidget* modal) {
        auto& p = *qobject_cast<TSelectComplectDlg*>(modal);
        EXPECT_EQ(2, p.Model()->rowCount()) << "the grid starts with the table's own filter";
        // Switching to the root node changes the grid's filter, yet cancelling still restores the
        // caller's Group=31 below.
        p.SelectNode(QString::fromUtf8("Все комплекты"));
        p.reject();
    });
    EXPECT_FALSE(picker.Execute(dm.T_FrnComp, "ID", "", 0, 0, {"Name"}));
    EXPECT_EQ("", picker.Result());
    EXPECT_EQ("Group=31", dm.T_FrnComp.Filter());
    EXPECT_TRUE(dm.T_FrnComp.Filtered());
}

TEST_F(PickersTest, ArticleTreeFiltersRangesAndSingleGroups) {
    struct Case {
        const char* node;
        std::set<std::string> groups;
        const char* filterName;
    };
    // Each case pairs a tree node with the groups its filter must leave and the text the filter
    // label shows; the root node turns the filter off, and its label reads "Отключен".
    const Case cases[] = {
        {"Фурнитура", {"201", "208", "215", "220"}, "Фурнитура"},
        {"Прочие материалы", {"1000"}, "Прочие материалы"},
        {"Шпингалет", {"208"}, "Шпингалет"},
        {"Все артикулы", {"5", "201", "208", "215", "220", "1000"}, "Отключен"},
    };
    TSelectArticleDlg picker(prompter);
    WhenModalShown([&](QWidget* modal) {
        auto& p = *qobject_cast<TSelectArticleDlg*>(modal);
        EXPECT_EQ(QString::fromUtf8("Отключен"), p.FilterName->text());
        EXPECT_EQ(6, p.Model()->rowCount());
        // Three top-level nodes; the root node comes first and the fittings node second.
        ASSERT_EQ(3, p.TreeView()->topLevelItemCount());
        EXPECT_EQ(QString::fromUtf8("Все артикулы"), p.TreeView()->topLevelItem(0)->text(0));
        EXPECT_TRUE(p.TreeView()->topLevelItem(1)->isExpanded()) << "the groups of the fittings are open";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.node);
            ASSERT_TRUE(p.SelectNode(QString::fromUtf8(c.node)));
            EXPECT_EQ(c.groups, Column(p, "Group"));
            EXPECT_EQ(QString::fromUtf8(c.filterName), p.FilterName->text());
        }
        p.reject();
    });
    // The return value is ignored because the callback always rejects.
    picker.ExecuteSorted(dm.T_Catalog, "ID", "", {"ID", "Name"}, "", "ID");
    EXPECT_FALSE(dm.T_Catalog.Filtered());
}

// Every group of the demo catalog's articles is a node of the tree that lists
// them, and "Все артикулы" lists every article.
class DemoArticlePickerTest : public test::DemoCatalogTest {};

TEST_F(DemoArticlePickerTest, EveryDemoGroupHasItsNodeAndAllArticlesListsThemAll) {
    Table& catalog = dm.T_Catalog;
    // One pass over the whole catalog counts articles per group; the tree's nodes carry their
    // group number in their user-role data.
    std::map<int, int> articlesByGroup;
    for (catalog.First(); !catalog.Eof(); catalog.Next())
        ++articlesByGroup[static_cast<int>(catalog.AsInteger("Group"))];
    const int articles = catalog.RecordCount();
    ASSERT_LT(0, articles);
    TSelectArticleDlg picker(prompter);
    WhenModalShown([&](QWidget* modal) {
        auto& p = *qobject_cast<TSelectArticleDlg*>(modal);
        std::map<int, QString> nodes;
        for (QTreeWidgetItemIterator it(p.TreeView()); *it; ++it)
            nodes[(*it)->data(0, Qt::UserRole).toInt()] = (*it)->text(0);
        for (const auto& [group, count] : articlesByGroup) {
            SCOPED_TRACE("group " + std::to_string(group));
            ASSERT_TRUE(nodes.count(group)) << "no node shows this group";
            ASSERT_TRUE(p.SelectNode(nodes[group]));
            EXPECT_EQ(count, p.Model()->rowCount());
            EXPECT_EQ((std::set<std::string>{std::to_string(group)}), Column(p, "Group"));
        }
        ASSERT_TRUE(p.SelectNode(QString::fromUtf8("Фурнитура")));
        // Relies on the demo catalog placing every group except 1000 under the fittings node.
        EXPECT_EQ(articles - articlesByGroup[1000], p.Model()->rowCount());
        ASSERT_TRUE(p.SelectNode(QString::fromUtf8("Все артикулы")));
        EXPECT_EQ(articles, p.Model()->rowCount());
        EXPECT_EQ(QString::fromUtf8("Отключен"), p.FilterName->text());
        p.reject();
    });
    picker.ExecuteSorted(catalog, "ID", "", {"ID", "Name"}, "", "ID");
}

TEST_F(PickersTest, SearchFindsThePrefixInAnyCaseInTheCurrentOrder) {
    TSelectArticleDlg picker(prompter);
    WhenModalShown([](QWidget* modal) {
        auto& p = *qobject_cast<TSelectArticleDlg*>(modal);
        // Two search fields, one per shown column, with the key field selected first because the
        // grid opens sorted by ID.
        ASSERT_EQ(2, p.SearchFieldCombo->count());
        EXPECT_EQ(QString::fromUtf8("Код"), p.SearchFieldCombo->itemText(0));
        EXPECT_EQ(QString("NAME"), p.SearchFieldCombo->itemData(1).toString());
        EXPECT_EQ(0, p.SearchFieldCombo->currentIndex()) << "sorted by the key";
        EXPECT_EQ(p.LookupEdit, p.focusWidget());

        p.SearchFieldCombo->setCurrentIndex(1);
        // Searching by name while still in key order: A-050 "Abris" is the first row in ID order
        // whose name starts with "ab" in any case, ahead of E-500 and Z-999.
        QTest::keyClicks(p.LookupEdit, "ab");
        EXPECT_EQ(QString("A-050"), p.Model()->CellText(p.Grid()->CurrentRow(), 0)) << "first in key order";

        // Emitting the header signal directly sorts by the name column and switches the search
        // field to Name along with the sort indicator.
        p.Grid()->horizontalHeader()->sectionClicked(1);
        EXPECT_EQ(1, p.SearchFieldCombo->currentIndex());
        EXPECT_EQ(1, p.Grid()->horizontalHeader()->sortIndicatorSection());
        p.LookupEdit->clear();
        // By name, "Abacus" precedes "Abris" and "abc", so the upper-case prefix lands on E-500.
        QTest::keyClicks(p.LookupEdit, "AB");
        EXPECT_EQ(QString("E-500"), p.Model()->CellText(p.Grid()->CurrentRow(), 0))
            << "Abacus, first by name";

        // Down in the search box moves focus to the grid, where Return accepts the row found.
        QTest::keyClick(p.LookupEdit, Qt::Key_Down);
        EXPECT_EQ(p.Grid(), p.focusWidget());
        QTest::keyClick(p.Grid(), Qt::Key_Return);
    });
    ASSERT_TRUE(picker.ExecuteSorted(dm.T_Catalog, "ID", "", {"ID", "Name"}, "", "ID"));
    EXPECT_EQ("E-500", picker.Result());
    // The index set while sorting by name is dropped again when the picker closes.
    EXPECT_EQ("", dm.T_Catalog.IndexName()) << "the key order is back";
}

TEST_F(PickersTest, SortByAFieldWithoutAnOrderKeepsTheOrder) {
    TSelectArticleDlg picker(prompter);
    WhenModalShown([](QWidget* modal) {
        auto& p = *qobject_cast<TSelectArticleDlg*>(modal);
        // The third column, Unit, has no index to sort by, so the call fails and both the search
        // field and the sort indicator stay on the key column.
        EXPECT_FALSE(p.SortByColumn(2));
        EXPECT_EQ(0, p.SearchFieldCombo->currentIndex());
        EXPECT_EQ(0, p.Grid()->horizontalHeader()->sortIndicatorSection());
        p.reject();
    });
    picker.ExecuteSorted(dm.T_Catalog, "ID", "", {"ID", "Name", "Unit"}, "", "ID");
    const std::vector<std::string> errors = prompter.Texts(MessageKind::Error);
    ASSERT_EQ(1u, errors.size());
    // Exactly one error is reported, and its text must begin with this prefix followed by a
    // bracketed part.
    EXPECT_EQ(0u, errors[0].find("Не могу установить индекс по данному полю\r\n["));
    EXPECT_EQ("", dm.T_Catalog.IndexName());
}

TEST_F(PickersTest, ArticleDialogTakesThePickedArticleAndKeepsItsTextOnCancel) {
    struct Case {
        const char* name;
        bool pick;
        const char* expected;
    };
    // The same flow ends once with the picker accepted and once rejected; only the accepted run
    // changes the article.
    const Case cases[] = {{"picked", true, "B-200"}, {"cancelled", false, "TYPED"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TChangeFurnDlg dialog(dm, prompter);
        TArticleEntry entry{"TYPED", 2, "", 0, 1};
        // The lambda captures the case by reference; that is sound because the nested dialog runs
        // and closes within this iteration.
        WhenModalShown([&c](QWidget* modal) {
            auto* change = qobject_cast<TChangeFurnDlg*>(modal);
            ASSERT_NE(nullptr, change);
            // Registered before the button is clicked, so it handles the article picker that the
            // button opens modally from inside the outer dialog.
            WhenModalShown([&c](QWidget* inner) {
                auto* picker = qobject_cast<TSelectArticleDlg*>(inner);
                ASSERT_NE(nullptr, picker);
                ASSERT_TRUE(picker->SelectNode(QString::fromUtf8("Шпингалет")));
                // After the "Шпингалет" node, the grid holds only B-200 (group 208), so accepting
                // picks it.
                c.pick ? picker->accept() : picker->reject();
            });
            change->ArticleButton->click();
            // Runs after the picker's modal loop has returned inside the click, closing the outer
            // dialog so that Execute returns true.
            change->accept();
        });
        ASSERT_TRUE(dialog.Execute(entry));
        EXPECT_EQ(c.expected, entry.Article);
        // SideNo keeps its starting value of 2 whether the article was picked or not.
        EXPECT_EQ(2, entry.SideNo);
        EXPECT_FALSE(dm.T_Catalog.Filtered());
    }
}

} // namespace
} // namespace kvf
