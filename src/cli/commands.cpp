/*
 * Runs one kvf command line. Run matches the first word against the table from Commands(), hands
 * the remaining words to that command's function, and turns whatever it throws into a message on
 * err and an exit status. Groups such as registry repeat the match one level down through
 * RunSubCommand. A UsageError from there still reaches Run and is reported with the group's usage.
 * Each usage string serves twice: as a line of the --help listing and as the hint after a usage
 * error.
 */
#include "cli/commands.h"

#include "base/error.h"
#include "base/system_error_text.h"
#include "base/version.h"
#include "cli/args.h"
#include "cli/wait_line.h"

#include <filesystem>
#include <ostream>

namespace kvf::cli {

// Resolves the /proc/self/exe link and takes its folder, so /opt/kvf/bin/kvf gives /opt/kvf/bin.
// If the link cannot be read, the current folder is used, and that call throws filesystem_error if
// it fails in turn.
std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path().string() : exe.parent_path().string();
}

// Built once, on the first call. Run and printUsage walk it in this order, so this is the order of
// the help listing. Every name is distinct, so the first match is the only match.
const std::vector<Command>& Commands() {
    static const std::vector<Command> table = {
        {"shape",
         "kvf shape --shape N --width B --height H [--x X] [--y Y] [--radius R] [--dorn D] [--count N]",
         RunShape},
        {"eval", "kvf eval --shape N --width B --height H [...] \"FORMULA\"", RunEval},
        {"order",
         "kvf order dump FILE [--yes] | kvf order from-json IN.json OUT.kfo370 | kvf order recalc FILE "
         "[--catalog DIR] [--out FILE] [--debug] [--prices-only] [--yes] | kvf order explain FILE [--catalog "
         "DIR] "
         "[--pos NO] [--text] | kvf order compare FILE --catalog OLD_DIR --against NEW_DIR [--pos NO] "
         "[--fail-on-change]",
         RunOrder},
        {"selection",
         "kvf selection dump FILE [--yes] | kvf selection from-json IN.json OUT.kfs370 | kvf selection add "
         "SEL.kfs370 ORDER.kfo370... [--create NO] | kvf selection refresh SEL.kfs370 [--yes] | kvf "
         "selection "
         "matlist SEL.kfs370 (each of the last three [--config NAME])",
         RunSelection},
        {"config",
         "kvf config add NAME --catalog DIR --server DIR --reports DIR [--temp DIR] [--database URL] "
         "[--default] | kvf config list (\"* NAME\" for the default, \"  NAME\" for the others) | kvf config "
         "show NAME",
         RunConfig},
        {"settings", "kvf settings dump [--config NAME] | kvf settings set SECTION KEY VALUE [--config NAME]",
         RunSettings},
        {"catalog",
         "kvf catalog init DIR | import PARADOX_DIR --out DIR [--codepage CP] [--database "
         "catalog|registry|report] | query TABLE [--catalog DIR] "
         "[--filter EXPR] [--index NAME] | price ID --currency N [--catalog DIR] [--rates ID:RATE,...] | "
         "check [--catalog DIR] | diff OLD_DIR NEW_DIR [--text] | push DIR --database URL | pull URL DIR",
         RunCatalog},
        {"sketch",
         "kvf sketch ORDER --pos NO --png OUT [--size WxH] [--no-dimensions] | kvf sketch --shape N --width "
         "B --height H [...] --png OUT",
         RunSketch},
        {"demo", "kvf demo sweep [--catalog DIR] | install [--source DIR] [--target DIR]", RunDemo},
        {"registry",
         "kvf registry list [--check [--yes]] | add FILE... | refresh NO | delete NO... [--yes] | archive "
         "NO... [--yes] | clear --yes | moved archive|recycled | restore FILE... [--yes] | compare --against "
         "NEW_DIR [--text] [--fail-on-change] (each [--config NAME]) | push DIR --database URL | pull URL "
         "DIR",
         RunRegistry},
        {"words", "kvf words AMOUNT --currency ID [--catalog DIR] [--config NAME]", RunWords},
        {"print",
         "kvf print FILE --template T.kfr --pdf OUT [--config NAME] | kvf print FILE --group --pdf-dir DIR "
         "[--config NAME]",
         RunPrint},
        {"report",
         "kvf report eval FILE \"EXPR\" [--pos NO] [--sash N] [--item I] [--mat I [--by-name]] [--config "
         "NAME]",
         RunReport},
        {"export",
         "kvf export tbm|vorne|xml FILE [--out PATH] [--firm-id X] [--firm-name X] [--order-no N] "
         "[--order-name X] "
         "[--order-list X] [--comment X] [--date DD.MM.YYYY] [--upload] [--yes] [--config NAME]",
         RunExport},
    };
    return table;
}

// The first word picks an entry of this table, and the words after it go to that entry's function.
int RunRegistry(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    static const std::vector<SubCommand> table = {
        {"list", RunRegistryList},     {"add", RunRegistryAdd},         {"refresh", RunRegistryRefresh},
        {"delete", RunRegistryDelete}, {"archive", RunRegistryArchive}, {"clear", RunRegistryClear},
        {"moved", RunRegistryMoved},   {"restore", RunRegistryRestore}, {"compare", RunRegistryCompare},
        {"push", RunRegistryPush},     {"pull", RunRegistryPull},
    };
    return RunSubCommand(table, words, out, err);
}

// Searches the table in order and runs the first entry whose name equals the first word. An empty
// word list or an unknown name throws UsageError, which Run reports under the group's usage with
// status 2.
int RunSubCommand(const std::vector<SubCommand>& table, const std::vector<std::string>& words,
                  std::ostream& out, std::ostream& err) {
    if (words.empty())
        throw UsageError{"missing sub-command"};
    for (const SubCommand& sub : table) {
        if (words[0] == sub.name)
            return sub.run(std::vector<std::string>(words.begin() + 1, words.end()), out, err);
    }
    throw UsageError{"unknown sub-command \"" + words[0] + "\""};
}

namespace {

// The seven spaces line each usage up under "kvf" on the first line, which follows the seven
// characters of "usage: ".
void printUsage(std::ostream& out) {
    out << "usage: kvf --version\n";
    for (const Command& command : Commands()) {
        out << "       " << command.usage << "\n";
    }
}

} // namespace

int Run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    // No words at all is a usage error, so the listing goes to err with status 2. An explicit
    // --help or -h asks for the listing, so it goes to out with status 0.
    if (words.empty() || words[0] == "--help" || words[0] == "-h") {
        printUsage(words.empty() ? err : out);
        return words.empty() ? 2 : 0;
    }
    if (words[0] == "--version") {
        out << ExeFileVersion() << "\n";
        return 0;
    }
    for (const Command& command : Commands()) {
        if (words[0] == command.name) {
            try {
                // Lives exactly as long as the command call: it is destroyed on return or when an
                // exception leaves the try block.
                const WaitLine waitLine(err);
                return command.run(std::vector<std::string>(words.begin() + 1, words.end()), out, err);
            } catch (const UsageError& e) {
                err << "kvf " << command.name << ": " << e.message << "\nusage: " << command.usage << "\n";
                return 2;
            } catch (const KvfError& e) {
                err << e.what() << "\n";
                return 1;
            } catch (const std::filesystem::filesystem_error& e) {
                err << "Ошибка работы с файлом \"" << e.path1().string()
                    << "\": " << SystemErrorText(e.code())
                    << ".\r\nПроверьте путь и права доступа и повторите.\r\n[" << e.what() << "]\n";
                return 1;
            } catch (const std::exception& e) {
                err << "Команда kvf " << command.name
                    << " прервана непредвиденной ошибкой; сообщите о ней разработчику.\r\n[" << e.what()
                    << "]\n";
                return 1;
            }
        }
    }
    // An unknown first word is reported with the full listing on err, with the same status 2 as
    // other usage errors.
    err << "kvf: unknown command \"" << words[0] << "\"\n";
    printUsage(err);
    return 2;
}

} // namespace kvf::cli
