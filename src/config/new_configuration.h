#pragma once
// Creating a database configuration: the one operation behind `kvf config add`,
// the demo installation and the first start of the program.

#include <string>

namespace kvf {

class Registry;

struct NewConfiguration {
    std::string Name;
    std::string CatalogDir;
    std::string ServerDir;
    std::string ReportDir;
    std::string TempDir; // empty: DefaultTempBase()
    bool MakeDefault = false;
    std::string Database; // a PostgreSQL URL (config/database_url.h); empty: SQLite files in the folders
};

// The folder made absolute and normalised, without a trailing "/".
std::string AbsoluteFolder(const std::string& folder);

// Writes the configuration's key (an existing name of another letter case is
// reused) with absolute folders and, when asked, makes it "DefaultConfig".
// Returns the name as stored. KvfError for an empty name or one with "\",
// or a database URL that cannot be stored.
std::string AddConfiguration(Registry& registry, const NewConfiguration& configuration);

// A configuration over folders the user chose: the catalog folder must exist
// (a folder of Paradox tables is imported when the program first opens it),
// the server and report folders are made when missing, and an empty settings
// file is written into the catalog folder when it has none, so the program
// starts on it. Then AddConfiguration. KvfError with a message in Russian
// when a folder is missing or cannot be made.
std::string CreateConfiguration(Registry& registry, const NewConfiguration& configuration);

} // namespace kvf
