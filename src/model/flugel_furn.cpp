// Fittings and material list of a sash.

#include "model/construction.h"
#include "model/flugel.h"
#include "model/model_catalog.h"

namespace kvf {

namespace {

// Runs set on the sash's composition, making one first where there is none;
// a composition made here is cleared again when set fails.
template <class Set> void withFurnComp(TkvfFlugel& sash, Set set) {
    // Only a composition made by this call is dropped on failure. An existing one stays as the
    // failed call left it, and the exception goes on to the caller.
    const bool created = sash.FurnComp == nullptr;
    if (created)
        sash.FurnComp = std::make_unique<TkvfFurnComp>(&sash);
    try {
        set(*sash.FurnComp);
    } catch (...) {
        if (created)
            sash.ClearFurn();
        throw;
    }
}

} // namespace

void TkvfFlugel::SetFurn(ModelCatalog& catalog, CompositionPass& pass, const std::string& furnSys,
                         const std::string& profSys, const std::string& color, const TkvfFurnChoice& choice) {
    // An empty choice removes the fittings instead of setting them.
    if (choice.Empty()) {
        ClearFurn();
        return;
    }
    withFurnComp(*this, [&](TkvfFurnComp& comp) {
        // Dorn is taken from the choice before the composition is set. The secondary sash is
        // checked afterwards, since the main sash's system may now differ.
        Dorn = choice.Dorn;
        comp.SetChoice(catalog, pass, furnSys, profSys, color, choice);
        CheckSecondary();
    });
}

void TkvfFlugel::SetFurnPreview(ModelCatalog& catalog, const TkvfFurnChoice& choice) {
    // The preview tests only the parts, through PartsEmpty, and leaves Dorn and the secondary sash
    // untouched.
    if (choice.PartsEmpty()) {
        ClearFurn();
        return;
    }
    withFurnComp(*this, [&](TkvfFurnComp& comp) { comp.SetChoicePreview(catalog, choice); });
}

void TkvfFlugel::ClearFurn() {
    // Side flags are reset only when there was a composition; the secondary check runs either way.
    if (FurnComp != nullptr) {
        FurnComp.reset();
        for (auto& line : Lines) {
            line->Opening = false;
            line->RotSideIndex = -1;
            line->Handled = false;
            line->Banded = false;
            line->Drived = false;
        }
    }
    CheckSecondary();
}

void TkvfFlugel::CheckSecondary() {
    // In a pair the secondary is RightFlugel when the left sash is main, else LeftFlugel, and its
    // fittings stay only while both sashes share FurnSys. Called on the secondary itself, the
    // check resolves to that same sash and returns. This also ends the recursion through
    // ClearFurn.
    if (Construction == nullptr || Construction->ConstrType == TConstrType::Single)
        return;
    TkvfFlugel& secondary = Construction->ConstrType == TConstrType::PairLeftMain ? Construction->RightFlugel
                                                                                  : Construction->LeftFlugel;
    if (secondary.FurnComp == nullptr)
        return;
    if (FurnComp != nullptr && FurnComp->FurnSys == secondary.FurnComp->FurnSys)
        return;
    secondary.ClearFurn();
}

void TkvfFlugel::BuildMatList(ModelCatalog& catalog) {
    MatList.clear();
    if (FurnComp == nullptr)
        return;
    for (const auto& item : FurnComp->Items)
        MatList.push_back(std::make_unique<TkvfMatListItem>(PriceFurnItem(catalog, *item, false)));
}

Money TkvfFlugel::MatListTotal() const {
    Money total;
    for (const auto& m : MatList)
        total += m->Cost;
    return total;
}

void TkvfFlugel::AddMatListTo(TkvfMatList* list, std::int32_t factor, Prompter* prompter) const {
    if (list == nullptr)
        return;
    for (const auto& m : MatList) {
        // Quantities are scaled in long double: 2.5 m times a factor of 3 adds 7.5. An article
        // already in the target list grows there, matched by ID, instead of being added twice.
        const long double added = static_cast<long double>(m->Quantity) * factor;
        if (TkvfMatListItem* target = FindInList(*list, *m)) {
            target->Quantity = static_cast<float>(target->Quantity + added);
            target->UpdateCost();
        } else {
            // A new item copies every field, then gets the scaled quantity and a cost from the
            // copied Price.
            auto copy = std::make_unique<TkvfMatListItem>();
            copy->CopyFrom(*m, prompter);
            copy->Quantity = static_cast<float>(added);
            copy->UpdateCost();
            list->push_back(std::move(copy));
        }
    }
}

} // namespace kvf
