#pragma once
// What the desktop program remembers between runs in the user's registry:
// the files opened or saved last (newest first) and the windows' places and
// sizes. Each change reads the key afresh and writes at once through the
// Registry, so two running programs keep each other's entries.

#include "config/paths.h"

#include <optional>
#include <string>
#include <vector>

namespace kvf {

class Registry;

inline const std::string RecentFilesKey = SettingsKey + "\\RecentFiles";
inline const std::string WindowPlacesKey = SettingsKey + "\\WindowPlaces";
constexpr int RecentFilesMax = 8;

// The remembered files, newest first: one value "Files", a line each, so a
// change is a single write. None when the key is missing.
std::vector<std::string> ReadRecentFiles(Registry& registry);

// Puts the file first (an earlier entry of the same file goes), keeps the
// newest RecentFilesMax and returns the new list. A name the registry file
// cannot hold (a character outside Windows-1251, a line break) is not
// remembered.
std::vector<std::string> AddRecentFile(Registry& registry, const std::string& file);

// Drops the file from the list (a file that no longer opens); returns the new list.
std::vector<std::string> RemoveRecentFile(Registry& registry, const std::string& file);

struct WindowPlace {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const WindowPlace&) const = default;
};

// The window's place stored as "X,Y,Width,Height" under its name; none when
// missing or not four numbers with a positive size.
std::optional<WindowPlace> ReadWindowPlace(Registry& registry, const std::string& window);
void WriteWindowPlace(Registry& registry, const std::string& window, const WindowPlace& place);

} // namespace kvf
