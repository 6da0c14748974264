/*
 * Reads and writes the order registry table `OrderLst` in a shared database: opening it, the
 * stored form of order file paths, registering order files, refreshing a row from its file,
 * removing rows (moving their files through removal claims), setting a row's file and note,
 * clearing, and checking rows against their files. Rows are tied to files by SameStoredOrderFile,
 * which compares stored forms expanded against the orders folder. Writes run as lambdas passed to
 * WriteRegistry or InRegistryTransaction. Each lambda clears what it collects at its start, so one
 * run leaves nothing for the next. Messages to the prompter are shown only after the write has
 * returned.
 */
#include "registry/order_registry.h"

#include "base/error.h"
#include "base/hidden_folder.h"
#include "base/names.h"
#include "base/prompter.h"
#include "base/silent_prompter.h"
#include "base/stored_path.h"
#include "base/text.h"
#include "catalog/database.h"
#include "catalog/schema.h"
#include "catalog/table.h"
#include "model/order.h"
#include "registry/free_file_name.h"
#include "registry/registry_database.h"
#include "registry/registry_write.h"
#include "registry/removal_claims.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace kvf {

namespace fs = std::filesystem;

namespace {

// Long enough for another program's registration of a few hundred files.
constexpr std::chrono::milliseconds kBusyTimeout{60000};

// Turns every "/" into "\", e.g. "C:/Orders/a.kfo" becomes "C:\Orders\a.kfo".
std::string windowsForm(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A string value is returned as it is and a blank one as empty, so NULL columns read as "". Any
// other value is formatted by ValueAsString with a default FieldDef.
std::string text(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return IsBlank(v) ? std::string() : ValueAsString(FieldDef{}, v);
}

// The file's name without its last extension, made fit for a file name; full stops too.
std::string cleanBaseName(const std::string& file) {
    // stem drops only the last extension, so "A.B.kfo370" gives "A.B", and the next line makes it
    // "A_B".
    std::string base = SanitizeFileName(fs::path(file).stem().string(), '_');
    std::replace(base.begin(), base.end(), '.', '_');
    return base;
}

// The order's values for the row's data fields, in the order of kOrderFields.
const char* const kOrderFields[] = {"RegDate", "Customer", "Phone", "Object", "Address", "Cost", "Currency"};

// Goes through RegistryRowOf with TotalWithNDS, so the cost matches every other registry write.
// The values follow kOrderFields, with Cost as a double and Currency widened to int64_t for
// binding.
std::vector<Value> orderValues(const TkvfOrder& order) {
    const RegistryRow r = RegistryRowOf(order, order.TotalWithNDS());
    return {r.RegDate, r.Customer, r.Phone, r.Object, r.Address, r.Cost.ToDouble(), int64_t{r.Currency}};
}

std::string updateFailedMessage(const std::exception& e) {
    return "Ошибка обновления заказа в реестр!\r\n(" + std::string(e.what()) + ")";
}

// The order file of number `no`, read in its own statement; nothing when there is no such row.
std::optional<std::string> storedFileOf(Database& db, const std::string& no) {
    // When several rows share the number, the file of the first row the query yields is returned.
    Statement st(db, "SELECT \"OrderFile\" FROM \"OrderLst\" WHERE \"No\" = ?1");
    st.Bind(1, Value{no});
    if (!st.Step())
        return std::nullopt;
    return text(st.Column(0));
}

// Inside the caller's transaction: removes the rows `rowIds`.
void deleteRows(Database& db, const std::vector<int64_t>& rowIds) {
    // One DELETE per id. An id whose row is already gone deletes nothing, and an empty list does
    // nothing.
    for (int64_t id : rowIds) {
        Statement st(db, "DELETE FROM \"OrderLst\" WHERE rowid = ?1");
        st.Bind(1, Value{id});
        st.Step();
    }
}

// The stored file and number of the row `rowId`.
std::pair<std::string, std::string> fileAndNumberOf(Database& db, int64_t rowId) {
    // A rowid with no row gives a pair of empty strings.
    Statement st(db, "SELECT \"OrderFile\", \"No\" FROM \"OrderLst\" WHERE rowid = ?1");
    st.Bind(1, Value{rowId});
    if (!st.Step())
        return {};
    return {text(st.Column(0)), text(st.Column(1))};
}

// Every row's rowid, number and stored file, in stored order.
struct RowRef {
    // The SQLite rowid, which keys the later UPDATE and DELETE statements.
    int64_t RowId;
    std::string No;
    std::string OrderFile;
};

std::vector<RowRef> rowRefs(Database& db) {
    std::vector<RowRef> rows;
    // Ordered by rowid, so callers that take the front of a result get the lowest rowid.
    Statement st(db, "SELECT rowid, \"No\", \"OrderFile\" FROM \"OrderLst\" ORDER BY rowid");
    while (st.Step())
        rows.push_back({st.ColumnInt(0), text(st.Column(1)), text(st.Column(2))});
    return rows;
}

// A path made absolute (a relative one is taken from the working folder),
// without "." and ".." and without a separator at the end; "\" separators.
std::string absoluteWindowsForm(const std::string& path) {
    std::string absolute = fs::absolute(fs::path(path)).lexically_normal().string();
    if (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    return windowsForm(absolute);
}

// The orders folder as the stored forms are made and expanded against; empty
// when none is configured.
std::string ordersBase(const std::string& ordersFolder) {
    // An empty folder stays empty, so ExpandRelativePath gets an empty base.
    return ordersFolder.empty() ? std::string() : absoluteWindowsForm(ordersFolder);
}

// The stored form expanded against the orders folder, for comparing: upper case, "/" separators.
std::string comparableFile(const std::string& ordersFolder, const std::string& stored) {
    std::string path = ExpandRelativePath(ordersBase(ordersFolder), stored);
    // Backslashes become "/" before lexically_normal, so "." and ".." written with either
    // separator are collapsed. For example, "A\.\B" and "A/B" compare equal.
    std::replace(path.begin(), path.end(), '\\', '/');
    return fs::path(path).lexically_normal().string();
}

} // namespace

// An empty path stays empty. Any other path is first made absolute in "\" form, and with a folder
// it is made relative to the folder's absolute form.
std::string StoredOrderFile(const std::string& ordersFolder, const std::string& path) {
    if (path.empty())
        return {};
    const std::string file = absoluteWindowsForm(path);
    // Without an orders folder every path is stored whole: an empty base would make "%" of any absolute path.
    if (ordersFolder.empty())
        return AnsiUpperCase(file);
    return MakeRelativePath(ordersBase(ordersFolder), file);
}

std::string OrderFileOnDisk(const std::string& ordersFolder, const std::string& stored) {
    // Expands against `ordersFolder` as given, then resolves the result through ResolveStoredPath.
    return ResolveStoredPath(ExpandRelativePath(ordersFolder, stored));
}

void OpenRegistryDatabase(Database& db, const std::string& folder) {
    // The busy timeout is set before the schema runs, so a lock held by another program makes the
    // schema step wait instead of failing at once.
    db.OpenFile(JoinPath(folder, DatabaseFileName(DatabaseKind::Registry)));
    ShareRegistryDatabase(db);
    // Idempotent, so two programs making a new registry at once both succeed.
    db.Exec(SchemaSql(DatabaseKind::Registry));
    PrepareRegistry(db);
}

void OpenServerRegistry(Database& db, const std::string& url) {
    // A server registry gets no schema statement and no busy timeout here, only PrepareRegistry.
    db.OpenServer(url);
    PrepareRegistry(db);
}

void ShareRegistryDatabase(Database& db) {
    // Waits up to kBusyTimeout (60 s) for locks held by other programs.
    db.SetBusyTimeout(kBusyTimeout);
}

RegistryRow RegistryRowOf(const TkvfOrder& order, Money cost) {
    // OrderFile and Note keep their defaults, so the caller sets OrderFile, as registerFile does.
    RegistryRow row;
    row.No = order.OrderNo;
    row.RegDate = order.RegDate;
    row.Customer = order.Customer;
    row.Phone = order.Phones;
    row.Object = order.ObjectName;
    row.Address = order.Address;
    row.Cost = cost;
    row.Currency = order.CurrencyID;
    return row;
}

std::optional<int64_t> FindRegistryRowId(Database& db, const std::string& no) {
    // Scans every row and compares with SameText instead of SQL "=", so the lowest rowid that
    // matches wins. An empty `no` matches a row whose number is NULL, because text gives it as "".
    Statement st(db, "SELECT rowid, \"No\" FROM \"OrderLst\" ORDER BY rowid");
    while (st.Step())
        if (SameText(text(st.Column(1)), no))
            return st.ColumnInt(0);
    return std::nullopt;
}

void WriteRegistryRow(Database& db, const RegistryRow& row, std::optional<int64_t> rowId) {
    // With a rowid, the nine fields of that row are overwritten, and a rowid naming no row changes
    // nothing. Without one, a row is inserted. Note is never written here. Parameters 1–9 have the
    // same meaning in both statements, and 10 exists only in the UPDATE.
    Statement st(db, rowId ? "UPDATE \"OrderLst\" SET \"No\" = ?1, \"RegDate\" = ?2, \"Customer\" = ?3, "
                             "\"Phone\" = ?4, \"Object\" = ?5, \"Address\" = ?6, \"Cost\" = ?7, "
                             "\"Currency\" = ?8, \"OrderFile\" = ?9 WHERE rowid = ?10"
                           : "INSERT INTO \"OrderLst\" (\"No\", \"RegDate\", \"Customer\", \"Phone\", "
                             "\"Object\", \"Address\", \"Cost\", \"Currency\", \"OrderFile\") "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    const Value values[] = {row.No,      row.RegDate,         row.Customer,          row.Phone,    row.Object,
                            row.Address, row.Cost.ToDouble(), int64_t{row.Currency}, row.OrderFile};
    for (size_t i = 0; i < std::size(values); ++i)
        st.Bind(static_cast<int>(i) + 1, values[i]);
    if (rowId)
        st.Bind(10, Value{*rowId});
    st.Step();
}

bool SameStoredOrderFile(const std::string& ordersFolder, const std::string& a, const std::string& b) {
    // A row without a file never matches another row or an empty argument.
    if (a.empty() || b.empty())
        return false;
    return comparableFile(ordersFolder, a) == comparableFile(ordersFolder, b);
}

std::vector<int64_t> FindRowsNamingFile(Database& db, const std::string& ordersFolder,
                                        const std::string& stored) {
    std::vector<int64_t> ids;
    // Rows come in rowid order, so the front of the result is the lowest rowid naming the file.
    for (const RowRef& row : rowRefs(db))
        if (SameStoredOrderFile(ordersFolder, row.OrderFile, stored))
            ids.push_back(row.RowId);
    return ids;
}

int MoveRegistryFileRows(Database& db, const std::string& ordersFolder, const std::string& from,
                         const std::string& to) {
    // Returns at once when both name the same file. Otherwise the deletion of the rows naming `to`
    // would also take the rows being moved.
    if (SameStoredOrderFile(ordersFolder, from, to))
        return 0;
    // The moving rows are collected before the rows of `to` are deleted. For example, if rows 3
    // and 7 name A and row 5 names B, moving A to B deletes 5, points 3 and 7 at B and returns 2.
    const std::vector<int64_t> moving = FindRowsNamingFile(db, ordersFolder, from);
    if (moving.empty())
        return 0;
    deleteRows(db, FindRowsNamingFile(db, ordersFolder, to));
    for (int64_t id : moving) {
        Statement st(db, "UPDATE \"OrderLst\" SET \"OrderFile\" = ?1 WHERE rowid = ?2");
        // `to` is written exactly as passed in, as the new stored form.
        st.Bind(1, Value{to});
        st.Bind(2, Value{id});
        st.Step();
    }
    return static_cast<int>(moving.size());
}

std::string MissingOrderFileMessage(const std::string& no, const std::string& path) {
    return "Невозможно найти файл заказа № " + no + "!\r\nФайл: " + path + ".";
}

std::string NumberTakenMessage(const std::string& no) {
    return "Загружаемый заказ № " + no +
           " уже существует\r\nв реестре заказов, Вы можете только\r\nобновить данные!";
}

// `previousNo` is the number the row had before registration overwrote it.
std::string RowUpdatedMessage(const std::string& path, const std::string& previousNo) {
    return "Файл заказа " + path + " уже записан в реестре (заказ № " + previousNo +
           ").\r\nЗапись обновлена по файлу.";
}

std::vector<RegistryRow> ReadRegistryRows(Database& db) {
    // Reads through a Table object, in the table's record order, and includes Note. Cost is read
    // as raw money units.
    Table table("T_OrderList", db, "OrderLst");
    table.Open();
    std::vector<RegistryRow> rows;
    // RecordCount only sizes the reserve, and the loop below decides how many rows are read.
    rows.reserve(static_cast<size_t>(table.RecordCount()));
    for (table.First(); !table.Eof(); table.Next()) {
        RegistryRow& r = rows.emplace_back();
        r.No = table.AsString("No");
        r.RegDate = table.AsFloat("RegDate");
        r.Customer = table.AsString("Customer");
        r.Object = table.AsString("Object");
        r.Address = table.AsString("Address");
        r.Phone = table.AsString("Phone");
        r.Cost = Money::FromRaw(table.AsMoneyUnits("Cost"));
        r.Currency = static_cast<int>(table.AsInteger("Currency"));
        r.OrderFile = table.AsString("OrderFile");
        r.Note = table.AsString("Note");
    }
    return rows;
}

namespace {

// Added and Updated are counted. Refused skips only the current file. Aborted stops the whole run.
enum class Registration { Added, Updated, Refused, Aborted };

// Registers one file. Inside the transaction the file must still be the one
// read (a removal may have taken it, a save replaced it), else it is read again.
Registration registerFile(Database& db, const std::string& file, const std::string& ordersFolder,
                          Prompter& prompter) {
    for (;;) {
        // The identity is taken before loading, so a file replaced or removed while loading fails
        // the check inside the transaction.
        const std::optional<FileIdentity> read = IdentityOf(file);
        TkvfOrder order;
        bool converted = false;
        // A failed load aborts the whole run, not just this file.
        if (!order.LoadFromFile(file, converted, prompter))
            return Registration::Aborted;
        if (order.OrderNo.empty()) {
            prompter.Error(
                "Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера.");
            return Registration::Refused;
        }
        try {
            // Nothing: the file is no longer the one read.
            std::optional<Registration> outcome;
            std::string previousNo;
            WriteRegistry(db, [&] {
                outcome.reset();
                // When the file is missing or changed, outcome stays empty, and the loop loads the
                // file again.
                if (!read || IdentityOf(file) != read)
                    return;
                RegistryRow row = RegistryRowOf(order, order.TotalWithNDS());
                row.OrderFile = StoredOrderFile(ordersFolder, file);
                const std::vector<int64_t> naming = FindRowsNamingFile(db, ordersFolder, row.OrderFile);
                const std::optional<int64_t> target =
                    naming.empty() ? std::nullopt : std::optional(naming.front());
                // The number may belong to no other row than the ones naming the file.
                const std::vector<RowRef> rows = rowRefs(db);
                // For example, say row 4 names the file with number "A1" and the order is now
                // "a1". Row 4 is in `naming`, so the number is not taken and row 4 is updated. If
                // row 9, which names another file, had "A1", the file would be refused.
                const bool numberTaken = std::any_of(rows.begin(), rows.end(), [&](const RowRef& r) {
                    return SameText(r.No, order.OrderNo) &&
                           std::find(naming.begin(), naming.end(), r.RowId) == naming.end();
                });
                // Set before the checks, so the early return here and the one after a key
                // violation both leave Refused.
                outcome = Registration::Refused;
                if (numberTaken)
                    return;
                // Read before the write below replaces the number.
                previousNo = target ? fileAndNumberOf(db, *target).second : std::string();
                // The other rows naming the file go first: one of them may hold the number the row takes.
                if (target)
                    deleteRows(db, std::vector<int64_t>(naming.begin() + 1, naming.end()));
                try {
                    WriteRegistryRow(db, row, target);
                } catch (const KvfError&) {
                    // The number index: another seat wrote the number since it was looked for.
                    if (!db.KeyViolated())
                        throw;
                    return;
                }
                outcome = target ? Registration::Updated : Registration::Added;
            });
            // An empty outcome means the file changed, so the loop reads it again.
            if (!outcome)
                continue;
            // Shown after WriteRegistry returns, so no message waits on the user while the write
            // is open.
            if (*outcome == Registration::Refused)
                prompter.Error(NumberTakenMessage(order.OrderNo));
            if (*outcome == Registration::Updated)
                prompter.Information(RowUpdatedMessage(file, previousNo));
            return *outcome;
        } catch (const std::exception& e) {
            // Any error during the write asks whether to go on. Going on counts the file as
            // Refused, and stopping gives Aborted.
            return prompter.ContinueOrAbort("Ошибка добавления заказа в реестр!\r\n(" +
                                            std::string(e.what()) + ")\r\n\r\nПродолжать регистрацию?")
                       ? Registration::Refused
                       : Registration::Aborted;
        }
    }
}

} // namespace

RegisterResult RegisterOrderFiles(Database& db, const std::vector<std::string>& files,
                                  const std::string& ordersFolder, Prompter& prompter) {
    ShareRegistryDatabase(db);
    RegisterResult result;
    for (const std::string& file : files) {
        // Files are handled in the order given. An abort counts the file as Refused too, sets
        // Aborted and leaves the remaining files untouched.
        switch (registerFile(db, file, ordersFolder, prompter)) {
        case Registration::Added:
            ++result.Added;
            break;
        case Registration::Updated:
            ++result.Updated;
            break;
        case Registration::Refused:
            ++result.Refused;
            break;
        case Registration::Aborted:
            ++result.Refused;
            result.Aborted = true;
            return result;
        }
    }
    return result;
}

RegisterResult RegisterOrdersOfEmptyRegistry(Database& db, const std::string& ordersFolder,
                                             Prompter& prompter) {
    // Runs only on a registry with no rows. Otherwise the default RegisterResult comes back and
    // nothing is read from disk.
    if (!ReadRegistryRows(db).empty()) {
        return {};
    }
    std::vector<std::string> files;
    std::error_code error;
    // A folder that cannot be opened sets `error` and gives no files, so the result is empty.
    for (const auto& entry : std::filesystem::directory_iterator(ordersFolder, error)) {
        const std::string name = entry.path().filename().string();
        // The last seven characters are compared with SameText, so "A1.KFO370" counts. A name that
        // is only ".kfo370" does not, because the name must be longer than seven characters.
        if (entry.is_regular_file() && name.size() > 7 && SameText(name.substr(name.size() - 7), ".kfo370")) {
            files.push_back(entry.path().string());
        }
    }
    // Sorting by full path gives a fixed registration order.
    std::sort(files.begin(), files.end());
    return RegisterOrderFiles(db, files, ordersFolder, prompter);
}

bool RefreshRegistryRow(Database& db, const std::string& no, const std::string& ordersFolder,
                        Prompter& prompter) {
    ShareRegistryDatabase(db);
    std::optional<std::string> stored;
    try {
        stored = storedFileOf(db, no);
    } catch (const std::exception& e) {
        prompter.Error(updateFailedMessage(e));
        return false;
    }
    // A number with no row returns false without a message.
    if (!stored)
        return false;
    const std::string path = OrderFileOnDisk(ordersFolder, *stored);
    if (!fs::is_regular_file(path)) {
        prompter.Error(MissingOrderFileMessage(no, path));
        return false;
    }
    TkvfOrder order;
    bool converted = false;
    if (!order.LoadFromFile(path, converted, prompter))
        return false;
    // Unlike registration, the number must match exactly, with case counting.
    if (order.OrderNo != no) {
        prompter.Error("Изменился номер заказ, обновить данные невозможно!\r\nПеререгистрируйте заказ.");
        return false;
    }
    try {
        // With seven fields the SQL reads "UPDATE "OrderLst" SET "RegDate" = ?1, … "Currency" = ?7
        // WHERE "No" = ?8". No, OrderFile and Note are left as they are.
        std::string sql = "UPDATE \"OrderLst\" SET ";
        for (size_t i = 0; i < std::size(kOrderFields); ++i)
            sql += std::string(i ? ", " : "") + "\"" + kOrderFields[i] + "\" = ?" + std::to_string(i + 1);
        sql += " WHERE \"No\" = ?" + std::to_string(std::size(kOrderFields) + 1);
        // Values are computed from the loaded order before the write begins.
        const std::vector<Value> values = orderValues(order);
        WriteRegistry(db, [&] {
            Statement st(db, sql);
            for (size_t i = 0; i < values.size(); ++i)
                st.Bind(static_cast<int>(i) + 1, values[i]);
            st.Bind(static_cast<int>(values.size()) + 1, Value{no});
            st.Step();
        });
    } catch (const std::exception& e) {
        prompter.Error(updateFailedMessage(e));
        return false;
    }
    return true;
}

namespace {

// The rows a removal takes, grouped by the file they name.
struct LeavingFile {
    // The row's stored file form, used to group further rows that name the same file.
    std::string Stored;
    RemovalClaim Claim; // the file on disk, its target folder, the rows
};

// Searches every claim's rows, so a row reached twice, through a repeated number or as a row taken
// along with its file, is added once.
bool taken(const std::vector<LeavingFile>& files, int64_t rowId) {
    return std::any_of(files.begin(), files.end(), [&](const LeavingFile& f) {
        return std::find(f.Claim.Rows.begin(), f.Claim.Rows.end(), rowId) != f.Claim.Rows.end();
    });
}

void addRow(std::vector<LeavingFile>& files, const RegistryFolders& folders, const std::string& folder,
            int64_t rowId, const std::string& stored) {
    // A row already claimed by any file is skipped.
    if (taken(files, rowId))
        return;
    auto same = std::find_if(files.begin(), files.end(), [&](const LeavingFile& f) {
        return SameStoredOrderFile(folders.Orders, f.Stored, stored);
    });
    if (same != files.end()) {
        same->Claim.Rows.push_back(rowId);
        return;
    }
    // Absolute: the program finishing the claim may work in another folder.
    const std::string path = OrderFileOnDisk(folders.Orders, stored);
    // An empty path stays empty instead of being made absolute.
    files.push_back({stored, {path.empty() ? path : fs::absolute(path).string(), folder, {rowId}}});
}

// For example, {"A1", "B2"} gives "A1, B2".
std::string joined(const std::vector<std::string>& numbers) {
    std::string list;
    for (const std::string& no : numbers)
        list += (list.empty() ? "" : ", ") + no;
    return list;
}

} // namespace

int RemoveRegistryRows(Database& db, const std::vector<std::string>& numbers, RemovalKind kind,
                       bool moveFiles, const RegistryFolders& folders, Prompter& prompter) {
    ShareRegistryDatabase(db);
    const bool archive = kind == RemovalKind::Archive;
    // Files move for an archive, and for any other removal only when `moveFiles` is set. The
    // archive folder or the recycled folder is the target, and it is made absolute for the claim.
    const bool filesMove = archive || moveFiles;
    std::string folder = archive ? folders.Archive : moveFiles ? folders.Recycled : std::string();
    if (!folder.empty())
        folder = fs::absolute(folder).string();
    std::vector<LeavingFile> files;
    std::vector<std::string> alongNumbers;
    std::vector<std::string> missing;
    std::vector<int64_t> claimed;
    int removed = 0;
    try {
        WriteRegistry(db, [&] {
            files.clear();
            alongNumbers.clear();
            missing.clear();
            claimed.clear();
            removed = 0;
            // Rows are found by SQL "=" on the number, grouped by file, and each row is added
            // once.
            for (const std::string& no : numbers) {
                Statement st(
                    db, "SELECT rowid, \"OrderFile\" FROM \"OrderLst\" WHERE \"No\" = ?1 ORDER BY rowid");
                st.Bind(1, Value{no});
                while (st.Step())
                    addRow(files, folders, folder, st.ColumnInt(0), text(st.Column(1)));
            }
            // A file that leaves the orders folder leaves the registry with every row naming it.
            if (filesMove) {
                // Rows that were not asked for but name a leaving file are taken along. Their
                // numbers are reported after the write.
                for (size_t i = 0; i < files.size(); ++i) {
                    for (int64_t id : FindRowsNamingFile(db, folders.Orders, files[i].Stored)) {
                        if (!taken(files, id)) {
                            alongNumbers.push_back(fileAndNumberOf(db, id).second);
                            files[i].Claim.Rows.push_back(id);
                        }
                    }
                }
            }
            // A file to move is claimed with its rows, which go once it has moved; the rest go now.
            for (const LeavingFile& f : files) {
                // Every row is counted here, whether it is deleted now or held by a claim.
                removed += static_cast<int>(f.Claim.Rows.size());
                // When ClaimRemoval succeeds, the rows stay until the claim is finished. When it
                // fails, or there is no target folder, the rows are deleted now.
                if (filesMove && !folder.empty() && ClaimRemoval(db, f.Claim)) {
                    claimed.insert(claimed.end(), f.Claim.Rows.begin(), f.Claim.Rows.end());
                    continue;
                }
                // The file is reported missing, but its rows are still deleted.
                if (filesMove && !IdentityOf(f.Claim.File))
                    missing.push_back(f.Claim.File);
                deleteRows(db, f.Claim.Rows);
            }
        });
    } catch (const std::exception& e) {
        prompter.Error("Ошибка удаления из реестра!\r\n(" + std::string(e.what()) + ")");
        return 0;
    }
    if (!alongNumbers.empty())
        prompter.Information("Файлы заказов были указаны также в записях реестра № " + joined(alongNumbers) +
                             ".\r\nЭти записи удалены из реестра вместе с файлами.");
    for (const std::string& file : missing)
        prompter.Warning(
            std::string(archive ? "Заказ не был помещен в архив," : "Заказ не был помещен в мусорку,") +
            "\r\nт.к. не найден соответствующий ему файл:\r\n" + file + ".");
    // Without claimed rows every counted row has already been deleted.
    if (claimed.empty())
        return removed;
    try {
        int kept = 0;
        InRegistryTransaction(db, [&] {
            kept = 0;
            // Claimed rows that finishing keeps are taken off the count. For example, 3 rows
            // counted, 2 of them claimed and 1 kept gives 2.
            for (int64_t row : FinishRemovalClaims(db, prompter))
                kept += static_cast<int>(std::count(claimed.begin(), claimed.end(), row));
        });
        removed -= kept;
    } catch (const std::exception& e) {
        // The claims stay: the next write of the registry finishes them.
        prompter.Error("Ошибка удаления из реестра!\r\n(" + std::string(e.what()) + ")");
    }
    return removed;
}

std::string MovedFileName(const std::string& file, const std::string& folder) {
    // Builds the cleaned base name in `folder` and lets FreeFileName pick a ".kfo" name from it.
    return FreeFileName(JoinPath(folder, cleanBaseName(file)), ".kfo");
}

bool MoveOrderFileToFolder(const std::string& file, const std::string& folder, Prompter& prompter) {
    // An empty folder means there is nothing to move, and that counts as success.
    if (folder.empty())
        return true;
    // The folder is created first so the move has a target. Success means MoveToFreeName returned
    // a name.
    CreateHiddenFolder(folder);
    return !MoveToFreeName(file, JoinPath(folder, cleanBaseName(file)), ".kfo", prompter).empty();
}

bool SetRegistryDetails(Database& db, const std::string& ordersFolder, const std::string& no,
                        const std::string& orderFile, const std::string& note, Prompter& prompter) {
    ShareRegistryDatabase(db);
    // The number of another row naming the file; nothing when none does.
    std::optional<std::string> otherNo;
    try {
        WriteRegistry(db, [&] {
            otherNo.reset();
            // Rows naming the file with the same number, compared exactly, do not block the write.
            // The first row with another number stops it, and nothing is written.
            for (int64_t id : FindRowsNamingFile(db, ordersFolder, orderFile)) {
                const std::string rowNo = fileAndNumberOf(db, id).second;
                if (rowNo != no) {
                    otherNo = rowNo;
                    return;
                }
            }
            // OrderFile and Note are set on every row with the number.
            Statement st(db, "UPDATE \"OrderLst\" SET \"OrderFile\" = ?1, \"Note\" = ?2 WHERE \"No\" = ?3");
            st.Bind(1, Value{orderFile});
            st.Bind(2, Value{note});
            st.Bind(3, Value{no});
            st.Step();
        });
    } catch (const std::exception& e) {
        prompter.Error(updateFailedMessage(e));
        return false;
    }
    if (otherNo)
        prompter.Error("Файл " + orderFile + " уже указан в записи реестра № " + *otherNo + ".");
    // The refusal message appears only after the write has returned.
    return !otherNo;
}

bool ClearRegistry(Database& db, Prompter& prompter) {
    ShareRegistryDatabase(db);
    try {
        // Every row goes in one write.
        WriteRegistry(db, [&] { db.Exec("DELETE FROM \"OrderLst\""); });
    } catch (const std::exception& e) {
        prompter.ErrorDetail("Ошибка очистки реестра", e.what());
        return false;
    }
    return true;
}

std::vector<RegistryMismatch> CheckRegistryFiles(Database& db, const std::string& ordersFolder) {
    ShareRegistryDatabase(db);
    std::vector<RegistryMismatch> found;
    Table table("T_OrderList", db, "OrderLst");
    table.Open();
    // A row with no file, or whose file is not a regular file, is FileMissing. One whose file
    // fails to load is Unreadable. One whose file holds another number, compared exactly, is
    // OtherNumber. A row whose file matches adds nothing.
    for (table.First(); !table.Eof(); table.Next()) {
        RegistryMismatch m;
        m.RowId = table.RowId();
        m.No = table.AsString("No");
        m.OrderFile = table.AsString("OrderFile");
        m.Path = OrderFileOnDisk(ordersFolder, m.OrderFile);
        if (m.OrderFile.empty() || !fs::is_regular_file(m.Path)) {
            m.Kind = RegistryMismatchKind::FileMissing;
            found.push_back(std::move(m));
            continue;
        }
        TkvfOrder order;
        bool converted = false;
        // SilentPrompter collects load errors instead of showing them.
        SilentPrompter silent;
        if (!order.LoadFromFile(m.Path, converted, silent)) {
            m.Kind = RegistryMismatchKind::Unreadable;
            // For Unreadable, FileNo holds the first collected error text, not a number.
            m.FileNo = silent.Errors.empty() ? std::string() : silent.Errors.front();
            found.push_back(std::move(m));
        } else if (order.OrderNo != m.No) {
            m.Kind = RegistryMismatchKind::OtherNumber;
            m.FileNo = order.OrderNo;
            found.push_back(std::move(m));
        }
    }
    return found;
}

std::string MismatchText(const RegistryMismatch& m) {
    switch (m.Kind) {
    case RegistryMismatchKind::FileMissing:
        return "№ " + m.No + ": файл не найден: " + m.Path;
    case RegistryMismatchKind::OtherNumber:
        return "№ " + m.No + ": в файле " + m.Path + " записан заказ № " + m.FileNo;
    case RegistryMismatchKind::Unreadable:
        // Unreadable falls through to the text after the switch, as any other kind would.
        break;
    }
    return "№ " + m.No + ": файл " + m.Path + " не читается как заказ";
}

namespace {

// Removes the row unless another program changed its number or file meanwhile.
bool removeMismatchedRow(Database& db, const RegistryMismatch& m, Prompter& prompter) {
    try {
        WriteRegistry(db, [&] {
            // IFNULL lets a NULL number or file match the empty string the mismatch holds. A row
            // changed since the check is not deleted, and true is still returned.
            Statement st(db, "DELETE FROM \"OrderLst\" WHERE rowid = ?1 AND IFNULL(\"No\", '') = ?2 AND "
                             "IFNULL(\"OrderFile\", '') = ?3");
            st.Bind(1, Value{m.RowId});
            st.Bind(2, Value{m.No});
            st.Bind(3, Value{m.OrderFile});
            st.Step();
        });
    } catch (const std::exception& e) {
        prompter.Error("Ошибка удаления из реестра!\r\n(" + std::string(e.what()) + ")");
        return false;
    }
    return true;
}

} // namespace

MismatchResolution ResolveRegistryMismatches(Database& db, const std::string& ordersFolder,
                                             const std::vector<RegistryMismatch>& found, Prompter& prompter) {
    MismatchResolution result;
    // Every mismatch is listed first and then asked about one by one.
    result.Found = static_cast<int>(found.size());
    if (found.empty()) {
        prompter.Information("Все записи реестра соответствуют файлам заказов.");
        return result;
    }
    std::string list =
        "Записи реестра, не соответствующие файлам заказов (" + std::to_string(found.size()) + "):";
    for (const RegistryMismatch& m : found)
        list += "\r\n" + MismatchText(m);
    prompter.Information(list);
    for (const RegistryMismatch& m : found) {
        if (m.Kind == RegistryMismatchKind::OtherNumber) {
            const int answer = prompter.TwoButton(
                "Проверить реестр",
                "В файле " + m.Path + "\r\nзаписан заказ № " + m.FileNo + ", а в реестре № " + m.No +
                    ".\r\nОбновить запись по файлу или удалить ее из реестра?",
                "Обновить", "Удалить");
            // An answer of 1 re-registers the file, so the row naming it takes the file's number.
            // An answer of 2 removes the row. Any other answer leaves it.
            if (answer == 1) {
                const RegisterResult r = RegisterOrderFiles(db, {m.Path}, ordersFolder, prompter);
                result.Refreshed += r.Updated + r.Added;
            } else if (answer == 2 && removeMismatchedRow(db, m, prompter)) {
                ++result.Removed;
            }
        } else if (prompter.Confirm(MismatchText(m) + ".\r\nУдалить запись из реестра?") &&
                   removeMismatchedRow(db, m, prompter)) {
            ++result.Removed;
        }
    }
    return result;
}

bool FindRegistryRow(Table& table, RegistryFindField field, const std::string& text) {
    // Any field other than Customer or Object searches "No".
    const char* name = field == RegistryFindField::Customer ? "Customer"
                       : field == RegistryFindField::Object ? "Object"
                                                            : "No";
    return table.Locate(name, {Value{text}}, LocateOptions{true, true});
}

} // namespace kvf
