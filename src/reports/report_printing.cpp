/*
 * Links the report table and the template files to the report data module. ReadReportList and
 * WriteReportChoices read and update rows of the report table, and TemplatePath turns a stored
 * file name into a path on disk. PrepareTemplate binds the data module to an order or selection
 * for the time it takes to build one template's pages.
 */
#include "reports/report_printing.h"

#include "base/error.h"
#include "base/stored_path.h"
#include "catalog/tdm.h"
#include "reports/report_data.h"

namespace kvf {

int ReportGroupOf(const ReportObject& object) {
    // Only an order gives 11; the variant's other alternative, a selection, gives 12.
    return std::holds_alternative<TkvfOrder*>(object) ? 11 : 12;
}

std::vector<TReportRecord> ReadReportList(TDM& dm, int group, bool all, Prompter& prompter) {
    // The second argument asks for in-use rows only, so it is the negation of `all`.
    if (!dm.OpenReportList(group, !all, prompter))
        throw KvfError("Не удалось прочитать список отчетов");
    Table& q = *dm.Q_ReportList;
    std::vector<TReportRecord> records;
    // RowId is kept so that WriteReportChoices can address each row later.
    for (q.First(); !q.Eof(); q.Next()) {
        TReportRecord r;
        r.RowId = q.RowId();
        r.Name = q.AsString("Name");
        r.FileName = q.AsString("FileName");
        r.Group = static_cast<int>(q.AsInteger("Group"));
        r.Use = static_cast<int>(q.AsInteger("USE"));
        r.Default = static_cast<int>(q.AsInteger("Default"));
        r.Copies = static_cast<int>(q.AsInteger("Copies"));
        records.push_back(r);
    }
    return records;
}

void WriteReportChoices(TDM& dm, const std::vector<TReportRecord>& records) {
    // All rows are updated inside one transaction; only Default and Copies are written.
    Database::Transaction transaction(dm.DB_Report);
    for (const TReportRecord& r : records) {
        dm.DB_Report.Exec("UPDATE \"Report\" SET \"Default\" = " + std::to_string(r.Default) +
                          ", \"Copies\" = " + std::to_string(r.Copies) +
                          " WHERE rowid = " + std::to_string(r.RowId));
    }
    transaction.Commit();
}

std::string TemplatePath(const std::string& reportDir, const std::string& fileName) {
    // A leading '%' marks a name relative to the report folder; any other name is resolved as
    // stored.
    if (!fileName.empty() && fileName[0] == '%')
        return ResolveStoredPath(ExpandRelativePath(reportDir, fileName));
    return ResolveStoredPath(fileName);
}

TPreparedReport PrepareTemplate(TDM_Report& data, const ReportObject& object, const std::string& path,
                                Canvas& measure, const std::function<bool(int)>& progress) {
    // The destructor runs on a normal return and on exceptions alike. Because reset is declared
    // before the local report, it runs after that report is destroyed, clearing data.Report so it
    // does not point at a dead object.
    struct Reset {
        TDM_Report& data;
        ~Reset() {
            data.ResetReport();
            data.Report = nullptr;
        }
    } reset{data};
    // std::visit picks the SetReportObject overload that matches the held pointer.
    std::visit([&](auto* o) { data.SetReportObject(o); }, object);
    TReport report;
    report.LoadFromFile(path);
    // Binding happens after loading and before preparing, so the template's data sources and
    // functions resolve while the pages are built.
    data.AttachReport(report);
    return report.PrepareReport(measure, progress);
}

} // namespace kvf
