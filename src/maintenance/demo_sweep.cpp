/*
 * Sweeps every complect of T_FrnComp through the fittings engine over a grid of sash sizes,
 * counting sizes refused, computed and failed. The Sweep constructor loads currencies and the
 * complect list once; Run then takes each complect in table order, finds a host for a part, the
 * four side rules, the fittings system and a pair partner, derives a shape and size grid from the
 * side rules and computes fittings at each accepted size. ChoiceCounter sits between the engine
 * and the caller's prompter, answering each choice list with its first row and counting them, so
 * the sweep never waits on a user. Each complect's counts reach the caller as a ComplectSweep.
 */
#include "maintenance/demo_sweep.h"

#include "base/prompter.h"
#include "catalog/catalog_lookups.h"
#include "catalog/complect_groups.h"
#include "catalog/complect_offers.h"
#include "catalog/complect_rows.h"
#include "catalog/table.h"
#include "catalog/tdm.h"
#include "engine/fittings_engine.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/shape.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

namespace kvf {

namespace {

// Passes the engine's messages on; counts its lists of alternatives and
// takes their first row, quietly.
class ChoiceCounter : public Prompter {
public:
    // Holds only a reference, so `messages` must outlive the counter.
    explicit ChoiceCounter(Prompter& messages) : messages_(messages) {}

    void Warning(const std::string& text) override { messages_.Warning(text); }
    void Error(const std::string& text) override { messages_.Error(text); }
    void Information(const std::string& text) override { messages_.Information(text); }
    bool Confirm(const std::string& text) override { return messages_.Confirm(text); }
    bool ContinueOrAbort(const std::string& text) override { return messages_.ContinueOrAbort(text); }
    int TwoButton(const std::string& caption, const std::string& text, const std::string& first,
                  const std::string& second) override {
        return messages_.TwoButton(caption, text, first, second);
    }
    YesNoCancelAnswer YesNoCancel(const std::string& text) override { return messages_.YesNoCancel(text); }
    std::optional<std::string> InputText(const std::string& caption, const std::string& prompt,
                                         const std::string& initial) override {
        return messages_.InputText(caption, prompt, initial);
    }
    // Every call counts; the value read before a complect, subtracted from the value after, gives
    // that complect's lists. An empty list is answered with -1.
    int ChooseRow(const ChoiceList& list) override {
        ++Choices;
        return list.Rows.empty() ? -1 : 0;
    }
    void SetBusy(BusyKind kind) override { messages_.SetBusy(kind); }
    void RestoreCursor() override { messages_.RestoreCursor(); }

    int Choices = 0;

private:
    Prompter& messages_;
};

struct ComplectRow : TComplectFields {
    std::string ID;
    int PropKey = 0;
};

// Complect, and any value outside the listed cases, gives the main complect field.
std::string& PartOf(TkvfFurnChoice& choice, TFurnPart part) {
    switch (part) {
    case TFurnPart::Handle:
        return choice.HandlePart;
    case TFurnPart::Hinge:
        return choice.Hinge;
    case TFurnPart::Lock:
        return choice.Lock;
    case TFurnPart::Cylinder:
        return choice.Cylinder;
    case TFurnPart::Drive:
        return choice.Drive;
    case TFurnPart::Latch:
        return choice.Latch;
    case TFurnPart::Complect:
        break;
    }
    return choice.Complect;
}

bool IsDoorComplect(int group) {
    return SashKindOfGroup(group) == TSashKind::Door;
}

std::optional<int> AsInteger(const std::string& text) {
    int value = 0;
    // The whole text must be a decimal integer: "2350" gives 2350, while "23a", " 23" or an empty
    // text give nothing.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

class Sweep {
public:
    // Members are built in declaration order, so prompter_ and lookups_ exist before engine_ takes
    // them and the engine reports through the counter. Pricing uses the first loaded currency, or
    // ID 0 when none loaded.
    Sweep(TDM& dm, Prompter& prompter)
        : dm_(dm), prompter_(prompter), lookups_(dm), engine_(EngineContext{dm, lookups_, prompter_, false}) {
        lookups_.LoadCurrencyRates(&currencies_);
        lookups_.SetPricing({&currencies_, currencies_.empty() ? 0 : currencies_.front()->CurrencyID});
        ReadComplects();
    }

    // Every complect is swept and reported whatever the earlier results; the result is true only
    // if every ComplectSweep is Clean.
    bool Run(const std::function<void(const ComplectSweep&)>& done) {
        bool clean = true;
        for (const ComplectRow& complect : complects_) {
            const ComplectSweep result = SweepComplect(complect);
            done(result);
            clean = result.Clean() && clean;
        }
        return clean;
    }

private:
    void ReadComplects() {
        Table& table = dm_.T_FrnComp;
        for (table.First(); !table.Eof(); table.Next()) {
            ComplectRow& row = complects_.emplace_back();
            row.ID = table.AsString("ID");
            row.Group = static_cast<int>(table.AsInteger("Group"));
            row.SubGroup = static_cast<int>(table.AsInteger("SubGroup"));
            row.CommonGrp = static_cast<int>(table.AsInteger("CommonGrp"));
            row.Use = static_cast<int>(table.AsInteger("Use"));
            row.Material = static_cast<int>(table.AsInteger("Material"));
            row.PropKey = static_cast<int>(table.AsInteger("PropKey"));
        }
    }

    // The fittings system for a complect of group `commonGrp`: the first one in
    // use whose own group or family it is (any for 0).
    struct System {
        std::string ID;
        int Group = 0;
        std::string BaseColor;
    };
    std::optional<System> SystemFor(int commonGrp) {
        Table& t = dm_.T_SysList;
        for (t.First(); !t.Eof(); t.Next()) {
            // Example: a system of CommonGrp 1234 serves complects of group 0, 1234 or its family
            // 1200.
            const int group = static_cast<int>(t.AsInteger("CommonGrp"));
            if (t.AsInteger("Use") == 1 &&
                (commonGrp == 0 || commonGrp == group || commonGrp == group / 100 * 100))
                return System{t.AsString("ID"), group, t.AsString("BaseColor")};
        }
        return std::nullopt;
    }

    std::string StrikeSystemFor(const System& system) {
        const std::optional<int> number = AsInteger(system.ID);
        // The family is the system ID rounded down to hundreds when the ID is all digits, else the
        // system's group: ID "2350" gives 2300. The result is the first T_SysProf row of that
        // family, or empty.
        const int family = (number ? *number : system.Group) / 100 * 100;
        FilterScope filter(dm_.T_SysProf, "FurnSysID=" + QuoteFilterText(std::to_string(family)));
        dm_.T_SysProf.First();
        return dm_.T_SysProf.Eof() ? std::string() : dm_.T_SysProf.AsString("SchlSysID");
    }

    // The first code of a parameter-list slice; the last one with `last`.
    static int ListCode(Table& slice, bool last) {
        // An empty list gives 0; SweepComplect takes the last dorn code for doors and the first
        // for windows.
        if (slice.IsEmpty())
            return 0;
        last ? slice.Last() : slice.First();
        return static_cast<int>(slice.AsInteger("ID"));
    }

    // The first part the fittings dialog offers in the list.
    std::string FirstOffered(const TComplectOffer& offer) {
        // Scans complects in T_FrnComp order; empty when no complect is accepted.
        for (const ComplectRow& row : complects_)
            if (offer.Accepts(row))
                return row.ID;
        return "";
    }

    const ComplectRow* FindComplect(const std::string& id) const {
        for (const ComplectRow& row : complects_)
            if (row.ID == id)
                return &row;
        return nullptr;
    }

    // The first main complect of the kind a part fits on and of the part's family.
    const ComplectRow* HostFor(const ComplectRow& part) const {
        for (const ComplectRow& row : complects_) {
            const bool door = IsDoorComplect(row.Group);
            // A part of CommonGrp 1234 fits hosts of 1234 or 1200, and one of 0 fits any host
            // meeting the other tests.
            if (IsMainComplectGroup(row.Group) && row.Use == 1 && row.SubGroup == 0 &&
                GroupFitsSash(part.Group, door) &&
                (part.CommonGrp == 0 || part.CommonGrp == row.CommonGrp ||
                 part.CommonGrp / 100 * 100 == row.CommonGrp))
                return &row;
        }
        return nullptr;
    }

    // The main complect of the other sash of a pair for a secondary complect.
    const ComplectRow* PartnerFor(const ComplectRow& secondary, const TSubGroupLayout& layout) const {
        for (const ComplectRow& row : complects_) {
            const TSubGroupLayout rowLayout = SubGroupLayout(row.SubGroup);
            // The first main complect of the same construction type and CommonGrp; Use is not
            // tested here.
            if (rowLayout.ConstrType == layout.ConstrType && rowLayout.Main &&
                row.CommonGrp == secondary.CommonGrp)
                return &row;
        }
        return nullptr;
    }

    // "part=value" lines of the default property values of a part's key.
    void AddDefaultProperties(std::vector<std::string>& lines, TFurnPart part, const std::string& id) {
        const ComplectRow* row = FindComplect(id);
        if (row == nullptr || row->PropKey == 0)
            return;
        // Each default row of the complect's property key gives the part's enum number and the
        // property ID, as in "2=15".
        FilterScope filter(dm_.T_FrnProp, "PropKey = " + std::to_string(row->PropKey) + " and Default = 1");
        for (dm_.T_FrnProp.First(); !dm_.T_FrnProp.Eof(); dm_.T_FrnProp.Next())
            lines.push_back(std::to_string(static_cast<int>(part)) + "=" +
                            std::to_string(dm_.T_FrnProp.AsInteger("ID")));
    }

    // A secondary sash of a pair has no handle of its own.
    TkvfFurnChoice ChoiceFor(const ComplectRow& main, const System& system, int dorn, const ComplectRow* part,
                             bool withHandle) {
        TkvfFurnChoice choice;
        choice.Complect = main.ID;
        choice.Dorn = dorn;
        const bool door = IsDoorComplect(main.Group);
        const int family = system.Group / 100 * 100;
        // The sweep's orders are new ones, of a new order's material.
        const int material = TkvfOrder().Material;
        // Handle and hinge are the first complects their offers accept for the system's group and
        // family.
        if (withHandle)
            choice.HandlePart = FirstOffered(HandleOffer(system.Group, family, door, material));
        choice.Hinge = FirstOffered(HingeOffer(system.Group, family, door, material));
        // A complect of a group of no part (a transom mechanism, ...) is an additional complect.
        if (part != nullptr) {
            if (const std::optional<TFurnPart> slot = PartOfGroup(part->Group))
                PartOf(choice, *slot) = part->ID;
            else
                choice.DopComplects.push_back(part->ID);
        }
        // Defaults are added for every part slot that holds an ID after the assignments above.
        for (TFurnPart each : FurnParts) {
            const std::string& id = PartOf(choice, each);
            if (!id.empty())
                AddDefaultProperties(choice.Properties, each, id);
        }
        return choice;
    }

    struct Range {
        int Min = 0;
        int Max = 0;
    };
    static Range Common(const TSideRow& a, const TSideRow& b) {
        // Min exceeds Max when the two sides' ranges do not overlap.
        return {std::max(a.MinSize, b.MinSize), std::min(a.MaxSize, b.MaxSize)};
    }
    static std::vector<int> Grid(Range r) {
        std::vector<int> values;
        // Steps of 100 from 100 below Min, then Max plus 100: Min 400 and Max 650 give 300, 400,
        // 500, 600, 700 and 750, probing below, inside and above. Non-overlapping Min 800, Max 600
        // give only 700.
        for (int v = r.Min - 100; v < r.Max + 100; v += 100)
            values.push_back(v);
        values.push_back(r.Max + 100);
        return values;
    }

    struct Size {
        int Width = 0;
        int Height = 0; // for an arch: its straight sides
        bool Semicircle = false;
        bool Inside = true; // within the side rules' size ranges
    };

    // Builds the swept sash (and its neighbour in a pair) at a size.
    // `shape` of a single sash: the rectangle, the arch or the trapezium with its left side lower.
    void Build(TkvfConstruction& position, TShapeCode shape, const TSubGroupLayout& layout, const Size& size,
               int otherWidth, int dorn) {
        TkvfShapeSizes sizes;
        sizes.H = size.Height;
        position.ConstrType = AsByte(layout.ConstrType);
        position.LeftFlugel.ClearOutline();
        position.RightFlugel.ClearOutline();
        // In a pair, X and Y are the left and right widths and B their sum; the swept sash is the
        // left one when layout.Sash is 1, and `shape` is not used.
        if (layout.ConstrType != TConstrType::Single) {
            const bool sweptIsLeft = layout.Sash == 1;
            sizes.X = sweptIsLeft ? size.Width : otherWidth;
            sizes.Y = sweptIsLeft ? otherWidth : size.Width;
            sizes.B = sizes.X + sizes.Y;
            sizes.Shape = AsByte(layout.ConstrType == TConstrType::PairLeftMain ? TShapeCode::PairLeftMain
                                                                                : TShapeCode::PairRightMain);
        } else if (shape == TShapeCode::Arch) {
            const double w = size.Width;
            // Radius from chord and rise: width 1000 gives rise 500 and radius 500 as a
            // semicircle, or rise 250 and radius 625 otherwise.
            const double rise = size.Semicircle ? w / 2 : w / 4;
            sizes.B = w;
            sizes.Shape = AsByte(shape);
            sizes.X = rise;
            sizes.H = size.Height + rise;
            sizes.R1 = sizes.R2 = static_cast<float>((w * w / 4 + rise * rise) / (2 * rise));
        } else if (shape == TShapeCode::TrapeziumLeftLow) {
            sizes.B = size.Width;
            sizes.Shape = AsByte(shape);
            // Width 800 and height 1200 give X = 800; SweepComplect skips sizes where the integer
            // form of this is below 1.
            sizes.X = size.Height - size.Width / 2.0;
        } else {
            sizes.B = size.Width;
        }
        position.SetShape(sizes, dorn);
    }

    ComplectSweep SweepComplect(const ComplectRow& complect) {
        ComplectSweep result;
        result.ID = complect.ID;
        const ComplectRow* host = &complect;
        const ComplectRow* part = nullptr;
        // A complect outside the main groups is swept as a part on a host main complect.
        if (!IsMainComplectGroup(complect.Group)) {
            host = HostFor(complect);
            part = &complect;
            if (host == nullptr) {
                result.Result = ComplectSweep::Outcome::NoHost;
                return result;
            }
            result.Host = host->ID;
        }
        const std::vector<TSideRow> rules = ReadSideRows(dm_.T_FrnSide, host->ID);
        // Only complects with exactly four side rules are swept; rules[0] to rules[3] are indexed
        // below as the four sides.
        if (rules.size() != 4) {
            result.Result = ComplectSweep::Outcome::NotFourSided;
            result.SideRules = static_cast<int>(rules.size());
            return result;
        }
        const std::optional<System> system = SystemFor(host->CommonGrp);
        if (!system) {
            result.Result = ComplectSweep::Outcome::NoSystem;
            result.CommonGrp = host->CommonGrp;
            return result;
        }
        const TSubGroupLayout layout = SubGroupLayout(host->SubGroup);
        const ComplectRow* partner = layout.Main ? nullptr : PartnerFor(*host, layout);
        if (layout.ConstrType != TConstrType::Single && !layout.Main && partner == nullptr) {
            result.Result = ComplectSweep::Outcome::NoPairPartner;
            return result;
        }

        TShapeCode shape = TShapeCode::Rectangle;
        // A minimum radius on side 1 means an arch; otherwise a minimum angle above 90 means the
        // trapezium.
        if (rules[1].MinRadius > 0)
            shape = TShapeCode::Arch;
        else if (rules[1].MinAngle > 90)
            shape = TShapeCode::TrapeziumLeftLow;
        const bool door = IsDoorComplect(host->Group);
        const int dorn = ListCode(dm_.T_DornList, door);
        const int falz = ListCode(dm_.T_FalzList, false);
        const int stulp = ListCode(dm_.T_StulpList, false);
        const int open = ListCode(dm_.T_OpenList, false);
        const std::string profSys = StrikeSystemFor(*system);

        const Range widths = Common(rules[1], rules[3]);
        // Trapezium heights come from side 2 alone; other shapes take what sides 0 and 2 both
        // allow, as widths take sides 1 and 3.
        const Range heights = shape == TShapeCode::TrapeziumLeftLow
                                  ? Range{rules[2].MinSize, rules[2].MaxSize}
                                  : Common(rules[0], rules[2]);
        std::vector<Size> grid;
        for (int w : Grid(widths))
            for (int h : Grid(heights))
                for (bool semicircle : {true, false}) {
                    // An arch is tried as a semicircle only if side 1 allows a full radius, and as
                    // a segment only if it allows a half radius; other shapes keep only the
                    // non-semicircle entry. An arch allowing neither gives an empty grid and
                    // nothing computed.
                    if (shape == TShapeCode::Arch ? (semicircle ? !rules[1].FullRadius : !rules[1].HalfRadius)
                                                  : !semicircle)
                        continue;
                    const bool inside =
                        w >= widths.Min && w <= widths.Max && h >= heights.Min && h <= heights.Max;
                    grid.push_back({w, h, semicircle, inside});
                }

        // The swept sash gets a handle only when its layout is the main one; the partner always
        // gets one.
        TkvfFurnChoice swept = ChoiceFor(*host, *system, dorn, part, layout.Main);
        TkvfFurnChoice other;
        Range otherWidths;
        if (partner != nullptr) {
            other = ChoiceFor(*partner, *system, dorn, nullptr, true);
            const std::vector<TSideRow> partnerRules = ReadSideRows(dm_.T_FrnSide, partner->ID);
            // A partner without four side rules leaves otherWidths at 0 to 0.
            if (partnerRules.size() == 4)
                otherWidths = Common(partnerRules[1], partnerRules[3]);
        }

        // Choices accumulates over the whole run, so only the difference belongs to this complect.
        const int choicesBefore = prompter_.Choices;
        for (const Size& size : grid) {
            TkvfOrder order;
            order.OuterProfColor = system->BaseColor;
            order.InnerProfColor = system->BaseColor;
            TkvfConstruction& position = order.AddPosition();
            const int otherWidth =
                partner != nullptr ? std::clamp(size.Width, otherWidths.Min, otherWidths.Max) : size.Width;
            // Integer division: width 801 and height 400 give 400 - 400 = 0, refused.
            if (shape == TShapeCode::TrapeziumLeftLow && size.Height - size.Width / 2 < 1) {
                ++result.Refused; // no room for the left side
                continue;
            }
            Build(position, shape, layout, size, otherWidth, dorn);
            TkvfFlugel& sash = layout.Sash == 1 ? position.LeftFlugel : position.RightFlugel;
            // A size the lookups reject counts as refused, never as an error; accepted sizes
            // outside the side ranges are counted but not computed.
            if (!lookups_.ComplectFitsSash(sash, host->ID)) {
                ++result.Refused;
                continue;
            }
            if (!size.Inside) {
                ++result.AcceptedOutside;
                continue;
            }
            ++result.Computed;
            const TkvfFurnChoice& left = layout.Sash == 1 ? swept : other;
            const TkvfFurnChoice& right = layout.Sash == 1 ? other : swept;
            try {
                position.SetFurn(lookups_, engine_, system->ID, profSys, system->BaseColor, falz, stulp, open,
                                 70, 70, left, right);
            } catch (const std::exception& e) {
                // Every error is counted; only the first one's size and message are kept.
                if (result.Errors++ == 0) {
                    result.FirstErrorWidth = size.Width;
                    result.FirstErrorHeight = size.Height;
                    result.FirstError = e.what();
                }
            }
        }
        result.Choices = prompter_.Choices - choicesBefore;
        return result;
    }

    TDM& dm_;
    ChoiceCounter prompter_;
    CatalogLookups lookups_;
    FittingsEngine engine_;
    TkvfCurrencyList currencies_;
    std::vector<ComplectRow> complects_;
};

} // namespace

bool ComplectSweep::Clean() const {
    switch (Result) {
    case Outcome::Swept:
        // At least one computed size is needed, so a complect whose grid was all refused is not
        // clean.
        return Errors == 0 && AcceptedOutside == 0 && Choices == 0 && Computed > 0;
    case Outcome::NotFourSided:
        // Complects not swept for their side-rule count are clean; a missing host, system or
        // partner is not.
        return true;
    case Outcome::NoHost:
    case Outcome::NoSystem:
    case Outcome::NoPairPartner:
        break;
    }
    return false;
}

bool SweepCatalog(TDM& dm, Prompter& prompter, const std::function<void(const ComplectSweep&)>& done) {
    // Each call builds a new Sweep, reloading currencies and complects.
    return Sweep(dm, prompter).Run(done);
}

} // namespace kvf
