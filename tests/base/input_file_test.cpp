/*
 * Checks two things against the same rules. ReadFileBytes and CheckInputFile must both refuse
 * devices, named pipes, folders and files over kMaxInputFileSize. Both must give the same message,
 * naming the path and the reason. Regular files, and symbolic links to them, are accepted and
 * read.
 */
#include "base/input_file.h"

#include "base/atomic_file.h"
#include "base/error.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kvf {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public ::testing::Test {
protected:
    test::TempFolder temp{"kvf-input"};
    const fs::path& folder = temp.Path();
};

// Each refused file is refused by the whole-file read and by the check for
// readers that open files themselves, at once and with the reason.
TEST_F(InputFileTest, DevicesPipesFoldersAndHugeFilesAreRefused) {
    const std::string fifo = (folder / "order.kfo370").string();
    // Opening a FIFO that has no writer for reading blocks, so it must be refused without being
    // read, or the test would hang.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    const std::string huge = (folder / "huge.kfo370").string();
    WriteFileAtomic(huge, "");
    fs::resize_file(huge, kMaxInputFileSize + 1); // sparse: no disk space taken
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {"endless device", "/dev/zero", "это не обычный файл, а устройство, канал или сокет"},
        {"named pipe without a writer", fifo, "это не обычный файл, а устройство, канал или сокет"},
        {"folder", folder.string(), "это папка, а не файл"},
        {"file over the limit", huge, "файл больше 256 МБ, это не файл программы"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both calls must produce this exact text.
        const std::string expected = "Ошибка чтения файла \"" + c.path + "\"\r\n(" + c.reason + ")";
        try {
            ReadFileBytes(c.path);
            ADD_FAILURE() << "read";
        } catch (const KvfError& e) {
            EXPECT_EQ(expected, e.what());
        }
        try {
            CheckInputFile(c.path);
            ADD_FAILURE() << "accepted";
        } catch (const KvfError& e) {
            EXPECT_EQ(expected, e.what());
        }
    }
}

TEST_F(InputFileTest, RegularFileUpToTheLimitIsRead) {
    const std::string path = (folder / "order.kfo370").string();
    WriteFileAtomic(path, "bytes");
    EXPECT_NO_THROW(CheckInputFile(path));
    EXPECT_EQ("bytes", ReadFileBytes(path));
    fs::create_symlink(path, folder / "link.kfo370");
    EXPECT_EQ("bytes", ReadFileBytes((folder / "link.kfo370").string()));
}

} // namespace
} // namespace kvf
