#pragma once
// The order registry's operations on the table OrderLst: registering order
// files, refreshing a row from its file, removing rows (moving their files to
// the recycled or archive folder), clearing and finding. The registry window
// and `kvf registry` run these same functions.
//
// Several programs share one registry database and one server folder, so
// every change is one write transaction (WriteRegistry, registry/registry_write.h)
// taken before anything is read for it (the duplicate check and the insert
// cannot be split by another program), and a file is moved under a name
// nobody holds, never over an existing file.
//
// The registry is the list of saved order files: a file is named by at most
// one row. Registering a file some row names updates that row; a file moved
// out of the orders folder takes every row naming it along.
//
// A row and its file stay in step whatever runs at once and wherever a
// program is killed (registry/removal_claims.h):
//   - a removal claims each file with its rows in one transaction, then, in a
//     second one, moves the file and removes the rows and the claim: the file
//     moves before its rows' removal is committed, and a claim left by a kill
//     is finished by the next write of any program, which does that first;
//   - a registration checks, inside its transaction, that the file it read is
//     still there (a removal cannot move it meanwhile), else reads it again:
//     an add falls wholly before a removal, or after it and finds no file.

#include "base/money.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvf {

class Database;
class Prompter;
class Table;
class TkvfOrder;

// The folders the registry works with; Recycled or Archive empty: not configured.
struct RegistryFolders {
    std::string Orders;
    std::string Recycled;
    std::string Archive;
};

// One row of OrderLst.
struct RegistryRow {
    std::string No;
    double RegDate = 0;
    std::string Customer;
    std::string Object;
    std::string Address;
    std::string Phone;
    Money Cost;
    int Currency = 0;
    std::string OrderFile;
    std::string Note;
};

// The stored form of an order file's path, the one rule for every registry
// row and selection item: "%" and the rest under the orders folder, else the
// whole path; upper case, "\" separators. Both paths are made absolute first
// (relative ones from the working folder, "." and ".." resolved), so a file is
// stored the same however it was named. Without an orders folder the whole
// path; empty for an empty path (an order never saved has no file).
std::string StoredOrderFile(const std::string& ordersFolder, const std::string& path);
// The disk path of a stored order file, each component matched ignoring case.
std::string OrderFileOnDisk(const std::string& ordersFolder, const std::string& stored);

// Opens (creating when missing) registry.sqlite in `folder` for work shared
// with other programs: a program waits for another's transaction instead of
// failing at once. Raises KvfError when the database cannot be opened.
void OpenRegistryDatabase(Database& db, const std::string& folder);
// Opens the registry on the server of `url` (Database::OpenServer), prepared
// as OpenRegistryDatabase prepares a file. Raises KvfError when it cannot.
void OpenServerRegistry(Database& db, const std::string& url);
// Makes an open registry database wait for other programs' transactions.
void ShareRegistryDatabase(Database& db);

// The row of an order: its number, date, customer, phones, object, address
// and currency, with `cost`; no order file and no note.
RegistryRow RegistryRowOf(const TkvfOrder& order, Money cost);

// Inside the caller's transaction: the rowid of the first row, in stored
// order, whose number equals `no` ignoring case; nothing when none does.
std::optional<int64_t> FindRegistryRowId(Database& db, const std::string& no);
// Inside the caller's transaction: writes every field of `row` but the note
// over the row `rowId`, or appends it as a new row when there is none.
void WriteRegistryRow(Database& db, const RegistryRow& row, std::optional<int64_t> rowId);

// Whether two stored order files name one file: equal once expanded against
// the orders folder (so "%A.KFO370" and the whole path of the same file match).
bool SameStoredOrderFile(const std::string& ordersFolder, const std::string& a, const std::string& b);
// Inside the caller's transaction: the rowids, in stored order, of the rows
// whose order file is `stored`.
std::vector<int64_t> FindRowsNamingFile(Database& db, const std::string& ordersFolder,
                                        const std::string& stored);
// Inside the caller's transaction: points every row naming `from` at `to`; the
// rows that named `to` go, their file having been replaced. The number of rows
// pointed at the new name.
int MoveRegistryFileRows(Database& db, const std::string& ordersFolder, const std::string& from,
                         const std::string& to);

// "Невозможно найти файл заказа № %s!\r\nФайл: %s."
std::string MissingOrderFileMessage(const std::string& no, const std::string& path);
// "Загружаемый заказ № %s уже существует\r\nв реестре заказов, ..."
std::string NumberTakenMessage(const std::string& no);
// "Файл заказа %s уже записан в реестре (заказ № %s).\r\nЗапись обновлена по файлу."
std::string RowUpdatedMessage(const std::string& path, const std::string& previousNo);

// Every row in the order of the number (the table's primary order).
std::vector<RegistryRow> ReadRegistryRows(Database& db);

struct RegisterResult {
    int Added = 0;
    int Updated = 0; // files some row named already: that row took the file's data
    int Refused = 0;
    bool Aborted = false; // the user ended the registration, or a file could not be read
};

// Registers the order files in the given order. A file some row names already
// updates that row, number included, and says so (other rows naming it go). A
// file without an order number, or whose number another row has (ignoring
// case), is refused with its message; a failed write asks whether to go on. A
// file that cannot be read ends the registration (its load error shown).
RegisterResult RegisterOrderFiles(Database& db, const std::vector<std::string>& files,
                                  const std::string& ordersFolder, Prompter& prompter);

// A new installation's registry: when the database has no row yet, registers
// the order files of `ordersFolder` (*.kfo370, in name order). Nothing when it
// has rows already, so a second program doing the same adds nothing.
RegisterResult RegisterOrdersOfEmptyRegistry(Database& db, const std::string& ordersFolder,
                                             Prompter& prompter);

// Copies the order's data into the row of number `no` from its file (not the
// number, the file nor the note). False, with the message shown, when the file
// is missing, cannot be read, carries another number or the row cannot be written.
bool RefreshRegistryRow(Database& db, const std::string& no, const std::string& ordersFolder,
                        Prompter& prompter);

enum class RemovalKind {
    Delete,  // files go to the recycled folder when `moveFiles`
    Archive, // files always go to the archive folder
};

// Removes the rows of these numbers and moves their order files. A file that
// moves takes every other row naming it along (the user is told their
// numbers); a file that cannot be moved keeps its rows. A failed delete
// removes nothing and moves nothing ("Ошибка удаления из реестра!"); a
// missing file is warned about and its rows go. The number of rows removed.
int RemoveRegistryRows(Database& db, const std::vector<std::string>& numbers, RemovalKind kind,
                       bool moveFiles, const RegistryFolders& folders, Prompter& prompter);

// The name a file moved into `folder` gets: its name without the last
// extension, the characters unfit for a file name made "_", ".kfo" added;
// when that is taken "~1", "~2", ... up to "~10000" before ".kfo". Empty when
// every one of them is taken.
std::string MovedFileName(const std::string& file, const std::string& folder);

// Moves `file` into `folder` (created with its parents when missing) under
// MovedFileName. Nothing when the folder is not configured. An existing file is
// never replaced: a name taken meanwhile by another program moves on to the
// next candidate. False, with "Ошибка %d переноса файла ...", on failure.
bool MoveOrderFileToFolder(const std::string& file, const std::string& folder, Prompter& prompter);

// Writes the two fields the user edits on the details page into the row of
// number `no`. False, with "Ошибка обновления заказа в реестр!", on failure,
// and with "Файл %s уже указан в записи реестра № %s." when another row names
// that file (the registry keeps one row per file).
bool SetRegistryDetails(Database& db, const std::string& ordersFolder, const std::string& no,
                        const std::string& orderFile, const std::string& note, Prompter& prompter);

// Removes every row; the order files stay. False, with its message, on failure.
bool ClearRegistry(Database& db, Prompter& prompter);

// A row that does not describe its file.
enum class RegistryMismatchKind {
    FileMissing, // no file under the row's name
    OtherNumber, // the file holds an order of another number
    Unreadable,  // the file cannot be read as an order
};

struct RegistryMismatch {
    int64_t RowId = 0;
    std::string No;        // the row's
    std::string OrderFile; // the row's, stored form
    std::string Path;      // the file on disk
    RegistryMismatchKind Kind = RegistryMismatchKind::FileMissing;
    std::string FileNo; // OtherNumber: the file's number; Unreadable: why it cannot be read
};

// The rows, in the order of the number, whose file is missing, unreadable or
// holds another number (compared exactly, as a refresh compares).
std::vector<RegistryMismatch> CheckRegistryFiles(Database& db, const std::string& ordersFolder);
// One line of the check's list for a row.
std::string MismatchText(const RegistryMismatch& m);

struct MismatchResolution {
    int Found = 0;
    int Refreshed = 0;
    int Removed = 0;
};

// The check "Проверить реестр": lists the rows `found` by CheckRegistryFiles
// (none found: says all is well), then offers each one: a row whose file holds another number is refreshed
// from the file ("Обновить", the file registered again) or removed
// ("Удалить"); a row whose file is missing or unreadable can be removed. The
// files themselves are never touched.
MismatchResolution ResolveRegistryMismatches(Database& db, const std::string& ordersFolder,
                                             const std::vector<RegistryMismatch>& found, Prompter& prompter);

// The registry grid's columns that choose what Find searches.
enum class RegistryFindField { No, Customer, Object };
// Moves the table's cursor to the first row whose field starts with `text`,
// ignoring case; false (cursor unmoved) when none does.
bool FindRegistryRow(Table& table, RegistryFindField field, const std::string& text);

} // namespace kvf
