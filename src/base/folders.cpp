/*
 * Creates a folder with all its parents, and turns a failure into a KvfError whose text has the
 * path, the localized reason, what to check, and the library's own message.
 */
#include "base/folders.h"

#include "base/error.h"
#include "base/system_error_text.h"

#include <filesystem>

namespace kvf {

std::string FolderNotCreatedMessage(const std::string& folder, const std::error_code& error) {
    return "Не удалось создать папку \"" + folder + "\": " + SystemErrorText(error) +
           ".\r\nПроверьте, что этот путь ведёт к папке, в которую разрешена запись, и повторите.\r\n[" +
           error.message() + "]";
}

void CreateFolders(const std::string& folder) {
    std::error_code error;
    // The non-throwing overload reports no error for a folder that already exists, so only a real
    // failure reaches the throw.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw KvfError(FolderNotCreatedMessage(folder, error));
}

} // namespace kvf
