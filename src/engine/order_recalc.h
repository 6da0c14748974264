#pragma once
// Recalculation of an order's positions: each position's stored fittings
// choice is applied again, as the fittings dialog's OK applies it, so its
// compositions and prices follow the current catalog.

#include "engine/engine_context.h"
#include "model/furn_comp.h"

#include <functional>

namespace kvf {

class TkvfConstruction;
class TkvfFlugel;
class TkvfOrder;
class WorkerCatalogs;

// The choice stored on a sash's composition with the sash's backset; an empty
// choice (with the backset) when the sash has no composition.
TkvfFurnChoice StoredChoice(const TkvfFlugel& sash);

// SetFurn of the position with its own system, colour, rebate, double-sash and
// opening codes, profile width and thickness and each sash's stored choice.
void ReapplyFurn(const EngineContext& ctx, TkvfConstruction& position);

struct RecalcOptions {
    // Only RecalcCost: the prices follow the catalog, the compositions stay.
    bool PricesOnly = false;
    // Positions left out of the order are not touched.
    bool IncludedOnly = false;
    // Called before each position that is recalculated, with its index; false
    // stops the run there.
    std::function<bool(int index)> Progress;
    // Catalogs for worker threads: with more than one (and no trace) the
    // positions are computed on that many threads at once. Progress, the
    // user's messages and choices and the results still come in position
    // order, so the order ends as a run on one thread leaves it.
    const WorkerCatalogs* Workers = nullptr;
};

// For every position in order (the included ones with IncludedOnly): Progress,
// then ReapplyFurn (or only RecalcCost with PricesOnly) under a backup guard.
// The first error restores that position and is raised as
// "%s\r\n[Позиция: %s]" (the message and the position's No); positions
// before it keep their new values.
void RecalcOrder(const EngineContext& ctx, TkvfOrder& order, const RecalcOptions& options);

} // namespace kvf
