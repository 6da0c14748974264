#include "engine_fixture.h"

#include "base/error.h"
#include "base/number_format.h"
#include "model/shape.h"
#include "support/height_orders.h"

namespace kvf::test {

EngineTest::EngineTest() : CatalogBuilder(dm) {
    OpenEmptyCatalog(dm, folder.Path().string(), prompter);

    // Rebate 12/20-9, backset 15, double-sash type 2, opening type 1.
    AddSashParams(dm);
    Row(dm.T_FalzList, {{"ID", 113}, {"FalzLuft", 0}, {"FalzSize", 12}, {"FalzPos", 9}});
    Row(dm.T_OpenList, {{"ID", 402}, {"OpenType", 2}});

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
}

EngineTest::~EngineTest() {
    dm.CloseDatabases();
}

FittingsEngine EngineTest::Engine() {
    return FittingsEngine(EngineContext{dm, lookups, prompter, debug});
}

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

void EngineTest::MakeArch(float radius1, float radius2) {
    TkvfLine& side = *sash->Lines[1];
    side.Radius1 = radius1 * 10;
    side.Radius2 = radius2 * 10;
    side.UpdateCenter();
}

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
    FittingsEngine engine = Engine();
    EXPECT_TRUE(engine.ComputeComposition(comp));
}

std::string EngineTest::ComputeError() {
    try {
        Compute();
    } catch (const KvfError& e) {
        return e.what();
    }
    return "";
}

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

std::vector<std::string> EngineTest::FilteredTables() {
    std::vector<std::string> names;
    for (Table* table : dm.CatalogTables())
        if (table->Filtered() || !table->Filter().empty())
            names.push_back(table->Name());
    return names;
}

} // namespace kvf::test
