#include "registry/registry_write.h"

#include "base/error.h"
#include "catalog/database.h"

#include <chrono>
#include <random>
#include <thread>

namespace kvf {

namespace {

bool conflict(StorageFault fault) {
    return fault == StorageFault::Serialization || fault == StorageFault::Deadlock;
}

// Up to 20 ms times the attempt, so two seats in conflict part ways.
void pause(int attempt) {
    thread_local std::minstd_rand random{std::random_device{}()};
    std::uniform_int_distribution<int> ms(1, 20 * attempt);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms(random)));
}

} // namespace

void InRegistryTransaction(Database& db, const std::function<void()>& write) {
    for (int attempt = 1;; ++attempt) {
        // Taken where it arises: the rollback after it is a call of its own.
        StorageFault fault = StorageFault::None;
        try {
            db.InTransaction([&] {
                try {
                    if (db.IsServer())
                        db.Exec("lock table \"OrderLst\" in share row exclusive mode");
                    write();
                } catch (const KvfError&) {
                    fault = db.LastFault();
                    throw;
                }
            });
            return;
        } catch (const KvfError&) {
            if (fault == StorageFault::None)
                fault = db.LastFault();
            if (!conflict(fault) || attempt == kRegistryWriteAttempts)
                throw;
        }
        pause(attempt);
    }
}

} // namespace kvf
