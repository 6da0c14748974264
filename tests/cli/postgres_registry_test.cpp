// `kvf registry add` against a registry on a PostgreSQL server: many programs
// at once write every row once, and a server stopped in the middle of a
// registration leaves the registry whole.

#include "catalog/database.h"
#include "kvf_at_once.h"
#include "registry/order_registry.h"
#include "registry_install.h"
#include "support/postgres_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>
#include <unistd.h>

namespace kvf::cli {
namespace {

using namespace std::chrono_literals;

// An installation whose default configuration "Сервер" keeps its registry on `url`.
struct ServerInstall : RegistryInstall {
    explicit ServerInstall(const std::string& url) {
        const Result added =
            run({"config", "add", "Сервер", "--catalog", home.Path("cat"), "--server", home.Path("srv"),
                 "--reports", home.Path("rep"), "--temp", home.Path("tmp"), "--database", url, "--default"});
        EXPECT_EQ(0, added.status) << added.err;
    }

    // Order files "<prefix><i>.kfo370" of numbers "<prefix>-<i>" and customers "Заказчик <i>"; each
    // number's stored file goes into `stored`.
    std::vector<std::string> WriteOrders(const std::string& prefix, int count,
                                         std::map<std::string, std::string>& stored) const {
        std::vector<std::string> files;
        for (int i = 0; i < count; ++i) {
            const std::string no = prefix + "-" + std::to_string(i);
            files.push_back(WriteOrder(Orders() + "/" + prefix + std::to_string(i) + ".kfo370", no,
                                       "Заказчик " + std::to_string(i)));
            stored[no] = StoredOrderFile(Orders(), files.back());
        }
        return files;
    }
};

std::vector<std::string> addCommand(const std::vector<std::string>& files) {
    std::vector<std::string> words = {"registry", "add"};
    words.insert(words.end(), files.begin(), files.end());
    return words;
}

// Each row's number and file; a number twice shows as a row too many.
std::map<std::string, std::string> filesOfNumbers(const std::vector<RegistryRow>& rows) {
    std::map<std::string, std::string> files;
    for (const RegistryRow& row : rows)
        files.emplace(row.No, row.OrderFile);
    EXPECT_EQ(files.size(), rows.size()) << "a number in two rows";
    return files;
}

using PostgresRegistryAdd = test::PostgresTest;

TEST_F(PostgresRegistryAdd, TenProgramsAtOnceWriteEveryRowOnce) {
    constexpr int kPrograms = 10;
    constexpr int kFiles = 200;
    ServerInstall inst(db->Url());
    std::vector<std::vector<std::string>> commands;
    std::map<std::string, std::string> expected;
    for (int p = 0; p < kPrograms; ++p)
        commands.push_back(addCommand(inst.WriteOrders("P" + std::to_string(p), kFiles, expected)));
    // Made beforehand, as a firm sets its database up before the seats use it.
    Database registry("PZDB_Registry", DatabaseKind::Registry);
    OpenServerRegistry(registry, db->Url());
    const std::vector<KvfRun> runs = RunKvfAtOnce(commands, inst.home.Path("."));
    for (const KvfRun& r : runs)
        EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ(expected, filesOfNumbers(ReadRegistryRows(registry)));
}

// A server of the test's own, which it stops and starts again.
class OwnServer {
public:
    explicit OwnServer(const std::string& folder) : state_(folder + "/postgres-server.txt") {
        if (std::system(("bash " + script() + " start " + state_ + " >/dev/null").c_str()) != 0)
            return;
        std::ifstream in(state_);
        for (std::string line; std::getline(in, line);)
            if (const auto eq = line.find('='); eq != std::string::npos)
                values_[line.substr(0, eq)] = line.substr(eq + 1);
    }
    ~OwnServer() { std::system(("bash " + script() + " stop " + state_).c_str()); }

    bool Running() const { return values_.count("port") != 0; }
    // The tests' servers commit without waiting for the log; this one keeps every commit through a stop.
    void KeepCommits() const {
        Database db("admin", DatabaseKind::Registry);
        db.OpenServer(Url());
        db.Exec("alter system set synchronous_commit = on");
        Statement(db, "select pg_reload_conf()").Step();
    }
    std::string Url() const {
        return "postgresql://" + values_.at("user") + "@/" + values_.at("database") +
               "?host=" + values_.at("folder") + "&port=" + values_.at("port");
    }
    // At once, as a crash would: what is not committed is lost.
    void StopAtOnce() const { EXPECT_EQ(0, pgCtl("-m immediate -w stop")); }
    void Start() const {
        EXPECT_EQ(0, pgCtl("-l " + values_.at("folder") + "/server.log -o \"-p " + values_.at("port") +
                           "\" -w start"));
    }

private:
    static std::string script() { return std::string(KVF_SOURCE_DIR) + "/tests/support/postgres_server.sh"; }
    int pgCtl(const std::string& words) const {
        const std::string owner = ::getuid() == 0 ? "runuser -u postgres -- " : "";
        return std::system(("cd " + values_.at("folder") + " && " + owner + values_.at("bin") +
                            "/pg_ctl -D " + values_.at("folder") + "/data " + words + " >/dev/null")
                               .c_str());
    }

    std::string state_;
    std::map<std::string, std::string> values_;
};

class PostgresRegistryFault : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::RunningPostgres() == nullptr)
            GTEST_SKIP() << test::kNoPostgres;
    }
};

TEST_F(PostgresRegistryFault, AServerStoppedDuringARegistrationLeavesTheRegistryWhole) {
    test::TempFolder folder("kvf-pg-fault");
    OwnServer server(folder.Path().string());
    ASSERT_TRUE(server.Running());
    server.KeepCommits();
    ServerInstall inst(server.Url());
    std::map<std::string, std::string> stored;
    const std::vector<std::string> files = inst.WriteOrders("F", 400, stored);
    const auto storedRows = [&] {
        Database registry("PZDB_Registry", DatabaseKind::Registry);
        OpenServerRegistry(registry, server.Url());
        return ReadRegistryRows(registry);
    };
    ASSERT_TRUE(storedRows().empty());

    const std::string out = inst.home.Path("add.out");
    const std::string err = inst.home.Path("add.err");
    const pid_t program = StartKvf(addCommand(files), out, err);
    for (auto end = std::chrono::steady_clock::now() + 60s;
         storedRows().size() < 20 && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(20ms);
    server.StopAtOnce();
    const KvfRun stopped = WaitForKvf(program, out, err);
    EXPECT_NE(0, stopped.status);
    EXPECT_NE(std::string::npos, stopped.err.find("Ошибка добавления заказа в реестр!")) << stopped.err;

    server.Start();
    // Each file is one transaction: the rows are those of the first files, each written whole.
    const std::vector<RegistryRow> rows = storedRows();
    ASSERT_GE(rows.size(), 20u);
    ASSERT_LT(rows.size(), files.size());
    std::map<std::string, std::string> expected;
    for (size_t i = 0; i < rows.size(); ++i)
        expected.insert(*stored.find("F-" + std::to_string(i)));
    EXPECT_EQ(expected, filesOfNumbers(rows));
    for (const RegistryRow& row : rows)
        EXPECT_EQ("Заказчик " + row.No.substr(2), row.Customer);

    // The same command again finishes the registration.
    const KvfRun again = WaitForKvf(StartKvf(addCommand(files), out, err), out, err);
    EXPECT_EQ(0, again.status) << again.err;
    EXPECT_EQ(stored, filesOfNumbers(storedRows()));
}

} // namespace
} // namespace kvf::cli
