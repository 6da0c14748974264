// Moving a database between a folder and a PostgreSQL server.
//   kvf catalog push DIR --database URL     DIR: a catalog folder with catalog.sqlite,
//                                           or with Paradox tables (imported on the way)
//   kvf catalog pull URL DIR                writes DIR/catalog.sqlite
//   kvf registry push DIR --database URL    DIR: a registry folder with registry.sqlite,
//                                           or with Paradox tables
//   kvf registry pull URL DIR               writes DIR/registry.sqlite
// A push replaces the server's tables in one transaction, so a seat reading
// meanwhile sees the old or the new database, never a mix. A pull writes a
// temporary file beside the target and renames it into place. A server that
// cannot be reached leaves both sides as they were.

#include "base/error.h"
#include "catalog/database.h"
#include "catalog/database_copy.h"
#include "catalog/paradox_import.h"
#include "cli/args.h"
#include "cli/commands.h"

#include <unistd.h>

#include <filesystem>
#include <ostream>

namespace kvf::cli {

namespace fs = std::filesystem;

namespace {

// What a command moves: the kind and its name in the messages.
struct Moved {
    DatabaseKind kind;
    const char* what;   // "Каталог"
    const char* folder; // "папки каталога"
};

constexpr Moved kCatalog{DatabaseKind::Catalog, "Каталог", "папки каталога"};
constexpr Moved kRegistry{DatabaseKind::Registry, "Реестр", "папки реестра"};

// A folder of the system's temporary folder, removed with its contents.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "kvf-push-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw fs::filesystem_error("mkdtemp", pattern, std::error_code(errno, std::generic_category()));
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The rows of every table, for the progress lines.
void tellTables(Database& db, std::ostream& out) {
    for (const std::string& table : db.TableNames()) {
        Statement count(db, "SELECT count(*) FROM " + QuoteIdentifier(table));
        count.Step();
        out << "  " << table << ": " << count.ColumnInt(0) << "\n";
    }
}

int push(const Moved& moved, const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args(words, {});
    const std::string& dir = args.At(0, "DIR");
    const std::optional<std::string> url = args.Option("database");
    if (!url || url->empty())
        throw UsageError{"--database URL is required"};
    if (!fs::is_directory(dir))
        throw KvfError("Папка " + dir + " не найдена!");

    std::optional<ScratchFolder> scratch;
    std::string folder = dir;
    const std::string file = DatabaseFileName(moved.kind);
    if (!fs::exists(fs::path(dir) / file)) {
        if (ParadoxTableFiles(dir).empty())
            throw KvfError("В папке " + dir + " нет ни файла " + file + ", ни таблиц Paradox!");
        scratch.emplace();
        out << "Импорт таблиц Paradox из папки " << dir << "\n";
        for (const std::string& warning : ImportParadoxFolder(dir, scratch->Path(), moved.kind).Warnings)
            err << warning << "\n";
        folder = scratch->Path();
    }
    Database source("source", moved.kind);
    source.Open(folder, false);
    Database server("server", moved.kind);
    server.OpenServer(*url);
    out << moved.what << " из " << moved.folder << " " << dir << ":\n";
    tellTables(source, out);
    CopyDatabase(source, server);
    out << moved.what << " записан на сервер.\n";
    return 0;
}

int pull(const Moved& moved, const std::vector<std::string>& words, std::ostream& out, std::ostream&) {
    const Args args(words, {});
    if (args.Positional().size() != 2)
        throw UsageError{"URL DIR are required"};
    const std::string& url = args.At(0, "URL");
    const std::string& dir = args.At(1, "DIR");
    Database server("server", moved.kind);
    server.OpenServer(url);

    fs::create_directories(dir);
    const fs::path target = fs::path(dir) / DatabaseFileName(moved.kind);
    const fs::path temporary = target.string() + ".~" + std::to_string(::getpid()) + ".tmp";
    try {
        {
            Database copy("copy", moved.kind);
            copy.OpenFile(temporary.string());
            CopyDatabase(server, copy);
            out << moved.what << " с сервера:\n";
            tellTables(copy, out);
        }
        fs::rename(temporary, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    out << moved.what << " записан в файл " << target.string() << "\n";
    return 0;
}

} // namespace

int RunCatalogPush(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return push(kCatalog, words, out, err);
}

int RunCatalogPull(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return pull(kCatalog, words, out, err);
}

int RunRegistryPush(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return push(kRegistry, words, out, err);
}

int RunRegistryPull(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return pull(kRegistry, words, out, err);
}

} // namespace kvf::cli
