#pragma once
// Claims on order files leaving the orders folder, kept in the registry
// database (table OrderLstRemoval) so that a removal killed at any instant is
// finished by the next program that writes the registry.
//
// A removal claims a file and the rows it takes along in one transaction,
// while the file is still in place: the rows and the file stay in step. A
// later transaction moves the file and removes its rows and its claim; a kill
// in between rolls the rows and the claim back, the file may have moved. Any
// write (WriteRegistry) first finishes what is claimed:
//   - the claimed file still in place is moved, then its rows go;
//   - the claimed file gone (moved before a kill) takes its rows along;
//   - another file in its place (saved there meanwhile) keeps the rows, which
//     now describe it;
//   - a file that cannot be moved keeps its rows.
// Either way the claim goes, so no write ever sees a claim it did not make.

#include "catalog/database.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvf {

class Prompter;

// Which file a path names: its device, inode and last change (an inode freed
// may be taken by the next file made). A file saved over the path is another
// file; a file renamed keeps its identity.
struct FileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Modified = 0; // nanoseconds since 1970
    bool operator==(const FileIdentity&) const = default;
};
// Nothing when no regular file is at `path`.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A file to move into `Folder` and the rows (rowids of OrderLst) that leave
// the registry with it.
struct RemovalClaim {
    std::string File;
    std::string Folder;
    std::vector<int64_t> Rows;
};

// Inside the caller's transaction: records the claim on the file now at
// `claim.File` (false, nothing recorded, when none is there).
bool ClaimRemoval(Database& db, const RemovalClaim& claim);

// Inside the caller's transaction: finishes every claim as the head comment
// says; a failed move is told through `prompter`. The rows that stay.
std::vector<int64_t> FinishRemovalClaims(Database& db, Prompter& prompter);

// Every change of the registry: InRegistryTransaction (registry/registry_write.h)
// running `write` once no claim is left; while claims are left, they are
// finished (failures unreported) and committed first. So the change starts
// with no claim and sees rows and files in step.
void WriteRegistry(Database& db, const std::function<void()>& write);

// Finishes the claims a killed removal left, in a transaction of its own;
// nothing, without writing, when there are none. For a program opening the
// registry.
void FinishRegistryRemovals(Database& db);

} // namespace kvf
