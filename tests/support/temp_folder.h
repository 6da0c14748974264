#pragma once
// A folder of a test's own under the system's temporary folder: made fresh
// with a unique name, removed with everything in it at the end.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kvf::test {

class TempFolder {
public:
    // The folder's name starts with `prefix`.
    explicit TempFolder(const std::string& prefix = "kvf-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of `name` inside the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    // Writes the bytes to `name` (its folders made when missing); its path.
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// A fixture with a folder of its own for each test.
class TempFolderTest : public ::testing::Test {
protected:
    explicit TempFolderTest(const std::string& prefix = "kvf-test") : folder(prefix) {}

    std::string write(const std::string& name, const std::string& bytes) const {
        return folder.Write(name, bytes);
    }

    TempFolder folder;
    const std::filesystem::path& dir = folder.Path();
};

} // namespace kvf::test
