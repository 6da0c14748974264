#pragma once
// Copying one open database into another, either back end into either: the
// target's rows of every table are replaced by the source's in one
// transaction, so a reader of the target sees the old contents or the new,
// never a mix. Rows keep their rowids (the stored order) and their values.

#include <cstdint>
#include <functional>
#include <string>

namespace kvf {

class Database;

// Called after each batch of rows: the table, its rows copied so far and its rows in all.
using CopyProgress = std::function<void(const std::string& table, int64_t copied, int64_t total)>;

// Tables missing in the target are created with the source's declared
// types; a target table the source does not have is emptied. Raises
// KvfError naming the table when a row cannot be written; the target stays
// as it was then.
void CopyDatabase(Database& source, Database& target, const CopyProgress& progress = {});

} // namespace kvf
