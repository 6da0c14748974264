/*
 * Builds the fixture's catalog and its single sash, and runs the composition pass on that sash.
 * The constructor opens an empty catalog in the temporary folder, adds the rebate, double-sash and
 * opening rows, and shapes one position. When KVF_PUSHED_CATALOG is set and a PostgreSQL server
 * runs, it also opens a second data module on that server. Compute runs the pass on the local
 * catalog, and in that mode it then copies the catalog to the server, runs again and compares the
 * error and the items.
 */
#include "engine_fixture.h"

#include "base/error.h"
#include "base/number_format.h"
#include "catalog/database_copy.h"
#include "model/shape.h"
#include "support/height_orders.h"
#include "support/postgres_server.h"

#include <cstdlib>

namespace kvf::test {

// The catalog on the server and the data module that reads it.
struct PushedCatalog {
    PostgresDatabase database;
    TDM dm;
    std::unique_ptr<CatalogLookups> lookups;
};

EngineTest::EngineTest() : CatalogBuilder(dm) {
    OpenEmptyCatalog(dm, folder.Path().string(), prompter);

    // Rebate 12/20-9, backset 15, double-sash type 2, opening type 1.
    AddSashParams(dm);
    Row(dm.T_FalzList, {{"ID", 113}, {"FalzLuft", 0}, {"FalzSize", 12}, {"FalzPos", 9}});
    Row(dm.T_OpenList, {{"ID", 402}, {"OpenType", 2}});

    // position and sash point into the order's first position. Every helper below reaches the left
    // sash through them.
    position = &order.AddPosition();
    position->ConstrType = 2;
    TkvfShapeSizes sizes;
    sizes.B = 700;
    sizes.H = 1400;
    position->SetShape(sizes, 215);
    position->Falz = 112;
    position->StulpType = 302;
    position->OpenType = 401;
    position->ProfWidth = 70;
    position->Thickness = 68;
    order.OuterProfColor = "OUT";
    order.InnerProfColor = "IN";
    sash = &position->LeftFlugel;
    // Both conditions must hold, or pushed_ stays null. Compute then rethrows each error at once
    // instead of comparing it with a second run.
    if (std::getenv("KVF_PUSHED_CATALOG") != nullptr && RunningPostgres() != nullptr) {
        pushed_ = std::make_unique<PushedCatalog>();
        pushed_->dm.DB_Catalog.OpenServer(pushed_->database.Url());
    }
}

// The second data module exists only in pushed mode, so it is closed only when pushed_ was
// created.
EngineTest::~EngineTest() {
    dm.CloseDatabases();
    if (pushed_)
        pushed_->dm.CloseDatabases();
}

FittingsEngine EngineTest::Engine() {
    return FittingsEngine(EngineContext{dm, lookups, prompter, debug});
}

// ConstrType 0 with X 700 and Y 500 splits the 1200 mm width into the two sashes. Both outlines
// are cleared before SetShape lays out the new sizes.
void EngineTest::MakePair() {
    TkvfShapeSizes sizes;
    sizes.B = 1200;
    sizes.H = 1400;
    sizes.X = 700;
    sizes.Y = 500;
    position->ConstrType = 0;
    position->LeftFlugel.ClearOutline();
    position->RightFlugel.ClearOutline();
    position->SetShape(sizes, 215);
}

// Lines[1] is side 2, because the index counts from zero. Radii are stored times ten, so 10 mm
// becomes 100. UpdateCenter runs after both radii are set.
void EngineTest::MakeArch(float radius1, float radius2) {
    TkvfLine& side = *sash->Lines[1];
    side.Radius1 = radius1 * 10;
    side.Radius2 = radius2 * 10;
    side.UpdateCenter();
}

// The complect argument counts only when the composition is first created. A later call with
// another name returns the existing composition unchanged.
TkvfFurnComp& EngineTest::Comp(const std::string& complect) {
    if (!sash->FurnComp) {
        sash->FurnComp = std::make_unique<TkvfFurnComp>(sash);
        sash->FurnComp->FurnSys = "1205";
        sash->FurnComp->ProfSys = "SP";
        sash->FurnComp->Color = "RAL";
        sash->FurnComp->Complect = complect;
    }
    return *sash->FurnComp;
}

// Items are cleared so the trace covers this run only. A KvfError is swallowed because the trace
// records where the pass stopped. An empty trace still fails the EXPECT, and a default SashTrace
// is returned so the test can go on.
SashTrace EngineTest::Traced() {
    CompositionTrace trace;
    TkvfFurnComp& comp = Comp();
    comp.ClearItems();
    FittingsEngine engine(EngineContext{dm, lookups, prompter, debug, &trace});
    try {
        engine.ComputeComposition(comp);
    } catch (const KvfError&) {
    }
    EXPECT_EQ(1u, trace.Sashes.size());
    return trace.Sashes.empty() ? SashTrace() : trace.Sashes.front();
}

void EngineTest::Compute() {
    TkvfFurnComp& comp = Comp();
    comp.ClearItems();
    // The prompter is copied before the run so the pushed run gets the same scripted answers.
    // Afterwards the state from the local run is put back, so tests see the local run's records.
    const ScriptedPrompter before = prompter;
    std::string error;
    try {
        FittingsEngine engine = Engine();
        EXPECT_TRUE(engine.ComputeComposition(comp));
    } catch (const KvfError& e) {
        if (!pushed_)
            throw;
        // In pushed mode the message is kept and the pushed run compares against it. It is then
        // rethrown as a new KvfError with the same text.
        error = e.what();
    }
    if (pushed_) {
        ScriptedPrompter after = prompter;
        prompter = before;
        computeFromPushedCatalog(error);
        prompter = after;
        if (!error.empty())
            throw KvfError(error);
    }
}

// The local items are read first, because this run clears and refills the same composition. The
// catalog tables are closed and reopened so they read the copied rows, and the lookups are rebuilt
// over them afterwards. A failed ASSERT returns from this helper only, not from the test.
void EngineTest::computeFromPushedCatalog(const std::string& error) {
    const std::vector<std::string> items = Items();
    CopyDatabase(dm.DB_Catalog, pushed_->dm.DB_Catalog);
    for (Table* table : pushed_->dm.CatalogTables())
        table->Close();
    ASSERT_TRUE(pushed_->dm.OpenCatalogTables(prompter));
    pushed_->lookups = std::make_unique<CatalogLookups>(pushed_->dm);
    TkvfFurnComp& comp = Comp();
    comp.ClearItems();
    std::string serverError;
    try {
        FittingsEngine(EngineContext{pushed_->dm, *pushed_->lookups, prompter, debug})
            .ComputeComposition(comp);
    } catch (const KvfError& e) {
        serverError = e.what();
    }
    EXPECT_EQ(error, serverError) << "from the pushed catalog";
    EXPECT_EQ(items, Items()) << "from the pushed catalog";
}

// Only KvfError becomes a message; any other exception propagates.
std::string EngineTest::ComputeError() {
    try {
        Compute();
    } catch (const KvfError& e) {
        return e.what();
    }
    return "";
}

// Items with no argument reads sash->FurnComp, so Comp or Compute must have created it first. A
// side of 0, a length of 0 and an empty comment are each left out of the text.
std::vector<std::string> EngineTest::Items(const TkvfFurnComp* comp) const {
    if (comp == nullptr)
        comp = sash->FurnComp.get();
    std::vector<std::string> items;
    for (const auto& item : comp->Items) {
        std::string text = item->ID + " x" + std::to_string(item->Count);
        if (item->SideNo != 0)
            text += " s=" + std::to_string(item->SideNo);
        if (item->Length != 0)
            text += " l=" + FormatFixed(item->Length, 1);
        if (!item->Comment.empty())
            text += " [" + item->Comment + "]";
        items.push_back(text);
    }
    return items;
}

// A table is listed when its filter is switched on or when a filter text is still set; either one
// is enough.
std::vector<std::string> EngineTest::FilteredTables() {
    std::vector<std::string> names;
    for (Table* table : dm.CatalogTables())
        if (table->Filtered() || !table->Filter().empty())
            names.push_back(table->Name());
    return names;
}

} // namespace kvf::test
