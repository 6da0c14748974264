/*
 * Carries out the registry's reads and writes on the SQLite table OrderLst, and the moves of order
 * files that go with removals. Every writing function first makes the database wait for other
 * programs' locks through ShareRegistryDatabase. It then runs its statements inside one
 * Database::Transaction and commits only at the end, so a step that throws leaves the commit
 * undone. Order files are kept as references built by StoredOrderFile and turned back into disk
 * paths by OrderFileOnDisk. Files leave the orders folder through MoveOrderFileToFolder, which
 * takes names from MovedFileName and moves with moveWithoutReplacing, so no existing file is
 * overwritten.
 */
#include "catalog/order_registry.h"

#include "base/error.h"
#include "base/hidden_folder.h"
#include "base/names.h"
#include "base/prompter.h"
#include "base/stored_path.h"
#include "base/text.h"
#include "catalog/database.h"
#include "catalog/schema.h"
#include "catalog/table.h"
#include "model/order.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

// Turns every "/" into "\", so MakeRelativePath compares the folder and the file in one separator
// form; "/srv/orders/a.kfo" becomes "\srv\orders\a.kfo".
std::string windowsForm(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Reads a column as text whatever its stored type: a string as it is, a blank value as "",
// anything else through ValueAsString with a default field definition, so a number stored in "No"
// can still be compared with SameText.
std::string text(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return IsBlank(v) ? std::string() : ValueAsString(FieldDef{}, v);
}

// The file's name without its last extension, made fit for a file name; full stops too.
std::string cleanBaseName(const std::string& file) {
    // stem() drops only the last extension, so "A.B.kfo370" gives "A.B". After sanitizing, the
    // remaining full stops become "_", giving "A_B", so the ".kfo" added later is the only
    // extension.
    std::string base = SanitizeFileName(fs::path(file).stem().string(), '_');
    std::replace(base.begin(), base.end(), '.', '_');
    return base;
}

// The order's values for the row's data fields, in the order of kOrderFields.
const char* const kOrderFields[] = {"RegDate", "Customer", "Phone", "Object", "Address", "Cost", "Currency"};

// The values follow kOrderFields position by position, because RefreshRegistryRow binds them as ?1
// to ?7 in that order, so both lists must change together. The number, order file and note are not
// among them, so a refresh leaves those columns as they are.
std::vector<Value> orderValues(const TkvfOrder& order) {
    const RegistryRow r = RegistryRowOf(order, order.TotalWithNDS());
    return {r.RegDate, r.Customer, r.Phone, r.Object, r.Address, r.Cost.ToDouble(), int64_t{r.Currency}};
}

std::string missingFileMessage(const std::string& no, const std::string& path) {
    return "Невозможно найти файл заказа № " + no + "!\r\nФайл: " + path + ".";
}

// The order file of number `no`, read in its own statement; nothing when there is no such row.
std::optional<std::string> storedFileOf(Database& db, const std::string& no) {
    // Matches the number with SQL equality on the column, not with the SameText scan of
    // FindRegistryRowId; only the first row returned is used.
    Statement st(db, "SELECT \"OrderFile\" FROM \"OrderLst\" WHERE \"No\" = ?1");
    st.Bind(1, Value{no});
    if (!st.Step())
        return std::nullopt;
    return text(st.Column(0));
}

// Moves `from` to `to` unless `to` exists. EEXIST when it does.
int moveWithoutReplacing(const std::string& from, const std::string& to) {
    // With RENAME_NOREPLACE the call fails with EEXIST instead of replacing an existing target,
    // and the check and the move happen as one step.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    // link also fails with EEXIST when the target exists, so the fallback keeps the no-replace
    // rule. The source name is removed only after the target name is held, and a failed unlink is
    // not reported.
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the no-replace rename: a hard link claims the name.
        if (link(from.c_str(), to.c_str()) != 0)
            return errno;
        unlink(from.c_str());
        return 0;
    }
    // EXDEV means source and target lie on different file systems, where neither rename nor link
    // works; every other error goes back to the caller unchanged.
    if (error != EXDEV)
        return error;
    // Another file system: a complete copy under a temporary name claims the target.
    const std::string temp = to + ".~" + UniqueName(4);
    std::error_code ec;
    if (!fs::copy_file(from, temp, ec))
        return ec.value() ? ec.value() : EIO;
    if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        fs::remove(temp, ec);
        return error;
    }
    fs::remove(from, ec);
    return 0;
}

} // namespace

// The path is made absolute from the current directory and normalized, so with the current
// directory "/srv", "orders/../orders/A.kfo" and "/srv/orders/A.kfo" give one reference; both
// forms go through windowsForm first.
std::string StoredOrderFile(const std::string& ordersFolder, const std::string& path) {
    const std::string absolute = fs::absolute(fs::path(path)).lexically_normal().string();
    return MakeRelativePath(windowsForm(ordersFolder), windowsForm(absolute));
}

std::string OrderFileOnDisk(const std::string& ordersFolder, const std::string& stored) {
    return ResolveStoredPath(ExpandRelativePath(ordersFolder, stored));
}

// The busy timeout is set before the schema runs, so a program creating the registry while another
// holds it waits instead of failing on the schema statements.
void OpenRegistryDatabase(Database& db, const std::string& folder) {
    db.OpenFile(JoinPath(folder, DatabaseFileName(DatabaseKind::Registry)));
    ShareRegistryDatabase(db);
    // Idempotent, so two programs making a new registry at once both succeed.
    db.Exec(SchemaSql(DatabaseKind::Registry));
}

// Does nothing for a database with no open handle, so every write can call it first.
void ShareRegistryDatabase(Database& db) {
    if (db.Handle() != nullptr)
        db.SetBusyTimeout(kBusyTimeout);
}

RegistryRow RegistryRowOf(const TkvfOrder& order, Money cost) {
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

// Scans every row in rowid order and compares with SameText, so "a12" finds a row stored as "A12".
// When several rows differ only in case, the lowest rowid wins; the cost grows with the table.
std::optional<int64_t> FindRegistryRowId(Database& db, const std::string& no) {
    Statement st(db, "SELECT rowid, \"No\" FROM \"OrderLst\" ORDER BY rowid");
    while (st.Step())
        if (SameText(text(st.Column(1)), no))
            return st.ColumnInt(0);
    return std::nullopt;
}

// Both statement texts take the nine values as ?1 to ?9 in one order, so a single binding loop
// serves both; only the update adds ?10, the rowid. Note is in neither, so an update keeps the
// row's note.
void WriteRegistryRow(Database& db, const RegistryRow& row, std::optional<int64_t> rowId) {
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

// Rows come in the Table object's order; the cost is read in raw money units and rebuilt with
// Money::FromRaw rather than through a floating value.
std::vector<RegistryRow> ReadRegistryRows(Database& db) {
    Table table("T_OrderList", db, "OrderLst");
    table.Open();
    std::vector<RegistryRow> rows;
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

// Each file gets its own transaction, so files added before an abort or a later failure stay
// registered.
RegisterResult RegisterOrderFiles(Database& db, const std::vector<std::string>& files,
                                  const std::string& ordersFolder, Prompter& prompter) {
    ShareRegistryDatabase(db);
    RegisterResult result;
    for (const std::string& file : files) {
        TkvfOrder order;
        bool converted = false;
        // The loader gets the prompter and shows its own error; an unreadable file counts as
        // refused and ends the whole run, whereas the other refusals go on to the next file.
        if (!order.LoadFromFile(file, converted, prompter)) {
            ++result.Refused;
            result.Aborted = true;
            return result;
        }
        if (order.OrderNo.empty()) {
            prompter.Error(
                "Загружаемый заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера.");
            ++result.Refused;
            continue;
        }
        try {
            // The transaction is opened before the duplicate check, so no other program can insert
            // the same number between the check and the insert.
            Database::Transaction tx(db);
            if (FindRegistryRowId(db, order.OrderNo)) {
                prompter.Error("Загружаемый заказ № " + order.OrderNo +
                               " уже существует\r\nв реестре заказов, Вы можете только\r\nобновить данные!");
                ++result.Refused;
                continue;
            }
            RegistryRow row = RegistryRowOf(order, order.TotalWithNDS());
            // The file is stored as its reference under the orders folder, the form
            // OrderFileOnDisk later turns back into a path.
            row.OrderFile = StoredOrderFile(ordersFolder, file);
            WriteRegistryRow(db, row, std::nullopt);
            tx.Commit();
            ++result.Added;
        } catch (const std::exception& e) {
            ++result.Refused;
            if (!prompter.ContinueOrAbort("Ошибка добавления заказа в реестр!\r\n(" + std::string(e.what()) +
                                          ")\r\n\r\nПродолжать регистрацию?")) {
                result.Aborted = true;
                return result;
            }
        }
    }
    return result;
}

RegisterResult RegisterOrdersOfEmptyRegistry(Database& db, const std::string& ordersFolder,
                                             Prompter& prompter) {
    // The whole registry is read only to learn whether it has a row; one with rows returns a zero
    // result with Aborted false.
    if (!ReadRegistryRows(db).empty()) {
        return {};
    }
    std::vector<std::string> files;
    std::error_code error;
    // The error_code form yields no entries for a folder that cannot be opened, so a missing
    // orders folder registers nothing instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(ordersFolder, error)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than the extension, so a file named just ".kfo370" is skipped;
        // the suffix ignores case, so "A.KFO370" is taken.
        if (entry.is_regular_file() && name.size() > 7 && SameText(name.substr(name.size() - 7), ".kfo370")) {
            files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return RegisterOrderFiles(db, files, ordersFolder, prompter);
}

// Each failure shows its message and returns false, except a number with no row, which returns
// false silently.
bool RefreshRegistryRow(Database& db, const std::string& no, const std::string& ordersFolder,
                        Prompter& prompter) {
    ShareRegistryDatabase(db);
    std::optional<std::string> stored;
    try {
        stored = storedFileOf(db, no);
    } catch (const std::exception& e) {
        prompter.Error("Ошибка обновления заказа в реестр!\r\n(" + std::string(e.what()) + ")");
        return false;
    }
    if (!stored)
        return false;
    const std::string path = OrderFileOnDisk(ordersFolder, *stored);
    if (!fs::is_regular_file(path)) {
        prompter.Error(missingFileMessage(no, path));
        return false;
    }
    TkvfOrder order;
    bool converted = false;
    if (!order.LoadFromFile(path, converted, prompter))
        return false;
    // The file's number must equal `no` exactly, letter case included, unlike registration's
    // case-free check: a row "a12" whose file now says "A12" is refused.
    if (order.OrderNo != no) {
        prompter.Error("Изменился номер заказ, обновить данные невозможно!\r\nПеререгистрируйте заказ.");
        return false;
    }
    try {
        Database::Transaction tx(db);
        // Built from kOrderFields, the statement reads UPDATE "OrderLst" SET "RegDate" = ?1, ...,
        // "Currency" = ?7 WHERE "No" = ?8, the number's placeholder following the last field's.
        std::string sql = "UPDATE \"OrderLst\" SET ";
        for (size_t i = 0; i < std::size(kOrderFields); ++i)
            sql += std::string(i ? ", " : "") + "\"" + kOrderFields[i] + "\" = ?" + std::to_string(i + 1);
        sql += " WHERE \"No\" = ?" + std::to_string(std::size(kOrderFields) + 1);
        Statement st(db, sql);
        const std::vector<Value> values = orderValues(order);
        for (size_t i = 0; i < values.size(); ++i)
            st.Bind(static_cast<int>(i) + 1, values[i]);
        st.Bind(static_cast<int>(values.size()) + 1, Value{no});
        st.Step();
        tx.Commit();
    } catch (const std::exception& e) {
        prompter.Error("Ошибка обновления заказа в реестр!\r\n(" + std::string(e.what()) + ")");
        return false;
    }
    return true;
}

// Files are moved only after the commit, so a failure while deleting returns 0 with no file
// touched. Delete without moveFiles leaves the files in place; Archive moves them whatever
// moveFiles says.
int RemoveRegistryRows(Database& db, const std::vector<std::string>& numbers, RemovalKind kind,
                       bool moveFiles, const RegistryFolders& folders, Prompter& prompter) {
    ShareRegistryDatabase(db);
    std::vector<std::string> files;
    int deleted = 0;
    try {
        Database::Transaction tx(db);
        for (const std::string& no : numbers) {
            // A number with no row is skipped and not counted; a number listed twice counts once,
            // since the second lookup runs after its row was deleted in the same transaction.
            if (std::optional<std::string> stored = storedFileOf(db, no)) {
                Statement st(db, "DELETE FROM \"OrderLst\" WHERE \"No\" = ?1");
                st.Bind(1, Value{no});
                st.Step();
                files.push_back(OrderFileOnDisk(folders.Orders, *stored));
                ++deleted;
            }
        }
        tx.Commit();
    } catch (const std::exception& e) {
        prompter.Error("Ошибка удаления из реестра!\r\n(" + std::string(e.what()) + ")");
        return 0;
    }
    const bool archive = kind == RemovalKind::Archive;
    if (!archive && !moveFiles)
        return deleted;
    for (const std::string& file : files) {
        if (!fs::is_regular_file(file)) {
            prompter.Warning(
                std::string(archive ? "Заказ не был помещен в архив," : "Заказ не был помещен в мусорку,") +
                "\r\nт.к. не найден соответствующий ему файл:\r\n" + file + ".");
            continue;
        }
        // A failed move shows its own error; the row stays deleted and counted.
        MoveOrderFileToFolder(file, archive ? folders.Archive : folders.Recycled, prompter);
    }
    return deleted;
}

// "/o/A.B.kfo370" into "/r" tries "/r/A_B.kfo", then "/r/A_B~1.kfo", "/r/A_B~2.kfo" and so on.
// exists() with an error code returns false when a status cannot be read, so such a name is
// offered and the no-replace move decides.
std::string MovedFileName(const std::string& file, const std::string& folder) {
    const std::string candidate = JoinPath(folder, cleanBaseName(file));
    std::error_code ec;
    if (!fs::exists(candidate + ".kfo", ec))
        return candidate + ".kfo";
    for (int i = 1; i <= 10000; ++i) {
        const std::string target = candidate + "~" + std::to_string(i) + ".kfo";
        if (!fs::exists(target, ec))
            return target;
    }
    return {};
}

bool MoveOrderFileToFolder(const std::string& file, const std::string& folder, Prompter& prompter) {
    if (folder.empty())
        return true;
    CreateHiddenFolder(folder);
    std::string target = MovedFileName(file, folder);
    // tried and error start as if the last candidate had been refused, so when no free name exists
    // at all the message reports EEXIST and that name.
    std::string tried = JoinPath(folder, cleanBaseName(file)) + "~10000.kfo";
    int error = EEXIST;
    // Another program may claim the same free name first; the next free one is taken then.
    for (int attempt = 0; attempt < 100 && !target.empty(); ++attempt) {
        tried = target;
        error = moveWithoutReplacing(file, target);
        if (error != EEXIST)
            break;
        target = MovedFileName(file, folder);
    }
    if (error == 0)
        return true;
    prompter.Error("Ошибка " + std::to_string(error) + " переноса файла\r\n" + file + "\r\nв " + tried + "!");
    return false;
}

// The row is matched by SQL equality on the number; a number with no row updates nothing and still
// returns true.
bool SetRegistryDetails(Database& db, const std::string& no, const std::string& orderFile,
                        const std::string& note, Prompter& prompter) {
    ShareRegistryDatabase(db);
    try {
        Database::Transaction tx(db);
        Statement st(db, "UPDATE \"OrderLst\" SET \"OrderFile\" = ?1, \"Note\" = ?2 WHERE \"No\" = ?3");
        st.Bind(1, Value{orderFile});
        st.Bind(2, Value{note});
        st.Bind(3, Value{no});
        st.Step();
        tx.Commit();
    } catch (const std::exception& e) {
        prompter.Error("Ошибка обновления заказа в реестр!\r\n(" + std::string(e.what()) + ")");
        return false;
    }
    return true;
}

bool ClearRegistry(Database& db, Prompter& prompter) {
    ShareRegistryDatabase(db);
    try {
        Database::Transaction tx(db);
        // One DELETE with no condition inside the transaction, so either every row goes or none;
        // no file is touched.
        db.Exec("DELETE FROM \"OrderLst\"");
        tx.Commit();
    } catch (const std::exception& e) {
        prompter.ErrorDetail("Ошибка очистки реестра", e.what());
        return false;
    }
    return true;
}

// Maps the chosen column to its name, "No" for any value other than Customer or Object, and gives
// `text` to Table::Locate as its single search value.
bool FindRegistryRow(Table& table, RegistryFindField field, const std::string& text) {
    const char* name = field == RegistryFindField::Customer ? "Customer"
                       : field == RegistryFindField::Object ? "Object"
                                                            : "No";
    return table.Locate(name, {Value{text}}, LocateOptions{true, true});
}

} // namespace kvf
