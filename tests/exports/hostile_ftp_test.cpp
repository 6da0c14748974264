// The upload against hostile settings and a server that refuses renames:
// nothing with a line break reaches the server, and the supplier's earlier
// file survives every refusal.

#include "base/atomic_file.h"
#include "base/scripted_prompter.h"
#include "exports/supplier_export.h"
#include "ftp_server.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace kvf::test {
namespace {

namespace fs = std::filesystem;

// This is the same failure prefix as in the plain FTP test. Each message is checked to start with
// it.
constexpr const char* kFailed = "Неудачная попытка отправки файла на сервер. ";

// Like the plain FTP fixture, but with a command log kept beside the server root, so a test can
// see what actually reached the server.
class HostileFtp : public ::testing::Test {
public:
    HostileFtp() {
        fs::create_directories(dir_ / "server" / "in");
        fs::create_directories(dir_ / "local");
        WriteFileAtomic(local_, "<?xml version=\"1.0\"?>\n<Order No=\"8\"/>\n");
    }

    FtpAccount Account(int port) const { return {"127.0.0.1", port, kFtpUser, kFtpPassword, "in"}; }
    std::string Remote(const std::string& name) const { return (dir_ / "server" / "in" / name).string(); }
    std::string ServerRoot() const { return (dir_ / "server").string(); }
    // When the server is started with FtpServerOptions::Log, it appends each command line it
    // receives to this file.
    std::string Log() const { return (dir_ / "commands.log").string(); }
    // The result is empty while the log file does not exist, which is the state before any command
    // has reached the server.
    std::string Logged() const { return fs::exists(Log()) ? ReadFileBytes(Log()) : std::string(); }
    // The one message of the last upload.
    std::string Message() const {
        // The check is non-fatal, so a test with the wrong number of messages goes on. It gets an
        // empty string when nothing was recorded.
        EXPECT_EQ(1u, prompter_.records.size());
        return prompter_.records.empty() ? std::string() : prompter_.records.back().text;
    }

    test::TempFolder temp_{"kvf-hostile-ftp"};
    const fs::path& dir_ = temp_.Path();
    std::string local_ = (dir_ / "local" / "Z01230008.xml").string();
    ScriptedPrompter prompter_;
};

using HostileFtpInjection = HostileFtp;
using HostileFtpRename = HostileFtp;

TEST_F(HostileFtpInjection, ControlCharactersInTheSettingsNeverReachTheServer) {
    // Only logging is switched on: there is no read limit and no refused rename.
    FtpServer server(ServerRoot(), "elradfmw", FtpServerOptions{0, Log(), {}});
    ASSERT_NE(0, server.Port());
    struct Case {
        const char* name;
        // The spoil function changes one field of an otherwise good account. The field value is
        // the field name that the message must quote.
        std::function<void(FtpAccount&)> spoil;
        const char* field;
    };
    // A CR LF followed by DELE would be a second FTP command if it were sent. A lone LF and a tab
    // are refused just the same.
    const Case cases[] = {
        {"password", [](FtpAccount& a) { a.Password = std::string(kFtpPassword) + "\r\nDELE Z.xml"; },
         "Пароль"},
        {"user name", [](FtpAccount& a) { a.UserName = "kvf\r\nDELE in/Z.xml"; }, "Учетная запись"},
        {"user name with a lone line feed", [](FtpAccount& a) { a.UserName = "kvf\nDELE in/Z.xml"; },
         "Учетная запись"},
        {"remote folder", [](FtpAccount& a) { a.Dir = "in\r\nDELE Z.xml"; }, "Удаленный каталог"},
        {"server name", [](FtpAccount& a) { a.Host = "127.0.0.1\r\n"; }, "Сервер"},
        {"password with a tab", [](FtpAccount& a) { a.Password = "Pa55\t-word"; }, "Пароль"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is rewritten before each case, so a DELE that got through would show as a
        // missing or changed file.
        WriteFileAtomic(Remote("Z.xml"), "the supplier's file");
        prompter_.records.clear();
        FtpAccount account = Account(server.Port());
        c.spoil(account);
        EXPECT_FALSE(UploadExportFile(local_, account, prompter_));
        const std::string text = Message();
        EXPECT_EQ(0u, text.find(std::string(kFailed) + "Поле \"" + c.field +
                                "\" настройки FTP содержит управляющие символы"))
            << text;
        // Even the spoiled passwords contain "Pa55", so this also proves the refused value is not
        // echoed.
        EXPECT_EQ(std::string::npos, text.find("Pa55")) << text;
        EXPECT_EQ("the supplier's file", ReadFileBytes(Remote("Z.xml")));
        // The log is still empty, so each refusal happens before any connection is made.
        EXPECT_EQ("", Logged()) << "no connection at all";
    }
    // The same server takes the clean account: the log does record sessions.
    EXPECT_TRUE(UploadExportFile(local_, Account(server.Port()), prompter_));
    // The logged STOR uses the final name with "~" appended, the temporary name the upload later
    // renames.
    EXPECT_NE(std::string::npos, Logged().find("STOR Z01230008.xml~"));
}

// The three ways a server refuses the last rename. The earlier file of the
// final name is never lost: replaced by the new one, or still there.
TEST_F(HostileFtpRename, TheEarlierRemoteFileSurvivesARefusedRename) {
    struct Case {
        const char* name;
        const char* refuse;
        // This is the value UploadExportFile must return.
        bool sent;
        // The final name's content afterwards: the new file or the earlier one.
        bool replaced;
        const char* says;
    };
    // Only in the "existing" case does the new file end up under the final name. The other two
    // keep the earlier file and report that it is untouched.
    const Case cases[] = {
        {"renames over an existing file refused: the earlier file is moved aside first", "existing", true,
         true, "Заявка сохранена на сервер FTP."},
        {"every rename refused", "all", false, false, "Прежний файл \"Z01230008.xml\" не тронут."},
        {"renames of the transferred file refused: the earlier file is put back", "from-temp", false, false,
         "Прежний файл \"Z01230008.xml\" не тронут."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an "in" folder holding only the supplier's earlier file. It gets
        // its own server, because RefuseRnto is fixed when the server starts.
        fs::remove_all(dir_ / "server" / "in");
        fs::create_directories(dir_ / "server" / "in");
        WriteFileAtomic(Remote("Z01230008.xml"), "the supplier's earlier file");
        // The server lives for this iteration only. Its destructor stops it before the next case
        // starts another.
        FtpServer server(ServerRoot(), "elradfmw", FtpServerOptions{0, {}, c.refuse});
        ASSERT_NE(0, server.Port());
        prompter_.records.clear();
        EXPECT_EQ(c.sent, UploadExportFile(local_, Account(server.Port()), prompter_));
        const std::string text = Message();
        EXPECT_NE(std::string::npos, text.find(c.says)) << text;
        EXPECT_EQ(c.replaced ? ReadFileBytes(local_) : "the supplier's earlier file",
                  ReadFileBytes(Remote("Z01230008.xml")));
        // In the "existing" case the earlier file is moved aside as ".old" first. No case may
        // leave that copy behind.
        EXPECT_FALSE(fs::exists(Remote("Z01230008.xml.old"))) << "nothing left aside";
        if (!c.sent) {
            EXPECT_EQ(0u,
                      text.find(std::string(kFailed) + "Сервер FTP не разрешил переименовать переданный файл "
                                                       "\"Z01230008.xml~\" в \"Z01230008.xml\""))
                << text;
            // The bracketed library text must follow the sentence about the refused rename.
            EXPECT_NE(std::string::npos, text.find("[QUOT")) << "the client's text follows: " << text;
            // When the upload reports failure, the whole transferred file stays under the "~"
            // name.
            EXPECT_EQ(ReadFileBytes(local_), ReadFileBytes(Remote("Z01230008.xml~")));
        }
    }
}

// What the client and the server say reaches the user only in brackets,
// after a Russian sentence saying what failed and what to do.
TEST_F(HostileFtpRename, LibraryTextsFollowARussianMessage) {
    FtpServer server(ServerRoot(), "elradfmw");
    ASSERT_NE(0, server.Port());
    struct Case {
        const char* name;
        FtpAccount account;
        const char* message;
        const char* library;
    };
    FtpAccount wrongPassword = Account(server.Port());
    wrongPassword.Password = "wrong";
    FtpAccount noFolder = Account(server.Port());
    noFolder.Dir = "nowhere";
    // A server that hangs up at once, before its greeting.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 lets the system choose a free loopback port, and getsockname below reads back which
    // one it chose.
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), length));
    ASSERT_EQ(0, listen(listener, 1));
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    // The thread accepts one connection only, the one made by the first case, and is joined after
    // all cases have run.
    std::thread hangUp([listener] {
        const int connection = accept(listener, nullptr, nullptr);
        if (connection >= 0)
            close(connection);
    });
    // The library text must appear somewhere in the message. It is empty for the hang-up, where
    // only the brackets are checked.
    const Case cases[] = {
        {"the server hangs up", Account(ntohs(address.sin_port)),
         "Соединение с сервером FTP прервано. Проверьте настройку FTP и подключение к сети и повторите "
         "отправку. [",
         ""},
        {"wrong password", wrongPassword,
         "Сервер FTP не принял учетную запись или пароль. Проверьте их в настройке FTP. [", "530"},
        {"nothing listens", Account(ClosedPort()), "Не удается подключиться к серверу FTP \"127.0.0.1\"",
         "[Failed to connect"},
        {"missing folder", noFolder,
         "Не удается перейти в удаленный каталог \"nowhere\" на сервере FTP. Проверьте удаленный каталог в "
         "настройке FTP. [",
         "550"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter_.records.clear();
        EXPECT_FALSE(UploadExportFile(local_, c.account, prompter_));
        const std::string text = Message();
        EXPECT_EQ(0u, text.find(std::string(kFailed) + c.message)) << text;
        EXPECT_NE(std::string::npos, text.find(c.library)) << text;
        // Each message ends with the closing bracket around the library text.
        EXPECT_EQ(']', text.back()) << text;
    }
    // The thread is joined before the listener is closed, so accept never runs on a closed socket.
    hangUp.join();
    close(listener);
}

} // namespace
} // namespace kvf::test
