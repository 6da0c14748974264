#include "engine/position_resize.h"

#include "base/error.h"
#include "catalog/complect_groups.h"
#include "catalog/tdm.h"
#include "engine/fittings_engine.h"
#include "engine/order_recalc.h"
#include "model/construction.h"
#include "model/flugel.h"

#include <algorithm>

namespace kvf {

namespace {

const char* sashName(std::uint8_t constrType, int sash) {
    if (constrType == TConstrType::Single) {
        return "створки";
    }
    return sash == 1 ? "левой створки" : "правой створки";
}

// Why a sash's kept complect does not fit the sash of ConstrType
// `constrType`: none chosen on a sash of a pair, or one of a sub-group made
// for another sash; empty when it fits.
std::string complectMisfit(TDM& data, const TkvfFurnChoice& choice, std::uint8_t constrType, int sash) {
    if (choice.Complect.empty()) {
        return sash == 2 ? "Для правой створки не выбран комплект фурнитуры." : std::string();
    }
    Table& complects = data.T_FrnComp;
    if (!complects.FindKey({Value(choice.Complect)})) {
        return {};
    }
    const TSubGroups offered = ComplectSubGroups(constrType, sash);
    const int subGroup = static_cast<int>(complects.AsInteger("SubGroup"));
    if (std::find(offered.begin(), offered.end(), subGroup) != offered.end()) {
        return {};
    }
    return "Комплект фурнитуры [" + complects.AsString("Name") + "] не подходит для " +
           sashName(constrType, sash) + " новой формы.";
}

} // namespace

TResizeOutcome ResizePosition(const EngineContext& ctx, TkvfConstruction& position,
                              const TkvfShapeSizes& sizes) {
    const TkvfFurnChoice left = StoredChoice(position.LeftFlugel);
    const TkvfFurnChoice right = StoredChoice(position.RightFlugel);
    const bool hadFittings = !left.Empty() || !right.Empty();
    const bool wasPair = position.ConstrType != TConstrType::Single;
    position.ConstrType = ShapeConstrType(sizes.Shape);
    position.SetShape(sizes, position.LeftFlugel.Dorn);
    // A pair's right sash keeps its own backset; a new one takes the left sash's.
    if (wasPair) {
        position.RightFlugel.Dorn = right.Dorn;
    }

    TResizeOutcome outcome;
    if (hadFittings) {
        for (int sash : {1, 2}) {
            if (sash == 2 && position.ConstrType == TConstrType::Single) {
                break;
            }
            outcome.Message = complectMisfit(ctx.Data, sash == 1 ? left : right, position.ConstrType, sash);
            if (!outcome.Message.empty()) {
                outcome.ChoiceFits = false;
                return outcome;
            }
        }
    }
    // The compositions are computed on a copy, so a choice that fails leaves the old ones for the dialog.
    TkvfConstruction trial(position.Order);
    trial.CopyFrom(position);
    try {
        ReapplyFurn(ctx, trial);
    } catch (const KvfError& e) {
        outcome.ChoiceFits = false;
        outcome.Message = e.what();
        return outcome;
    }
    position.CopyFrom(trial);
    return outcome;
}

} // namespace kvf
