#pragma once
// RegistryChangeWatch: tells a view of the order registry that the registry
// has changed since it last looked, so the view re-reads it only then. The
// registry window asks every second; one question costs next to nothing and
// never waits for another program.
//
// The SQLite registry is watched through `PRAGMA data_version` on a connection
// of the watch's own. The number changes whenever another connection has
// committed, and every other connection is another one here: other programs,
// `kvf`, and this program's own writes through its data module all count. It
// reads the database header and nothing else. A file watcher on the database
// and its journal is no use: the registry lies in a shared server folder, and
// a network file system does not tell of other computers' writes.
//
// A registry on a database server is watched through the notices of its
// table's trigger (registry/registry_notify_watch.h).

#include <memory>

namespace kvf {

class Database;

class RegistryChangeWatch {
public:
    virtual ~RegistryChangeWatch() = default;
    // Whether anyone committed a change to the registry since the watch was
    // made or last asked. While another program holds the registry locked it
    // answers false at once; the change is told by a later call.
    virtual bool Changed() = 0;
};

// A watch over the registry `registry` is open on. Raises KvfError when it is
// not open or cannot be opened for watching.
std::unique_ptr<RegistryChangeWatch> WatchRegistry(const Database& registry);

} // namespace kvf
