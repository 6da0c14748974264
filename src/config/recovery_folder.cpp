/*
 * Keeps crash-recovery copies of documents in per-run folders and finds the copies that runs which
 * are gone left behind. RecoveryRun makes its run folder on the first Write, under a temporary
 * ".new-" name that a RunFolderClaim locks before the rename to "run-XXXXXX". RecoveredCopies
 * claims each "run-" folder it can lock, pairs each slot's ".info" with its image by file stem,
 * and reports every pair, whole or damaged, oldest first. The claims last as long as the object,
 * and its destructor removes the run folders that have no copy left.
 */
#include "config/recovery_folder.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/system_error_text.h"
#include "config/run_leftovers.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kvf {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view runPrefix = "run-";
constexpr std::string_view infoExtension = ".info";

std::string hostName() {
    char name[256] = {};
    // One byte is kept back so the buffer stays NUL-terminated even when the name is cut short. On
    // failure the host is left empty rather than raising.
    if (::gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return name;
}

// Gives the file's modification time in seconds, or 0 when stat fails. It is used as the Time of a
// damaged copy whose description cannot give one.
std::int64_t changeTime(const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_mtime) : 0;
}

[[noreturn]] void folderFailed(const std::string& folder, int error) {
    throw KvfError("Ошибка создания папки \"" + folder + "\"\r\n(" + SystemErrorText(error) + ")");
}

// The parts of one copy found in a run's folder.
struct CopyFiles {
    std::string Info;
    std::string Image;
    RecoveryKind ImageKind = RecoveryKind::Order;
};

// A copy's parts by their extensions; WriteFileAtomic's temporary files end in ".tmp".
bool isDescription(const fs::path& path) {
    return path.extension() == infoExtension;
}

std::optional<RecoveryKind> imageKind(const fs::path& path) {
    for (RecoveryKind kind : {RecoveryKind::Order, RecoveryKind::Selection}) {
        if (path.extension() == RecoveryImageExtension(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace

// For example, "/home/u/.config/korvena/registry.reg" gives "/home/u/.config/korvena/recovery".
std::string RecoveryFolderOf(const std::string& registryFile) {
    return (fs::path(registryFile).parent_path() / "recovery").string();
}

RecoveryRun::RecoveryRun(std::string folder) : folder_(std::move(folder)) {}

RecoveryRun::~RecoveryRun() = default;

void RecoveryRun::begin() {
    std::error_code error;
    // create_directories returns true only when it made the folder, so a folder that already
    // exists keeps its permissions.
    if (fs::create_directories(folder_, error)) {
        // Customers' names and prices: for this user only.
        fs::permissions(folder_, fs::perms::owner_all, error);
    }
    // mkdtemp replaces the six X's with unique characters. The run folder reuses them:
    // ".new-ab12Cd" becomes "run-ab12Cd". RecoveredCopies skips ".new-" folders because they lack
    // the "run-" prefix.
    std::string made = folder_ + "/.new-XXXXXX";
    if (::mkdtemp(made.data()) == nullptr) {
        folderFailed(folder_, errno);
    }
    auto claim = std::make_unique<RunFolderClaim>(made);
    const std::string named = folder_ + "/" + std::string(runPrefix) + made.substr(made.size() - 6);
    // The claim is taken before the rename, so the "run-" name never appears unlocked to another
    // start.
    if (!claim->Held() || ::rename(made.c_str(), named.c_str()) != 0) {
        // A claim that was not held sets no errno of its own, so ENOLCK is reported for it. The
        // empty temporary folder is removed before raising.
        const int reason = claim->Held() ? errno : ENOLCK;
        ::rmdir(made.c_str());
        folderFailed(named, reason);
    }
    claim_ = std::move(claim);
    runFolder_ = named;
}

void RecoveryRun::Write(int slot, RecoveryInfo info, std::string_view image) {
    // The folder is made lazily: a run that never writes a copy leaves nothing on disk.
    if (runFolder_.empty()) {
        begin();
    }
    info.Time = static_cast<std::int64_t>(std::time(nullptr));
    info.Pid = ::getpid();
    info.Host = hostName();
    // For slot 3 of an order, this writes ".../run-ab12Cd/3.kfo370" and then "3.info". A crash
    // between the two leaves an image without a description, which collect reports as damaged.
    const std::string stem = runFolder_ + "/" + std::to_string(slot);
    WriteFileAtomic(stem + RecoveryImageExtension(info.Kind), image);
    WriteFileAtomic(stem + std::string(infoExtension), RecoveryInfoText(info));
}

void RecoveryRun::Remove(int slot) {
    if (runFolder_.empty()) {
        return;
    }
    const std::string stem = runFolder_ + "/" + std::to_string(slot);
    std::error_code ignored;
    // The description first: an image left alone is still offered, as damaged.
    fs::remove(stem + std::string(infoExtension), ignored);
    // Both image kinds are removed because the slot may have held either kind.
    for (RecoveryKind kind : {RecoveryKind::Order, RecoveryKind::Selection}) {
        fs::remove(stem + RecoveryImageExtension(kind), ignored);
    }
}

void RecoveryRun::End() {
    if (runFolder_.empty()) {
        return;
    }
    std::error_code ignored;
    // The folder is removed while the claim is still held, so no other start can claim it
    // half-deleted.
    fs::remove_all(runFolder_, ignored);
    claim_.reset();
    runFolder_.clear();
}

RecoveredCopies::RecoveredCopies(const std::string& folder) {
    std::error_code error;
    // With the error_code overload, a missing recovery folder gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(runPrefix) || entry.is_symlink(error) || !entry.is_directory(error)) {
            continue;
        }
        auto claim = std::make_unique<RunFolderClaim>(entry.path().string());
        if (!claim->Held()) {
            continue; // its program is running
        }
        runs_.push_back({entry.path().string(), std::move(claim)});
        collect(runs_.back().Folder);
    }
    // A stable sort keeps copies with equal times in the order they were found.
    std::stable_sort(copies_.begin(), copies_.end(), [](const RecoveredCopy& a, const RecoveredCopy& b) {
        return a.Info.Time < b.Info.Time;
    });
}

void RecoveredCopies::collect(const std::string& runFolder) {
    // Keyed by stem, so "3.info" and "3.kfo370" become one copy. The map also orders the copies of
    // a run by stem as text ("10" before "2").
    std::map<std::string, CopyFiles> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(runFolder, error)) {
        const fs::path& path = entry.path();
        if (isDescription(path)) {
            found[path.stem().string()].Info = path.string();
        } else if (const std::optional<RecoveryKind> kind = imageKind(path)) {
            CopyFiles& files = found[path.stem().string()];
            files.Image = path.string();
            files.ImageKind = *kind;
        }
    }
    for (const auto& [stem, files] : found) {
        RecoveredCopy copy;
        copy.InfoFile = files.Info;
        copy.ImageFile = files.Image;
        // There are three damaged cases: no description, a description that cannot be parsed (its
        // message becomes Problem), or a missing image or one whose kind differs from the
        // description's Kind.
        if (files.Info.empty()) {
            copy.Problem = "нет описания копии";
        } else {
            try {
                copy.Info = ParseRecoveryInfo(ReadFileBytes(files.Info));
                if (files.Image.empty() || files.ImageKind != copy.Info.Kind) {
                    copy.Problem = "нет файла копии";
                }
            } catch (const std::exception& e) {
                copy.Problem = e.what();
            }
        }
        // A damaged copy takes its kind from the image when there is one, and its time from the
        // image file's modification time, else from the description's.
        if (!copy.Problem.empty()) {
            copy.Info.Kind = files.Image.empty() ? copy.Info.Kind : files.ImageKind;
            copy.Info.Time = changeTime(files.Image.empty() ? files.Info : files.Image);
        }
        copies_.push_back(std::move(copy));
    }
}

void RecoveredCopies::Discard(const RecoveredCopy& copy) {
    std::error_code ignored;
    for (const std::string& file : {copy.InfoFile, copy.ImageFile}) {
        if (!file.empty()) {
            fs::remove(file, ignored);
        }
    }
}

// A run folder is removed only when no description or image is left in it, so leftover ".tmp"
// files alone do not keep it. The claims in runs_ are released only after this body ends, so the
// removal happens under the lock.
RecoveredCopies::~RecoveredCopies() {
    for (const GoneRun& run : runs_) {
        std::error_code error;
        const fs::directory_iterator entries(run.Folder, error);
        if (!error && std::none_of(begin(entries), end(entries), [](const fs::directory_entry& entry) {
                return isDescription(entry.path()) || imageKind(entry.path());
            })) {
            fs::remove_all(run.Folder, error);
        }
    }
}

} // namespace kvf
