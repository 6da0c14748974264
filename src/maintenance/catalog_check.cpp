/*
 * Checks the catalog tables for entries that the engine would misread or silently ignore,
 * returning each as a table, key and text. SQL queries over the stored tables first find repeated
 * keys and text in numeric columns. Checker then reads each table object once into a Rows snapshot
 * and builds sets and maps of the keys other tables refer to. It runs a fixed sequence of checks
 * on references, ranges, side numbers, formulas and scale schemes. Missing tables and fields are
 * recorded while Rows read. Stored-table problems come first in the result, then the rest in check
 * order.
 */
#include "maintenance/catalog_check.h"

#include "base/expression.h"
#include "base/number_format.h"
#include "base/text.h"
#include "catalog/article_units.h"
#include "catalog/catalog_lookups.h"
#include "catalog/complect_groups.h"
#include "catalog/complect_rows.h"
#include "catalog/tdm.h"
#include "model/flugel.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <map>
#include <set>
#include <string_view>

namespace kvf {

namespace {

// The rows of one table object in its key order, read once, without the
// temporary filter; the fixed slice filters of the parameter list stay. A
// table that is not open reads as empty; a field the table lacks reads as
// blank, and both are reported once.
class Rows {
public:
    // A closed table adds one problem and leaves rows_ empty, so every reader sees zero rows.
    Rows(Table& table, std::vector<CatalogProblem>& problems) : table_(table), problems_(problems) {
        if (!table.Active()) {
            problems_.push_back({table.TableName(), "", "таблица [" + table.TableName() + "] не открыта"});
            return;
        }
        // The filter flag and the current row are saved, so the table object is left as the caller
        // had it. RowId is read only when there is a current record.
        const bool filtered = table.Filtered();
        const int64_t rowId = table.RecNo() >= 0 ? table.RowId() : -1;
        {
            // The rows are read with the temporary filter off. The saved flag is set back before
            // the index scope ends, and the saved row is sought after it.
            IndexScope order(table, "");
            table.SetFiltered(false);
            for (table.First(); !table.Eof(); table.Next())
                rows_.push_back(table.CurrentValues());
            table.SetFiltered(filtered);
        }
        if (rowId >= 0)
            table.GotoRowId(rowId);
    }

    size_t Size() const { return rows_.size(); }
    const std::string& Name() const { return table_.TableName(); }

    // A field the table lacks reads as "", 0 or 0.0 and is reported once, through Index.
    std::string Text(size_t row, std::string_view field) const {
        const int i = Index(field);
        return i < 0 ? "" : ValueAsString(table_.Fields()[i], rows_[row][i]);
    }
    int64_t Int(size_t row, std::string_view field) const {
        const int i = Index(field);
        return i < 0 ? 0 : ValueAsInteger(table_.Fields()[i], rows_[row][i]);
    }
    double Float(size_t row, std::string_view field) const {
        const int i = Index(field);
        return i < 0 ? 0 : ValueAsFloat(table_.Fields()[i], rows_[row][i]);
    }

    // The rows as the engine reads them; the fields that reader needs and the
    // table lacks are reported like any other.
    template <typename Row> std::vector<Row> As() const {
        // An inactive table returns early, so its fields are not reported on top of "not open".
        // Otherwise the reader's own list of missing fields is reported, because Read maps fields
        // itself.
        std::vector<Row> typed;
        if (!table_.Active())
            return typed;
        const TComplectRowReader<Row> reader(table_);
        for (const std::string& field : reader.MissingFields())
            ReportMissing(field);
        for (const std::vector<Value>& values : rows_)
            typed.push_back(reader.Read(values));
        return typed;
    }

    // "ID=K-DK, Item=GETR, Key=101" from the named fields.
    std::string Key(size_t row, std::initializer_list<const char*> fields) const {
        // Each value comes through Text, so a missing key field is reported and shows as "Item=".
        std::string key;
        for (const char* field : fields) {
            if (!key.empty())
                key += ", ";
            key += std::string(field) + "=" + Text(row, field);
        }
        return key;
    }

private:
    int Index(std::string_view field) const {
        const int i = table_.FieldIndex(field);
        if (i < 0)
            ReportMissing(field);
        return i;
    }

    // missing_ is mutable so that const readers can report. insert gives false for a field already
    // seen, which keeps one problem per missing field per table.
    void ReportMissing(std::string_view field) const {
        if (missing_.insert(std::string(field)).second)
            problems_.push_back(
                {table_.TableName(), "",
                 "Поле [" + std::string(field) + "] не найдено в таблице [" + table_.TableName() + "]"});
    }

    // Only a reference: the Rows must not outlive the table object.
    Table& table_;
    std::vector<CatalogProblem>& problems_;
    // One vector of raw values per row, in the table's field order, indexed by FieldIndex.
    std::vector<std::vector<Value>> rows_;
    mutable std::set<std::string> missing_;
};

std::set<std::string> TextKeys(const Rows& rows, std::string_view field) {
    // Duplicates collapse. A missing field makes every row give "", so the set is {""} when there
    // are rows, and IntKeys gives {0}.
    std::set<std::string> keys;
    for (size_t r = 0; r < rows.Size(); ++r)
        keys.insert(rows.Text(r, field));
    return keys;
}

std::set<int64_t> IntKeys(const Rows& rows, std::string_view field) {
    std::set<int64_t> keys;
    for (size_t r = 0; r < rows.Size(); ++r)
        keys.insert(rows.Int(r, field));
    return keys;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// "Item \"E9\": нет записи в FrnItem"
std::string Missing(const std::string& what, const std::string& value, const char* table) {
    return what + " " + value + ": нет записи в " + table;
}

// The key fields of a table that exist in its stored columns; empty when one is missing.
std::vector<std::string> StoredKey(const TableSpec& layout, const std::vector<FieldDef>& columns) {
    // Names match ignoring ASCII case. A single absent key field empties the whole key, and the
    // callers then identify rows by rowid.
    for (const std::string& name : layout.KeyFields)
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const FieldDef& c) { return SameAsciiName(c.Name, name); }))
            return {};
    return layout.KeyFields;
}

std::string ColumnList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + QuoteIdentifier(name);
    return list;
}

// What the table objects cannot show because they read rows already made
// to fit their fields: keys that repeat and text in numeric columns (which
// reads as 0). Read straight from the stored tables.
std::vector<CatalogProblem> StoredProblems(Database& db) {
    std::vector<CatalogProblem> problems;
    // A closed database yields no stored problems.
    if (!db.IsOpen())
        return problems;
    for (const TableSpec& layout : TableSpecs()) {
        // Only tables of the catalog database that exist are queried.
        if (layout.Database != DatabaseKind::Catalog || !db.HasTable(layout.Name))
            continue;
        const std::vector<FieldDef> columns = db.TableFields(layout.Name);
        const std::vector<std::string> key = StoredKey(layout, columns);
        // Gives one result row per key value held more than once, with its count in the column
        // after the key.
        if (layout.UniqueKey && !key.empty()) {
            Statement st(db, "SELECT " + ColumnList(key) + ", count(*) FROM " + QuoteIdentifier(layout.Name) +
                                 " GROUP BY " + ColumnList(key) + " HAVING count(*) > 1");
            while (st.Step()) {
                std::vector<std::string> values;
                for (size_t i = 0; i < key.size(); ++i)
                    values.push_back(ValueAsString({}, st.Column(static_cast<int>(i))));
                problems.push_back(
                    {layout.Name, KeyText(key, values),
                     "ключ повторяется: " + std::to_string(st.ColumnInt(static_cast<int>(key.size()))) +
                         " записи с ним"});
            }
        }
        for (const FieldDef& column : columns) {
            // Text columns can hold any text, so only the other columns are searched.
            if (IsTextKind(column.Kind))
                continue;
            // typeof finds values stored as text in a numeric column, listed in rowid order.
            Statement st(db, "SELECT " + (key.empty() ? std::string("rowid") : ColumnList(key)) + ", " +
                                 QuoteIdentifier(column.Name) + " FROM " + QuoteIdentifier(layout.Name) +
                                 " WHERE typeof(" + QuoteIdentifier(column.Name) +
                                 ") = 'text' ORDER BY rowid");
            // The value follows the key columns, or the single rowid column: a key of ID and Item
            // puts it at column 2.
            const int valueColumn = static_cast<int>(key.empty() ? 1 : key.size());
            while (st.Step()) {
                const std::string text = ValueAsString({}, st.Column(valueColumn));
                // Blank text and text that parses as a decimal are passed over; only text that
                // does not parse is reported.
                if (Trim(text).empty() || ParseDecimal(text))
                    continue;
                std::vector<std::string> values;
                for (int i = 0; i < valueColumn; ++i)
                    values.push_back(ValueAsString({}, st.Column(i)));
                problems.push_back(
                    {layout.Name, KeyText(key.empty() ? std::vector<std::string>{"rowid"} : key, values),
                     "в числовом поле [" + column.Name + "] текст " + Quoted(text) + ", он читается как 0"});
            }
        }
    }
    return problems;
}

void CollectUnknownNames(const ExpressionNode& node, std::set<std::string>& unknown) {
    // Walks the parsed formula. Unknown calls get "()" appended, so "F()" and a name "F" stay
    // apart in the set.
    if (node.kind == ExpressionNode::Kind::Name && FormulaSizeName(node.name) == FormulaName::None)
        unknown.insert(node.name);
    if (node.kind == ExpressionNode::Kind::Call && FormulaFunctionName(node.name) == FormulaFunction::None)
        unknown.insert(node.name + "()");
    for (const auto& operand : node.operands)
        CollectUnknownNames(*operand, unknown);
}

// What is wrong with a length formula; "" when it is sound.
std::string FormulaProblem(const std::string& formula) {
    // A parse error becomes the reported problem instead of ending the check.
    try {
        const Expression expression = Expression::Parse(formula);
        std::set<std::string> unknown;
        CollectUnknownNames(expression.Root(), unknown);
        if (unknown.empty())
            return "";
        std::string names;
        // The names come out of the set sorted and without repeats.
        for (const std::string& name : unknown)
            names += (names.empty() ? "" : ", ") + name;
        return "формула длины " + Quoted(formula) + " использует " + names +
               ", чего створка не знает (читается как 0); высота - это FН/FFН с русской буквой Н";
    } catch (const std::exception& e) {
        return "формула длины " + Quoted(formula) + " не разбирается: " + e.what();
    }
}

// Entries of a scale scheme that are not integers (the engine skips them).
std::vector<std::string> BadSchemeEntries(const std::string& scheme) {
    std::vector<std::string> bad;
    size_t start = 0;
    // The `<=` test also visits the piece after the last ';'. Empty pieces are skipped. Trace
    // "2;;x": "2" passes, "" is skipped and "x" is bad. "3.5" is bad too, because from_chars stops
    // at the '.'.
    while (start <= scheme.size()) {
        size_t end = scheme.find(';', start);
        if (end == std::string::npos)
            end = scheme.size();
        const std::string entry = Trim(std::string_view(scheme).substr(start, end - start));
        int value = 0;
        const auto [ptr, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
        if (!entry.empty() && (ec != std::errc() || ptr != entry.data() + entry.size()))
            bad.push_back(entry);
        start = end + 1;
    }
    return bad;
}

// The constructor reads every table once, and Run performs all the checks. Run appends to stored_,
// and CheckCatalog makes a fresh Checker for each call.
class Checker {
public:
    // stored_ is declared first, so the SQL problems are gathered before any Rows member reads its
    // table.
    explicit Checker(TDM& dm)
        : stored_(StoredProblems(dm.DB_Catalog)), color_(dm.T_Color, problems_),
          currency_(dm.T_Currency, problems_), priceGrp_(dm.T_PriceGrp, problems_),
          sysList_(dm.T_SysList, problems_), sysColor_(dm.T_SysColor, problems_),
          sysProp_(dm.T_SysProp, problems_), catalog_(dm.T_Catalog, problems_),
          frnComp_(dm.T_FrnComp, problems_), frnSide_(dm.T_FrnSide, problems_),
          frnItem_(dm.T_FrnItem, problems_), frnSet_(dm.T_FrnSet, problems_), frnArt_(dm.T_FrnArt, problems_),
          frnSchl_(dm.T_FrnSchl, problems_), frnDop_(dm.T_FrnDop, problems_), frnAbd_(dm.T_FrnAbd, problems_),
          frnProp_(dm.T_FrnProp, problems_), frnItoI_(dm.T_FrnItoI, problems_),
          falzList_(dm.T_FalzList, problems_), dornList_(dm.T_DornList, problems_) {
        colors_ = TextKeys(color_, "Color");
        currencies_ = IntKeys(currency_, "ID");
        priceGroups_ = IntKeys(priceGrp_, "GroupID");
        systems_ = TextKeys(sysList_, "ID");
        articles_ = TextKeys(catalog_, "ID");
        complects_ = TextKeys(frnComp_, "ID");
        propertyValues_ = IntKeys(sysProp_, "ID");
        propertyKeys_ = IntKeys(frnProp_, "PropKey");
        elementsWithArticles_ = TextKeys(frnArt_, "ID");
        composites_ = TextKeys(frnItoI_, "ID");
        // A repeated element ID keeps the Virtual flag of its last row.
        for (size_t r = 0; r < frnItem_.Size(); ++r)
            elementVirtual_[frnItem_.Text(r, "ID")] = frnItem_.Int(r, "Virtual") == 1;
        sideRows_ = frnSide_.As<TSideRow>();
        elementRows_ = frnSet_.As<TElementRow>();
        // Only complects with side rules get an entry. CheckComplects and CheckSideNumbers rely on
        // a missing entry meaning "no side rules".
        for (const TSideRow& row : sideRows_)
            ++sideCount_[row.ID];
    }

    std::vector<CatalogProblem> Run() {
        CheckParameterLists();
        CheckSystems();
        CheckCatalogArticles();
        CheckPieceArticlesWithLength();
        CheckComplects();
        CheckSideRules();
        CheckElementRows();
        CheckArticlesOfElements();
        CheckComposites();
        CheckStrikePlates();
        CheckAccessories();
        CheckColourAccessories();
        CheckProperties();
        // What the stored rows break comes first: it explains the rest.
        stored_.insert(stored_.end(), problems_.begin(), problems_.end());
        return stored_;
    }

private:
    void Report(const Rows& rows, std::string key, std::string problem) {
        problems_.push_back({rows.Name(), std::move(key), std::move(problem)});
    }

    // An empty field is reported as empty rather than as a missing article.
    void RequireArticle(const Rows& rows, size_t r, const std::string& key, const char* field) {
        const std::string id = rows.Text(r, field);
        if (id.empty())
            Report(rows, key, "поле [" + std::string(field) + "] пусто");
        else if (!articles_.count(id))
            Report(rows, key, Missing(field, Quoted(id), "Catalog"));
    }

    // Existence is looked up in elementVirtual_, whose keys are all FrnItem IDs.
    void RequireElement(const Rows& rows, const std::string& key, const char* field, const std::string& id) {
        if (id.empty())
            Report(rows, key, "поле [" + std::string(field) + "] пусто");
        else if (!elementVirtual_.count(id))
            Report(rows, key, Missing(field, Quoted(id), "FrnItem"));
    }

    void RequireColor(const Rows& rows, size_t r, const std::string& key, const char* field) {
        const std::string color = rows.Text(r, field);
        // An empty colour is allowed; only a named colour missing from the colour table is
        // reported.
        if (!color.empty() && !colors_.count(color))
            Report(rows, key, Missing(field, Quoted(color), "COLORSET"));
    }

    void RequirePropertyKey(const Rows& rows, const std::string& key, int64_t propKey) {
        // A PropKey of 0 means no property key and is not checked.
        if (propKey != 0 && !propertyKeys_.count(propKey))
            Report(rows, key,
                   "PropKey " + std::to_string(propKey) +
                       ": нет записей в FrnProp, ключ ничего не ограничивает");
    }

    // An element that yields nothing although a row requires it.
    void RequireSomeArticle(const Rows& rows, const std::string& key, const std::string& element) {
        // An element absent from FrnItem is left to RequireElement, which each caller runs on the
        // same element, so it is not reported twice.
        const auto found = elementVirtual_.find(element);
        if (found == elementVirtual_.end())
            return;
        // A virtual element needs parts in FrnItoI; an ordinary one needs articles in FrnArt.
        if (found->second) {
            if (!composites_.count(element))
                Report(rows, key,
                       "у обязательного виртуального элемента " + Quoted(element) + " нет частей в FrnItoI");
        } else if (!elementsWithArticles_.count(element)) {
            Report(rows, key,
                   "у обязательного элемента " + Quoted(element) +
                       " нет ни одной записи в FrnArt, он молча выпадает из каждой комплектации");
        }
    }

    // Side `side` of a complect with `sides` sides; `what` names the field.
    void RequireSide(const Rows& rows, const std::string& key, int sides, const std::string& what,
                     int64_t side) {
        // With 4 sides, the numbers 1 to 4 pass, while 0 and 5 are reported.
        if (side < 1 || side > sides)
            Report(rows, key,
                   what + " " + std::to_string(side) + " вне сторон комплекта 1-" + std::to_string(sides));
    }

    // A rebate set or backset that the composition pass refuses whenever a
    // position uses it.
    void CheckParameterLists() {
        for (size_t r = 0; r < falzList_.Size(); ++r) {
            // The three values are tested together by IsUsableFalz and shown as Luft/Size-Pos.
            const FalzParams falz{static_cast<int>(falzList_.Int(r, "FalzLuft")),
                                  static_cast<int>(falzList_.Int(r, "FalzSize")),
                                  static_cast<int>(falzList_.Int(r, "FalzPos"))};
            if (!IsUsableFalz(falz))
                Report(falzList_, falzList_.Key(r, {"ID"}),
                       "в наборе фальца " + std::to_string(falz.FalzLuft) + "/" +
                           std::to_string(falz.FalzSize) + "-" + std::to_string(falz.FalzPos) +
                           " есть значение меньше 1, с ним не рассчитать ни одну створку");
        }
        for (size_t r = 0; r < dornList_.Size(); ++r)
            if (!IsUsableDornMass(dornList_.Float(r, "DornMass")))
                Report(dornList_, dornList_.Key(r, {"ID"}),
                       "DornMass не больше 0, с этим дорнмассом не рассчитать ни одну створку");
    }

    // A range whose minimum lies above its maximum passes nothing; in an
    // element row a maximum of 0 means no upper bound.
    void RequireRange(const Rows& rows, const std::string& key, const std::string& group, double min,
                      double max, bool zeroMaxIsOpen) {
        // min 10 with max 5 is reported, and min 5 with max 5 passes. min 10 with max 0 passes
        // only where zeroMaxIsOpen holds.
        if (min > max && !(zeroMaxIsOpen && max == 0))
            Report(rows, key,
                   group + "Min " + Number(min) + " больше " + group + "Max " + Number(max) +
                       ", диапазон ничего не пропускает");
    }

    static std::string Number(double value) { return FormatFloatShort(value); }

    void CheckSystems() {
        // BaseColor may be empty.
        for (size_t r = 0; r < sysList_.Size(); ++r)
            RequireColor(sysList_, r, sysList_.Key(r, {"ID"}), "BaseColor");
        for (size_t r = 0; r < sysColor_.Size(); ++r) {
            const std::string key = sysColor_.Key(r, {"ID", "System"});
            RequireColor(sysColor_, r, key, "ID");
            // An empty System is reported too, unless SysList holds an empty ID.
            if (!systems_.count(sysColor_.Text(r, "System")))
                Report(sysColor_, key, Missing("System", Quoted(sysColor_.Text(r, "System")), "SysList"));
        }
    }

    void CheckCatalogArticles() {
        for (size_t r = 0; r < catalog_.Size(); ++r) {
            const std::string key = catalog_.Key(r, {"ID"});
            const int64_t currency = catalog_.Int(r, "Currency");
            // Currency is required, so 0 is reported unless the currency table has ID 0.
            if (!currencies_.count(currency))
                Report(catalog_, key, Missing("Currency", std::to_string(currency), "Currency"));
            const int64_t group = catalog_.Int(r, "PriceGrp");
            // A PriceGrp of 0 means no group.
            if (group != 0 && !priceGroups_.count(group))
                Report(catalog_, key, Missing("PriceGrp", std::to_string(group), "PriceGrp"));
        }
    }

    // A composition item with a length is counted in metres (length × count /
    // 1000), so an article that some element row gives a length must be sold
    // by length: in pieces it would be billed in fractions of a piece.
    void CheckPieceArticlesWithLength() {
        // emplace keeps the first row per element, so the message names that row.
        std::map<std::string, std::string> lengthRows; // element -> its first row with a length
        for (size_t r = 0; r < elementRows_.size(); ++r) {
            const TElementRow& row = elementRows_[r];
            const auto element = elementVirtual_.find(row.Item);
            const bool virtualElement = element != elementVirtual_.end() && element->second;
            // Virtual elements are skipped. An element missing from FrnItem counts as non-virtual
            // here.
            if (GetsLength(row) && !virtualElement)
                lengthRows.emplace(row.Item, ElementRowKey(r));
        }
        std::map<std::string, std::string> articleRows; // article -> that row
        for (size_t r = 0; r < frnArt_.Size(); ++r) {
            // FrnArt links an element's ID to an article's CatalogID. An article of several such
            // elements keeps the row of the first element met.
            const auto row = lengthRows.find(frnArt_.Text(r, "ID"));
            if (row != lengthRows.end())
                articleRows.emplace(frnArt_.Text(r, "CatalogID"), row->second);
        }
        for (size_t r = 0; r < catalog_.Size(); ++r) {
            const auto row = articleRows.find(catalog_.Text(r, "ID"));
            const std::string unit = catalog_.Text(r, "Unit");
            // A virtual article never enters a composition.
            if (row != articleRows.end() && catalog_.Int(r, "Virtual") != 1 && IsPieceUnit(unit))
                Report(catalog_, catalog_.Key(r, {"ID"}),
                       "единица " + Quoted(unit) + " штучная, но артикул получает длину в FrnSet [" +
                           row->second + "] и в ведомости считается в метрах (длина × кол-во / 1000)");
        }
    }

    void CheckComplects() {
        for (size_t r = 0; r < frnComp_.Size(); ++r) {
            const std::string id = frnComp_.Text(r, "ID");
            const std::string key = frnComp_.Key(r, {"ID"});
            const int64_t group = frnComp_.Int(r, "Group");
            // Only main complects are offered by their side rules.
            if (IsMainComplectGroup(static_cast<int>(group)) && !sideCount_.count(id))
                Report(frnComp_, key,
                       "у комплекта нет правил сторон в FrnSide, он не подходит ни к одной створке");
            const std::string symmetric = frnComp_.Text(r, "SymmetricID");
            // SymmetricID is optional; a given one must name a complect.
            if (!symmetric.empty() && !complects_.count(symmetric))
                Report(frnComp_, key, Missing("SymmetricID", Quoted(symmetric), "FrnComp"));
            RequirePropertyKey(frnComp_, key, frnComp_.Int(r, "PropKey"));
        }
    }

    void CheckSideRules() {
        for (size_t r = 0; r < sideRows_.size(); ++r) {
            const TSideRow& row = sideRows_[r];
            const std::string key = frnSide_.Key(r, {"ID", "Side"});
            if (!complects_.count(row.ID))
                Report(frnSide_, key, Missing("комплект", Quoted(row.ID), "FrnComp"));
            // The constructor counted this row's complect, so sides is at least 1 here.
            const int sides = sideCount_[row.ID];
            RequireSide(frnSide_, key, sides, "Side", row.Side);
            // RotSide is checked only when OpenMode is 1.
            if (row.OpenMode == 1)
                RequireSide(frnSide_, key, sides, "RotSide", row.RotSide);
            // Side lengths and corner angles are never 0, so a maximum of 0 refuses every sash.
            const auto requireAdmits = [&](const std::string& group, double min, double max,
                                           bool zeroMaxRefuses) {
                // MinSize 0 with MaxSize 0 is reported. MinRadius 0 with MaxRadius 0 passes,
                // because a radius maximum of 0 is not taken as a refusal.
                if (min > max || (max <= 0 && zeroMaxRefuses))
                    Report(frnSide_, key,
                           "Min" + group + " " + Number(min) + " и Max" + group + " " + Number(max) +
                               " ничего не допускают, комплект не подходит ни к одной створке");
            };
            requireAdmits("Size", row.MinSize, row.MaxSize, true);
            requireAdmits("Angle", row.MinAngle, row.MaxAngle, true);
            requireAdmits("Radius", row.MinRadius, row.MaxRadius, false);
        }
    }

    void CheckElementRows() {
        for (size_t r = 0; r < elementRows_.size(); ++r) {
            const TElementRow& row = elementRows_[r];
            const std::string key = ElementRowKey(r);
            if (!complects_.count(row.ID))
                Report(frnSet_, key, Missing("комплект", Quoted(row.ID), "FrnComp"));
            RequireElement(frnSet_, key, "Item", row.Item);
            RequirePropertyKey(frnSet_, key, row.PropKey);
            // UseIfArt is optional; a given one must be a Catalog article.
            if (!row.UseIfArt.empty() && !articles_.count(row.UseIfArt))
                Report(frnSet_, key, Missing("UseIfArt", Quoted(row.UseIfArt), "Catalog"));
            CheckSideNumbers(row, key);
            // Element-row ranges treat a maximum of 0 as having no upper bound.
            const auto requireRange = [&](const char* group, double min, double max) {
                RequireRange(frnSet_, key, group, min, max, true);
            };
            requireRange("FFB", row.FFBMin, row.FFBMax);
            requireRange("FFH", row.FFHMin, row.FFHMax);
            requireRange("FFL1", row.FFL1Min, row.FFL1Max);
            requireRange("FFL2", row.FFL2Min, row.FFL2Max);
            requireRange("FFL21", row.FFL21Min, row.FFL21Max);
            requireRange("FFL22", row.FFL22Min, row.FFL22Max);
            requireRange("FFA", row.FFAMin, row.FFAMax);
            requireRange("FFR1", row.FFR1Min, row.FFR1Max);
            requireRange("FFR2", row.FFR2Min, row.FFR2Max);
            CheckScale(row, key);
            // Only rows that get a length have their formula parsed.
            if (GetsLength(row)) {
                const std::string problem = FormulaProblem(row.LenFormula);
                if (!problem.empty())
                    Report(frnSet_, key, problem);
            }
            // Principles 0 to 10 exist; any other value is reported.
            if (row.Condition < 0 || row.Condition > 10)
                Report(frnSet_, key,
                       "Condition " + std::to_string(row.Condition) +
                           " - нет такого принципа расчёта (0-10)");
            // A row with Required 1 needs its element to yield at least one article or part.
            if (row.Required == 1)
                RequireSomeArticle(frnSet_, key, row.Item);
        }
    }

    std::string ElementRowKey(size_t r) const { return frnSet_.Key(r, {"ID", "Item", "Key"}); }

    // A length needs both UseLen 1 and a formula; without either, the row gets no length.
    static bool GetsLength(const TElementRow& row) { return row.UseLen == 1 && !row.LenFormula.empty(); }

    // Side and corner numbers of an element row against its complect's sides;
    // a complect without side rules (an optional part) has no fixed count.
    void CheckSideNumbers(const TElementRow& row, const std::string& key) {
        // Complects without side rules have no fixed side count and are skipped.
        const auto count = sideCount_.find(row.ID);
        if (count == sideCount_.end())
            return;
        const int sides = count->second;
        const auto require = [&](const char* field, int side) {
            RequireSide(frnSet_, key, sides, field, side);
        };
        if (row.ItemSideNo != 0)
            require("ItemSideNo", row.ItemSideNo);
        if (row.HandleSideNo != 0)
            require("HandleSideNo", row.HandleSideNo);
        // A side number is checked only when its range is set: with FFL1Min and FFL1Max both 0,
        // FFL1No is left alone. For the radii, a type of 2 or more also calls for the side.
        if (row.FFL1Min != 0 || row.FFL1Max != 0)
            require("FFL1No", row.FFL1No);
        if (row.FFL2Min != 0 || row.FFL2Max != 0)
            require("FFL2No", row.FFL2No);
        if (row.FFR1Min != 0 || row.FFR1Max != 0 || row.FFR1Type >= 2)
            require("FFR1No", row.FFR1No);
        if (row.FFR2Min != 0 || row.FFR2Max != 0 || row.FFR2Type >= 2)
            require("FFR2No", row.FFR2No);
        if (row.FFAMin != 0 || row.FFAMax != 0)
            require("FFANo", row.FFANo);
        // Conditions 6 and 10 need both Side1No and Side2No.
        const int condition = row.Condition;
        if (condition == 4 || condition == 6 || condition == 8 || condition == 10)
            require("Side1No", row.Side1No);
        if (condition == 5 || condition == 6 || condition == 9 || condition == 10)
            require("Side2No", row.Side2No);
        if (condition == 7)
            require("AngleNo", row.AngleNo);
        if (row.ScaleCondition == 3)
            require("Side1No", row.Side1No);
        if (row.ScaleCondition == 4)
            require("Side2No", row.Side2No);
    }

    void CheckScale(const TElementRow& row, const std::string& key) {
        // Scale conditions outside 1 to 4 use no scale and are not checked.
        if (row.ScaleCondition < 1 || row.ScaleCondition > 4)
            return;
        if (row.ScaleScheme.empty()) {
            // Without a scheme only ScaleStep is checked, and it must be at least 1: a step of 0
            // is reported.
            if (row.ScaleStep < 1)
                Report(frnSet_, key,
                       "шкала количества без ScaleScheme с ScaleStep " + std::to_string(row.ScaleStep) +
                           " (нужно не меньше 1)");
            return;
        }
        // Each bad entry is reported as a problem of its own.
        for (const std::string& entry : BadSchemeEntries(row.ScaleScheme))
            Report(frnSet_, key,
                   "значение ScaleScheme " + Quoted(entry) + " не целое число и не учитывается");
    }

    void CheckArticlesOfElements() {
        for (size_t r = 0; r < frnArt_.Size(); ++r) {
            const std::string key = frnArt_.Key(r, {"ID", "CatalogID", "Key"});
            RequireElement(frnArt_, key, "ID", frnArt_.Text(r, "ID"));
            RequireArticle(frnArt_, r, key, "CatalogID");
            RequireColor(frnArt_, r, key, "Color");
            // Here a maximum of 0 is not open: WeightMin 5 with WeightMax 0 is reported. Field
            // names are the group plus "Min" or "Max", as in "FFBMin".
            for (const char* group : {"FFB", "FFH", "FFL1", "FFL2", "FFA", "FFR1", "FFR2", "DornMass",
                                      "Weight", "Thickness", "ProfWidth"})
                RequireRange(frnArt_, key, group, frnArt_.Float(r, std::string(group) + "Min"),
                             frnArt_.Float(r, std::string(group) + "Max"), false);
        }
    }

    void CheckComposites() {
        for (size_t r = 0; r < frnItoI_.Size(); ++r) {
            const std::string key = frnItoI_.Key(r, {"ID", "Item"});
            // Both the composite and its part must be FrnItem elements.
            RequireElement(frnItoI_, key, "ID", frnItoI_.Text(r, "ID"));
            RequireElement(frnItoI_, key, "Item", frnItoI_.Text(r, "Item"));
            RequirePropertyKey(frnItoI_, key, frnItoI_.Int(r, "PropKey"));
            // A part marked Required 1 must yield at least one article or part.
            if (frnItoI_.Int(r, "Required") == 1)
                RequireSomeArticle(frnItoI_, key, frnItoI_.Text(r, "Item"));
        }
    }

    void CheckStrikePlates() {
        for (size_t r = 0; r < frnSchl_.Size(); ++r) {
            const std::string key = frnSchl_.Key(r, {"CatalogID", "Item", "Key"});
            RequireArticle(frnSchl_, r, key, "CatalogID");
            RequireElement(frnSchl_, key, "Item", frnSchl_.Text(r, "Item"));
            RequirePropertyKey(frnSchl_, key, frnSchl_.Int(r, "PropKey"));
            const std::string complect = frnSchl_.Text(r, "ItemComplectID");
            // ItemComplectID is optional; a given one must name a complect.
            if (!complect.empty() && !complects_.count(complect))
                Report(frnSchl_, key, Missing("ItemComplectID", Quoted(complect), "FrnComp"));
            // Strike plates are always looked for as required.
            RequireSomeArticle(frnSchl_, key, frnSchl_.Text(r, "Item"));
        }
    }

    void CheckAccessories() {
        for (size_t r = 0; r < frnDop_.Size(); ++r) {
            const std::string key = frnDop_.Key(r, {"CatalogID", "AccessoryID", "Key"});
            RequireArticle(frnDop_, r, key, "CatalogID");
            // Both the article and its accessory must be in Catalog.
            RequireArticle(frnDop_, r, key, "AccessoryID");
            RequirePropertyKey(frnDop_, key, frnDop_.Int(r, "PropKey"));
            const std::string complect = frnDop_.Text(r, "ItemComplectID");
            if (!complect.empty() && !complects_.count(complect))
                Report(frnDop_, key, Missing("ItemComplectID", Quoted(complect), "FrnComp"));
        }
    }

    void CheckColourAccessories() {
        for (size_t r = 0; r < frnAbd_.Size(); ++r) {
            const std::string key = frnAbd_.Key(r, {"CatalogID", "Color", "AccessoryID"});
            RequireArticle(frnAbd_, r, key, "CatalogID");
            RequireArticle(frnAbd_, r, key, "AccessoryID");
            RequireColor(frnAbd_, r, key, "Color");
        }
    }

    void CheckProperties() {
        for (size_t r = 0; r < frnProp_.Size(); ++r) {
            // FrnProp's ID is a property value and must exist in SysProp.
            const int64_t value = frnProp_.Int(r, "ID");
            if (!propertyValues_.count(value))
                Report(frnProp_, frnProp_.Key(r, {"PropKey", "ID"}),
                       Missing("значение свойства", std::to_string(value), "SysProp"));
        }
    }

    std::vector<CatalogProblem> stored_;
    // Declared before the Rows members, so it is constructed before their constructors push into
    // it. Moving it below them would hand them an unconstructed vector.
    std::vector<CatalogProblem> problems_;
    // The Rows read their tables in this declaration order, which also orders the missing-table
    // and missing-field problems.
    Rows color_, currency_, priceGrp_, sysList_, sysColor_, sysProp_, catalog_, frnComp_, frnSide_, frnItem_,
        frnSet_, frnArt_, frnSchl_, frnDop_, frnAbd_, frnProp_, frnItoI_, falzList_, dornList_;
    std::set<std::string> colors_, systems_, articles_, complects_, elementsWithArticles_, composites_;
    std::set<int64_t> currencies_, priceGroups_, propertyValues_, propertyKeys_;
    std::map<std::string, bool> elementVirtual_; // element -> Virtual
    std::map<std::string, int> sideCount_;       // complect -> number of side rules
    std::vector<TSideRow> sideRows_;             // frnSide_ as the engine reads it
    std::vector<TElementRow> elementRows_;       // frnSet_ as the engine reads it
};

} // namespace

std::vector<CatalogProblem> CheckCatalog(TDM& dm) {
    // A fresh Checker per call, so each call rereads every table.
    return Checker(dm).Run();
}

std::string FormatCatalogProblem(const CatalogProblem& problem) {
    // A problem without a key shows only the table and the text. With a key it reads "FrnSet
    // [ID=K-DK, Item=GETR, Key=101]: …".
    if (problem.Key.empty())
        return problem.Table + ": " + problem.Problem;
    return problem.Table + " [" + problem.Key + "]: " + problem.Problem;
}

} // namespace kvf
