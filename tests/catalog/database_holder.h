#pragma once
// Another program holding an SQLite database: a Python process that takes an
// exclusive lock on the file, keeps it for the given time and lets go. The
// object waits until the lock is taken; at its end the process is stopped.

#include "support/holding_process.h"

#include <string>

namespace kvf::test {

class DatabaseHolder {
public:
    DatabaseHolder(const std::string& database, double seconds)
        : process_("import sqlite3, sys, time\n"
                   "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                   "c.execute('BEGIN EXCLUSIVE')\n"
                   "open(sys.argv[2], 'w').close()\n"
                   "time.sleep(int(sys.argv[3]) / 1000)\n"
                   "c.execute('COMMIT')\n",
                   database, seconds) {}

    // Waits until the holder has let go by itself.
    void Wait() { process_.Wait(); }

private:
    HoldingProcess process_;
};

} // namespace kvf::test
