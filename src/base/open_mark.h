#pragma once
// Open marks: a document file open in a window is marked by a small file
// beside it, ".~NAME.lock", which says who holds it. No order or selection
// pattern ("*.kfo370", "*.kfs370", "*.kfo") and no temporary-file name of
// WriteFileAtomic matches it, so the folder scans pass it by.
//
// The mark is text, one "key=value" line each, in UTF-8:
//
//   | line                     | meaning                                         |
//   |--------------------------|-------------------------------------------------|
//   | KorvenaOpenMark=1        | the format                                      |
//   | User=ivanov              | the user's login name                           |
//   | Computer=ws-12           | the host name                                   |
//   | Pid=12345                | the holding program's process id on Computer    |
//   | Time=2026-12-13T19:45:02Z| when it was taken (UTC)                         |
//   | Token=9f0c3a...          | tells apart two windows of one program          |
//
// A mark appears whole or not at all: it is written to a temporary file and
// linked to its name, which fails when a mark is there already, so of two
// programs taking it at once exactly one succeeds. It is stale, and is taken
// over, when its program is gone (same computer, no such process) or when the
// mark file was last touched more than a day ago (a holder touches it while it
// lives: OpenMark::Touch).

#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace kvf {

struct OpenMarkHolder {
    std::string User;
    std::string Computer;
    long Pid = 0;
    std::time_t Time = 0; // taken (UTC seconds)
    std::string Token;
};

// The mark file of `file`: ".~NAME.lock" in its folder.
std::string OpenMarkPath(const std::string& file);

// The holder of the mark of `file`; nothing when it is not marked. A mark
// that cannot be read as one gives a holder with empty fields.
std::optional<OpenMarkHolder> ReadOpenMark(const std::string& file);

// This program as a holder: user, computer, process id, the time now and a new token.
OpenMarkHolder ThisProgramHolder();

// The mark is stale: its holder ran on this computer and is gone, or it was
// last touched longer than `age` ago.
bool OpenMarkStale(const OpenMarkHolder& holder, std::chrono::system_clock::time_point touched,
                   std::chrono::seconds age = std::chrono::hours(24));

// A mark held by this program; removed when destroyed (only while it is still ours).
class OpenMark {
public:
    enum class Outcome {
        Taken,       // the file was not marked
        TakenOver,   // a stale mark was replaced (Previous is its holder)
        HeldByOther, // a living holder (Previous) has it
        Unavailable  // no mark can be written there (a read-only folder): none is held
    };
    struct Attempt {
        Outcome Result = Outcome::Unavailable;
        OpenMarkHolder Previous;
        std::unique_ptr<OpenMark> Mark; // Taken and TakenOver
    };

    // Takes the mark of `file` for this program.
    static Attempt Take(const std::string& file, std::chrono::seconds staleAge = std::chrono::hours(24));

    ~OpenMark();
    OpenMark(const OpenMark&) = delete;
    OpenMark& operator=(const OpenMark&) = delete;

    const std::string& File() const { return file_; }
    const OpenMarkHolder& Holder() const { return holder_; }
    // Renews the mark's age so that a document open for days is not taken for abandoned.
    void Touch() const;

private:
    OpenMark(std::string file, OpenMarkHolder holder, std::string text);

    std::string file_;
    OpenMarkHolder holder_;
    std::string text_;
};

} // namespace kvf
