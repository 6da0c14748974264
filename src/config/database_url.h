#pragma once
// The PostgreSQL database a configuration names ("Database" of its key): a
// libpq URL, "postgresql://user@host:port/db?sslmode=...". Empty: the
// databases are SQLite files in the configuration's folders. The URL never
// holds a password: libpq reads it from the user's ~/.pgpass or service file.

#include <string>

namespace kvf {

// The value name under the configuration's key.
inline const std::string DatabaseValueName = "Database";

// Why the URL cannot be stored (in Russian), "" when it can. An empty URL can.
std::string DatabaseUrlRefusal(const std::string& url);

// The URL without surrounding blanks; KvfError with DatabaseUrlRefusal's message.
std::string CheckedDatabaseUrl(const std::string& url);

} // namespace kvf
