#pragma once
// Table: one shared table object of the data module. It loads the rows of a
// SQLite table (or the result of a read-only query) into memory, keeps them in
// the key order or a secondary order, and offers the cursor operations the
// program uses: filter, iterate, locate, find by key, read fields by name,
// and edit, post and delete written through to SQLite in a transaction.
// Rows with equal order values keep their stored order (SQLite rowid).

#include "catalog/database.h"
#include "catalog/field.h"
#include "catalog/filter.h"
#include "catalog/row_store.h"
#include "catalog/schema.h"

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvf {

enum class TableState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool CaseInsensitive = false; // Windows-1251 upper case on both sides
    bool PartialKey = false;      // the field starts with the value
};

class Table;

// A read-only derived field: `ResultField` of the row of `Source` whose
// `SourceKeyField` equals this row's `KeyField`.
struct LookupFieldDef {
    std::string Name;
    std::string KeyField;
    Table* Source = nullptr;
    std::string SourceKeyField;
    std::string ResultField;
};

class Table {
public:
    // A table object over `tableName` of `db`. `fixedFilter` stays applied for
    // the object's whole life, beside any temporary filter.
    Table(std::string objectName, Database& db, std::string tableName, std::string fixedFilter = {});
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // A read-only query object: `displaySql` is the text shown in messages,
    // `sql` the statement run against SQLite.
    static std::unique_ptr<Table> MakeQuery(std::string objectName, Database& db);
    void SetQuery(std::string displaySql, std::string sql);
    bool IsQuery() const { return isQuery_; }
    const std::string& DisplaySql() const { return displaySql_; }

    const std::string& Name() const { return objectName_; }
    const std::string& TableName() const { return tableName_; }
    Database& GetDatabase() const { return db_; }

    // Loads the rows; raises KvfError when the table cannot be read.
    void Open();
    void Close();
    bool Active() const { return state_ != TableState::Inactive; }
    TableState State() const { return state_; }

    // Fields (data fields in table order).
    const std::vector<FieldDef>& Fields() const { return fields_; }
    int FieldIndex(std::string_view name) const; // ignoring ASCII case; -1 when absent
    bool HasDataField(std::string_view name) const { return FieldIndex(name) >= 0; }
    bool HasLookupField(std::string_view name) const;
    void AddLookupField(LookupFieldDef def);
    const std::vector<LookupFieldDef>& LookupFields() const { return lookups_; }

    // Orders: "" is the key order; other names are the table's secondary orders.
    void SetIndexName(const std::string& name);
    const std::string& IndexName() const { return indexName_; }

    // Temporary filter: a text, or a text with parameters (":Name") and their
    // values. Texts are compiled once and cached; values are bound on each set.
    void SetFilter(const std::string& text);
    void SetFilter(const std::string& text, FilterArgs args);
    // The filter text with its values written in, as messages show it.
    const std::string& Filter() const;
    // The filter as set.
    const std::string& FilterForm() const { return filterText_; }
    const FilterArgs& FilterValues() const { return filterArgs_; }
    void SetFiltered(bool on);
    bool Filtered() const { return filtered_; }

    // Cursor over the rows that pass, in the current order.
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const;
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const { return cursor_; } // from 0; -1 when there is no current row
    int64_t RowId() const;                // SQLite rowid of the current row
    // Moves to the row with that rowid when it passes; false otherwise.
    bool GotoRowId(int64_t rowId);

    // First passing row whose fields ("A;B") equal the values; the cursor stays
    // where it was when none does.
    bool Locate(std::string_view fields, const std::vector<Value>& values, LocateOptions options = {});
    // Locate by the leading fields of the key order.
    bool FindKey(const std::vector<Value>& values);

    // Fields of the current row (also the edit buffer while editing). An
    // unknown name raises KvfError; lookup fields resolve through their source.
    Value FieldValue(std::string_view name) const;
    std::string AsString(std::string_view name) const;
    int64_t AsInteger(std::string_view name) const;
    double AsFloat(std::string_view name) const;
    int64_t AsMoneyUnits(std::string_view name) const;
    bool IsNull(std::string_view name) const;
    const FieldDef& Field(std::string_view name) const;
    // All data values of the current row.
    const std::vector<Value>& CurrentValues() const;

    // Editing. Post writes through to SQLite in one transaction.
    void Append();
    void Insert();
    void Edit();
    void SetValue(std::string_view name, const Value& value);
    void Post();
    void Cancel();
    void Delete();
    void EmptyTable();

    // Rows that pass, without moving the cursor (for lookups of other tables).
    const std::vector<Value>* FindRowIgnoringFilters(int field, const Value& value) const;

    // A table object over the same rows, with a cursor, filter and order of
    // its own that start as this one's. The rows are shared, not copied, and
    // never change under the copy: this object's later edits go to new rows.
    // The copy refuses every edit. Each thread reads through its own copies.
    std::unique_ptr<Table> ReadOnlyCopy() const;
    // Makes this object such a copy of `source` (which must be open); its
    // lookup fields stay its own.
    void ShareRowsOf(const Table& source);
    bool IsReadOnlyCopy() const { return readOnlyCopy_; }

private:
    struct Order {
        std::vector<int> Fields;
        bool CaseInsensitive = false;
    };

    // The rows in one order; shared by read-only copies.
    struct OrderIndex {
        std::vector<int> Ordered; // row indices in this order
        // For a leading text field: the positions in Ordered whose lead has
        // rank r are [LeadStarts[r], LeadStarts[r + 1]).
        std::vector<int> LeadStarts;
    };

    void RequireActive() const;
    // Raises KvfError for an edit of a query or a read-only copy.
    void RequireWritable() const;
    const RowStore& Store() const { return *store_; }
    // The rows to change: this object's own, copied first when a read-only copy shares them.
    RowStore& WritableStore();
    void SetStore(std::shared_ptr<RowStore> store);
    const std::vector<int>& Ordered() const { return index_->Ordered; }
    // The current value of data field `field`.
    Value DataValue(int field) const;
    // Reads the field through `as` (one of the ValueAs* functions): a data field
    // straight from the row, a lookup field through its lookup.
    template <class As> auto readAs(std::string_view name, As as) const {
        if (const int f = FieldIndex(name); f >= 0)
            return as(fields_[static_cast<size_t>(f)], DataValue(f));
        return as(Field(name), FieldValue(name));
    }
    void RequireRow() const;
    void RebuildOrder();
    void Invalidate();
    void EnsureView() const;
    std::shared_ptr<const CompiledFilter> CompileCached(const std::string& text);
    // The compiled text with the values bound.
    std::shared_ptr<const CompiledFilter> CompileBound(const std::string& text, const FilterArgs& args);
    // The image a wanted value of a text field compares by in the order.
    std::string SortImage(int field, const Value& v, bool caseInsensitive) const;
    int CompareRows(int a, int b) const;
    int CompareKey(int row, const std::vector<Value>& key, const std::vector<std::string>& keyImages) const;
    // The positions [first, end) in the current order whose leading text
    // field has this image.
    std::pair<int, int> LeadImageRange(const std::string& image) const;
    bool LocateFields(const std::vector<int>& fields, const std::vector<Value>& values,
                      LocateOptions options);
    // The stored row under the cursor.
    size_t CurrentRow() const;
    void WriteRow(const std::vector<Value>& values, std::optional<int64_t> rowId, int64_t& newRowId);
    // "ID=C1, Item=E1" for the key fields of `values`.
    std::string KeyOf(const std::vector<Value>& values) const;
    // The message refusing `values` when a row other than `ownRowId` has the
    // same key in a table whose key identifies its rows; "" otherwise.
    std::string KeyConflict(const std::vector<Value>& values, std::optional<int64_t> ownRowId) const;
    Order OrderFor(const std::string& indexName) const;

    std::string objectName_;
    Database& db_;
    std::string tableName_;
    std::string fixedFilterText_;
    bool isQuery_ = false;
    bool readOnlyCopy_ = false;
    std::string displaySql_;
    std::string sql_;
    const TableSpec* spec_ = nullptr;

    TableState state_ = TableState::Inactive;
    std::vector<FieldDef> fields_;
    FieldNames names_;
    std::vector<LookupFieldDef> lookups_;
    std::shared_ptr<RowStore> store_; // stored order
    // The current row's values, once asked for.
    mutable std::vector<Value> currentValues_;
    mutable size_t currentValuesRow_ = kNoRow;
    static constexpr size_t kNoRow = static_cast<size_t>(-1);
    mutable std::vector<Value> lookupRow_; // the row FindRowIgnoringFilters found

    std::string indexName_;
    Order order_;
    std::shared_ptr<const OrderIndex> index_; // of order_
    // The image of stored text `id` in the current order.
    std::string_view Image(uint32_t id) const {
        return order_.CaseInsensitive ? Store().Texts().UpperImage(id) : Store().Texts().Image(id);
    }

    // Compiled filter texts, the least recently used dropped first once full.
    static constexpr size_t kFilterCacheSize = 256;
    struct CachedFilter {
        std::shared_ptr<const CompiledFilter> Filter;
        std::list<const std::string*>::iterator Use;
    };
    std::unordered_map<std::string, CachedFilter> filterCache_;
    std::list<const std::string*> filterUse_; // keys of filterCache_, most recent first
    std::shared_ptr<const CompiledFilter> fixedFilter_;
    std::shared_ptr<const CompiledFilter> filter_; // with its values bound
    std::string filterText_;
    FilterArgs filterArgs_;
    mutable std::optional<std::string> filterWritten_; // Filter() of a text with values, once asked
    bool filtered_ = false;

    // The rows that pass: all of `ordered_` when nothing filters, else `view_`.
    mutable bool viewValid_ = false;
    mutable bool viewAll_ = true;
    mutable std::vector<int> view_;
    mutable bool repositionFirst_ = true;
    mutable int cursor_ = -1;
    mutable bool eof_ = true;
    mutable bool bof_ = true;
    int ViewSize() const;
    int ViewAt(int i) const;
    mutable std::vector<std::map<std::string, int>> lookupIndex_; // per field: text -> first stored row
    mutable std::vector<bool> lookupIndexBuilt_;

    // Reused by Locate and FindKey so a search allocates nothing.
    std::vector<int> locateFields_;
    std::vector<std::string> wantText_;
    std::vector<double> wantNumber_;
    std::vector<std::string> keyImages_;

    std::vector<Value> editBuffer_;
    std::optional<int64_t> editRowId_;
};

// Sets a temporary filter and switches filtering on; the previous filter and
// switch come back when the scope ends, whichever way it ends.
class FilterScope {
public:
    // Changes nothing now, for a scope whose filters are set as it goes.
    explicit FilterScope(Table& table);
    FilterScope(Table& table, const std::string& text);
    FilterScope(Table& table, const std::string& text, FilterArgs args);
    ~FilterScope();
    FilterScope(const FilterScope&) = delete;
    FilterScope& operator=(const FilterScope&) = delete;

private:
    Table& table_;
    std::string previousText_;
    FilterArgs previousArgs_;
    bool previousFiltered_;
};

// Selects an order for the scope's lifetime.
class IndexScope {
public:
    // Keeps the order now, for a scope whose orders are chosen as it goes.
    explicit IndexScope(Table& table);
    IndexScope(Table& table, const std::string& indexName);
    ~IndexScope();
    IndexScope(const IndexScope&) = delete;
    IndexScope& operator=(const IndexScope&) = delete;

private:
    Table& table_;
    std::string previous_;
};

} // namespace kvf
