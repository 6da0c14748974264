/*
 * Registers itself as the process's wait listener while it lives and writes one flushed line to
 * the error stream when a wait on a busy database or file starts.
 */
#include "cli/wait_line.h"

#include <ostream>

namespace kvf::cli {

WaitLine::WaitLine(std::ostream& err) : err_(err) {
    SetWaitListener(this);
}

WaitLine::~WaitLine() {
    SetWaitListener(nullptr);
}

void WaitLine::WaitStarted(WaitKind kind, const std::string& path) {
    if (kind == WaitKind::Database)
        err_ << "Ожидание другой программы: база данных \"" << path << "\" занята, ждём её освобождения...\n";
    else
        err_ << "Ожидание другой программы: файл \"" << path << "\" занят, ждём его освобождения...\n";
    err_ << std::flush;
}

} // namespace kvf::cli
