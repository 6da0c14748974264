#pragma once
// What the registry database holds besides its tables: the unique index on the
// upper-cased order number, which makes the check for a number and its insert
// one step whatever runs at once.

namespace kvf {

class Database;

// For a program opening the registry: makes the number index when missing and
// finishes the removals a killed program left. A registry whose rows already
// hold one number twice (ignoring case), or a read-only one, opens without the
// index; the checks before every write keep the numbers apart then.
void PrepareRegistry(Database& db);

} // namespace kvf
