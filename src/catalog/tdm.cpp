/*
 * Implements the catalog data module: the constructor creates the two query objects and links
 * lookup fields between catalog tables, and the free helpers open or close one table and report
 * any exception through the prompter instead of passing it on. Opening a database first imports
 * the folder's Paradox tables when it has no SQLite file. The read-only copy pairs this module's
 * tables with the new module's by position, so both lists must come from the same AllTablesOf. The
 * property and report queries each build a display text for messages and a separate SQLite
 * statement, then open through OpenDataSet.
 */
#include "catalog/tdm.h"

#include "base/error.h"
#include "base/prompter.h"
#include "base/text.h"
#include "catalog/paradox_import.h"

#include <cstdio>
#include <filesystem>

namespace kvf {

namespace fs = std::filesystem;

namespace {

// Each "%s" is replaced in turn: the first by `a`, every later one by `b`; any other character is
// copied. For example "x %s y %s z %s" with a = "A", b = "B" gives "x A y B z B".
std::string Format(const char* pattern, const std::string& a, const std::string& b = {}) {
    std::string out;
    int arg = 0;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += arg++ == 0 ? a : b;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// The catalog tables of `dm` in their opening order, const when `dm` is.
template <class Dm> auto CatalogTablesOf(Dm& dm) {
    // This order is the order OpenCatalogTables opens the tables in, and ReadOnlyCopy pairs tables
    // by their position in it.
    return std::vector{&dm.T_Color,    &dm.T_Currency,  &dm.T_PriceGrp, &dm.T_SysList,  &dm.T_SysColor,
                       &dm.T_SysProp,  &dm.T_SysProf,   &dm.T_Catalog,  &dm.T_Material, &dm.T_FalzList,
                       &dm.T_DornList, &dm.T_StulpList, &dm.T_OpenList, &dm.T_FrnComp,  &dm.T_FrnSide,
                       &dm.T_FrnItem,  &dm.T_FrnSet,    &dm.T_FrnArt,   &dm.T_FrnSchl,  &dm.T_FrnDop,
                       &dm.T_FrnAbd,   &dm.T_FrnProp,   &dm.T_FrnItoI};
}

// Every table object of `dm`, the queries included.
template <class Dm> auto AllTablesOf(Dm& dm) {
    auto all = CatalogTablesOf(dm);
    // The four extras come after the catalog tables in the same order for every module, so
    // positions still pair up between two modules.
    all.insert(all.end(), {&dm.T_OrderList, &dm.T_Report, dm.Q_Properties.get(), dm.Q_ReportList.get()});
    return all;
}

} // namespace

TDM::TDM() {
    // The query objects are made here because AllTablesOf reads them through get().
    Q_Properties = Table::MakeQuery("Q_Properties", DB_Catalog);
    Q_ReportList = Table::MakeQuery("Q_ReportList", DB_Report);
    // The fields are name, this table's key field, source table, source key field and result
    // field: CurrencyLookup is the Name of the T_Currency row whose ID equals this row's Currency.
    T_Catalog.AddLookupField({"CurrencyLookup", "Currency", &T_Currency, "ID", "Name"});
    T_Catalog.AddLookupField({"PriceGroupLookup", "PriceGrp", &T_PriceGrp, "GroupID", "Name"});
    T_FrnSet.AddLookupField({"ItemLookup", "Item", &T_FrnItem, "ID", "Name"});
    T_FrnArt.AddLookupField({"CatalogNameLookup", "CatalogID", &T_Catalog, "ID", "Name"});
    T_SysColor.AddLookupField({"ColorName", "ID", &T_Color, "Color", "Name"});
}

bool OpenDataSet(Table& table, Prompter& prompter) {
    try {
        table.Open();
        return true;
    } catch (const std::exception& e) {
        // The query message gives the error first and the display SQL second, the table message
        // the table name first; each matches the order of its two "%s".
        if (table.IsQuery())
            prompter.Error(
                Format("Ошибка открытия SQL-запроса:\r\n(%s)\r\nSQL:\r\n(%s)", e.what(), table.DisplaySql()));
        else
            prompter.Error(Format("Ошибка открытия файла [%s]\r\n(%s)", table.TableName(), e.what()));
        return false;
    }
}

bool CloseDataSet(Table& table, Prompter& prompter) {
    try {
        table.Close();
        return true;
    } catch (const std::exception& e) {
        if (table.IsQuery())
            prompter.Error(
                Format("Ошибка закрытия SQL-запроса:\r\n(%s)\r\nSQL:\r\n(%s)", e.what(), table.DisplaySql()));
        else
            prompter.Error(Format("Ошибка закрытия файла [%s]\r\n(%s)", table.TableName(), e.what()));
        return false;
    }
}

bool TDM::OpenDatabase(Database& db, const std::string& folder, Prompter& prompter, int codePage,
                       bool create) {
    try {
        fs::path file = fs::path(folder) / DatabaseFileName(db.Kind());
        // An existing SQLite file is never replaced: the import runs only when the file is absent
        // and the folder has Paradox tables, and it writes into that same folder.
        if (!fs::exists(file) && !ParadoxTableFiles(folder).empty()) {
            prompter.Information("В папке [" + folder +
                                 "] найдены таблицы Paradox.\r\nОни будут перенесены в файл [" +
                                 file.string() + "].");
            ImportResult result = ImportParadoxFolder(folder, folder, db.Kind(), codePage);
            if (!result.Warnings.empty()) {
                std::string text;
                for (const auto& w : result.Warnings)
                    text += (text.empty() ? "" : "\r\n") + w;
                prompter.Warning(text);
            }
        }
        // Runs after the import so it opens the file just written; a failure of either lands in
        // the one handler below.
        db.Open(folder, create);
        return true;
    } catch (const std::exception& e) {
        prompter.Error("Ошибка открытия базы данных " + db.Alias() + " [" + folder + "]\r\n(" + e.what() +
                       ")");
        return false;
    }
}

bool TDM::OpenServerDatabase(Database& db, const std::string& url, Prompter& prompter) {
    try {
        db.OpenServer(url);
        return true;
    } catch (const std::exception& e) {
        prompter.Error("Ошибка открытия базы данных " + db.Alias() + " [" + url + "]\r\n(" + e.what() + ")");
        return false;
    }
}

bool TDM::OpenDatabases(const DatabaseFolders& folders, Prompter& prompter, int codePage,
                        bool createCatalog) {
    if (!folders.Server.empty()) {
        bool ok = OpenServerDatabase(DB_Catalog, folders.Server, prompter);
        // The call comes before `&& ok`, so every database is tried even after one fails, and `ok`
        // stays false once it is false.
        ok = OpenServerDatabase(DB_Registry, folders.Server, prompter) && ok;
        ok = OpenServerDatabase(DB_Report, folders.Server, prompter) && ok;
        return ok;
    }
    bool ok = OpenDatabase(DB_Catalog, folders.Catalog, prompter, codePage, createCatalog);
    ok = OpenDatabase(DB_Registry, folders.Registry, prompter, codePage) && ok;
    ok = OpenDatabase(DB_Report, folders.Report, prompter, codePage) && ok;
    return ok;
}

void TDM::CloseDatabases() {
    // Tables are closed before the databases they read from.
    for (Table* t : CatalogTables())
        t->Close();
    T_OrderList.Close();
    T_Report.Close();
    Q_Properties->Close();
    Q_ReportList->Close();
    DB_Catalog.Close();
    DB_Registry.Close();
    DB_Report.Close();
}

std::vector<Table*> TDM::CatalogTables() {
    return CatalogTablesOf(*this);
}

bool TDM::OpenCatalogTables(Prompter& prompter) {
    bool all = true;
    for (Table* t : CatalogTables())
        all = OpenDataSet(*t, prompter) && all;
    return all;
}

std::unique_ptr<TDM> TDM::ReadOnlyCopy() const {
    auto copy = std::make_unique<TDM>();
    const std::vector<const Table*> from = AllTablesOf(*this);
    const std::vector<Table*> to = AllTablesOf(*copy);
    // Only tables open here get shared rows; the copy's databases are never opened.
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i]->Active())
            to[i]->ShareRowsOf(*from[i]);
    return copy;
}

Table* TDM::FindTable(const std::string& name) {
    std::vector<Table*> all = CatalogTables();
    all.push_back(&T_OrderList);
    all.push_back(&T_Report);
    // The first pass matches the object name with or without its "T_" prefix, so "FalzList" finds
    // T_FalzList. The second pass matches the SQL table name but skips ParamList, because four
    // objects share it, so "ParamList" gives nullptr.
    for (Table* t : all)
        if (SameText(t->Name(), name) || SameText(t->Name(), "T_" + name))
            return t;
    for (Table* t : all)
        if (SameText(t->TableName(), name) && t->TableName() != "ParamList")
            return t;
    return nullptr;
}

bool TDM::OpenPropertyQuery(const std::array<int, 7>& keys, Prompter& prompter) {
    char in[160];
    // Seven integers of at most 11 characters each plus six ", " separators need under 100 bytes,
    // inside the 160-byte buffer.
    std::snprintf(in, sizeof in, "%d, %d, %d, %d, %d, %d, %d", keys[0], keys[1], keys[2], keys[3], keys[4],
                  keys[5], keys[6]);
    std::string display =
        "select T1.\"ID\", T1.\"GroupName\", T1.\"ValueName\", T.\"Default\", T.\"PropKey\"\r\n"
        "from \":PZDB_Catalog:FrnProp.DB\" T, \":PZDB_Catalog:SysProp.DB\" T1\r\n"
        "where\r\n"
        "T.\"ID\" = T1.\"ID\"\r\n"
        "and\r\n"
        "T.\"PropKey\" IN (" +
        std::string(in) + ")";
    std::string sql = "select T1.\"ID\", T1.\"GroupName\", T1.\"ValueName\", T.\"Default\", T.\"PropKey\" "
                      "from \"FrnProp\" T, \"SysProp\" T1 where T.\"ID\" = T1.\"ID\" and T.\"PropKey\" IN (" +
                      std::string(in) + ") order by T.rowid, T1.rowid";
    Q_Properties->SetQuery(display, sql);
    return OpenDataSet(*Q_Properties, prompter);
}

bool TDM::OpenReportList(int group, bool onlyUsed, Prompter& prompter) {
    std::string g = std::to_string(group);
    std::string display = "SELECT *\r\nFROM \":PZDB_Report:Report.db\" T\r\nWHERE\r\nT.\"Group\" = " + g;
    // The rowid comes first as _rowid_, then each Report field by its quoted name; when DB_Report
    // is closed only the rowid is selected.
    std::string sql = "SELECT T.rowid AS _rowid_";
    if (DB_Report.IsOpen())
        for (const FieldDef& f : DB_Report.TableFields("Report"))
            sql += ", T." + QuoteIdentifier(f.Name);
    // `group` comes from an int, so only digits and a sign enter the statement.
    sql += " FROM \"Report\" T WHERE T.\"Group\" = " + g;
    if (onlyUsed) {
        display += "\r\nAND\r\nUSE = 1";
        sql += " AND T.\"USE\" = 1";
    }
    Q_ReportList->SetQuery(display, sql + " ORDER BY T.rowid");
    return OpenDataSet(*Q_ReportList, prompter);
}

} // namespace kvf
