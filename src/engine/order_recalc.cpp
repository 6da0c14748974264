#include "engine/order_recalc.h"

#include "base/error.h"
#include "catalog/catalog_lookups.h"
#include "engine/deferring_prompter.h"
#include "engine/fittings_engine.h"
#include "engine/ordered_run.h"
#include "engine/worker_catalogs.h"
#include "model/construction.h"
#include "model/construction_backup.h"
#include "model/flugel.h"
#include "model/order.h"

#include <memory>
#include <vector>

namespace kvf {

TkvfFurnChoice StoredChoice(const TkvfFlugel& sash) {
    TkvfFurnChoice choice;
    choice.Dorn = sash.Dorn;
    if (!sash.FurnComp)
        return choice;
    const TkvfFurnComp& comp = *sash.FurnComp;
    choice.Complect = comp.Complect;
    choice.Hinge = comp.Hinge;
    choice.HandlePart = comp.HandlePart;
    choice.Lock = comp.Lock;
    choice.Cylinder = comp.Cylinder;
    choice.Drive = comp.Drive;
    choice.Latch = comp.Latch;
    choice.UserHandleHeight = comp.UserHandleHeight;
    choice.UserHandleHeightSet = comp.UserHandleHeightSet;
    choice.Properties = comp.Properties;
    choice.DopComplects = comp.DopComplects;
    return choice;
}

void ReapplyFurn(const EngineContext& ctx, TkvfConstruction& position) {
    FittingsEngine engine(ctx);
    const TkvfFurnChoice left = StoredChoice(position.LeftFlugel);
    const TkvfFurnChoice right = StoredChoice(position.RightFlugel);
    position.SetFurn(ctx.Lookups, engine, position.FurnSys, position.ProfSys, position.Color, position.Falz,
                     position.StulpType, position.OpenType, position.ProfWidth, position.Thickness, left,
                     right);
}

namespace {

void recalcPosition(const EngineContext& ctx, TkvfConstruction& position, bool pricesOnly) {
    if (pricesOnly)
        position.RecalcCost(ctx.Lookups);
    else
        ReapplyFurn(ctx, position);
}

// One position under a backup guard; the first error restores it and is
// raised with the position's No.
void recalcGuarded(const EngineContext& ctx, TkvfConstruction& position, bool pricesOnly) {
    try {
        TkvfConstructionBackup backup(position);
        recalcPosition(ctx, position, pricesOnly);
        backup.Commit();
    } catch (const std::exception& e) {
        // The guard has put the position back by now.
        throw KvfError(std::string(e.what()) + "\r\n[Позиция: " + position.No + "]");
    }
}

std::vector<int> positionsToRecalc(TkvfOrder& order, const RecalcOptions& options) {
    std::vector<int> indices;
    for (int i = 0; i < order.Count(); ++i)
        if (!options.IncludedOnly || order.Position(i).Included)
            indices.push_back(i);
    return indices;
}

// What a worker thread computes with: its own catalog, lookups with the
// caller's pricing, and a prompter that hands every question back.
struct Worker {
    Worker(TDM& dm, const CatalogLookups& callers) : Data(dm), Lookups(dm, callers.Pricing()) {}
    TDM& Data;
    CatalogLookups Lookups;
    DeferringPrompter Prompter;
};

// Each worker computes a position under a backup guard that stays open until
// the position's turn: taken, it is kept; on a stop or an error before it, the
// guard puts the position back. A position the worker could not finish (a
// question, an error) is put back at once and done again in its turn on the
// calling thread, which shows its messages and raises its error as one thread does.
void recalcInParallel(const EngineContext& ctx, TkvfOrder& order, const RecalcOptions& options,
                      const std::vector<int>& indices) {
    const WorkerCatalogs& catalogs = *options.Workers;
    std::vector<std::unique_ptr<Worker>> workers(static_cast<size_t>(catalogs.Count()));
    std::vector<std::unique_ptr<TkvfConstructionBackup>> pending(indices.size());
    RunInOrder(
        static_cast<int>(indices.size()), catalogs.Count(),
        [&](int w, int n) {
            TkvfConstruction& position = order.Position(indices[static_cast<size_t>(n)]);
            std::unique_ptr<TkvfConstructionBackup>& backup = pending[static_cast<size_t>(n)];
            try {
                std::unique_ptr<Worker>& worker = workers[static_cast<size_t>(w)];
                if (!worker)
                    worker = std::make_unique<Worker>(catalogs.Catalog(w), ctx.Lookups);
                backup = std::make_unique<TkvfConstructionBackup>(position);
                recalcPosition({worker->Data, worker->Lookups, worker->Prompter, ctx.Debug}, position,
                               options.PricesOnly);
            } catch (...) {
                backup.reset();
            }
        },
        [&](int n) {
            const int index = indices[static_cast<size_t>(n)];
            if (options.Progress && !options.Progress(index))
                return false;
            std::unique_ptr<TkvfConstructionBackup>& backup = pending[static_cast<size_t>(n)];
            if (backup)
                backup->Commit();
            else
                recalcGuarded(ctx, order.Position(index), options.PricesOnly);
            return true;
        });
}

} // namespace

void RecalcOrder(const EngineContext& ctx, TkvfOrder& order, const RecalcOptions& options) {
    const std::vector<int> indices = positionsToRecalc(order, options);
    if (options.Workers != nullptr && options.Workers->Count() > 1 && ctx.Trace == nullptr &&
        indices.size() > 1) {
        recalcInParallel(ctx, order, options, indices);
        return;
    }
    for (int index : indices) {
        if (options.Progress && !options.Progress(index))
            return;
        recalcGuarded(ctx, order.Position(index), options.PricesOnly);
    }
}

} // namespace kvf
