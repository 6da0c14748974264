#pragma once
// WorkerCatalogs: a catalog for each worker thread. The table objects of a
// TDM keep a filter and a current row, so two threads cannot share them; each
// worker reads the same rows through a read-only copy of the data module of
// its own (TDM::ReadOnlyCopy).

#include <memory>
#include <vector>

namespace kvf {

class TDM;

class WorkerCatalogs {
public:
    // For `workers` threads (0: one per core). With more than one, the copies
    // are made here, on the calling thread, while nothing else uses `source`.
    explicit WorkerCatalogs(const TDM& source, int workers = 0);
    ~WorkerCatalogs();
    WorkerCatalogs(const WorkerCatalogs&) = delete;
    WorkerCatalogs& operator=(const WorkerCatalogs&) = delete;

    int Count() const { return count_; }
    // The catalog of worker `index`; only with more than one worker.
    TDM& Catalog(int index) const { return *catalogs_[static_cast<size_t>(index)]; }

private:
    int count_ = 1;
    std::vector<std::unique_ptr<TDM>> catalogs_;
};

} // namespace kvf
