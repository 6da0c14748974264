/*
 * Makes one read-only catalog copy per worker, but only when more than one thread is used; with
 * one thread catalogs_ stays empty.
 */
#include "engine/worker_catalogs.h"

#include "catalog/tdm.h"
#include "engine/ordered_run.h"

namespace kvf {

WorkerCatalogs::WorkerCatalogs(const TDM& source, int workers) : count_(WorkerThreads(workers)) {
    if (count_ > 1)
        for (int i = 0; i < count_; ++i)
            catalogs_.push_back(source.ReadOnlyCopy());
}

WorkerCatalogs::~WorkerCatalogs() = default;

} // namespace kvf
