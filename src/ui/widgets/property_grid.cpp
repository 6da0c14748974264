/*
 * Builds a two-level tree of sash component properties from a catalog join and converts the chosen
 * values to and from selection records. Build and BuildComponent clear component rows, run the
 * join through query, and addRows groups the result into combo-box sub-rows, one per property
 * group. Apply finds a value's text through valueNames_, which only query fills, and ReadBack maps
 * each shown text back to an ID through T_SysProp.
 */
#include "ui/widgets/property_grid.h"

#include "base/prompter.h"
#include "catalog/catalog_lookups.h"
#include "catalog/tdm.h"
#include "qt/qt_text.h"

#include <QComboBox>
#include <QHeaderView>

#include <cstdio>

namespace kvf {

namespace {

const char* const kTopCaptions[TPropertyGrid::kComponents] = {
    "Свойства комплекта", "Свойства ручки",     "Свойства петель",     "Свойства замка",
    "Свойства цилиндра",  "Свойства доводчика", "Свойства шпингалетов"};

// The join lists the keys as complect, handle, latch, drive, cylinder, lock, hinge.
constexpr int kQueryOrder[TPropertyGrid::kComponents] = {0, 1, 6, 5, 4, 3, 2};

constexpr int kGroupRole = Qt::UserRole;

// A group is the ID with its last digit cleared: ID 4513 belongs to group 4510, as do IDs 4510 to
// 4519.
int groupOf(int id) {
    return id / 10 * 10;
}

} // namespace

// Accepts exactly a digit 0 to 6, then '=', then an integer with nothing after it: "3=4513" gives
// index 3 and value 4513, while "3=", "3=45x", "7=1" and "13=1" are rejected.
bool ParseSelection(const std::string& record, int& index, int& value) {
    const auto eq = record.find('=');
    if (eq != 1 || record[0] < '0' || record[0] > '6')
        return false;
    try {
        size_t used = 0;
        value = std::stoi(record.substr(2), &used);
        if (used != record.size() - 2)
            return false;
    } catch (const std::exception&) {
        return false;
    }
    index = record[0] - '0';
    return true;
}

TPropertyGrid::TPropertyGrid(TDM& dm, Prompter& prompter, QWidget* parent)
    : QTreeWidget(parent), dm_(dm), prompter_(prompter) {
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    for (const char* caption : kTopCaptions)
        addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(caption)}));
}

QComboBox* TPropertyGrid::ValueBox(int index, int row) const {
    return qobject_cast<QComboBox*>(itemWidget(TopRow(index)->child(row), 1));
}

std::vector<TPropertyGrid::PropRow> TPropertyGrid::query(const Keys& keys) {
    std::array<int, kComponents> inQueryOrder{};
    // The keys are reordered from component order into the join's order; for example the hinge key
    // keys[2] goes to the last slot.
    for (int k = 0; k < kComponents; ++k)
        inQueryOrder[k] = keys[kQueryOrder[k]];
    std::vector<PropRow> rows;
    Table& q = *dm_.Q_Properties;
    if (!dm_.OpenPropertyQuery(inQueryOrder, prompter_))
        return rows;
    for (q.First(); !q.Eof(); q.Next()) {
        PropRow row;
        row.ID = static_cast<int>(q.AsInteger("ID"));
        row.GroupName = q.AsString("GroupName");
        row.ValueName = q.AsString("ValueName");
        row.Default = q.AsInteger("Default") == 1;
        row.PropKey = static_cast<int>(q.AsInteger("PropKey"));
        // Names of every value read are kept across builds, so Apply can still find a value whose
        // rows came from an earlier query.
        valueNames_[row.ID] = row.ValueName;
        rows.push_back(std::move(row));
    }
    q.Close();
    return rows;
}

void TPropertyGrid::clearComponent(int index) {
    QTreeWidgetItem* top = TopRow(index);
    while (top->childCount() > 0)
        delete top->takeChild(0);
}

void TPropertyGrid::addRows(const std::vector<PropRow>& rows, const Keys& keys, int which) {
    struct SubRow {
        int Component = 0;
        int Group = 0;
        std::string Caption;
        std::vector<const PropRow*> Values;
        int Default = 0; // a sub-row without a default takes its first value
    };
    std::vector<SubRow> subRows;
    int previousGroup = -1;
    for (const PropRow& row : rows) {
        int component = -1;
        for (int i = 0; i < kComponents; ++i) {
            if (keys[i] == row.PropKey)
                component = i;
        }
        // Rows whose key matches no component, or that belong to a component other than `which`,
        // are dropped.
        if (component < 0 || (which >= 0 && component != which))
            continue;
        const int group = groupOf(row.ID);
        // A new sub-row starts whenever the group differs from the previous row's group, so a
        // group's rows must come one after another in the join or they split into several
        // sub-rows.
        if (group != previousGroup || subRows.empty())
            subRows.push_back({component, group, row.GroupName, {}, 0});
        previousGroup = group;
        SubRow& sub = subRows.back();
        // With several default rows the last one wins; with none, the first value stays selected.
        if (row.Default)
            sub.Default = static_cast<int>(sub.Values.size());
        sub.Values.push_back(&row);
    }
    for (const SubRow& sub : subRows) {
        auto* item = new QTreeWidgetItem(QStringList{qs(sub.Caption)});
        item->setData(0, kGroupRole, sub.Group);
        TopRow(sub.Component)->addChild(item);
        auto* box = new QComboBox(this);
        box->setEditable(false);
        for (const PropRow* value : sub.Values)
            box->addItem(qs(value->ValueName), value->ID);
        box->setCurrentIndex(sub.Default);
        setItemWidget(item, 1, box);
    }
    for (int i = 0; i < kComponents; ++i)
        TopRow(i)->setExpanded(TopRow(i)->childCount() > 0);
}

void TPropertyGrid::Build(const Keys& keys) {
    BusyCursor busy(prompter_);
    for (int i = 0; i < kComponents; ++i)
        clearComponent(i);
    addRows(query(keys), keys, -1);
}

void TPropertyGrid::BuildComponent(const Keys& keys, int index) {
    BusyCursor busy(prompter_);
    clearComponent(index);
    Keys only{};
    only[index] = keys[index];
    // Only this component's key goes into the join and the other keys stay 0, but the full keys
    // still decide which component a row belongs to.
    addRows(query(only), keys, index);
}

void TPropertyGrid::RemoveComponent(int index) {
    clearComponent(index);
    TopRow(index)->setExpanded(false);
}

void TPropertyGrid::Apply(const std::vector<std::string>& selections) {
    for (const std::string& record : selections) {
        int index = 0, value = 0;
        if (!ParseSelection(record, index, value))
            continue;
        const auto name = valueNames_.find(value);
        if (name == valueNames_.end())
            continue;
        QTreeWidgetItem* top = TopRow(index);
        for (int r = 0; r < top->childCount(); ++r) {
            // The sub-row is found by the value's group, e.g. value 4513 picks the sub-row of
            // group 4510; the value is then chosen by its text, and a text the box lacks leaves
            // the box unchanged.
            if (top->child(r)->data(0, kGroupRole).toInt() != groupOf(value))
                continue;
            QComboBox* box = ValueBox(index, r);
            const int at = box->findText(qs(name->second));
            if (at >= 0)
                box->setCurrentIndex(at);
            break;
        }
    }
}

std::vector<std::string> TPropertyGrid::ReadBack() const {
    std::vector<std::string> selections;
    Table& props = dm_.T_SysProp;
    for (int i = 0; i < kComponents; ++i) {
        QTreeWidgetItem* top = TopRow(i);
        for (int r = 0; r < top->childCount(); ++r) {
            const QComboBox* box = ValueBox(i, r);
            if (box == nullptr || box->currentIndex() < 0)
                continue;
            const int group = top->child(r)->data(0, kGroupRole).toInt();
            char range[64];
            // The filter looks for the shown text among IDs from the group up to a thousand above
            // it, e.g. 4510 <= ID < 5510, and the first matching row's ID is written as "i=ID".
            std::snprintf(range, sizeof range, "(ID >=%d and ID < %d and ValueName=", group, group + 1000);
            FilterScope filter(props, range + QuoteFilterText(box->currentText().toStdString()) + ")");
            props.First();
            if (!props.Eof())
                selections.push_back(std::to_string(i) + "=" + std::to_string(props.AsInteger("ID")));
        }
    }
    return selections;
}

} // namespace kvf
