/*
 * Makes a uniquely named folder under the system temporary folder with mkdtemp, and removes it
 * with all its contents in the destructor. Write puts files into the folder.
 */
#include "temp_folder.h"

#include <cstdlib>
#include <fstream>

namespace kvf::test {

TempFolder::TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, for example turning kvf-test-XXXXXX into
    // kvf-test-a1B2c3, so pattern ends up holding the real name.
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr)
        throw std::filesystem::filesystem_error("mkdtemp", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = made;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path file = path_ / name;
    // Folders inside the name are made first, so "a/b.txt" works in a fresh folder.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
}

} // namespace kvf::test
