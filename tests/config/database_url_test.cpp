// The PostgreSQL database of a configuration: which URLs are stored, and how
// the value travels from `AddConfiguration` to the opened configuration.
#include "config/database_url.h"

#include "base/error.h"
#include "base/scripted_prompter.h"
#include "config/new_configuration.h"
#include "config/paths.h"
#include "config/registry.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

const std::string kNoPassword =
    "Пароль в адресе базы данных не хранится: уберите его из адреса и запишите в файл ~/.pgpass "
    "(host:port:database:user:password).";

TEST(DatabaseUrl, PasswordsAndOtherSchemesAreRefused) {
    struct Case {
        const char* url;
        std::string refusal;
    };
    const Case cases[] = {
        {"", ""},
        {"postgresql://designer@db.firm.local:5432/korvena?sslmode=require", ""},
        {"postgres://db.firm.local/korvena", ""},
        {"postgresql:///korvena?host=/run/postgresql&port=5433", ""},
        {"  postgresql://designer@db/korvena  ", ""},
        // A ':' in the host part is the port, in the user part the password.
        {"postgresql://designer@[::1]:5432/korvena", ""},
        {"postgresql://designer:secret@db.firm.local/korvena", kNoPassword},
        {"postgresql://designer:@db/korvena", kNoPassword},
        {"postgresql://designer@db/korvena?sslmode=require&password=secret", kNoPassword},
        {"postgresql://designer@db/korvena?PASSWORD=secret", kNoPassword},
        {"host=db user=designer dbname=korvena",
         "Адрес базы данных host=db user=designer dbname=korvena не понят: он начинается с postgresql://, "
         "например postgresql://user@host:5432/korvena"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(c.refusal, DatabaseUrlRefusal(c.url));
    }
}

class ConfigurationDatabase : public ::testing::Test {
protected:
    std::string opened(const std::string& name) {
        ScriptedPrompter prompter;
        std::mt19937 random(1);
        TkvfPaths paths;
        EXPECT_TRUE(paths.OpenConfiguration(name, registry, prompter, home.Root(), random));
        return paths.Database;
    }
    std::string add(const std::string& database) {
        return AddConfiguration(registry, {"Офис", "/c", "/s", "/r", home.Root(), false, database});
    }

    test::TempHome home;
    Registry registry{home.RegistryFile()};
};

TEST_F(ConfigurationDatabase, StoredUnderDatabaseAndOpenedWithTheConfiguration) {
    add(" postgresql://designer@db/korvena ");
    ASSERT_TRUE(registry.OpenKey(ConfigurationsKey + "\\Офис", false));
    EXPECT_EQ("postgresql://designer@db/korvena", registry.ReadString("Database"));
    EXPECT_EQ("postgresql://designer@db/korvena", opened("Офис"));
    // Added again without a database, the configuration is back on the folders' files.
    add("");
    ASSERT_TRUE(registry.OpenKey(ConfigurationsKey + "\\Офис", false));
    EXPECT_FALSE(registry.ValueExists("Database"));
    EXPECT_EQ("", opened("Офис"));
}

TEST_F(ConfigurationDatabase, AUrlWithAPasswordWritesNothing) {
    try {
        add("postgresql://designer:secret@db/korvena");
        FAIL() << "stored";
    } catch (const KvfError& e) {
        EXPECT_EQ(kNoPassword, e.what());
    }
    EXPECT_FALSE(registry.KeyExists(ConfigurationsKey + "\\Офис"));
}

} // namespace
} // namespace kvf
