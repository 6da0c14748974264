#pragma once
// The command-line tool's word about a database or file held by another
// program: one line on the error stream once a call has waited a second. The
// tool has no cancel button; the wait ends with the lock or the call's time limit.

#include "base/wait_listener.h"

#include <iosfwd>

namespace kvf::cli {

class WaitLine : public WaitListener {
public:
    // Tells every waiting call of the process while the object lives.
    explicit WaitLine(std::ostream& err);
    ~WaitLine() override;
    WaitLine(const WaitLine&) = delete;
    WaitLine& operator=(const WaitLine&) = delete;

    void WaitStarted(WaitKind kind, const std::string& path) override;
    bool KeepWaiting() override { return true; }
    void WaitEnded() override {}

private:
    std::ostream& err_;
};

} // namespace kvf::cli
