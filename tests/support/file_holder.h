#pragma once
// Another program holding a file's lock (base/file_lock.h): a Python process
// that takes the flock of the file's lock file, keeps it for the given time
// and lets go. The object waits until the lock is taken; at its end the
// process is stopped.

#include "base/file_lock.h"
#include "support/holding_process.h"

#include <string>

namespace kvf::test {

class FileHolder {
public:
    FileHolder(const std::string& file, double seconds)
        : process_("import fcntl, sys, time\n"
                   "f = open(sys.argv[1], 'a')\n"
                   "fcntl.flock(f, fcntl.LOCK_EX)\n"
                   "open(sys.argv[2], 'w').close()\n"
                   "time.sleep(int(sys.argv[3]) / 1000)\n",
                   FileLock::LockFileName(file), seconds) {}

private:
    HoldingProcess process_;
};

} // namespace kvf::test
