/*
 * Keeps the desktop program's recent-files list and window places in the registry. The file list
 * is one value under RecentFilesKey, with one file per line. Each change to it takes the Registry
 * lock, reads the value afresh, edits the list and writes it back whole, so a file another program
 * added in the meantime is kept. Window places are one "X,Y,Width,Height" value per window name
 * under WindowPlacesKey, and they are checked when read.
 */
#include "config/desktop_memory.h"

#include "base/text.h"
#include "config/registry.h"

#include <algorithm>
#include <sstream>

namespace kvf {

namespace {

const char* const kFilesValue = "Files";

// Joins the files with "\n" and no trailing break: {"a","b"} gives "a\nb", and an empty list
// writes an empty value. The key is opened with creation, so the first write makes it.
void writeList(Registry& registry, const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) {
        text += (text.empty() ? "" : "\n") + file;
    }
    registry.OpenKey(RecentFilesKey, true);
    registry.WriteString(kFilesValue, text);
}

// A line break would split the name into two entries on the next read, and NonAnsiCharacters
// reports characters the registry file cannot hold.
bool storable(const std::string& file) {
    return !file.empty() && file.find_first_of("\r\n") == std::string::npos &&
           NonAnsiCharacters(file).empty();
}

} // namespace

std::vector<std::string> ReadRecentFiles(Registry& registry) {
    std::vector<std::string> files;
    if (!registry.OpenKey(RecentFilesKey, false)) {
        return files;
    }
    for (const std::string& line : SplitLines(registry.ReadString(kFilesValue))) {
        // Blank lines are skipped and lines past RecentFilesMax are dropped, so a value grown by
        // hand still reads as at most eight files.
        if (!line.empty() && static_cast<int>(files.size()) < RecentFilesMax) {
            files.push_back(line);
        }
    }
    return files;
}

std::vector<std::string> AddRecentFile(Registry& registry, const std::string& file) {
    // The lock spans the read and the write, so two programs adding at once cannot lose each
    // other's file.
    const Registry::Lock lock(registry);
    std::vector<std::string> files = ReadRecentFiles(registry);
    // A name that cannot be stored leaves the registry untouched, and the caller still gets the
    // current list.
    if (!storable(file)) {
        return files;
    }
    // The earlier entry goes before the insert, so each file appears once. For example, [a,b,c]
    // plus b gives [b,a,c].
    std::erase(files, file);
    files.insert(files.begin(), file);
    if (static_cast<int>(files.size()) > RecentFilesMax) {
        files.resize(RecentFilesMax);
    }
    writeList(registry, files);
    return files;
}

std::vector<std::string> RemoveRecentFile(Registry& registry, const std::string& file) {
    const Registry::Lock lock(registry);
    std::vector<std::string> files = ReadRecentFiles(registry);
    // The value is written only when the file was actually in the list.
    if (std::erase(files, file) > 0) {
        writeList(registry, files);
    }
    return files;
}

std::optional<WindowPlace> ReadWindowPlace(Registry& registry, const std::string& window) {
    if (!registry.OpenKey(WindowPlacesKey, false) || !registry.ValueExists(window)) {
        return std::nullopt;
    }
    std::istringstream text(registry.ReadString(window));
    WindowPlace place;
    char c1 = 0, c2 = 0, c3 = 0;
    // The value must be exactly four integers joined by commas, with only whitespace after them.
    // "10,20,300,200" reads, but "10,20,300" or "10;20;300;200" does not. Negative X or Y is
    // accepted, while a zero or negative size is not.
    if (!(text >> place.X >> c1 >> place.Y >> c2 >> place.Width >> c3 >> place.Height) || c1 != ',' ||
        c2 != ',' || c3 != ',' || !(text >> std::ws).eof() || place.Width <= 0 || place.Height <= 0) {
        return std::nullopt;
    }
    return place;
}

void WriteWindowPlace(Registry& registry, const std::string& window, const WindowPlace& place) {
    registry.OpenKey(WindowPlacesKey, true);
    registry.WriteString(window, std::to_string(place.X) + "," + std::to_string(place.Y) + "," +
                                     std::to_string(place.Width) + "," + std::to_string(place.Height));
}

} // namespace kvf
