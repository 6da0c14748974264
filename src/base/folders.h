#pragma once
// Making folders with a message the user can act on.

#include <string>
#include <system_error>

namespace kvf {

// "Не удалось создать папку ...": the folder, the reason in Russian, what to
// check, and the system's own text in square brackets.
std::string FolderNotCreatedMessage(const std::string& folder, const std::error_code& error);

// Creates the folder with its parents; an existing folder is left as it is.
// KvfError with FolderNotCreatedMessage when it cannot be made (a file in the
// way, no permission, a full disk).
void CreateFolders(const std::string& folder);

} // namespace kvf
