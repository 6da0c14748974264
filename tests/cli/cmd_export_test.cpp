// `kvf export`: the export dialogs' work from the command line, against the
// export tests' catalog and order in an installed configuration.

#include "../exports/export_fixture.h"
#include "../exports/ftp_server.h"
#include "base/atomic_file.h"
#include "base/text.h"
#include "cli/args.h"
#include "config/registry.h"
#include "exports/supplier_format.h"
#include "run_kvf.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace kvf::test {
namespace {

using cli::run;

class ExportTbmVorneXmlCli : public ExportFixture {
public:
    // The fixture registers a default configuration, "Демо", whose catalog, server and reports
    // folders lie in the fixture's folder, with temp in the temporary home. It then writes the
    // firm settings and saves the fixture's selection under Selection. Tests that need other firm
    // settings rewrite KVFurniture.ini themselves.
    ExportTbmVorneXmlCli() {
        EXPECT_EQ(0, run({"config", "add", "Демо", "--catalog", (dir_ / "catalog").string(), "--server",
                          dir_.string(), "--reports", (dir_ / "report").string(), "--temp", home_.Path("tmp"),
                          "--default"})
                         .status);
        // The settings are written through ToAnsi with CRLF line ends. Name is Cyrillic, and INN
        // 7701234567 is the taxpayer number that XML file names use.
        WriteFileAtomic((dir_ / "catalog" / "KVFurniture.ini").string(),
                        ToAnsi("[Firm]\r\nName=Окна\r\nINN=7701234567\r\n"));
        fs::create_directories(dir_ / "Selection");
        EXPECT_TRUE(selection_.SaveToFile(SelectionFile(), prompter_));
    }
    std::string OrderFile() const { return OrdersDir() + "/ORDER15.KFO370"; }
    std::string SelectionFile() const { return (dir_ / "Selection" / "B3.kfs370").string(); }
    // The fixture's dialog values as options.
    std::vector<std::string> Words(const char* format, const std::string& file,
                                   const char* nameOption) const {
        // nameOption is --order-name for the text exports and --order-list for XML. The failure
        // cases show --order-list is refused for tbm.
        return {"export",     format, file,       "--firm-id", "0123",   "--firm-name", values_.FirmName,
                "--order-no", "7",    nameOption, "З-15",      "--date", "11.12.2026"};
    }

    TempHome home_;
};

TEST_F(ExportTbmVorneXmlCli, WritesTheDialogsFilesAndRemembersTheValues) {
    struct Case {
        const char* name;
        const char* format;
        bool selection;
        const char* nameOption;
        std::vector<std::string> extra;
        const char* golden;
        const char* written;
    };
    // The two text exports write the same name: the second overwrites (--yes).
    const Case cases[] = {
        {"tbm of an order", "tbm", false, "--order-name", {}, "tbm_order.txt", "Z01230007.txt"},
        {"vorne of a selection",
         "vorne",
         true,
         "--order-name",
         {"--yes"},
         "vorne_selection.txt",
         "Z01230007.txt"},
        {"xml of an order",
         "xml",
         false,
         "--order-list",
         {"--comment", values_.Comment, "--out", ExportDir() + "/vbh_order.xml"},
         "vbh_order.xml",
         "vbh_order.xml"},
    };
    // The cases run in order and share the export folder. The firm id 0123 and order number 7 give
    // Z01230007.txt, so the vorne case overwrites the tbm file and needs --yes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words =
            Words(c.format, c.selection ? SelectionFile() : OrderFile(), c.nameOption);
        words.insert(words.end(), c.extra.begin(), c.extra.end());
        const cli::Result r = run(words);
        ASSERT_EQ(0, r.status) << r.err;
        EXPECT_EQ(ExportDir() + "/" + c.written + "\n", r.out);
        // Each file is checked byte for byte against its golden copy right after it is written,
        // before a later case can overwrite it.
        ExpectGolden(c.golden, ReadFileBytes(ExportDir() + "/" + c.written));
    }

    // A second export takes the remembered firm and date and the next number.
    const cli::Result next = run({"export", "tbm", OrderFile()});
    ASSERT_EQ(0, next.status) << next.err;
    EXPECT_EQ(ExportDir() + "/Z01230008.txt\n", next.out);
    const std::string text = FromAnsi(ReadFileBytes(ExportDir() + "/Z01230008.txt"));
    EXPECT_NE(std::string::npos, text.find("Заявка № 8\r\n"));
    EXPECT_NE(std::string::npos, text.find("Название З-15\r\n")) << "the order's number";
    EXPECT_NE(std::string::npos, text.find("Дата заявки 11.12.2026\r\n"));

    // The XML export remembers in its own key; the order list is the selection's number.
    const cli::Result xml = run({"export", "xml", SelectionFile()});
    ASSERT_EQ(0, xml.status) << xml.err;
    EXPECT_EQ(ExportDir() + "/Z01230008.xml\n", xml.out);
    // The written XML must be accepted by xmllint as well as contain the expected attributes.
    ExpectXmllintAccepts(ExportDir() + "/Z01230008.xml");
    const std::string document = ReadFileBytes(ExportDir() + "/Z01230008.xml");
    EXPECT_NE(std::string::npos, document.find("No=\"8\" OrderList=\"В-3\" Comment=\"\"")) << document;
}

TEST_F(ExportTbmVorneXmlCli, AnExistingFileIsOverwrittenOnlyWithYes) {
    // A file with the name the first tbm export would take is written beforehand. The refusal can
    // then be seen by its bytes staying "old".
    const std::string file = ExportDir() + "/Z00000001.txt";
    WriteFileAtomic(file, "old");
    const cli::Result declined = run({"export", "tbm", OrderFile()});
    // Without --yes, the overwrite question ends the run with exit 1. The question is written to
    // stderr and the file is untouched.
    EXPECT_EQ(1, declined.status);
    EXPECT_NE(std::string::npos, declined.err.find("Файл [" + file + "] уже существует!\nПереписать?"));
    EXPECT_EQ("old", ReadFileBytes(file));

    // --order-no 1 pins the name to the existing file, whatever number the refused run may have
    // remembered.
    const cli::Result yes = run({"export", "tbm", OrderFile(), "--yes", "--order-no", "1"});
    ASSERT_EQ(0, yes.status) << yes.err;
    EXPECT_NE("old", ReadFileBytes(file));
}

TEST_F(ExportTbmVorneXmlCli, XmlUploadSendsTheFileAndNeverPrintsThePassword) {
    fs::create_directories(dir_ / "ftp" / "in");
    // A local FTP server is rooted at the ftp folder, and uploads are expected in its "in"
    // subfolder.
    FtpServer server((dir_ / "ftp").string(), "elradfmw");
    ASSERT_NE(0, server.Port());
    // install rewrites the settings with an FTP section that points at the local server's port,
    // using the given password value as it stands.
    auto install = [&](const std::string& password) {
        WriteFileAtomic(
            (dir_ / "catalog" / "KVFurniture.ini").string(),
            "[Firm]\r\nName=Firm\r\n[FTP]\r\nftpHost=127.0.0.1\r\nftpPort=" + std::to_string(server.Port()) +
                "\r\nftpUserName=6B7666\r\nftpPassword=" + password + "\r\nftpDir=in\r\n");
    };
    install("506135352D776F7264");
    const cli::Result sent = run({"export", "xml", OrderFile(), "--upload"});
    ASSERT_EQ(0, sent.status) << sent.err;
    // The success message goes to stderr, and the uploaded copy must equal the local Z0001.xml
    // byte for byte.
    EXPECT_EQ("Заявка сохранена на сервер FTP.\n", sent.err);
    EXPECT_EQ(ReadFileBytes(ExportDir() + "/Z0001.xml"),
              ReadFileBytes((dir_ / "ftp" / "in" / "Z0001.xml").string()));

    install("77726F6E67"); // "wrong"
    const cli::Result refused = run({"export", "xml", OrderFile(), "--upload"});
    EXPECT_EQ(1, refused.status);
    // The refusal starts with the message for rejected credentials and includes the server's 530
    // reply.
    EXPECT_EQ(0u, refused.err.find("Неудачная попытка отправки файла на сервер. Сервер FTP не принял учетную "
                                   "запись или пароль. Проверьте их в настройке FTP. [Access denied: 530"))
        << refused.err;
    EXPECT_EQ(std::string::npos, refused.err.find("wrong"));
    // The local file is written before the upload, so a failed upload still leaves Z0002.xml. The
    // number moved on from 1 to 2.
    EXPECT_TRUE(fs::exists(ExportDir() + "/Z0002.xml")) << "the local file stays";
}

TEST_F(ExportTbmVorneXmlCli, BadInputExitsWithoutAFile) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        int status;
        const char* message;
    };
    // Excluding both positions gives an order with nothing to export, saved under its own name so
    // OrderFile stays valid.
    order_.Position(0).Included = false;
    order_.Position(1).Included = false;
    ASSERT_TRUE(order_.SaveToFile(OrdersDir() + "/EMPTY.KFO370", prompter_));
    // Usage errors exit 2 and name the option. Errors in the order's content or loading exit 1.
    // 31.02.2026 is not a real date, and 10000 is one more digit than the four-digit number
    // allows.
    const Case cases[] = {
        {"unknown format", {"export", "csv", OrderFile()}, 2, "the format is tbm, vorne or xml"},
        {"order list of a text export",
         {"export", "tbm", OrderFile(), "--order-list", "1"},
         2,
         "--order-list"},
        {"upload of a text export", {"export", "vorne", OrderFile(), "--upload"}, 2, "--upload"},
        {"a date that is none", {"export", "xml", OrderFile(), "--date", "31.02.2026"}, 2, "--date"},
        {"a number of five digits", {"export", "tbm", OrderFile(), "--order-no", "10000"}, 2, "--order-no"},
        {"no included position",
         {"export", "tbm", OrdersDir() + "/EMPTY.KFO370"},
         1,
         "В заказе нет позиций, включенных в расчет."},
        {"a file that is no order",
         {"export", "tbm", (dir_ / "catalog" / "KVFurniture.ini").string()},
         1,
         "Ошибка загрузки заказа!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cli::Result r = run(c.words);
        EXPECT_EQ(c.status, r.status);
        EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        // After every case, including those with exit 1, the export folder must still be empty.
        EXPECT_TRUE(fs::is_empty(ExportDir()));
    }
}

// The files and folders under `root` an export may have written: those
// whose names begin with "Z" or "x".
std::vector<std::string> Written(const fs::path& root) {
    // The scan is recursive from root, so a file written outside the export folder but under root
    // is still found.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const char first = entry.path().filename().string()[0];
        if (first == 'Z' || first == 'x')
            names.push_back(entry.path().string());
    }
    return names;
}

// A firm code that would take the file out of the export folder or break its
// name, given or taken from the firm's taxpayer number: exit 1 with the field
// named, nothing written anywhere, nothing remembered.
TEST_F(ExportTbmVorneXmlCli, AFirmCodeUnfitForAFileNameIsRefusedAndNotRemembered) {
    struct Case {
        const char* name;
        std::vector<std::string> words;
        const char* inn;
    };
    // The first three cases pass a bad firm code as an option. The last takes it from the taxpayer
    // number in the settings. Both cases named "a line break" check one text format each.
    const Case cases[] = {
        {"up two folders", {"export", "xml", OrderFile(), "--firm-id", "../../x", "--yes"}, "7701234567"},
        {"a line break", {"export", "tbm", OrderFile(), "--firm-id", "01\r\n23", "--yes"}, "7701234567"},
        {"a line break", {"export", "vorne", OrderFile(), "--firm-id", "01\r\n23", "--yes"}, "7701234567"},
        {"the taxpayer number of the settings", {"export", "xml", OrderFile(), "--yes"}, "../x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileAtomic((dir_ / "catalog" / "KVFurniture.ini").string(),
                        ToAnsi(std::string("[Firm]\r\nName=Окна\r\nINN=") + c.inn + "\r\n"));
        const cli::Result r = run(c.words);
        EXPECT_EQ(1, r.status);
        // Every refusal exits 1 and names the firm code field. Nothing starting with Z or x may
        // appear under the fixture folder.
        EXPECT_NE(std::string::npos, r.err.find("Значение поля \"Шифр фирмы\"")) << r.err;
        EXPECT_EQ(std::vector<std::string>{}, Written(dir_));
        // This file is where a firm code starting with "../" would place an XML file, just outside
        // the fixture folder.
        EXPECT_FALSE(fs::exists(dir_.parent_path() / "x0001.xml"));
    }
    // Restoring the settings, a successful export now shows whether any refused value was
    // remembered. XML takes its code from the taxpayer number, giving Z77012345670001.xml, and tbm
    // falls back to Z00000001.txt.
    WriteFileAtomic((dir_ / "catalog" / "KVFurniture.ini").string(),
                    ToAnsi("[Firm]\r\nName=Окна\r\nINN=7701234567\r\n"));
    for (const char* format : {"xml", "tbm"}) {
        SCOPED_TRACE(format);
        const cli::Result next = run({"export", format, OrderFile(), "--yes"});
        ASSERT_EQ(0, next.status) << next.err;
        EXPECT_EQ(ExportDir() +
                      (std::string(format) == "xml" ? "/Z77012345670001.xml\n" : "/Z00000001.txt\n"),
                  next.out)
            << "the refused values were not remembered";
    }
}

} // namespace
} // namespace kvf::test
