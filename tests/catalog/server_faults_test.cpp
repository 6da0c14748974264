#include "base/error.h"
#include "base/scripted_prompter.h"
#include "catalog/database.h"
#include "catalog/tdm.h"
#include "support/postgres_server.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

// A server nobody listens at: the message names it and what to check.
TEST(ServerUnreachable, MessageNamesTheServerAndWhatToCheck) {
    Database db{"PZDB_Catalog", DatabaseKind::Catalog};
    try {
        db.OpenServer("postgresql://designer@127.0.0.1:1/firm?connect_timeout=5");
        ADD_FAILURE() << "opened";
    } catch (const KvfError& e) {
        const std::string text = e.what();
        for (const char* part :
             {"Не удалось подключиться к серверу базы данных 127.0.0.1:1.", "Проверьте, что сервер запущен",
              "пользователь designer и база данных firm", "~/.pgpass"})
            EXPECT_NE(std::string::npos, text.find(part)) << part << "\n" << text;
    }
    EXPECT_FALSE(db.IsOpen());

    TDM dm;
    ScriptedPrompter prompter;
    DatabaseFolders folders;
    folders.Server = "host=127.0.0.1 port=1 user=designer dbname=firm connect_timeout=5";
    EXPECT_FALSE(dm.OpenDatabases(folders, prompter));
    ASSERT_EQ(3u, prompter.records.size());
    EXPECT_EQ(0u, prompter.records[0].text.find("Ошибка открытия базы данных PZDB_Catalog ["));
}

class PostgresFaults : public test::PostgresTest {
protected:
    void SetUp() override {
        test::PostgresTest::SetUp();
        if (IsSkipped())
            return;
        db_.OpenServer(db->Url());
    }

    // Ends the server process that serves the database's connection.
    void CutConnection() {
        Statement pid(db_, "SELECT pg_backend_pid()");
        ASSERT_TRUE(pid.Step());
        db->Execute("SELECT pg_terminate_backend(" + std::to_string(pid.ColumnInt(0)) + ")");
    }

    int64_t Rows() {
        Statement count(db_, "SELECT count(*) FROM COLORSET");
        return count.Step() ? count.ColumnInt(0) : -1;
    }

    Database db_{"PZDB_Catalog", DatabaseKind::Catalog};
};

// Work cut off by a lost connection is done once more on a new connection;
// cut off again, it is reported. Either way no row is written twice or half.
TEST_F(PostgresFaults, WorkCutOffByALostConnectionIsRedoneOnce) {
    struct Case {
        int cuts;
        bool reported;
        int64_t rows;
    } cases[] = {{1, false, 1}, {2, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cuts);
        db_.Exec("DELETE FROM COLORSET");
        int runs = 0;
        try {
            db_.InTransaction([&] {
                Statement insert(db_, "INSERT INTO COLORSET (Color) VALUES ('W')");
                insert.Step();
                if (runs++ < c.cuts)
                    CutConnection();
                Statement check(db_, "SELECT 1");
                check.Step();
            });
            EXPECT_FALSE(c.reported);
        } catch (const KvfError& e) {
            EXPECT_TRUE(c.reported);
            EXPECT_STREQ("связь с сервером базы данных потеряна", e.what());
            EXPECT_EQ(StorageFault::ConnectionLost, db_.LastFault());
        }
        EXPECT_EQ(std::min(c.cuts + 1, 2), runs);
        EXPECT_EQ(c.rows, Rows());
    }
}

// A connection lost between calls is made again by the next call.
TEST_F(PostgresFaults, ALostConnectionIsMadeAgainBeforeTheNextCall) {
    CutConnection();
    EXPECT_EQ(0, Rows());
}

// A user who may only read opens the catalog and reads it; writing is refused
// with the reason, and nothing is written.
TEST_F(PostgresFaults, AReadOnlyUserOpensAndReads) {
    db_.Exec("INSERT INTO COLORSET (Color, Name) VALUES ('W', 'белый')");
    db->Execute("DROP ROLE IF EXISTS kvf_reader; CREATE ROLE kvf_reader LOGIN; GRANT USAGE ON SCHEMA catalog "
                "TO kvf_reader; "
                "GRANT SELECT ON ALL TABLES IN SCHEMA catalog TO kvf_reader");
    TDM dm;
    ScriptedPrompter prompter;
    ASSERT_NO_THROW(dm.DB_Catalog.OpenServer(
        db->Url() + (db->Url().find('?') == std::string::npos ? "?" : "&") + "user=kvf_reader"));
    ASSERT_TRUE(dm.OpenCatalogTables(prompter));
    Table& colors = dm.T_Color;
    EXPECT_EQ("белый", colors.AsString("Name"));
    colors.Edit();
    colors.SetValue("Name", Value{std::string("серый")});
    EXPECT_THROW(
        {
            try {
                colors.Post();
            } catch (const KvfError& e) {
                EXPECT_STREQ("нет доступа к базе данных", e.what());
                throw;
            }
        },
        KvfError);
    colors.Cancel();
    dm.CloseDatabases();
    db->Execute("DROP OWNED BY kvf_reader; DROP ROLE kvf_reader");
}

} // namespace
} // namespace kvf
