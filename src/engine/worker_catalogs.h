#pragma once
// WorkerCatalogs: a catalog for each worker thread. The table objects of a
// TDM keep a filter and a current row, so two threads cannot share them; each
// worker reads the same catalog through a TDM of its own, opened on the
// source's catalog database when the worker first asks for it.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvf {

class TDM;

class WorkerCatalogs {
public:
    // For up to `workers` threads (0: one per core) over the catalog of `source`.
    explicit WorkerCatalogs(TDM& source, int workers = 0);
    ~WorkerCatalogs();
    WorkerCatalogs(const WorkerCatalogs&) = delete;
    WorkerCatalogs& operator=(const WorkerCatalogs&) = delete;

    int Count() const { return static_cast<int>(catalogs_.size()); }
    // Whether the source's catalog is a database file another TDM can open.
    bool Available() const { return !folder_.empty(); }
    // The catalog of worker `index`, opened on its first use; safe to call from
    // the worker's own thread. Raises KvfError when it does not open.
    TDM& Catalog(int index);

private:
    std::string folder_;
    std::vector<std::unique_ptr<TDM>> catalogs_;
    std::vector<std::unique_ptr<std::once_flag>> opened_;
};

} // namespace kvf
