#pragma once
// What the registry database holds besides its tables: the unique index on
// the upper-cased order number, which makes the check for a number and its
// insert one step whatever runs at once, and on a server the trigger that
// tells the change watches of every commit (registry/registry_notify_watch.h).

namespace kvf {

class Database;

// For a program opening the registry: makes the number index and the trigger
// when missing and finishes the removals a killed program left. A registry
// whose rows already hold one number twice (ignoring case), or one the user
// may not change so, opens without them; the checks before every write keep
// the numbers apart then, and a window shows others' changes on request.
void PrepareRegistry(Database& db);

} // namespace kvf
