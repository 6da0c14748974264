// Fittings and money of a position.

#include "model/construction.h"
#include "model/model_catalog.h"

namespace kvf {

void TkvfConstruction::SetFurn(ModelCatalog& catalog, CompositionPass& pass, const std::string& furnSys,
                               const std::string& profSys, const std::string& color, std::int32_t falz,
                               std::int32_t stulpType, std::int32_t openType, float profWidth,
                               float thickness, const TkvfFurnChoice& left, const TkvfFurnChoice& right) {
    FurnSys = furnSys;
    ProfSys = profSys;
    Color = color;
    Falz = falz;
    StulpType = stulpType;
    OpenType = openType;
    ProfWidth = profWidth;
    Thickness = thickness;
    // The main sash first, so that the secondary one is judged against its new system.
    if (ConstrType == TConstrType::Single) {
        LeftFlugel.SetFurn(catalog, pass, FurnSys, ProfSys, Color, left);
        // A single sash uses only the left choice; `right` is ignored and the right sash's
        // composition is dropped.
        ClearFurnOf(2);
    } else if (ConstrType == TConstrType::PairRightMain) {
        RightFlugel.SetFurn(catalog, pass, FurnSys, ProfSys, Color, right);
        LeftFlugel.SetFurn(catalog, pass, FurnSys, ProfSys, Color, left);
    } else {
        LeftFlugel.SetFurn(catalog, pass, FurnSys, ProfSys, Color, left);
        RightFlugel.SetFurn(catalog, pass, FurnSys, ProfSys, Color, right);
    }
    // Cost is recomputed only after both sashes are set, because it rebuilds both material lists.
    RecalcCost(catalog);
}

void TkvfConstruction::SetFurnPreview(ModelCatalog& catalog, const TkvfFurnChoice& left,
                                      const TkvfFurnChoice& right) {
    // Unlike SetFurn, this sets the left sash first even for a pair with the right sash main, and
    // it does not recompute Cost.
    LeftFlugel.SetFurnPreview(catalog, left);
    if (ConstrType == TConstrType::Single)
        ClearFurnOf(2);
    else
        RightFlugel.SetFurnPreview(catalog, right);
}

// Any k other than 1 clears the right sash.
void TkvfConstruction::ClearFurnOf(int k) {
    (k == 1 ? LeftFlugel : RightFlugel).FurnComp.reset();
}

void TkvfConstruction::ListFittingNames(ModelCatalog& catalog, std::vector<std::string>& list) const {
    for (const TkvfFlugel* sash : {&LeftFlugel, &RightFlugel}) {
        if (sash->FurnComp == nullptr)
            continue;
        const TkvfFurnComp& comp = *sash->FurnComp;
        for (const std::string* id :
             {&comp.Complect, &comp.HandlePart, &comp.Hinge, &comp.Cylinder, &comp.Drive}) {
            if (id->empty())
                continue;
            std::string name;
            // The return value is ignored, so an id missing from the catalog adds an empty line.
            catalog.TryGetComplectName(*id, name);
            list.push_back(name);
        }
    }
}

TkvfFurnComp* TkvfConstruction::FirstComp() {
    // Arms NextComp to return the right sash once, and only for a pair.
    compIterationArmed_ = ConstrType != TConstrType::Single;
    return LeftFlugel.FurnComp.get();
}

TkvfFurnComp* TkvfConstruction::NextComp() {
    const bool armed = compIterationArmed_;
    compIterationArmed_ = false;
    // The right sash's composition comes back only on the first call after FirstComp for a pair.
    // Any other call, including one without a prior FirstComp, yields nullptr. A sash without a
    // composition also yields nullptr, so nullptr alone does not tell the end of the list from a
    // missing composition.
    return armed && ConstrType != TConstrType::Single ? RightFlugel.FurnComp.get() : nullptr;
}

void TkvfConstruction::RecalcCost(ModelCatalog& catalog) {
    // Cost is reset first so repeated calls do not accumulate, and each sash's list is rebuilt
    // before its total is taken.
    Cost = Money();
    for (TkvfFlugel* sash : {&LeftFlugel, &RightFlugel}) {
        sash->BuildMatList(catalog);
        Cost += sash->MatListTotal();
    }
}

Money TkvfConstruction::PositionTotal() const {
    // The unit Cost times Number, rounded by MulRound: 12.50 × 3 gives 37.50.
    return Cost.MulRound(Number);
}

void TkvfConstruction::AddMatListTo(TkvfMatList* list, Prompter* prompter) const {
    // Each sash is given Number to multiply its own lines by.
    LeftFlugel.AddMatListTo(list, Number, prompter);
    RightFlugel.AddMatListTo(list, Number, prompter);
}

} // namespace kvf
