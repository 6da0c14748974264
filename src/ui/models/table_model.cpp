/*
 * Editable grid model over a Table. Each row is cached as the values of the grid's columns, read
 * by walking the table, and edits are written through to the table's current record. At most one
 * row is in edit at a time (editingRow_), and moving to another row posts it first. refused_ keeps
 * text that failed validation, so the cell still shows what was typed while posting is blocked. A
 * column whose field is not among the table's own fields counts as a lookup: it is shown but
 * cannot be edited. An inserted row carries RowId -1 until it is posted; the model is then
 * reloaded so that the row takes its place in the table's order.
 */
#include "ui/models/table_model.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/prompter.h"
#include "base/text.h"
#include "catalog/table.h"

#include <algorithm>

namespace kvf {

namespace {

// The message refusing text typed into a field; "" when the field takes it.
std::string refusalOf(const FieldDef& field, const std::string& text) {
    // Text fields are checked only by NonAnsiMessage. For other kinds, empty text (which becomes
    // null) and any logical value pass, and anything else must parse as a decimal: "12.5" passes,
    // while "abc" gives the message below. SetField has already turned "12,5" into "12.5".
    if (IsTextKind(field.Kind)) {
        return NonAnsiMessage(text);
    }
    if (text.empty() || field.Kind == FieldKind::Logical || ParseDecimal(text)) {
        return "";
    }
    return "Поле [" + field.Name + "]: \"" + text + "\" - не число";
}

} // namespace

TTableModel::TTableModel(Table& table, std::vector<TGridColumn> columns, Prompter& prompter, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)), prompter_(prompter) {
    // The cache is filled at construction, so the model is usable as soon as it exists.
    Reload();
}

const FieldDef* TTableModel::fieldDef(const std::string& name) const {
    int index = table_.FieldIndex(name);
    // A field the table does not have gives nullptr, and that is how callers recognise lookup
    // columns.
    return index < 0 ? nullptr : &table_.Fields()[index];
}

bool TTableModel::isLookup(int column) const {
    return fieldDef(columns_[column].Field) == nullptr;
}

TTableModel::CachedRow TTableModel::readCurrent() const {
    CachedRow row;
    // A record being inserted has no rowid yet, so it is cached with -1; PostEdits and CancelEdits
    // test for that.
    row.RowId = table_.State() == TableState::Insert ? -1 : table_.RowId();
    for (const TGridColumn& column : columns_) {
        // A column whose field the table lacks shows blank.
        row.Values.emplace_back();
        try {
            row.Values.back() = table_.FieldValue(column.Field);
        } catch (const KvfError&) {
        }
    }
    return row;
}

void TTableModel::Reload() {
    beginResetModel();
    rows_.clear();
    editingRow_ = -1;
    refused_.clear();
    if (table_.Active()) {
        for (table_.First(); !table_.Eof(); table_.Next()) {
            rows_.push_back(readCurrent());
        }
        if (!rows_.empty()) {
            // The walk leaves the cursor at Eof, so it goes back to the first record when there is
            // one.
            table_.First();
        }
    }
    endResetModel();
}

int TTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString TTableModel::CellText(int row, int column) const {
    const Value& value = rows_[row].Values[column];
    const FieldDef* def = fieldDef(columns_[column].Field);
    if (def != nullptr && def->Kind == FieldKind::Logical) {
        // A blank value shows empty; any non-zero value shows "True", zero shows "False".
        return IsBlank(value) ? QString() : ValueAsInteger(*def, value) != 0 ? "True" : "False";
    }
    // When a column sets Decimals, numbers are shown with that many places (3.14159 with 2 becomes
    // "3.14"). Strings are shown unchanged, and that includes refused text, which refreshRow
    // stores as a string.
    if (columns_[column].Decimals >= 0 && !IsBlank(value) && !std::holds_alternative<std::string>(value)) {
        return QString::fromStdString(
            FormatFixed(ValueAsFloat(FieldDef{}, value), columns_[column].Decimals));
    }
    return QString::fromStdString(ValueAsString(def != nullptr ? *def : FieldDef{}, value));
}

QVariant TTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return CellText(index.row(), index.column());
    }
    return {};
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount()) {
        return columns_[section].Caption;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editable only when the model is not read-only and the column maps to a field of the table.
    if (index.isValid() && !readOnly_ && !isLookup(index.column())) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool TTableModel::MoveTo(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    // Leaving the edited row posts it first; when that fails (a refused field or an error from
    // Post), the move is refused and the edit remains.
    if (editingRow_ >= 0 && editingRow_ != row && !PostEdits()) {
        return false;
    }
    // The table is already on the edited row, which may be an insert with no rowid to seek, so no
    // seek is made.
    if (row == editingRow_) {
        return true;
    }
    // The result is whether the table found the cached rowid.
    return table_.GotoRowId(rows_[row].RowId);
}

bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only the edit role is accepted, and lookup columns refuse it.
    if (role != Qt::EditRole || !index.isValid() || isLookup(index.column())) {
        return false;
    }
    return SetField(index.row(), columns_[index.column()].Field, value.toString());
}

// A lookup column gives the key field behind it; any other column gives its own field name.
std::string TTableModel::KeyFieldOf(int column) const {
    const std::string& name = columns_[column].Field;
    for (const LookupFieldDef& lookup : table_.LookupFields()) {
        if (lookup.Name == name) {
            return lookup.KeyField;
        }
    }
    return name;
}

bool TTableModel::SetField(int row, const std::string& field, const QString& value) {
    const FieldDef* def = fieldDef(field);
    if (readOnly_ || def == nullptr || row < 0 || row >= rowCount()) {
        return false;
    }
    try {
        if (!MoveTo(row)) {
            return false;
        }
        // Edit is started only from Browse; a record in Insert or Edit state is left as it is.
        if (table_.State() == TableState::Browse) {
            table_.Edit();
        }
        QString text = value;
        if (!IsTextKind(def->Kind)) {
            // Non-text input is trimmed and its comma turned into a point: " 12,5 " becomes
            // "12.5". For a logical field, "TRUE" or "1" becomes "1" and any other non-empty text,
            // such as "yes", becomes "0".
            text = text.trimmed().replace(',', '.');
            if (def->Kind == FieldKind::Logical && !text.isEmpty()) {
                text = text.compare("true", Qt::CaseInsensitive) == 0 || text == "1" ? "1" : "0";
            }
        }
        const std::string refusal = refusalOf(*def, text.toStdString());
        // Set even when the text is refused, so the row counts as in edit and PostEdits will block
        // until the field is corrected or the edit is cancelled.
        editingRow_ = row;
        if (!refusal.empty()) {
            // Both the message and the text exactly as typed, untrimmed, are kept for that field.
            refused_[field] = {refusal, value.toStdString()};
            refreshRow(row);
            prompter_.Error(refusal);
            return false;
        }
        refused_.erase(field);
        table_.SetValue(field,
                        text.isEmpty() && !IsTextKind(def->Kind) ? Value{} : Value{text.toStdString()});
        refreshRow(row);
        return true;
    } catch (const KvfError& e) {
        prompter_.Error(e.what());
        return false;
    }
}

void TTableModel::refreshRow(int row) {
    // The row is read again from the record, and then any refused text is laid over its column so
    // the user still sees what they typed.
    rows_[row] = readCurrent();
    for (size_t c = 0; c < columns_.size(); ++c) {
        const auto refused = refused_.find(columns_[c].Field);
        if (refused != refused_.end()) {
            rows_[row].Values[c] = Value{refused->second.Typed};
        }
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TTableModel::CurrentTableRow() const {
    // The edited row comes first, because an insert has no rowid to match against the cache.
    if (editingRow_ >= 0) {
        return editingRow_;
    }
    if (!table_.Active() || table_.RecNo() < 0) {
        return -1;
    }
    const int64_t rowId = table_.RowId();
    for (int r = 0; r < rowCount(); ++r) {
        if (rows_[r].RowId == rowId) {
            return r;
        }
    }
    return -1;
}

bool TTableModel::PostEdits() {
    if (editingRow_ < 0) {
        return true;
    }
    // Any refused field blocks the post; the message shown is that of the first field in the map's
    // key order.
    if (!refused_.empty()) {
        prompter_.Error(refused_.begin()->second.Message);
        return false;
    }
    // Checked before Post, since after it the table reports the record's real rowid.
    const bool inserted = rows_[editingRow_].RowId < 0;
    try {
        table_.Post();
    } catch (const KvfError& e) {
        prompter_.Error(e.what());
        return false;
    }
    const int64_t rowId = table_.RowId();
    editingRow_ = -1;
    // Reload also returns the cursor to the first record, so it is moved back to the new record
    // afterwards.
    if (inserted) {
        // The new row takes its place in the table's order.
        Reload();
        table_.GotoRowId(rowId);
    }
    return true;
}

void TTableModel::CancelEdits() {
    refused_.clear();
    if (editingRow_ < 0) {
        return;
    }
    table_.Cancel();
    const int row = editingRow_;
    editingRow_ = -1;
    // A cancelled insert has no record behind it, so its cached row is removed.
    if (rows_[row].RowId < 0) {
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        endRemoveRows();
        return;
    }
    // An existing row is read again so that the discarded values disappear from the grid.
    table_.GotoRowId(rows_[row].RowId);
    rows_[row] = readCurrent();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Picks up an insert started on the table outside the model, so the grid gets a row for it;
// nothing is done unless the table is in Insert state.
void TTableModel::AdoptPendingInsert(int row) {
    if (table_.State() != TableState::Insert) {
        return;
    }
    // Out-of-range positions are clamped: 99 with 5 rows appends at 5, and -3 puts the row first.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, readCurrent());
    endInsertRows();
    editingRow_ = row;
}

bool TTableModel::InsertRecord(int row) {
    if (readOnly_ || !PostEdits()) {
        return false;
    }
    // Clamped as in AdoptPendingInsert, so any position yields a valid place.
    row = std::clamp(row, 0, rowCount());
    try {
        table_.Insert();
    } catch (const KvfError& e) {
        prompter_.Error(e.what());
        return false;
    }
    // The cached row is added only after Insert succeeded, so a failed insert leaves the grid
    // unchanged.
    beginInsertRows({}, row, row);
    rows_.insert(rows_.begin() + row, readCurrent());
    endInsertRows();
    editingRow_ = row;
    return true;
}

bool TTableModel::DeleteRows(std::vector<int> rows) {
    if (readOnly_) {
        return false;
    }
    // Deleting from the highest row down keeps the remaining indexes valid, and duplicates are
    // dropped: {2, 5, 2} becomes {5, 2}.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool ok = true;
    for (int row : rows) {
        if (row < 0 || row >= rowCount()) {
            continue;
        }
        try {
            // An unposted insert is only cancelled, since there is no stored record to delete.
            if (row == editingRow_ && rows_[row].RowId < 0) {
                CancelEdits();
                continue;
            }
            if (editingRow_ == row) {
                // A pending edit of an existing row is discarded before the record is deleted.
                table_.Cancel();
                editingRow_ = -1;
            }
            // A row whose record can no longer be found is skipped and does not make the result
            // false.
            if (!table_.GotoRowId(rows_[row].RowId)) {
                continue;
            }
            table_.Delete();
            beginRemoveRows({}, row, row);
            rows_.erase(rows_.begin() + row);
            endRemoveRows();
            if (editingRow_ > row) {
                --editingRow_;
            }
        } catch (const KvfError& e) {
            prompter_.Error(e.what());
            ok = false;
            // The loop stops at the first error; records deleted before it stay deleted.
            break;
        }
    }
    return ok;
}

} // namespace kvf
