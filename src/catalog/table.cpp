/*
 * Presents one database table, or the result of a SQL query, as an in-memory row set with an
 * ordered, filtered view and a cursor. Open reads every row into a RowStore, and RebuildOrder
 * sorts row positions into an OrderIndex that both key searches and filtering rely on. EnsureView
 * lazily derives the visible rows from the OrderIndex and the filters. Edits are collected in
 * editBuffer_, and Post writes them to the database before it changes the in-memory rows. The
 * RowStore and the OrderIndex are held by shared pointers so that read-only copies can share them;
 * a writer clones the store first. FilterScope and IndexScope put back the filter or index that
 * was in place when they were created.
 */
#include "catalog/table.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>

namespace kvf {

namespace {

// The name without the control characters and spaces around it.
std::string_view TrimName(std::string_view s) {
    // Every byte at or below ' ' counts as space, so control characters are trimmed as well; for
    // example "\t Name \r" becomes "Name", and a name made only of spaces becomes empty.
    size_t begin = 0, end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ')
        --end;
    return s.substr(begin, end - begin);
}

// An empty string counts as ASCII.
bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// The Windows-1251 image of UTF-8 text into `out`; ASCII text is its own image.
void AnsiImage(std::string_view utf8, std::string& out) {
    // Skipping the conversion for pure ASCII saves building a new string for most names and keys,
    // since the ASCII bytes are kept unchanged.
    if (IsAscii(utf8))
        out.assign(utf8);
    else
        out = ToAnsi(utf8);
}

// A stored row as filters read it.
class StoredRow : public FilterRow {
public:
    // Holds a reference to the store, so it must not outlive it; EnsureView creates one per row
    // and drops it within the same loop step.
    StoredRow(const RowStore& store, size_t row) : store_(store), row_(row) {}
    bool IsBlank(int field) const override { return store_.IsBlank(row_, field); }
    std::string_view Text(int field) const override { return store_.Text(row_, field); }
    std::string_view Image(int field) const override {
        // Image is read through the row's text id from the shared pool rather than from the row
        // itself.
        return store_.Texts().Image(store_.TextId(row_, field));
    }
    double Number(int field) const override { return store_.Number(row_, field); }

private:
    const RowStore& store_;
    size_t row_;
};

} // namespace

// Starts with an empty store that has no fields and an empty index, so view and size queries work
// before Open. spec_ is looked up by the table name.
Table::Table(std::string objectName, Database& db, std::string tableName, std::string fixedFilter)
    : objectName_(std::move(objectName)), db_(db), tableName_(std::move(tableName)),
      fixedFilterText_(std::move(fixedFilter)), spec_(FindTableSpec(tableName_)),
      store_(std::make_shared<RowStore>(std::vector<FieldDef>())), index_(std::make_shared<OrderIndex>()) {}

Table::~Table() = default;

std::unique_ptr<Table> Table::MakeQuery(std::string objectName, Database& db) {
    // A query has no table name and no spec, so OrderFor accepts only the empty index name and
    // KeyOf and KeyConflict return empty strings.
    auto t = std::make_unique<Table>(std::move(objectName), db, std::string());
    t->isQuery_ = true;
    t->spec_ = nullptr;
    return t;
}

void Table::SetQuery(std::string displaySql, std::string sql) {
    // Closing first means the next Open runs the new SQL instead of keeping rows from the old
    // query.
    Close();
    displaySql_ = std::move(displaySql);
    sql_ = std::move(sql);
}

void Table::RequireActive() const {
    if (state_ == TableState::Inactive)
        throw KvfError("Таблица [" + objectName_ + "] не открыта");
}

void Table::RequireWritable() const {
    if (isQuery_)
        throw KvfError("Запрос [" + objectName_ + "] доступен только для чтения");
    if (readOnlyCopy_)
        throw KvfError("Таблица [" + objectName_ + "] доступна только для чтения");
}

// Copy-on-write: when a read-only copy also holds the store, it is cloned before any change, so
// the copy keeps its old snapshot. The cached current row is dropped because positions may change.
RowStore& Table::WritableStore() {
    if (store_.use_count() > 1)
        store_ = std::make_shared<RowStore>(*store_);
    currentValuesRow_ = kNoRow;
    return *store_;
}

// Any store swap makes the row cached by CurrentValues stale.
void Table::SetStore(std::shared_ptr<RowStore> store) {
    store_ = std::move(store);
    currentValuesRow_ = kNoRow;
}

// Takes the same name, database, table and fixed filter text, then shares the rows and order of
// this table; this table must be active, or ShareRowsOf throws.
std::unique_ptr<Table> Table::ReadOnlyCopy() const {
    auto copy = std::make_unique<Table>(objectName_, db_, tableName_, fixedFilterText_);
    copy->isQuery_ = isQuery_;
    copy->spec_ = spec_;
    copy->lookups_ = lookups_;
    copy->ShareRowsOf(*this);
    return copy;
}

// Compiled filters, the store and the index are shared as pointers, not rebuilt. The filter cache
// is cleared rather than copied because its use list points into the map of its own table.
void Table::ShareRowsOf(const Table& source) {
    source.RequireActive();
    Close();
    readOnlyCopy_ = true;
    displaySql_ = source.displaySql_;
    sql_ = source.sql_;
    fields_ = source.fields_;
    names_ = source.names_;
    SetStore(source.store_);
    fixedFilter_ = source.fixedFilter_;
    filterText_ = source.filterText_;
    filterArgs_ = source.filterArgs_;
    filter_ = source.filter_;
    filtered_ = source.filtered_;
    // The written-out filter text is regenerated on demand from filterText_ and filterArgs_.
    filterWritten_.reset();
    filterCache_.clear();
    filterUse_.clear();
    indexName_ = source.indexName_;
    order_ = source.order_;
    index_ = source.index_;
    // The copy goes straight to Browse without reading the database; Invalidate then moves its
    // cursor to the first visible row.
    state_ = TableState::Browse;
    Invalidate();
}

void Table::RequireRow() const {
    RequireActive();
    // The view is brought up to date before the bounds check, because a filter or order change may
    // have shrunk it.
    EnsureView();
    if (cursor_ < 0 || cursor_ >= ViewSize())
        throw KvfError("Таблица [" + objectName_ + "] не содержит записей");
}

// Does nothing if already active. Rows are read in full, then ranked, ordered and filtered; until
// the last steps succeed, the table's own members stay as they were.
void Table::Open() {
    if (Active())
        return;
    std::vector<FieldDef> fields;
    std::shared_ptr<RowStore> store;
    std::vector<Value> values;
    if (isQuery_) {
        Statement st(db_, sql_);
        int n = st.ColumnCount();
        // A query column named _rowid_ supplies row ids and is not a field. Without it, rows are
        // numbered 1, 2, 3 and so on, in the order the query returns them.
        int rowIdColumn = -1;
        for (int i = 0; i < n; ++i) {
            std::string name = st.ColumnName(i);
            if (name == "_rowid_") {
                rowIdColumn = i;
                continue;
            }
            std::string decl = st.ColumnDeclType(i);
            // A column with no declared type, such as an expression, is treated as TEXT(255).
            fields.push_back(FieldDefFromDeclaredType(name, decl.empty() ? "TEXT(255)" : decl));
        }
        store = std::make_shared<RowStore>(fields);
        values.resize(fields.size());
        int64_t ordinal = 0;
        while (st.Step()) {
            // The ordinal advances on every row even when a _rowid_ column overrides it.
            int64_t rowId = ++ordinal;
            size_t k = 0;
            for (int i = 0; i < n; ++i) {
                if (i == rowIdColumn) {
                    rowId = st.ColumnInt(i);
                } else {
                    // k counts fields only; for the columns (_rowid_, a, b), i=1 maps to field 0
                    // and i=2 to field 1.
                    values[k] = NormalizeValue(fields[k], st.Column(i));
                    ++k;
                }
            }
            store->Append(rowId, values);
        }
    } else {
        if (!db_.IsOpen())
            throw KvfError("База данных " + db_.Alias() + " не открыта");
        fields = db_.TableFields(tableName_);
        if (fields.empty())
            throw KvfError("Таблица " + tableName_ + " не найдена в " + db_.Path());
        store = std::make_shared<RowStore>(fields);
        {
            // The count only reserves space; if it is wrong, Append still grows the store.
            Statement count(db_, "SELECT count(*) FROM " + QuoteIdentifier(tableName_));
            if (count.Step())
                store->Reserve(static_cast<size_t>(count.ColumnInt(0)));
        }
        values.resize(fields.size());
        std::string columns;
        for (const FieldDef& f : fields)
            columns += ", " + QuoteIdentifier(f.Name);
        // rowid is selected first, so field i is read from column i+1. ORDER BY rowid makes
        // storage order follow rowid.
        Statement st(db_,
                     "SELECT rowid" + columns + " FROM " + QuoteIdentifier(tableName_) + " ORDER BY rowid");
        while (st.Step()) {
            for (size_t i = 0; i < fields.size(); ++i)
                values[i] = NormalizeValue(fields[i], st.Column(static_cast<int>(i) + 1));
            store->Append(st.ColumnInt(0), values);
        }
    }
    // Text ranks are computed once all rows are in; CompareRows and RebuildOrder read them through
    // the pool.
    store->Rank();
    std::shared_ptr<const CompiledFilter> fixed;
    // The fixed filter is compiled against the new fields before fields_ is replaced; if it
    // throws, the table stays inactive with its previous members.
    if (!fixedFilterText_.empty())
        fixed = CompiledFilter::Compile(fixedFilterText_, fields, FieldNames(fields));
    fields_ = std::move(fields);
    names_ = FieldNames(fields_);
    SetStore(std::move(store));
    filterCache_.clear();
    filterUse_.clear();
    fixedFilter_ = fixed;
    filter_.reset();
    // A saved user filter that no longer compiles against the loaded fields is dropped, along with
    // its arguments, rather than failing Open.
    if (!filterText_.empty()) {
        try {
            filter_ = CompileBound(filterText_, filterArgs_);
        } catch (const KvfError&) {
            filterText_.clear();
            filterArgs_.clear();
            filterWritten_.reset();
        }
    }
    state_ = TableState::Browse;
    order_ = OrderFor(indexName_);
    RebuildOrder();
}

// Fields, filter text, index name and lookups survive Close, so a later Open restores the same
// setup on fresh rows.
void Table::Close() {
    state_ = TableState::Inactive;
    SetStore(std::make_shared<RowStore>(fields_));
    index_ = std::make_shared<OrderIndex>();
    view_.clear();
    viewValid_ = false;
    cursor_ = -1;
    eof_ = bof_ = true;
    editBuffer_.clear();
    // The lookup indexes hold row positions, which the new empty store invalidates.
    lookupIndex_.clear();
    lookupIndexBuilt_.clear();
}

int Table::FieldIndex(std::string_view name) const {
    return names_.Find(name);
}

bool Table::HasLookupField(std::string_view name) const {
    for (const auto& l : lookups_)
        if (SameAsciiName(l.Name, name))
            return true;
    return false;
}

void Table::AddLookupField(LookupFieldDef def) {
    lookups_.push_back(std::move(def));
}

// The empty name means the key fields from the spec. A named index must exist in the spec, and it
// also supplies the case flag; if several indexes match, the last one wins. Field names that are
// not found are skipped, so the order may use fewer fields than declared.
Table::Order Table::OrderFor(const std::string& indexName) const {
    Order o;
    std::vector<std::string> names;
    if (spec_) {
        if (indexName.empty()) {
            names = spec_->KeyFields;
        } else {
            bool found = false;
            for (const auto& ix : spec_->Indexes)
                if (SameAsciiName(ix.Name, indexName)) {
                    names = ix.Fields;
                    o.CaseInsensitive = ix.CaseInsensitive;
                    found = true;
                }
            if (!found)
                throw KvfError("Индекс [" + indexName + "] не найден в таблице [" + objectName_ + "]");
        }
    } else if (!indexName.empty()) {
        throw KvfError("Индекс [" + indexName + "] не найден в таблице [" + objectName_ + "]");
    }
    for (const auto& n : names) {
        int f = FieldIndex(n);
        if (f >= 0)
            o.Fields.push_back(f);
    }
    return o;
}

void Table::SetIndexName(const std::string& name) {
    // While inactive, the name is only stored; it is checked by OrderFor during the next Open.
    if (!Active()) {
        indexName_ = name;
        return;
    }
    // OrderFor runs first, so an unknown index throws before anything changes.
    Order o = OrderFor(name);
    // The current row is remembered by row id, because its position changes when the order is
    // rebuilt.
    int64_t current =
        (cursor_ >= 0 && cursor_ < ViewSize()) ? Store().RowId(static_cast<size_t>(ViewAt(cursor_))) : -1;
    indexName_ = name;
    order_ = o;
    RebuildOrder();
    if (current >= 0)
        GotoRowId(current);
}

// Builds the form in which a value is looked up among the pooled images: empty for non-text
// fields, the upper-cased text for case-insensitive orders, and otherwise the Windows-1251 image.
// A non-string value is first turned into text with ValueAsString.
std::string Table::SortImage(int field, const Value& v, bool caseInsensitive) const {
    if (!IsTextKind(fields_[field].Kind))
        return {};
    const std::string* s = std::get_if<std::string>(&v);
    if (!s)
        return ToAnsi(ValueAsString(fields_[field], v));
    if (caseInsensitive)
        return ToAnsi(AnsiUpperCase(*s));
    std::string image;
    AnsiImage(*s, image);
    return image;
}

// Text is compared by pool rank instead of string comparison, and numbers with CompareNumbers; the
// first field that differs decides the result, and 0 means the rows are equal on every order
// field.
int Table::CompareRows(int a, int b) const {
    for (size_t k = 0; k < order_.Fields.size(); ++k) {
        int f = order_.Fields[k];
        int c = 0;
        if (IsTextKind(fields_[f].Kind)) {
            const TextPool& texts = Store().Texts();
            const auto rank = [&](int row) {
                const uint32_t id = Store().TextId(static_cast<size_t>(row), f);
                return order_.CaseInsensitive ? texts.UpperRank(id) : texts.Rank(id);
            };
            const uint32_t ra = rank(a), rb = rank(b);
            c = ra < rb ? -1 : ra > rb ? 1 : 0;
        } else {
            c = CompareNumbers(Store().Number(static_cast<size_t>(a), f),
                               Store().Number(static_cast<size_t>(b), f));
        }
        if (c != 0)
            return c;
    }
    return 0;
}

// Starts from the storage order; stable_sort keeps equal keys in that order (rowid order for
// tables). The new index replaces the shared pointer, so read-only copies keep the old one.
void Table::RebuildOrder() {
    size_t n = Store().Size();
    auto index = std::make_shared<OrderIndex>();
    index->Ordered.resize(n);
    for (size_t i = 0; i < n; ++i)
        index->Ordered[i] = static_cast<int>(i);
    index_ = index;
    if (!order_.Fields.empty())
        std::stable_sort(index->Ordered.begin(), index->Ordered.end(),
                         [this](int a, int b) { return CompareRows(a, b) < 0; });
    // For a text lead field, LeadStarts becomes a prefix count by rank: the rows with rank r
    // occupy [LeadStarts[r], LeadStarts[r+1]). For example, lead ranks 0, 0, 2 with three ranks
    // give the counts [0,2,0,1] and the starts [0,2,2,3], so rank 1 has the empty range [2,2).
    if (!order_.Fields.empty() && IsTextKind(fields_[static_cast<size_t>(order_.Fields[0])].Kind)) {
        const TextPool& texts = Store().Texts();
        const int lead = order_.Fields[0];
        index->LeadStarts.assign(texts.RankCount(order_.CaseInsensitive) + 1, 0);
        for (int row : index->Ordered) {
            const uint32_t id = Store().TextId(static_cast<size_t>(row), lead);
            // The slot at rank+1 is incremented so that the running sum below gives each rank's
            // start rather than its end.
            ++index->LeadStarts[(order_.CaseInsensitive ? texts.UpperRank(id) : texts.Rank(id)) + 1];
        }
        for (size_t r = 1; r < index->LeadStarts.size(); ++r)
            index->LeadStarts[r] += index->LeadStarts[r - 1];
    }
    // Lookup maps are rebuilt lazily, because rows may have been added or removed.
    lookupIndex_.clear();
    lookupIndexBuilt_.clear();
    Invalidate();
}

// The view is recomputed on the next EnsureView, and the cursor then returns to the first row.
void Table::Invalidate() {
    viewValid_ = false;
    repositionFirst_ = true;
}

// An LRU cache of compiled filters keyed by text. The use list holds pointers to the map keys,
// most recent first, and each map entry holds its own position in the list. A hit moves that
// position to the front with splice, which keeps iterators valid.
std::shared_ptr<const CompiledFilter> Table::CompileCached(const std::string& text) {
    auto it = filterCache_.find(text);
    if (it != filterCache_.end()) {
        filterUse_.splice(filterUse_.begin(), filterUse_, it->second.Use);
        return it->second.Filter;
    }
    // Compiling before any eviction means a compile error leaves the cache unchanged.
    std::shared_ptr<const CompiledFilter> compiled = CompiledFilter::Compile(text, fields_, names_);
    // When the cache is full, the least recently used entry is erased from both the map and the
    // list.
    if (filterCache_.size() >= kFilterCacheSize) {
        filterCache_.erase(*filterUse_.back());
        filterUse_.pop_back();
    }
    auto added = filterCache_.emplace(text, CachedFilter{compiled, {}}).first;
    filterUse_.push_front(&added->first);
    added->second.Use = filterUse_.begin();
    return compiled;
}

std::shared_ptr<const CompiledFilter> Table::CompileBound(const std::string& text, const FilterArgs& args) {
    std::shared_ptr<const CompiledFilter> compiled = CompileCached(text);
    // Only filters with parameters are bound; a filter without parameters is returned as cached
    // and shared.
    if (!compiled->Parameters().empty())
        return compiled->Bind(args);
    return compiled;
}

void Table::SetFilter(const std::string& text) {
    // Skipped when nothing changes: no arguments, the same text, and either a compiled filter or
    // empty text. While inactive, filter_ stays null, so this test fails and the text is stored
    // again.
    if (filterArgs_.empty() && text == filterText_ && (filter_ || text.empty()))
        return;
    std::shared_ptr<const CompiledFilter> compiled;
    // Compiling happens before any member changes, so a bad filter throws and the old filter
    // stays. While inactive, only the text is kept, and Open compiles it.
    if (!text.empty() && Active())
        compiled = CompileBound(text, {});
    filterText_ = text;
    if (!filterArgs_.empty()) {
        filterArgs_.clear();
        filterWritten_.reset();
    }
    filter_ = std::move(compiled);
    // An unfiltered view does not depend on filter_, so it is not rebuilt.
    if (filtered_)
        Invalidate();
}

void Table::SetFilter(const std::string& text, FilterArgs args) {
    if (text == filterText_ && args == filterArgs_ && (filter_ || text.empty()))
        return;
    std::shared_ptr<const CompiledFilter> compiled;
    if (!text.empty() && Active())
        compiled = CompileBound(text, args);
    filterText_ = text;
    // The written form is reset only when the arguments change or are cleared.
    if (!args.empty() || !filterArgs_.empty()) {
        filterArgs_ = std::move(args);
        filterWritten_.reset();
    }
    filter_ = std::move(compiled);
    if (filtered_)
        Invalidate();
}

// With arguments, the text is written out once and cached until the arguments change.
const std::string& Table::Filter() const {
    if (filterArgs_.empty())
        return filterText_;
    if (!filterWritten_)
        filterWritten_ = FilterText(filterText_, filterArgs_);
    return *filterWritten_;
}

void Table::SetFiltered(bool on) {
    if (on == filtered_)
        return;
    filtered_ = on;
    Invalidate();
}

int Table::ViewSize() const {
    // viewAll_ means that no filter applies, so the ordered index itself serves as the view and
    // view_ stays empty.
    return viewAll_ ? static_cast<int>(Ordered().size()) : static_cast<int>(view_.size());
}

int Table::ViewAt(int i) const {
    return viewAll_ ? Ordered()[i] : view_[i];
}

// Rebuilds the visible rows when they are invalid. If the user filter (tried first) or the fixed
// filter pins the lead order field to one value, only that run of the ordered rows is scanned.
// Both filters are still tested on every row in the run.
void Table::EnsureView() const {
    if (!viewValid_) {
        bool filtering = fixedFilter_ || (filtered_ && filter_);
        viewAll_ = !filtering;
        view_.clear();
        if (filtering) {
            size_t begin = 0, end = Ordered().size();
            // A filter that fixes the leading order field scans only that range.
            if (!order_.Fields.empty()) {
                int lead = order_.Fields[0];
                std::optional<Value> fixed;
                if (filtered_ && filter_)
                    fixed = filter_->FixedValue(lead);
                if (!fixed && fixedFilter_)
                    fixed = fixedFilter_->FixedValue(lead);
                bool textField = IsTextKind(fields_[lead].Kind);
                // Narrowing is used only when the value's kind matches the field: a string for a
                // text field, and a non-string for a numeric one.
                if (fixed && textField == std::holds_alternative<std::string>(*fixed)) {
                    if (textField) {
                        // When the value is not in the pool, LeadImageRange returns an empty
                        // range, so the view comes out empty.
                        auto range = LeadImageRange(SortImage(lead, *fixed, order_.CaseInsensitive));
                        begin = static_cast<size_t>(range.first);
                        end = static_cast<size_t>(range.second);
                    } else {
                        double number = ValueAsFloat(fields_[lead], *fixed);
                        auto cmp = [&](int row) {
                            return CompareNumbers(Store().Number(static_cast<size_t>(row), lead), number);
                        };
                        // Two partition points give the run of rows whose lead number equals the
                        // value; this relies on Ordered being sorted by that field.
                        auto lo = std::partition_point(Ordered().begin(), Ordered().end(),
                                                       [&](int r) { return cmp(r) < 0; });
                        auto hi =
                            std::partition_point(lo, Ordered().end(), [&](int r) { return cmp(r) <= 0; });
                        begin = static_cast<size_t>(lo - Ordered().begin());
                        end = static_cast<size_t>(hi - Ordered().begin());
                    }
                }
            }
            for (size_t i = begin; i < end; ++i) {
                const int row = Ordered()[i];
                const StoredRow values(Store(), static_cast<size_t>(row));
                if (fixedFilter_ && !fixedFilter_->Matches(values))
                    continue;
                if (filtered_ && filter_ && !filter_->Matches(values))
                    continue;
                view_.push_back(row);
            }
        }
        viewValid_ = true;
    }
    // Runs after Invalidate even when the view was already valid, putting the cursor on the first
    // row, or at -1 with eof_ set when the view is empty.
    if (repositionFirst_) {
        repositionFirst_ = false;
        cursor_ = ViewSize() > 0 ? 0 : -1;
        eof_ = ViewSize() == 0;
        bof_ = true;
    }
}

void Table::First() {
    RequireActive();
    EnsureView();
    cursor_ = ViewSize() > 0 ? 0 : -1;
    eof_ = ViewSize() == 0;
    bof_ = true;
}

void Table::Last() {
    RequireActive();
    EnsureView();
    // On an empty view, the cursor becomes -1 and both flags are set.
    cursor_ = ViewSize() - 1;
    eof_ = ViewSize() == 0;
    bof_ = ViewSize() == 0;
}

void Table::Next() {
    RequireActive();
    EnsureView();
    // At the last row the cursor stays put and only eof_ is set; Prior mirrors this with bof_.
    if (cursor_ + 1 < ViewSize()) {
        ++cursor_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Table::Prior() {
    RequireActive();
    EnsureView();
    if (cursor_ > 0) {
        --cursor_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

bool Table::Eof() const {
    // An inactive table reports end of data instead of throwing.
    if (!Active())
        return true;
    EnsureView();
    return eof_;
}

int Table::RecordCount() const {
    if (!Active())
        return 0;
    EnsureView();
    return ViewSize();
}

int64_t Table::RowId() const {
    RequireRow();
    return Store().RowId(CurrentRow());
}

// A linear scan of the view; if the row is missing or filtered out, it returns false and leaves
// the cursor where it was.
bool Table::GotoRowId(int64_t rowId) {
    RequireActive();
    EnsureView();
    for (int i = 0; i < ViewSize(); ++i)
        if (Store().RowId(static_cast<size_t>(ViewAt(i))) == rowId) {
            cursor_ = i;
            eof_ = bof_ = false;
            return true;
        }
    return false;
}

// Compares a row with the key on the first key.size() order fields; the caller must pass no more
// values than there are order fields. Text compares the pooled image bytes with the prepared key
// image, and numbers compare by value.
int Table::CompareKey(int row, const std::vector<Value>& key,
                      const std::vector<std::string>& keyImages) const {
    for (size_t k = 0; k < key.size(); ++k) {
        int f = order_.Fields[k];
        int c = IsTextKind(fields_[f].Kind)
                    ? Image(Store().TextId(static_cast<size_t>(row), f)).compare(keyImages[k])
                    : CompareNumbers(Store().Number(static_cast<size_t>(row), f),
                                     ValueAsFloat(fields_[f], key[k]));
        if (c != 0)
            return c;
    }
    return 0;
}

bool Table::Locate(std::string_view fieldList, const std::vector<Value>& values, LocateOptions options) {
    RequireActive();
    // One name is taken as it is; each name of a list without the spaces around it.
    std::vector<int>& fields = locateFields_;
    fields.clear();
    // A single name is used exactly as given; names in a ';' list are trimmed, so "Name; City"
    // looks up "Name" and "City".
    const bool list = fieldList.find(';') != std::string_view::npos;
    size_t start = 0;
    for (;;) {
        size_t end = fieldList.find(';', start);
        std::string_view name = fieldList.substr(start, end == std::string_view::npos ? end : end - start);
        if (list)
            name = TrimName(name);
        int f = FieldIndex(name);
        if (f < 0)
            throw KvfError("Поле [" + std::string(name) + "] не найдено в таблице [" + objectName_ + "]");
        fields.push_back(f);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return LocateFields(fields, values, options);
}

// Returns true and moves the cursor to the first matching visible row, or returns false and leaves
// the cursor alone. The wanted values are prepared once into member buffers that are reused
// between calls.
bool Table::LocateFields(const std::vector<int>& fields, const std::vector<Value>& values,
                         LocateOptions options) {
    EnsureView();
    if (fields.size() != values.size())
        throw KvfError("Неверное число значений для поиска в таблице [" + objectName_ + "]");

    // Wanted values in the form each field compares: text as it is (or upper
    // case), numbers as numbers.
    const size_t n = fields.size();
    wantText_.resize(n);
    wantNumber_.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const FieldDef& fd = fields_[fields[k]];
        if (IsTextKind(fd.Kind)) {
            const std::string* s = std::get_if<std::string>(&values[k]);
            if (options.CaseInsensitive)
                wantText_[k] = AnsiUpperCase(s ? *s : ValueAsString(fd, values[k]));
            else if (s)
                wantText_[k].assign(*s);
            else
                wantText_[k] = ValueAsString(fd, values[k]);
        } else {
            // Every numeric search value is normalized as a double, whatever the field's own
            // numeric kind.
            FieldDef asNumber{std::string(), FieldKind::Double};
            wantNumber_[k] = ValueAsFloat(asNumber, NormalizeValue(asNumber, values[k]));
        }
    }
    auto matches = [&](int row) {
        for (size_t k = 0; k < n; ++k) {
            const FieldDef& fd = fields_[fields[k]];
            const size_t stored = static_cast<size_t>(row);
            if (IsTextKind(fd.Kind)) {
                const std::string_view have = Store().Text(stored, fields[k]);
                const std::string_view want = wantText_[k];
                if (options.CaseInsensitive) {
                    std::string upper = AnsiUpperCase(have);
                    // With PartialKey, the wanted text must be a prefix of the field text: "AB"
                    // matches "ABC", but not "A", because compare over a shorter string is
                    // non-zero.
                    if (options.PartialKey ? upper.compare(0, want.size(), want) != 0 : upper != want)
                        return false;
                } else if (options.PartialKey ? have.compare(0, want.size(), want) != 0 : have != want) {
                    return false;
                }
            } else if (CompareNumbers(Store().Number(stored, fields[k]), wantNumber_[k]) != 0) {
                return false;
            }
        }
        return true;
    };

    // Binary search is valid only when the search fields are a leading part of the order and are
    // compared the way the order sorts them: exactly, with case, and with value kinds matching the
    // field kinds.
    bool prefixOfOrder = !options.CaseInsensitive && !options.PartialKey && !order_.CaseInsensitive &&
                         n <= order_.Fields.size();
    for (size_t k = 0; prefixOfOrder && k < n; ++k)
        prefixOfOrder = fields[k] == order_.Fields[k] &&
                        IsTextKind(fields_[fields[k]].Kind) == std::holds_alternative<std::string>(values[k]);
    const int count = ViewSize();
    if (prefixOfOrder) {
        keyImages_.resize(n);
        for (size_t k = 0; k < n; ++k)
            if (IsTextKind(fields_[fields[k]].Kind))
                AnsiImage(std::get<std::string>(values[k]), keyImages_[k]);
        int lo = 0, hi = count;
        // With one text field on an unfiltered view, the rank bucket gives the start directly. A
        // filtered view is a subset of the rows, so LeadStarts positions do not apply to it and a
        // binary search is used instead.
        if (n == 1 && viewAll_ && IsTextKind(fields_[fields[0]].Kind)) {
            lo = LeadImageRange(keyImages_[0]).first;
        } else {
            while (lo < hi) {
                int mid = lo + (hi - lo) / 2;
                if (CompareKey(ViewAt(mid), values, keyImages_) < 0)
                    lo = mid + 1;
                else
                    hi = mid;
            }
        }
        // Scans the run of rows with an equal key; matches() checks each one against the stored
        // text before the cursor moves.
        for (int i = lo; i < count && CompareKey(ViewAt(i), values, keyImages_) == 0; ++i)
            if (matches(ViewAt(i))) {
                cursor_ = i;
                eof_ = bof_ = false;
                return true;
            }
        return false;
    }
    for (int i = 0; i < count; ++i)
        if (matches(ViewAt(i))) {
            cursor_ = i;
            eof_ = bof_ = false;
            return true;
        }
    return false;
}

// A missing image, or a missing LeadStarts table (a non-text lead field), yields the empty range
// at the end of the order.
std::pair<int, int> Table::LeadImageRange(const std::string& image) const {
    const uint32_t rank = Store().Texts().RankOf(image, order_.CaseInsensitive);
    const std::vector<int>& starts = index_->LeadStarts;
    if (rank == TextPool::kNoRank || rank + 1 >= starts.size()) {
        const int none = static_cast<int>(Ordered().size());
        return {none, none};
    }
    return {starts[rank], starts[rank + 1]};
}

bool Table::FindKey(const std::vector<Value>& values) {
    RequireActive();
    // The values fill the leading order fields in turn; an empty list, or more values than order
    // fields, throws.
    if (values.empty() || values.size() > order_.Fields.size())
        throw KvfError("Неверное число значений ключа таблицы [" + objectName_ + "]");
    locateFields_.assign(order_.Fields.begin(), order_.Fields.begin() + static_cast<long>(values.size()));
    // Default options search exactly and with case, so the fast path applies when the value kinds
    // match.
    return LocateFields(locateFields_, values, {});
}

size_t Table::CurrentRow() const {
    RequireRow();
    return static_cast<size_t>(ViewAt(cursor_));
}

// While editing, the unsaved buffer is returned. Otherwise the row is copied into a cache keyed by
// its position, which WritableStore and SetStore invalidate.
const std::vector<Value>& Table::CurrentValues() const {
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        return editBuffer_;
    const size_t row = CurrentRow();
    if (row != currentValuesRow_) {
        Store().GetRow(row, currentValues_);
        currentValuesRow_ = row;
    }
    return currentValues_;
}

const FieldDef& Table::Field(std::string_view name) const {
    int f = FieldIndex(name);
    if (f < 0) {
        for (const auto& l : lookups_)
            if (SameAsciiName(l.Name, name)) {
                // Every lookup field reports the same static definition: unnamed text of length
                // 255.
                static const FieldDef kLookup{"", FieldKind::Text, 255, 0};
                return kLookup;
            }
        throw KvfError("Поле [" + std::string(name) + "] не найдено в таблице [" + objectName_ + "]");
    }
    return fields_[f];
}

// Searches all stored rows, ignoring order and filters, through a hash map per field that is built
// on first use, keyed by the value's string form. On duplicate keys the first stored row wins. The
// returned pointer is to lookupRow_, which the next call overwrites.
const std::vector<Value>* Table::FindRowIgnoringFilters(int field, const Value& value) const {
    if (!Active() || field < 0 || field >= static_cast<int>(fields_.size()))
        return nullptr;
    // The per-field tables are reset whenever their size does not match the field count, such as
    // the first time they are used.
    if (lookupIndex_.size() != fields_.size()) {
        lookupIndex_.assign(fields_.size(), {});
        lookupIndexBuilt_.assign(fields_.size(), false);
    }
    auto& index = lookupIndex_[field];
    if (!lookupIndexBuilt_[field]) {
        for (size_t r = 0; r < Store().Size(); ++r)
            index.emplace(ValueAsString(fields_[field], Store().Get(r, field)), static_cast<int>(r));
        lookupIndexBuilt_[field] = true;
    }
    // The wanted value is normalized to the field's kind first, so that its string form matches
    // the stored one.
    std::string key = ValueAsString(fields_[field], NormalizeValue(fields_[field], value));
    auto it = index.find(key);
    if (it == index.end())
        return nullptr;
    Store().GetRow(static_cast<size_t>(it->second), lookupRow_);
    return &lookupRow_;
}

// Real fields are tried before lookup fields. A lookup yields an empty Value when the key is
// blank, the source is unset, no source row matches, or the result field is missing.
Value Table::FieldValue(std::string_view name) const {
    RequireActive();
    int f = FieldIndex(name);
    if (f >= 0)
        return DataValue(f);
    for (const auto& l : lookups_) {
        if (!SameAsciiName(l.Name, name))
            continue;
        const Value key = DataValue(FieldIndex(l.KeyField));
        if (IsBlank(key) || !l.Source)
            return Value{};
        const auto* row = l.Source->FindRowIgnoringFilters(l.Source->FieldIndex(l.SourceKeyField), key);
        if (!row)
            return Value{};
        int rf = l.Source->FieldIndex(l.ResultField);
        return rf >= 0 ? (*row)[rf] : Value{};
    }
    throw KvfError("Поле [" + std::string(name) + "] не найдено в таблице [" + objectName_ + "]");
}

Value Table::DataValue(int field) const {
    RequireActive();
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        return editBuffer_[static_cast<size_t>(field)];
    return Store().Get(CurrentRow(), field);
}

std::string Table::AsString(std::string_view name) const {
    return readAs(name, ValueAsString);
}
int64_t Table::AsInteger(std::string_view name) const {
    return readAs(name, ValueAsInteger);
}
double Table::AsFloat(std::string_view name) const {
    return readAs(name, ValueAsFloat);
}
int64_t Table::AsMoneyUnits(std::string_view name) const {
    return readAs(name, ValueAsMoneyUnits);
}
// An empty string counts as null, just like a blank value.
bool Table::IsNull(std::string_view name) const {
    Value v = FieldValue(name);
    if (IsBlank(v))
        return true;
    const auto* s = std::get_if<std::string>(&v);
    return s && s->empty();
}

void Table::Append() {
    RequireActive();
    RequireWritable();
    // A pending edit or insert is posted first; if Post throws, no new row is started.
    if (state_ != TableState::Browse)
        Post();
    editBuffer_.assign(fields_.size(), Value{});
    // A cleared editRowId_ makes Post insert a row rather than update one.
    editRowId_.reset();
    state_ = TableState::Insert;
}

void Table::Insert() {
    // Identical to Append; after Post, the row's position follows from the order.
    Append();
}

void Table::Edit() {
    RequireWritable();
    // A second Edit keeps the buffer instead of reloading it and losing changes.
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        return;
    // CurrentRow checks that the table is active and has a row.
    const size_t row = CurrentRow();
    Store().GetRow(row, editBuffer_);
    editRowId_ = Store().RowId(row);
    state_ = TableState::Edit;
}

void Table::SetValue(std::string_view name, const Value& value) {
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw KvfError("Таблица [" + objectName_ + "] не в режиме редактирования");
    int f = FieldIndex(name);
    if (f < 0)
        throw KvfError("Поле [" + std::string(name) + "] не найдено в таблице [" + objectName_ + "]");
    // Values are normalized to the field's kind when set, not when posted.
    editBuffer_[f] = NormalizeValue(fields_[f], value);
}

// Builds SQL with numbered parameters. With two fields, an update is UPDATE "t" SET "a"=?1, "b"=?2
// WHERE rowid=?3, and an insert is INSERT INTO "t" ("a", "b") VALUES (?1, ?2). The row id reported
// back is the given one for an update and the database's last insert id for an insert.
void Table::WriteRow(const std::vector<Value>& values, std::optional<int64_t> rowId, int64_t& newRowId) {
    std::string sql;
    if (rowId) {
        sql = "UPDATE " + QuoteIdentifier(tableName_) + " SET ";
        for (size_t i = 0; i < fields_.size(); ++i)
            sql += (i ? ", " : "") + QuoteIdentifier(fields_[i].Name) + "=?" + std::to_string(i + 1);
        sql += " WHERE rowid=?" + std::to_string(fields_.size() + 1);
    } else {
        sql = "INSERT INTO " + QuoteIdentifier(tableName_) + " (";
        std::string params;
        for (size_t i = 0; i < fields_.size(); ++i) {
            sql += (i ? ", " : "") + QuoteIdentifier(fields_[i].Name);
            params += (i ? ", ?" : "?") + std::to_string(i + 1);
        }
        sql += ") VALUES (" + params + ")";
    }
    db_.InTransaction([&] {
        try {
            Statement st(db_, sql);
            for (size_t i = 0; i < fields_.size(); ++i)
                BindField(st, static_cast<int>(i) + 1, fields_[i], values[i]);
            if (rowId)
                st.Bind(static_cast<int>(fields_.size()) + 1, Value{*rowId});
            st.Step();
        } catch (const KvfError&) {
            // Another program stored the same key after this one loaded the table.
            if (db_.KeyViolated())
                throw KvfError("Таблица [" + tableName_ + "]: запись с ключом (" + KeyOf(values) +
                               ") уже есть");
            throw;
        }
        newRowId = rowId ? *rowId : db_.LastInsertRowId();
    });
}

// Produces the key text used in duplicate-key messages, or an empty string when there is no spec;
// an unknown key field contributes an empty text.
std::string Table::KeyOf(const std::vector<Value>& values) const {
    if (spec_ == nullptr)
        return "";
    std::vector<std::string> texts;
    for (const std::string& name : spec_->KeyFields) {
        const int f = FieldIndex(name);
        texts.push_back(f < 0 ? "" : ValueAsString(fields_[f], values[f]));
    }
    return KeyText(spec_->KeyFields, texts);
}

// Checks the unique key in memory against every stored row, not just the visible ones, skipping
// the row being edited. Text is compared by string form and numbers by float value. Returns an
// empty string when there is no unique key or a key field is missing.
std::string Table::KeyConflict(const std::vector<Value>& values, std::optional<int64_t> ownRowId) const {
    if (spec_ == nullptr || !spec_->UniqueKey)
        return "";
    std::vector<int> key;
    for (const std::string& name : spec_->KeyFields) {
        key.push_back(FieldIndex(name));
        if (key.back() < 0)
            return "";
    }
    auto same = [&](int f, const Value& a, const Value& b) {
        return IsTextKind(fields_[f].Kind) ? ValueAsString(fields_[f], a) == ValueAsString(fields_[f], b)
                                           : ValueAsFloat(fields_[f], a) == ValueAsFloat(fields_[f], b);
    };
    for (size_t r = 0; r < Store().Size(); ++r) {
        if (ownRowId && Store().RowId(r) == *ownRowId)
            continue;
        if (std::all_of(key.begin(), key.end(), [&](int f) { return same(f, Store().Get(r, f), values[f]); }))
            return "Таблица [" + tableName_ + "]: запись с ключом (" + KeyOf(values) + ") уже есть";
    }
    return "";
}

// Does nothing outside Edit or Insert. The database is written before memory changes, so a failure
// leaves the rows unchanged and the table still editing.
void Table::Post() {
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        return;
    std::vector<Value> values = editBuffer_;
    // A blank AutoInc field on insert gets the stored maximum plus one: stored values 3 and 7 give
    // 8, and an empty table gives 1.
    if (state_ == TableState::Insert)
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].Kind == FieldKind::AutoInc && IsBlank(values[i])) {
                int64_t top = 0;
                for (size_t r = 0; r < Store().Size(); ++r)
                    top = std::max(top, ValueAsInteger(fields_[i], Store().Get(r, static_cast<int>(i))));
                values[i] = top + 1;
            }
    const std::string conflict =
        KeyConflict(values, state_ == TableState::Edit ? editRowId_ : std::optional<int64_t>());
    if (!conflict.empty())
        throw KvfError(conflict);
    int64_t rowId = 0;
    WriteRow(values, state_ == TableState::Edit ? editRowId_ : std::nullopt, rowId);
    if (state_ == TableState::Edit) {
        RowStore& store = WritableStore();
        // Every stored row with the edited id is replaced.
        for (size_t r = 0; r < store.Size(); ++r)
            if (store.RowId(r) == rowId)
                store.Replace(r, values);
        store.Rank();
    } else {
        RowStore& store = WritableStore();
        store.Append(rowId, values);
        store.Rank();
    }
    state_ = TableState::Browse;
    editBuffer_.clear();
    RebuildOrder();
    // After the rebuild, the cursor follows the posted row when it is visible; a filtered-out row
    // leaves the cursor on the first row.
    GotoRowId(rowId);
}

void Table::Cancel() {
    if (state_ == TableState::Edit || state_ == TableState::Insert)
        state_ = TableState::Browse;
    editBuffer_.clear();
}

void Table::Delete() {
    RequireWritable();
    // An unsaved insert is simply dropped, and nothing reaches the database.
    if (state_ == TableState::Insert) {
        Cancel();
        return;
    }
    // Cancel runs first, so a pending edit is discarded before the row is deleted.
    Cancel();
    int64_t rowId = Store().RowId(CurrentRow());
    int position = cursor_;
    db_.InTransaction([&] {
        Statement st(db_, "DELETE FROM " + QuoteIdentifier(tableName_) + " WHERE rowid=?1");
        st.Bind(1, Value{rowId});
        st.Step();
    });
    RowStore& store = WritableStore();
    // The loop runs backwards so that Erase does not shift rows that are still to be checked.
    for (size_t r = store.Size(); r-- > 0;)
        if (store.RowId(r) == rowId)
            store.Erase(r);
    RebuildOrder();
    EnsureView();
    // The cursor stays near its old position, clamped to the new end: position 4 with 4 rows left
    // becomes 3. On an empty view, EnsureView's -1 stays.
    if (ViewSize() > 0) {
        cursor_ = std::min(position, ViewSize() - 1);
        eof_ = bof_ = false;
    }
}

void Table::EmptyTable() {
    RequireActive();
    RequireWritable();
    Cancel();
    db_.InTransaction([&] { db_.Exec("DELETE FROM " + QuoteIdentifier(tableName_)); });
    // Shared copies keep their rows; this table gets a new empty store with the same fields.
    SetStore(std::make_shared<RowStore>(fields_));
    RebuildOrder();
}

// Captures the filter text, arguments and filtered flag so that the destructor can restore them.
FilterScope::FilterScope(Table& table)
    : table_(table), previousText_(table.FilterForm()), previousArgs_(table.FilterValues()),
      previousFiltered_(table.Filtered()) {}

FilterScope::FilterScope(Table& table, const std::string& text) : FilterScope(table) {
    table_.SetFilter(text);
    table_.SetFiltered(true);
}

FilterScope::FilterScope(Table& table, const std::string& text, FilterArgs args) : FilterScope(table) {
    table_.SetFilter(text, std::move(args));
    table_.SetFiltered(true);
}

// Restoring the old filter may fail to compile against the current fields. In that case the filter
// is cleared, which does not compile anything, so the destructor does not throw.
FilterScope::~FilterScope() {
    table_.SetFiltered(previousFiltered_);
    try {
        if (previousArgs_.empty())
            table_.SetFilter(previousText_);
        else
            table_.SetFilter(previousText_, std::move(previousArgs_));
    } catch (...) {
        table_.SetFilter(std::string());
    }
}

IndexScope::IndexScope(Table& table) : table_(table), previous_(table.IndexName()) {}

IndexScope::IndexScope(Table& table, const std::string& indexName) : IndexScope(table) {
    table_.SetIndexName(indexName);
}

// Errors while restoring the index, such as an index that no longer exists, are swallowed so that
// the destructor never throws.
IndexScope::~IndexScope() {
    try {
        table_.SetIndexName(previous_);
    } catch (...) {
    }
}

} // namespace kvf
