#pragma once
// The change watch of a registry on a database server. Every change of the
// table OrderLst NOTIFYs, once per transaction and on its commit, a channel
// named after the table's schema (a trigger, so writes of any program count);
// the watch LISTENs on a connection of its own and Changed consumes the
// notifications that have arrived, without waiting for the server.

#include "registry/registry_change_watch.h"

#include <memory>
#include <string>

namespace kvf {

// The statements that make OrderLst, in the first schema of the search path,
// tell its changes; idempotent.
extern const char* const kRegistryNotifySql;

// The channel the registry in `schema` tells its changes on.
std::string RegistryChannel(const std::string& schema);

// A watch listening on `channel` over a new connection to the server of
// `url`. Raises KvfError when it cannot connect.
std::unique_ptr<RegistryChangeWatch> ListenForRegistryChanges(const std::string& url,
                                                              const std::string& channel);

} // namespace kvf
