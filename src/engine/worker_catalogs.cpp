#include "engine/worker_catalogs.h"

#include "base/error.h"
#include "base/silent_prompter.h"
#include "catalog/tdm.h"
#include "engine/ordered_run.h"

namespace kvf {

WorkerCatalogs::WorkerCatalogs(TDM& source, int workers) : folder_(source.DB_Catalog.Folder()) {
    const int count = WorkerThreads(workers);
    for (int i = 0; i < count; ++i) {
        catalogs_.push_back(nullptr);
        opened_.push_back(std::make_unique<std::once_flag>());
    }
}

WorkerCatalogs::~WorkerCatalogs() {
    for (std::unique_ptr<TDM>& dm : catalogs_)
        if (dm)
            dm->CloseDatabases();
}

TDM& WorkerCatalogs::Catalog(int index) {
    const size_t i = static_cast<size_t>(index);
    std::call_once(*opened_[i], [&] {
        auto dm = std::make_unique<TDM>();
        SilentPrompter silent;
        if (!dm->OpenDatabase(dm->DB_Catalog, folder_, silent, 0, false) || !dm->OpenCatalogTables(silent))
            throw KvfError(silent.Errors.empty() ? "Ошибка открытия базы данных " + folder_
                                                 : silent.Errors.front());
        catalogs_[i] = std::move(dm);
    });
    return *catalogs_[i];
}

} // namespace kvf
