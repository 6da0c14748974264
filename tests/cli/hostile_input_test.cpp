// Hostile input through `kvf`: expressions and templates that once crashed the
// program and files that once blocked it or filled its memory end with status
// 1 and a message at once.

#include "../exports/export_fixture.h"
#include "base/atomic_file.h"
#include "base/input_file.h"
#include "base/text.h"
#include "run_kvf.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kvf::test {
namespace {

using cli::run;

// The export tests' catalog, report folder and saved order as the default configuration.
class HostileInput : public ExportFixture {
public:
    // Registers the fixture's catalog, server and report folders as the default configuration
    // Демо. It also creates the Registry folder and writes a catalog settings file with one
    // currency line, converted by ToAnsi and using CRLF line ends.
    HostileInput() {
        EXPECT_EQ(0, run({"config", "add", "Демо", "--catalog", (dir_ / "catalog").string(), "--server",
                          dir_.string(), "--reports", (dir_ / "report").string(), "--temp", home_.Path("tmp"),
                          "--default"})
                         .status);
        fs::create_directories(dir_ / "Registry");
        WriteFileAtomic((dir_ / "catalog" / "KVFurniture.ini").string(),
                        ToAnsi("[Money]\r\nCurCurrency=1\r\n"));
    }
    // The saved order in the fixture's orders folder, used wherever a command needs a valid order.
    std::string OrderFile() const { return OrdersDir() + "/ORDER15.KFO370"; }
    // Creates a named pipe in the temporary home, with owner-only permissions, and returns its
    // path. Nothing ever writes to it.
    std::string Fifo(const std::string& name) const {
        const std::string path = home_.Path(name);
        EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600));
        return path;
    }

    // One hostile command: a name for the trace, the command words, and the fragments its error
    // message must contain.
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::vector<std::string> parts; // each must be in the message
    };
    // Runs the command in-process and expects status 1 with every fragment present on stderr. On
    // failure only the first 600 characters of stderr are printed, to keep the log readable.
    static void ExpectRefused(const Case& c) {
        SCOPED_TRACE(c.name);
        const cli::Result r = run(c.words);
        EXPECT_EQ(1, r.status) << r.err;
        for (const std::string& part : c.parts)
            EXPECT_NE(std::string::npos, r.err.find(part)) << r.err.substr(0, 600);
    }

    TempHome home_;
};

// A chain of 40000 "+1" terms goes past the limit of 1000 operations per chain. It is fed in as a
// catalog formula, as a report expression and inside a template text object.
TEST_F(HostileInput, OperatorChainEndsWithTheMessage) {
    std::string sum = "1";
    for (int i = 1; i < 40000; ++i)
        sum += "+1";
    const std::string tooLong = "выражение слишком длинное: более 1000 операций в одной цепочке";
    const std::string templateFile = home_.Path("chain.kfr");
    // The chain sits in brackets inside the Memo1 text object, so it is evaluated when the band is
    // printed. The message must name the template, the band and the object.
    WriteFileAtomic(templateFile, "<report><band type=\"ReportTitle\" name=\"Title1\" height=\"10\">"
                                  "<text name=\"Memo1\" width=\"100\" height=\"5\">[" +
                                      sum + "]</text></band></report>");
    const Case cases[] = {
        {"catalog formula", {"eval", "--shape", "0", "--width", "700", "--height", "1400", sum}, {tooLong}},
        {"report expression", {"report", "eval", OrderFile(), sum}, {tooLong}},
        {"text object of a template",
         {"print", OrderFile(), "--template", templateFile, "--pdf", home_.Path("chain.pdf")},
         {"Ошибка в шаблоне отчета \"" + templateFile + "\", полоса \"Title1\", объект \"Memo1\"", tooLong}},
    };
    for (const Case& c : cases)
        ExpectRefused(c);
    // The refused print must not leave a PDF behind.
    EXPECT_FALSE(fs::exists(home_.Path("chain.pdf")));
}

// 20000 nested MasterData bands go far past the limit of 32 levels. The print must fail with a
// message naming the template, and no PDF may be written.
TEST_F(HostileInput, NestedBandsEndWithTheMessageNamingTheTemplate) {
    std::string bands;
    for (int i = 0; i < 20000; ++i)
        bands += "<band type=\"MasterData\" source=\"frdOrderPos\" height=\"5\">";
    for (int i = 0; i < 20000; ++i)
        bands += "</band>";
    const std::string templateFile = home_.Path("nested.kfr");
    WriteFileAtomic(templateFile, "<report>" + bands + "</report>");
    ExpectRefused({"nested data bands",
                   {"print", OrderFile(), "--template", templateFile, "--pdf", home_.Path("nested.pdf")},
                   {"Ошибка в шаблоне отчета \"" + templateFile + "\"",
                    "полосы вложены слишком глубоко (более 32 уровней)"}});
    EXPECT_FALSE(fs::exists(home_.Path("nested.pdf")));
}

// A named pipe without a writer would block a reader forever, /dev/zero never
// ends: both are refused before a byte is read, as is a file over the limit.
TEST_F(HostileInput, DevicesPipesAndHugeFilesAreRefusedAtOnce) {
    // The message expected for anything that is not a regular file.
    const std::string notRegular = "это не обычный файл, а устройство, канал или сокет";
    // One pipe for each file kind, so each reader meets a path of the type it expects.
    const std::string pipe = Fifo("pipe.kfo370");
    const std::string selectionPipe = Fifo("pipe.kfs370");
    const std::string jsonPipe = Fifo("pipe.json");
    const std::string huge = home_.Path("huge.kfo370");
    WriteFileAtomic(huge, "");
    fs::resize_file(huge, kMaxInputFileSize + 1); // sparse: no disk space taken
    fs::create_directories(home_.Path("paradox"));
    // A Paradox table one byte over the limit, to check that the catalog import applies the same
    // size check.
    const std::string paradoxHuge = home_.Path("paradox/Catalog.DB");
    WriteFileAtomic(paradoxHuge, "");
    fs::resize_file(paradoxHuge, kMaxInputFileSize + 1);
    fs::create_directories(home_.Path("piped_catalog"));
    // The catalog database itself is a pipe, which the catalog query must refuse.
    const std::string catalogPipe = home_.Path("piped_catalog/catalog.sqlite");
    ASSERT_EQ(0, ::mkfifo(catalogPipe.c_str(), 0600));

    // Every reader of orders, selections, JSON, Paradox tables and catalog databases is covered.
    // Each must end with status 1 and a message naming the file, with no hang.
    const Case cases[] = {
        {"order from /dev/zero",
         {"order", "dump", "/dev/zero"},
         {"Ошибка чтения файла \"/dev/zero\"", notRegular}},
        {"order from a pipe", {"order", "dump", pipe}, {pipe, notRegular}},
        {"order over 256 MB", {"order", "dump", huge}, {huge, "файл больше 256 МБ"}},
        {"selection from a pipe", {"selection", "dump", selectionPipe}, {selectionPipe, notRegular}},
        {"order added to the registry from a pipe", {"registry", "add", pipe}, {pipe, notRegular}},
        {"selection from a pipe added to",
         {"selection", "add", selectionPipe, OrderFile()},
         {selectionPipe, notRegular}},
        {"order JSON from a pipe",
         {"order", "from-json", jsonPipe, home_.Path("x.kfo370")},
         {jsonPipe, notRegular}},
        {"order exported from a pipe", {"export", "tbm", pipe, "--yes"}, {pipe, notRegular}},
        {"order printed from a pipe",
         {"print", pipe, "--template", "x.kfr", "--pdf", home_.Path("x.pdf")},
         {pipe, notRegular}},
        {"Paradox table over 256 MB",
         {"catalog", "import", home_.Path("paradox"), "--out", home_.Path("imported")},
         {paradoxHuge, "файл больше 256 МБ"}},
        {"catalog database as a pipe",
         {"catalog", "query", "Catalog", "--catalog", home_.Path("piped_catalog")},
         {catalogPipe, notRegular}},
    };
    for (const Case& c : cases)
        ExpectRefused(c);
}

} // namespace
} // namespace kvf::test
