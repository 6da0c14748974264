#pragma once
// Files that a reader takes in whole (orders, selections, report templates,
// catalog tables, settings): only a regular file of at most
// kMaxInputFileSize bytes is read, so that a device, a named pipe or a huge
// file is refused at once instead of blocking the program or filling its
// memory. Messages are "Ошибка чтения файла \"<path>\"\r\n(<reason>)".

#include <cstdint>
#include <string>

namespace kvf {

constexpr std::uint64_t kMaxInputFileSize = 256ull * 1024 * 1024;

// A descriptor of the file open for reading, which the caller closes;
// KvfError naming the file when it cannot be opened, is not a regular file or
// is larger than the limit. A named pipe is refused without waiting for a
// writer.
int OpenInputFile(const std::string& path);

// The same tests for readers that open the file themselves (SQLite, pxlib).
void CheckInputFile(const std::string& path);

// KvfError naming the file once a reader has taken more than the limit from
// it (a file that grows while it is read).
void CheckInputSize(const std::string& path, std::uint64_t bytesRead);

} // namespace kvf
