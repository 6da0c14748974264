#pragma once
// Whole-file reads and crash-safe writes.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvf {

// Writes the bytes to a temporary file in the target's folder, flushes it to
// disk and renames it over the target, so an existing file is either the old
// image or the new one, never a partial one. On failure the temporary file is
// removed, the old file is untouched and KvfError names the file. Through a
// symbolic link the link's target is written and the link stays. An existing
// file that is not writable (see FileWritable) is refused, not replaced.
void WriteFileAtomic(const std::string& path, std::string_view bytes);

// WriteFileAtomic for a file that must not exist yet: the complete image is
// put in place only under a name nobody holds, so a file another program made
// a moment ago is never replaced. False, with nothing written, when the file
// exists; KvfError naming the file when the write fails.
bool CreateFileAtomic(const std::string& path, std::string_view bytes);

// Renames `from` to `to` unless `to` exists: a rename that refuses to
// replace, else a hard link, else (another file system) a complete copy
// under a temporary name renamed the same way. 0 when moved, EEXIST when
// `to` exists, another errno value when the move failed.
int MoveWithoutReplacing(const std::string& from, const std::string& to);

// Replaces several files as one: every new image is written and flushed to
// its temporary file before the first target is touched, and a failed rename
// puts the files already replaced back, so a failure leaves the old set whole.
// KvfError names the file that failed.
void WriteFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files);

// Whether an existing file may be replaced by this program: its permission
// bits grant writing to this user as its owner, its group or anyone else.
// The bits decide also for the superuser, who could write anything, so that
// a file the user made read-only stays as it is. A missing file is writable.
bool FileWritable(const std::string& path);

// Whether a file name is one of the temporary names WriteFileAtomic uses:
// the target's name followed by ".~", decimal digits and ".tmp".
bool IsTemporaryFileName(std::string_view name);

// Removes, from `folder` itself (not its subfolders), the temporary files of
// runs that were killed before they renamed them: those last changed longer
// than `age` ago. Errors are ignored: what cannot be removed stays.
void RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds age = std::chrono::hours(24));

// The whole file; KvfError naming the file when it cannot be read, is no
// regular file or is too large (base/input_file.h).
std::string ReadFileBytes(const std::string& path);

} // namespace kvf
