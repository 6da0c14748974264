#pragma once
// The write transaction under every change of the registry.
//
// On SQLite it is BEGIN IMMEDIATE: the writers of all programs queue. On a
// server it first takes the table's write lock (SHARE ROW EXCLUSIVE, which
// leaves readers alone), so the writers queue there too and a check and the
// write it decides on cannot be split by another seat. A transaction the
// server still gives up for a conflict with another (a serialisation failure,
// a deadlock) is run again from the start after a short random pause, a few
// times; a lost connection is redone once by Database::InTransaction.

#include <functional>

namespace kvf {

class Database;

// How many times a transaction in conflict with another is run at most.
inline constexpr int kRegistryWriteAttempts = 8;

// Runs `write` in a registry write transaction and commits it; raises the
// last failure when it cannot. `write` may run more than once: it starts
// from nothing each time and tells the user nothing itself.
void InRegistryTransaction(Database& db, const std::function<void()>& write);

} // namespace kvf
