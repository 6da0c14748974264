/*
 * Registers itself as the process's database wait listener on construction and clears it on
 * destruction; each started wait writes one flushed line to err.
 */
#include "cli/database_wait_line.h"

#include <ostream>

namespace kvf::cli {

DatabaseWaitLine::DatabaseWaitLine(std::ostream& err) : err_(err) {
    SetDatabaseWaitListener(this);
}

DatabaseWaitLine::~DatabaseWaitLine() {
    SetDatabaseWaitListener(nullptr);
}

void DatabaseWaitLine::WaitStarted(const std::string& path) {
    err_ << "Ожидание другой программы: база данных \"" << path << "\" занята, ждём её освобождения...\n"
         << std::flush;
}

} // namespace kvf::cli
