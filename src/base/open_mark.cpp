/*
 * Manages the small mark file beside an open document. Take tries createMark round after round.
 * createMark writes the text to a unique scratch file and hard-links it to the mark name, so the
 * mark appears whole. When a mark is already there, it is read, parsed and judged by
 * OpenMarkStale. A stale mark is removed by removeStale, under a separate takeover mark, before
 * the next round. The destructor and Touch compare the holder's full text, which includes a random
 * token, with the file, so they act only on a mark that is still this program's.
 */
#include "base/open_mark.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iomanip>
#include <random>
#include <signal.h>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kvf {

namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kTurnAge{10};
constexpr std::chrono::milliseconds kTurnWait{5};
// Enough rounds to wait out the other programs' turns at a stale mark.
constexpr int kRounds = 400;

std::string hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the buffer leaves the zeroed last byte as the terminator, even
    // when the name is cut short.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string userName() {
    const char* user = std::getenv("USER");
    // The numeric user id is used when USER is unset or empty.
    return user != nullptr && *user != '\0' ? user : std::to_string(::getuid());
}

std::string newToken() {
    std::random_device random;
    std::ostringstream text;
    text << std::hex << random() << random();
    return text.str();
}

std::string utcText(std::time_t time) {
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::time_t parseUtc(const std::string& text) {
    std::tm parts{};
    std::istringstream in(text);
    in >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%SZ");
    // A time that cannot be parsed reads as 0.
    return in.fail() ? 0 : ::timegm(&parts);
}

std::string markText(const OpenMarkHolder& holder) {
    return "KorvenaOpenMark=1\nUser=" + holder.User + "\nComputer=" + holder.Computer +
           "\nPid=" + std::to_string(holder.Pid) + "\nTime=" + utcText(holder.Time) +
           "\nToken=" + holder.Token + "\n";
}

OpenMarkHolder parseMark(const std::string& text) {
    OpenMarkHolder holder;
    std::istringstream lines(text);
    std::string line;
    // Lines without '=' and unknown keys, the format line among them, are skipped. A key that is
    // missing keeps its default.
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "User")
            holder.User = value;
        else if (key == "Computer")
            holder.Computer = value;
        else if (key == "Pid")
            holder.Pid = std::strtol(value.c_str(), nullptr, 10);
        else if (key == "Time")
            holder.Time = parseUtc(value);
        else if (key == "Token")
            holder.Token = value;
    }
    return holder;
}

struct MarkFile {
    std::string Text;
    std::chrono::system_clock::time_point Touched;
};

// The mark as it is now; nothing when there is none (or it cannot be read).
std::optional<MarkFile> readMark(const std::string& path) {
    // With O_NOFOLLOW, a symbolic link at the mark name fails to open and reads as no mark.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    MarkFile mark;
    struct stat status {};
    if (::fstat(fd, &status) == 0)
        mark.Touched = std::chrono::system_clock::time_point(std::chrono::seconds(status.st_mtim.tv_sec));
    char buffer[4096];
    ssize_t got = 0;
    // Reading stops once 64 KiB is held. The last read may add up to one more buffer.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 && mark.Text.size() < 65536)
        mark.Text.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return mark;
}

// A name WriteFileAtomic's leftover cleanup also removes: "<mark>.~<digits>.tmp".
std::string scratchName(const std::string& markPath) {
    static std::atomic<unsigned> counter{0};
    // The process id and the atomic counter keep the names apart between programs and threads on
    // one computer.
    return markPath + ".~" + std::to_string(::getpid()) + std::to_string(counter++) + ".tmp";
}

enum class Created { Yes, Exists, Failed };

Created writeExclusive(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? Created::Exists : Created::Failed;
    // A short write counts as a failure, and the partial file is removed.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        return Created::Failed;
    }
    return Created::Yes;
}

// Creates the mark whole, or not at all when one is there.
Created createMark(const std::string& markPath, const std::string& text) {
    const std::string scratch = scratchName(markPath);
    const Created made = writeExclusive(scratch, text);
    // Any failure to make the scratch file, even EEXIST, is reported as Failed, which Take turns
    // into Unavailable.
    if (made != Created::Yes)
        return Created::Failed;
    Created result = Created::Yes;
    // link fails with EEXIST when a mark is already there and leaves that mark untouched. Other
    // programs therefore see either no mark or the complete text.
    if (::link(scratch.c_str(), markPath.c_str()) != 0) {
        const int error = errno;
        // Shares without hard links: an exclusive create, which a reader may briefly see empty.
        if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV)
            result = writeExclusive(markPath, text);
        else
            result = error == EEXIST ? Created::Exists : Created::Failed;
    }
    ::unlink(scratch.c_str());
    return result;
}

// Removes the stale mark `judged` unless it has been replaced meanwhile. Removals
// take turns through a second mark, ".~NAME.lock.takeover", so that no program
// removes a mark another has just made; a turn older than kTurnAge is of a
// program that died in it.
void removeStale(const std::string& markPath, const std::string& judged, const std::string& ownText) {
    const std::string turn = markPath + ".takeover";
    if (createMark(turn, ownText) != Created::Yes) {
        const std::optional<MarkFile> other = readMark(turn);
        // A turn file whose mtime is older than kTurnAge is deleted. Otherwise this program waits
        // 5 ms. Either way it returns, and Take's next round tries again.
        if (other && std::chrono::system_clock::now() - other->Touched > kTurnAge)
            ::unlink(turn.c_str());
        else
            std::this_thread::sleep_for(kTurnWait);
        return;
    }
    const std::optional<MarkFile> found = readMark(markPath);
    // The mark is removed only if its text is still exactly the one judged stale, so a fresh mark
    // made in the meantime survives.
    if (found && found->Text == judged)
        ::unlink(markPath.c_str());
    ::unlink(turn.c_str());
}

bool processAlive(long pid) {
    if (pid <= 0 || pid > INT_MAX)
        return false;
    // Signal 0 only tests whether the process exists. EPERM means it exists but belongs to another
    // user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

std::string OpenMarkPath(const std::string& file) {
    const fs::path path(file);
    // For example, "/docs/a.kfo" gives "/docs/.~a.kfo.lock".
    return (path.parent_path() / (".~" + path.filename().string() + ".lock")).string();
}

std::optional<OpenMarkHolder> ReadOpenMark(const std::string& file) {
    const std::optional<MarkFile> mark = readMark(OpenMarkPath(file));
    if (!mark)
        return std::nullopt;
    return parseMark(mark->Text);
}

OpenMarkHolder ThisProgramHolder() {
    return {userName(), hostName(), static_cast<long>(::getpid()), std::time(nullptr), newToken()};
}

bool OpenMarkStale(const OpenMarkHolder& holder, std::chrono::system_clock::time_point touched,
                   std::chrono::seconds age) {
    if (std::chrono::system_clock::now() - touched > age)
        return true;
    if (holder.Token.empty())
        return true; // not written by this program: nobody can hold it
    // A holder on another computer is judged stale only by age, since its process id cannot be
    // tested here.
    return holder.Computer == hostName() && !processAlive(holder.Pid);
}

OpenMark::Attempt OpenMark::Take(const std::string& file, std::chrono::seconds staleAge) {
    const std::string markPath = OpenMarkPath(file);
    const OpenMarkHolder self = ThisProgramHolder();
    const std::string text = markText(self);
    Attempt attempt;
    bool tookOver = false;
    // Each round either creates the mark, finds a living holder, or has a turn at clearing a stale one.
    for (int round = 0; round < kRounds; ++round) {
        switch (createMark(markPath, text)) {
        case Created::Yes:
            attempt.Result = tookOver ? Outcome::TakenOver : Outcome::Taken;
            attempt.Mark.reset(new OpenMark(file, self, text));
            return attempt;
        case Created::Failed:
            attempt.Result = Outcome::Unavailable;
            return attempt;
        case Created::Exists:
            break;
        }
        const std::optional<MarkFile> found = readMark(markPath);
        // If the mark vanished between the create and the read, the next round simply tries again.
        if (!found)
            continue;
        const OpenMarkHolder holder = parseMark(found->Text);
        if (!OpenMarkStale(holder, found->Touched, staleAge)) {
            attempt.Result = Outcome::HeldByOther;
            attempt.Previous = holder;
            return attempt;
        }
        removeStale(markPath, found->Text, text);
        // Previous keeps the stale holder, and tookOver makes a later success report TakenOver.
        attempt.Previous = holder;
        tookOver = true;
    }
    // When all rounds are used up, the result is reported as HeldByOther, with whatever holder was
    // last recorded.
    attempt.Result = Outcome::HeldByOther;
    return attempt;
}

OpenMark::OpenMark(std::string file, OpenMarkHolder holder, std::string text)
    : file_(std::move(file)), holder_(std::move(holder)), text_(std::move(text)) {}

OpenMark::~OpenMark() {
    const std::string markPath = OpenMarkPath(file_);
    const std::optional<MarkFile> found = readMark(markPath);
    // The whole text, token included, is compared, so a mark that another program has taken over
    // is left in place.
    if (found && found->Text == text_)
        ::unlink(markPath.c_str());
}

void OpenMark::Touch() const {
    const std::string markPath = OpenMarkPath(file_);
    const std::optional<MarkFile> found = readMark(markPath);
    if (found && found->Text == text_)
        ::utimensat(AT_FDCWD, markPath.c_str(), nullptr, 0);
}

} // namespace kvf
