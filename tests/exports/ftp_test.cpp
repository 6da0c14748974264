// The upload against a real FTP server on loopback (pyftpdlib): success,
// each kind of failure with its reason, cancelling, and what is left on the
// server and on the disk.

#include "base/atomic_file.h"
#include "base/scripted_prompter.h"
#include "exports/supplier_export.h"
#include "ftp_server.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvf::test {
namespace {

namespace fs = std::filesystem;

// Every failure message starts with this prefix. The tests check that it sits at offset 0 of the
// single message shown, with the reason somewhere after it.
constexpr const char* kFailed = "Неудачная попытка отправки файла на сервер. ";

// Each test gets a fresh temp folder holding server/in, the upload folder under the FTP root, and
// local, which holds one XML order to upload. The scripted prompter records every message the
// upload shows.
class FtpUploadTest : public ::testing::Test {
public:
    FtpUploadTest() {
        // The server root is dir_/server, so an account with folder "in" stores files here, and
        // Remote() reads them back straight from disk.
        fs::create_directories(dir_ / "server" / "in");
        fs::create_directories(dir_ / "local");
        WriteFileAtomic(local_, "<?xml version=\"1.0\"?>\n<Order/>\n");
    }

    // The host is the loopback address as text. An empty dir means no folder change, so the file
    // goes to the server root.
    FtpAccount Account(int port, const char* dir = "in") const {
        return {"127.0.0.1", port, kFtpUser, kFtpPassword, dir};
    }
    std::string Remote(const char* name) const { return (dir_ / "server" / "in" / name).string(); }
    std::string ServerRoot() const { return (dir_ / "server").string(); }

    test::TempFolder temp_{"kvf-ftp-test"};
    // This is a reference into temp_, so temp_ must be declared first: members are initialised in
    // declaration order, and local_ below needs dir_ already set.
    const fs::path& dir_ = temp_.Path();
    std::string local_ = (dir_ / "local" / "Z01230007.xml").string();
    ScriptedPrompter prompter_;
};

using FtpUpload = FtpUploadTest;

TEST_F(FtpUpload, StoresUnderTheFinalNameAndReplacesAStaleOne) {
    FtpServer server(ServerRoot(), "elradfmw");
    // A port of 0 means the script printed no port line within ten seconds, so no connection below
    // could work.
    ASSERT_NE(0, server.Port()) << "pyftpdlib did not start";
    // A file of the final name is already on the server, and the upload must replace it.
    WriteFileAtomic(Remote("Z01230007.xml"), "stale");
    std::uint64_t lastSent = 0, lastTotal = 0;
    // The callback keeps the last counts reported. Returning true lets the transfer go on; the
    // cancelled case below returns false instead.
    const FtpProgress progress = [&](std::uint64_t sent, std::uint64_t total) {
        lastSent = sent;
        lastTotal = total;
        return true;
    };
    EXPECT_TRUE(UploadExportFile(local_, Account(server.Port()), prompter_, progress));
    EXPECT_EQ((std::vector<ScriptedPrompter::Record>{
                  {MessageKind::Information, "Заявка сохранена на сервер FTP."}}),
              prompter_.records);
    EXPECT_EQ(ReadFileBytes(local_), ReadFileBytes(Remote("Z01230007.xml")));
    // The upload stores under the final name plus "~" and then renames. No "~" file left means the
    // rename went through.
    EXPECT_FALSE(fs::exists(Remote("Z01230007.xml~")));
    EXPECT_TRUE(fs::exists(local_));
    // The last progress call reports the whole local file size as both total and sent.
    EXPECT_EQ(fs::file_size(local_), lastTotal);
    EXPECT_EQ(lastTotal, lastSent);
    // The busy state is set exactly once for the upload and cleared again at its end.
    EXPECT_EQ(1, prompter_.busySets);
    EXPECT_FALSE(prompter_.busy);

    // Without a remote folder the file goes where the login starts.
    EXPECT_TRUE(UploadExportFile(local_, Account(server.Port(), ""), prompter_));
    EXPECT_TRUE(fs::exists(dir_ / "server" / "Z01230007.xml"));
}

// Every failure: the plain message with the reason, the local file kept, no
// file of the final name on the server, the password nowhere.
TEST_F(FtpUpload, FailuresAreReportedWithTheReason) {
    // Both servers share one root. In pyftpdlib permissions, "f" is rename, so the second server
    // accepts the store but refuses the rename.
    FtpServer server(ServerRoot(), "elradfmw");
    FtpServer noRename(ServerRoot(), "elrw");
    ASSERT_NE(0, server.Port());
    ASSERT_NE(0, noRename.Port());
    struct Case {
        const char* name;
        FtpAccount account;
        FtpProgress progress;
        const char* reason;
        // What may stay under the temporary name on the server.
        enum { Nothing, Something, TheWholeFile } partial;
    };
    FtpAccount wrongPassword = Account(server.Port());
    wrongPassword.Password = "wrong-Pa55";
    FtpAccount hostWithPath = Account(server.Port());
    // A host with a path part is refused, and the whole host text appears in the message.
    hostWithPath.Host = "127.0.0.1/in";
    const Case cases[] = {
        {"wrong password", wrongPassword, {}, "530", Case::Nothing},
        {"closed port", Account(ClosedPort()), {}, "Failed to connect", Case::Nothing},
        {"missing directory", Account(server.Port(), "nowhere"), {}, "550", Case::Nothing},
        {"refused rename", Account(noRename.Port()), {}, "550", Case::TheWholeFile},
        {"a server name with a path",
         hostWithPath,
         {},
         "Неверное имя сервера FTP: 127.0.0.1/in",
         Case::Nothing},
        {"port out of range", Account(70000), {}, "Номер порта 70000 вне диапазона 0..65535", Case::Nothing},
        {"cancelled", Account(server.Port()), [](std::uint64_t, std::uint64_t) { return false; },
         "Передача прервана пользователем", Case::Something},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused-rename and cancel cases can leave a "~" file behind. Removing it first makes
        // each case judge only its own leftovers.
        fs::remove(Remote("Z01230007.xml~"));
        prompter_.records.clear();
        // Most cases pass an empty progress callback, so the upload must work without one.
        EXPECT_FALSE(UploadExportFile(local_, c.account, prompter_, c.progress));
        ASSERT_EQ(1u, prompter_.records.size());
        const std::string& text = prompter_.records[0].text;
        EXPECT_EQ(MessageKind::Information, prompter_.records[0].kind);
        // find returns 0 only when the prefix starts the text.
        EXPECT_EQ(0u, text.find(kFailed)) << text;
        EXPECT_NE(std::string::npos, text.find(c.reason)) << text;
        // The good password and the wrong one both contain "Pa55", so no message may echo either
        // of them.
        EXPECT_EQ(std::string::npos, text.find("Pa55")) << text;
        EXPECT_TRUE(fs::exists(local_));
        EXPECT_FALSE(fs::exists(Remote("Z01230007.xml")));
        // A cancelled upload may leave part of the file under the temporary name. The Something
        // case therefore checks nothing about that file.
        if (c.partial == Case::Nothing) {
            EXPECT_FALSE(fs::exists(Remote("Z01230007.xml~")));
        } else if (c.partial == Case::TheWholeFile) {
            // The rename is refused only after a complete store, so the "~" file holds the whole
            // local file.
            EXPECT_EQ(ReadFileBytes(local_), ReadFileBytes(Remote("Z01230007.xml~")));
        }
        EXPECT_FALSE(prompter_.busy);
    }
}

TEST_F(FtpUpload, AMissingLocalFileIsAFailure) {
    fs::remove(local_);
    // No server ever listens here. The single message must still name the local file that cannot
    // be opened.
    EXPECT_FALSE(UploadExportFile(local_, Account(ClosedPort()), prompter_));
    ASSERT_EQ(1u, prompter_.records.size());
    EXPECT_EQ(0u, prompter_.records[0].text.find(std::string(kFailed) + "Не удается открыть файл " + local_));
}

} // namespace
} // namespace kvf::test
