// kvf registry: the order registry of a configuration, through the same
// operations the registry window runs.
//   kvf registry list [--config NAME]
//       one JSON object a line per row, in the order of the number
//   kvf registry list --check [--yes] [--config NAME]
//       one JSON object a line per row that does not describe its file
//       ("Problem": "missing", "other-number" or "unreadable"); with --yes a
//       row whose file holds another number is refreshed from the file and a
//       row whose file is missing or unreadable removed. Exit status 1 when a
//       row found stays as it was
//   kvf registry add FILE... [--config NAME]
//       registers order files; a file some row names already updates that row;
//       exit status 1 when any was refused
//   kvf registry refresh NO [--config NAME]
//   kvf registry delete NO... [--yes] [--config NAME]
//   kvf registry archive NO... [--yes] [--config NAME]
//   kvf registry clear --yes [--config NAME]
//   kvf registry moved archive|recycled [--config NAME]
//       one JSON object a line per order file of the archive or recycled
//       folder, in the order of the names: "File", "No", "RegDate",
//       "Customer"; a file that cannot be read: "File" and "Error"
//   kvf registry restore FILE... [--yes] [--config NAME]
//       moves each file back into the orders folder under a free name and
//       registers it; one JSON object a line per file restored ("File",
//       "Restored"); exit status 1 when any was not
// Messages go to stderr; without --yes a question is answered Cancel and
// nothing is changed (exit status 1).

#include "base/error.h"
#include "catalog/database.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/settings_run.h"
#include "registry/order_registry.h"
#include "registry/order_restore.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace kvf::cli {

namespace {

// The configuration's settings and its registry database.
struct RegistryRun {
    RegistryRun(std::ostream& err, bool yes) : run(err, yes) {}
    bool Start(const Args& args) {
        if (!run.Start(args))
            return false;
        if (run.paths.Database.empty())
            OpenRegistryDatabase(db, run.paths.RegistryDir);
        else
            OpenServerRegistry(db, run.paths.Database);
        return true;
    }
    RegistryFolders Folders() const {
        return {run.paths.OrdersDir, run.paths.RecycledDir, run.paths.ArchiveDir};
    }
    int Status() const { return run.prompter.errors == 0 ? 0 : 1; }

    SettingsRun run;
    Database db{"PZDB_Registry", DatabaseKind::Registry};
};

} // namespace

namespace {

const char* problemName(RegistryMismatchKind kind) {
    switch (kind) {
    case RegistryMismatchKind::FileMissing:
        return "missing";
    case RegistryMismatchKind::OtherNumber:
        return "other-number";
    case RegistryMismatchKind::Unreadable:
        break;
    }
    return "unreadable";
}

void printJson(std::ostream& out, const nlohmann::ordered_json& json) {
    out << json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

// The rows that do not describe their file, then the same offer the registry window makes.
int checkRegistry(RegistryRun& r, std::ostream& out) {
    const std::vector<RegistryMismatch> found = CheckRegistryFiles(r.db, r.run.paths.OrdersDir);
    for (const RegistryMismatch& m : found) {
        nlohmann::ordered_json json = {
            {"No", m.No}, {"OrderFile", m.OrderFile}, {"File", m.Path}, {"Problem", problemName(m.Kind)}};
        if (m.Kind == RegistryMismatchKind::OtherNumber)
            json["FileNo"] = m.FileNo;
        else if (m.Kind == RegistryMismatchKind::Unreadable)
            json["Error"] = m.FileNo;
        printJson(out, json);
    }
    const MismatchResolution done =
        ResolveRegistryMismatches(r.db, r.run.paths.OrdersDir, found, r.run.prompter);
    return done.Refreshed + done.Removed == done.Found ? 0 : 1;
}

} // namespace

int RunRegistryList(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args(words, {"check", "yes"});
    if (!args.Positional().empty())
        throw UsageError{"kvf registry list takes no arguments"};
    if (args.Switch("yes") && !args.Switch("check"))
        throw UsageError{"--yes goes with --check"};
    RegistryRun r(err, args.Switch("yes"));
    if (!r.Start(args))
        return 1;
    if (args.Switch("check"))
        return checkRegistry(r, out);
    for (const RegistryRow& row : ReadRegistryRows(r.db)) {
        printJson(out, {{"No", row.No},
                        {"RegDate", row.RegDate},
                        {"Customer", row.Customer},
                        {"Object", row.Object},
                        {"Address", row.Address},
                        {"Phone", row.Phone},
                        {"Cost", row.Cost.Format4()},
                        {"Currency", row.Currency},
                        {"OrderFile", row.OrderFile},
                        {"Note", row.Note}});
    }
    return 0;
}

int RunRegistryAdd(const std::vector<std::string>& words, std::ostream&, std::ostream& err) {
    const Args args(words, {"yes"});
    if (args.Positional().empty())
        throw UsageError{"no order file given"};
    RegistryRun r(err, args.Switch("yes"));
    if (!r.Start(args))
        return 1;
    const RegisterResult result =
        RegisterOrderFiles(r.db, args.Positional(), r.run.paths.OrdersDir, r.run.prompter);
    return result.Refused == 0 && !result.Aborted ? 0 : 1;
}

int RunRegistryRefresh(const std::vector<std::string>& words, std::ostream&, std::ostream& err) {
    const Args args(words, {"yes"});
    const std::string no = args.At(0, "NO");
    RegistryRun r(err, args.Switch("yes"));
    if (!r.Start(args))
        return 1;
    if (!RefreshRegistryRow(r.db, no, r.run.paths.OrdersDir, r.run.prompter)) {
        if (r.Status() == 0)
            err << "kvf registry: no order " << no << " in the registry\n";
        return 1;
    }
    return r.Status();
}

namespace {

// delete and archive: the rows must all exist, then the question, then the removal.
int registryRemove(const std::vector<std::string>& words, std::ostream& err, RemovalKind kind) {
    const Args args(words, {"yes"});
    if (args.Positional().empty())
        throw UsageError{"no order number given"};
    RegistryRun r(err, args.Switch("yes"));
    if (!r.Start(args))
        return 1;
    const std::vector<RegistryRow> rows = ReadRegistryRows(r.db);
    for (const std::string& no : args.Positional()) {
        if (std::none_of(rows.begin(), rows.end(), [&](const RegistryRow& row) { return row.No == no; })) {
            err << "kvf registry: no order " << no << " in the registry\n";
            return 1;
        }
    }
    const bool archive = kind == RemovalKind::Archive;
    if (!r.run.prompter.Confirm(archive ? "Поместить заказ в архив и удалить его из реестра?"
                                        : "Удалить заказ?"))
        return 1;
    RemoveRegistryRows(r.db, args.Positional(), kind, r.run.setup->MoveToRecycled, r.Folders(),
                       r.run.prompter);
    return r.Status();
}

} // namespace

int RunRegistryDelete(const std::vector<std::string>& words, std::ostream&, std::ostream& err) {
    return registryRemove(words, err, RemovalKind::Delete);
}

int RunRegistryArchive(const std::vector<std::string>& words, std::ostream&, std::ostream& err) {
    return registryRemove(words, err, RemovalKind::Archive);
}

int RunRegistryClear(const std::vector<std::string>& words, std::ostream&, std::ostream& err) {
    const Args args(words, {"yes"});
    if (!args.Positional().empty())
        throw UsageError{"kvf registry clear takes no arguments"};
    RegistryRun r(err, args.Switch("yes"));
    if (!r.Start(args))
        return 1;
    if (!r.run.prompter.Confirm("Очистить реестр заказов не удаляя файлы заказов?"))
        return 1;
    return ClearRegistry(r.db, r.run.prompter) ? 0 : 1;
}

int RunRegistryMoved(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args(words, {});
    const std::string which = args.At(0, "archive|recycled");
    if (which != "archive" && which != "recycled")
        throw UsageError{"kvf registry moved takes archive or recycled"};
    if (args.Positional().size() > 1)
        throw UsageError{"kvf registry moved takes one folder"};
    RegistryRun r(err, false);
    if (!r.Start(args))
        return 1;
    for (const MovedOrder& moved :
         ListMovedOrders(which == "archive" ? r.run.paths.ArchiveDir : r.run.paths.RecycledDir)) {
        if (!moved.Error.empty())
            printJson(out, {{"File", moved.File}, {"Error", moved.Error}});
        else
            printJson(out, {{"File", moved.File},
                            {"No", moved.No},
                            {"RegDate", moved.RegDate},
                            {"Customer", moved.Customer}});
    }
    return 0;
}

int RunRegistryRestore(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args(words, {"yes"});
    if (args.Positional().empty())
        throw UsageError{"no order file given"};
    RegistryRun r(err, args.Switch("yes"));
    if (!r.Start(args))
        return 1;
    const std::vector<RestoredOrder> done =
        RestoreOrderFiles(r.db, args.Positional(), r.run.paths.OrdersDir, r.run.prompter);
    bool all = done.size() == args.Positional().size();
    for (const RestoredOrder& order : done) {
        if (order.Restored.empty())
            all = false;
        else
            printJson(out, {{"File", order.File}, {"Restored", order.Restored}});
    }
    return all ? 0 : 1;
}

} // namespace kvf::cli
