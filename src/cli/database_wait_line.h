#pragma once
// The command-line tool's word about a database held by another program: one
// line on the error stream once a call has waited a second. The tool has no
// cancel button; the wait ends with the lock or the call's time limit.

#include "catalog/database.h"

#include <iosfwd>

namespace kvf::cli {

class DatabaseWaitLine : public DatabaseWaitListener {
public:
    // Tells every database of the process while the object lives.
    explicit DatabaseWaitLine(std::ostream& err);
    ~DatabaseWaitLine() override;
    DatabaseWaitLine(const DatabaseWaitLine&) = delete;
    DatabaseWaitLine& operator=(const DatabaseWaitLine&) = delete;

    void WaitStarted(const std::string& path) override;
    bool KeepWaiting() override { return true; }
    void WaitEnded() override {}

private:
    std::ostream& err_;
};

} // namespace kvf::cli
