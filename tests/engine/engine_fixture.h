#pragma once
// A small catalog in a temporary folder, filled row by row through the table
// objects, and one position of an order to compute: a single 700 x 1400 mm
// rectangular sash (FFB 70, FFH 140) with valid rebate, backset, double-sash
// and opening parameters.

#include "base/scripted_prompter.h"
#include "catalog/catalog_lookups.h"
#include "catalog/tdm.h"
#include "engine/composition_trace.h"
#include "engine/fittings_engine.h"
#include "model/construction.h"
#include "model/order.h"
#include "support/catalog_builder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kvf::test {

struct PushedCatalog;

// The rows come from the catalog builder (Row, Complect, Element, Article, ElementRow).
// In the run with KVF_PUSHED_CATALOG set, every Compute also pushes the catalog
// to the PostgreSQL test server and computes the sash again from there: the
// items and the error must come out the same.
class EngineTest : public ::testing::Test, protected CatalogBuilder {
protected:
    EngineTest();
    ~EngineTest() override;

    // Makes the position a pair (ConstrType 0) of a 700 and a 500 mm wide sash.
    void MakePair();
    // Makes side 2 of the left sash an arc of the given radii (mm).
    void MakeArch(float radius1, float radius2);

    // The left sash's composition with a main complect, created when missing.
    TkvfFurnComp& Comp(const std::string& complect = "C1");
    // Runs the composition pass on the left sash.
    void Compute();
    // Runs the pass on the left sash with a trace and returns the sash's trace;
    // an error the pass raises ends it, as the trace records.
    SashTrace Traced();
    // The message of the error the pass raises, "" when it succeeds.
    std::string ComputeError();
    // The items as "ID x Count" (plus " s=side", " l=length", " [comment]" when set).
    std::vector<std::string> Items(const TkvfFurnComp* comp = nullptr) const;
    // The tables that still have a temporary filter set or switched on.
    std::vector<std::string> FilteredTables();

    TempFolder folder{"kvf-engine"};
    ScriptedPrompter prompter;
    TDM dm;
    CatalogLookups lookups{dm};
    bool debug = false;
    FittingsEngine Engine();
    TkvfOrder order;
    TkvfConstruction* position = nullptr;
    TkvfFlugel* sash = nullptr;

private:
    void computeFromPushedCatalog(const std::string& error);

    std::unique_ptr<PushedCatalog> pushed_;
};

} // namespace kvf::test
