/*
 * Keeps pending moves of order files out of the orders folder as rows of OrderLstRemoval, and
 * settles them before any registry change. ClaimRemoval records a file's identity and rows inside
 * the caller's transaction. WriteRegistry loops over InRegistryTransaction: while claims are left
 * it settles them with FinishRemovalClaims and commits, and only then runs the change.
 * FinishRemovalClaims compares each claimed file's current identity with the recorded one to
 * decide whether to move the file and delete its rows, then empties the table.
 */
#include "registry/removal_claims.h"

#include "base/silent_prompter.h"
#include "registry/order_registry.h"
#include "registry/registry_write.h"

#include <sys/stat.h>

namespace kvf {

namespace {

// One row per row of OrderLst claimed; a file's rows follow each other.
const char* const kClaimsTable = "CREATE TABLE IF NOT EXISTS \"OrderLstRemoval\" (\"File\" TEXT, \"Folder\" "
                                 "TEXT, \"Device\" INTEGER, \"Inode\" INTEGER, \"Modified\" INTEGER, "
                                 "\"Row\" INTEGER)";

// A column that holds no text, such as NULL, reads as an empty string.
std::string text(const Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    return s ? *s : std::string();
}

struct Claimed {
    RemovalClaim Claim;
    FileIdentity Identity;
};

std::vector<Claimed> readClaims(Database& db) {
    std::vector<Claimed> claims;
    Statement st(db, "SELECT \"File\", \"Folder\", \"Device\", \"Inode\", \"Modified\", \"Row\" FROM "
                     "\"OrderLstRemoval\" ORDER BY rowid");
    while (st.Step()) {
        const std::string file = text(st.Column(0));
        const FileIdentity identity{static_cast<uint64_t>(st.ColumnInt(2)),
                                    static_cast<uint64_t>(st.ColumnInt(3)), st.ColumnInt(4)};
        // Rows come in rowid order, and a claim's rows are inserted one after another. So a new
        // claim starts wherever the file or its identity changes, and two adjacent claims on the
        // same unchanged file merge into one.
        if (claims.empty() || claims.back().Claim.File != file || claims.back().Identity != identity)
            claims.push_back({{file, text(st.Column(1)), {}}, identity});
        claims.back().Claim.Rows.push_back(st.ColumnInt(5));
    }
    return claims;
}

bool claimsLeft(Database& db) {
    // Made first so the query also works on a database where no claim was ever recorded.
    db.Exec(kClaimsTable);
    Statement st(db, "SELECT 1 FROM \"OrderLstRemoval\" LIMIT 1");
    return st.Step();
}

} // namespace

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Modification time in nanoseconds: 2 s and 5 ns gives 2000000005.
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                        int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
}

bool ClaimRemoval(Database& db, const RemovalClaim& claim) {
    const std::optional<FileIdentity> identity = IdentityOf(claim.File);
    if (!identity)
        return false;
    // Every row of the claim carries the same identity, taken once before any insert. A claim
    // without rows records nothing but still returns true.
    db.Exec(kClaimsTable);
    Statement st(db, "INSERT INTO \"OrderLstRemoval\" (\"File\", \"Folder\", \"Device\", \"Inode\", "
                     "\"Modified\", \"Row\") VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (int64_t row : claim.Rows) {
        st.Reset();
        st.Bind(1, Value{claim.File});
        st.Bind(2, Value{claim.Folder});
        st.Bind(3, Value{static_cast<int64_t>(identity->Device)});
        st.Bind(4, Value{static_cast<int64_t>(identity->Inode)});
        st.Bind(5, Value{identity->Modified});
        st.Bind(6, Value{row});
        st.Step();
    }
    return true;
}

std::vector<int64_t> FinishRemovalClaims(Database& db, Prompter& prompter) {
    db.Exec(kClaimsTable);
    const std::vector<Claimed> claims = readClaims(db);
    std::vector<int64_t> kept;
    if (claims.empty())
        return kept;
    for (const Claimed& c : claims) {
        const std::optional<FileIdentity> now = IdentityOf(c.Claim.File);
        // Gone: moved before a kill. Another file in its place: the rows describe that one now.
        bool rowsGo = !now;
        // Only an unchanged file is moved, and its rows go only when the move reports success.
        if (now && *now == c.Identity)
            rowsGo = MoveOrderFileToFolder(c.Claim.File, c.Claim.Folder, prompter);
        if (!rowsGo) {
            kept.insert(kept.end(), c.Claim.Rows.begin(), c.Claim.Rows.end());
            continue;
        }
        Statement st(db, "DELETE FROM \"OrderLst\" WHERE rowid = ?1");
        for (int64_t row : c.Claim.Rows) {
            st.Reset();
            st.Bind(1, Value{row});
            st.Step();
        }
    }
    // Cleared whatever each claim came to, including claims whose rows were kept.
    db.Exec("DELETE FROM \"OrderLstRemoval\"");
    return kept;
}

void WriteRegistry(Database& db, const std::function<void()>& write) {
    SilentPrompter silent;
    // What is finished is committed at once, whatever the caller's change comes to.
    for (bool finished = true; finished;) {
        // The flag is set again on each run of the lambda, since a retried transaction reruns it.
        // A transaction that settled claims commits, and the loop checks again; the one that finds
        // none runs `write` and ends the loop.
        InRegistryTransaction(db, [&] {
            finished = claimsLeft(db);
            if (finished)
                FinishRemovalClaims(db, silent);
            else
                write();
        });
    }
}

void FinishRegistryRemovals(Database& db) {
    // HasTable is asked first because claimsLeft creates the table. The empty write only brings
    // about the settling inside WriteRegistry.
    if (db.HasTable("OrderLstRemoval") && claimsLeft(db))
        WriteRegistry(db, [] {});
}

} // namespace kvf
