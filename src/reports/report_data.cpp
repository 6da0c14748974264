/*
 * Connects the band report engine to order and selection data. Five data sets walk cursors over
 * order positions, selection items, a position's compositions, a composition's items and the lines
 * of a material list. GetValue answers template names from one static table, in which each entry
 * pairs a guard with a getter. UserFunction handles the template's functions and evaluates their
 * argument texts through Report->Calc. AttachReport wires all of this into a TReport, and
 * SetReportObject chooses the order or the selection and clears the cursors. The money helpers
 * round each factor to the currency's decimals before multiplying, so totals match the printed
 * figures.
 */
#include "reports/report_data.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/ole_date.h"
#include "base/prompter.h"
#include "base/stored_path.h"
#include "base/text.h"
#include "catalog/field.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/setup.h"
#include "drawing/sketch.h"
#include "model/construction.h"
#include "model/flugel.h"
#include "model/furn_comp.h"
#include "model/furn_item.h"
#include "model/order.h"
#include "reports/amount_in_words.h"
#include "reports/report_expression.h"
#include "reports/shown_money.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

namespace kvf {

namespace {

// The functions UserFunction answers besides the "_INIT_" family; any other name returns nothing,
// so the engine treats it as unknown.
const std::set<std::string>& knownFunctions() {
    static const std::set<std::string> names = {"_LOADLOGO",
                                                "_MONEYBYWORD_RUS",
                                                "_FORMATMONEY",
                                                "_GETCATALOG_FIELDBYID",
                                                "_GETCATALOG_FIELDLISTBYID",
                                                "_GETSYSPROP_FIELDLISTBYID",
                                                "_REPLACESTR",
                                                "_GETFURNITEM_FIELDBYID"};
    return names;
}

Variant text(const std::string& s) {
    return Variant::FromText(s);
}

// A stored single as the real it was meant to be: 4.8f reads 4.8, not 4.80000019.
Variant single(float value) {
    // to_chars writes the shortest text that reads back as the same float, and parsing that text
    // as a double gives the decimal value: 4.8f becomes "4.8" and then 4.8. If parsing fails,
    // widened keeps the plain widened float.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double widened = value;
    std::from_chars(buffer, result.ptr, widened);
    return Variant::FromReal(widened);
}

// A quantity as templates print it ("0.###"): its stored single to three decimals.
Money shownQuantity(float quantity) {
    // The stored single is widened first, so 2.5f becomes 2.5 and 0.1f becomes 0.1, and only then
    // is it rounded to three decimals.
    return Money::FromDouble(single(quantity).AsDouble()).Rounded(3);
}

// The width or the height of a position or a sash, in mm.
template <class Shape> Variant sizeOf(const Shape& shape, bool width) {
    // GetSize fills both sizes; the flag picks which one is returned as an integer.
    std::int32_t w = 0;
    std::int32_t h = 0;
    shape.GetSize(w, h);
    return Variant::FromInteger(width ? w : h);
}

// The size of a composition's sash; empty without one.
Variant sashSize(const TkvfFurnComp& comp, bool width) {
    // Without a sash (a null Flugel) the value is an empty Variant, not zero.
    return comp.Flugel ? sizeOf(*comp.Flugel, width) : Variant();
}

// When a group of variables has a value; at other times its names read as empty.
bool always(const TDM_Report&) {
    return true;
}
bool onOrder(const TDM_Report& r) {
    return r.Order != nullptr;
}
bool onSelectionItem(const TDM_Report& r) {
    return r.CurSelItem != nullptr;
}
// In a selection report the position is the selection item's.
bool onPosition(const TDM_Report& r) {
    // CurPos is set by NextPos for an order and by selectSelItem for a selection, so a position
    // only counts while one of the two objects is set.
    return r.CurPos && (r.Order || r.CurSelItem);
}
bool onSelection(const TDM_Report& r) {
    return r.Selection != nullptr;
}
bool onMatList(const TDM_Report& r) {
    return r.MatList != nullptr;
}
bool onMatLine(const TDM_Report& r) {
    // After the last Next, MatIndex runs one past the end; this test keeps matLine from indexing
    // outside the list.
    return r.MatList && r.MatIndex >= 0 && r.MatIndex < static_cast<int>(r.MatList->size());
}
bool onComp(const TDM_Report& r) {
    return r.CurComp != nullptr;
}
bool onCompItem(const TDM_Report& r) {
    // The same bound for CompItemIndex, which also passes the end once the items are exhausted.
    return r.CurComp && r.CompItemIndex >= 0 && r.CompItemIndex < r.CurComp->ItemCount();
}

// Empty parts are kept: "a;;b" gives {"a", "", "b"}, "a;" gives {"a", ""}, and "" gives one empty
// part.
std::vector<std::string> splitAt(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(separator, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// The named field of the table's current row; nothing when the table has no such field.
std::optional<Variant> fieldOf(Table& table, const std::string& field) {
    if (field.empty() || (!table.HasDataField(field) && !table.HasLookupField(field)))
        return std::nullopt;
    return ValueAsVariant(table.Field(field), table.FieldValue(field));
}

// Drawing callback handed to sketch views by BeforePrint; a null construction draws nothing.
void drawSketch(Canvas& canvas, int left, int top, int right, int bottom, const TkvfConstruction* object) {
    if (object)
        Draw(canvas, *object, left, top, right, bottom, 1, soAll);
}

} // namespace

// Dates go through FormatDate, booleans become "true" or "false", and currency uses Format4; every
// other type goes through ReportText.
std::string ReportValueText(const Variant& value) {
    switch (value.Type()) {
    case VariantType::Date:
        return FormatDate(value.AsDouble());
    case VariantType::Boolean:
        return value.AsBool() ? "true" : "false";
    case VariantType::Currency:
        return value.AsMoney().Format4();
    default:
        return ReportText(value);
    }
}

// Order positions and selection items skip entries that are not Included, and their end test is a
// null cursor. The item and material sets move an index instead and end once it passes count - 1.
TDM_Report::TDM_Report(TDM& dm, const TkvfSetup& setup, const TkvfPaths& paths, Prompter& prompter)
    : dm_(dm), setup_(setup), paths_(paths), prompter_(prompter), lookups_(dm) {
    frdOrderPosSpec.OnFirst = [this] { FirstPos(); };
    frdOrderPosSpec.OnNext = [this] { NextPos(); };
    frdOrderPosSpec.OnCheckEOF = [this] { return CurPos == nullptr; };
    frdSelPosSpec.OnFirst = [this] { FirstSelItem(); };
    frdSelPosSpec.OnNext = [this] { NextSelItem(); };
    frdSelPosSpec.OnCheckEOF = [this] { return CurSelItem == nullptr; };
    frdFrameFurnCompSpec.OnFirst = [this] { FirstComp(); };
    frdFrameFurnCompSpec.OnNext = [this] { NextComp(); };
    frdFrameFurnCompSpec.OnCheckEOF = [this] { return CurComp == nullptr; };
    // First resets the index for each composition, so items restart at 0 whenever the outer band
    // moves on.
    frdFurnCompItemSpec.OnFirst = [this] { CompItemIndex = 0; };
    frdFurnCompItemSpec.OnNext = [this] { ++CompItemIndex; };
    frdFurnCompItemSpec.OnPrior = [this] { --CompItemIndex; };
    // With no composition this is true at once. An empty composition gives ItemCount() - 1 = -1,
    // so index 0 is already past the end.
    frdFurnCompItemSpec.OnCheckEOF = [this] { return !CurComp || CompItemIndex > CurComp->ItemCount() - 1; };
    frdOrderMatList.OnFirst = [this] { MatIndex = 0; };
    frdOrderMatList.OnNext = [this] { ++MatIndex; };
    frdOrderMatList.OnPrior = [this] { --MatIndex; };
    frdOrderMatList.OnCheckEOF = [this] {
        return !MatList || MatIndex > static_cast<int>(MatList->size()) - 1;
    };
}

TDM_Report::~TDM_Report() = default;

// Resets the object and position cursors only. MatList, MatIndex and CompItemIndex keep their
// values, and ResetReport is what drops the list.
void TDM_Report::clearCursors() {
    Order = nullptr;
    Selection = nullptr;
    PosIndex = -1;
    CurPos = nullptr;
    SelIndex = -1;
    CurSelItem = nullptr;
    selPosition_ = {};
    CurComp = nullptr;
}

// Lookups price in the order's currency from then on; a null order leaves the previous pricing in
// place.
void TDM_Report::SetReportObject(TkvfOrder* order) {
    clearCursors();
    Order = order;
    if (order)
        lookups_.SetPricing({&order->Currencies, order->CurrencyID});
}

void TDM_Report::SetReportObject(TkvfOrderSelection* selection) {
    clearCursors();
    Selection = selection;
    if (selection)
        lookups_.SetPricing({&selection->Currencies, selection->CurrencyID});
}

// Each callback captures this, so this object must outlive the report's use of them. The data-set
// names are the ones a template's band "source" must name.
void TDM_Report::AttachReport(TReport& report) {
    Report = &report;
    report.OnGetValue = [this](const std::string& name, Variant& value) { return GetValue(name, value); };
    report.OnUserFunction = [this](const std::string& name, const std::vector<std::string>& args) {
        return UserFunction(name, args);
    };
    report.OnBeforePrint = [this](TReportView& view) { BeforePrint(view); };
    report.SetDataSet("frdOrderPosSpec", &frdOrderPosSpec);
    report.SetDataSet("frdSelPosSpec", &frdSelPosSpec);
    report.SetDataSet("frdFrameFurnCompSpec", &frdFrameFurnCompSpec);
    report.SetDataSet("frdFurnCompItemSpec", &frdFurnCompItemSpec);
    report.SetDataSet("frdOrderMatList", &frdOrderMatList);
}

// Only the order and the material list are dropped here; Selection and the other cursors stay
// until the next SetReportObject.
void TDM_Report::ResetReport() {
    Order = nullptr;
    MatList.reset();
}

// Starting at -1 makes NextPos scan from position 0.
void TDM_Report::FirstPos() {
    PosIndex = -1;
    NextPos();
}

// Scans forward from the last index for the next Included position. For example, if position 0 is
// excluded and position 1 included, CurPos becomes position 1 and PosIndex 1. With none left,
// PosIndex is set to Count(), so later calls find nothing and CurPos stays null, which ends the
// data set.
void TDM_Report::NextPos() {
    CurPos = nullptr;
    if (!Order)
        return;
    for (int i = PosIndex + 1; i < Order->Count(); ++i) {
        if (Order->Position(i).Included) {
            PosIndex = i;
            CurPos = &Order->Position(i);
            return;
        }
    }
    PosIndex = Order->Count();
}

// The position comes from the selection item's order file, looked up in the orders directory.
// CurPos is taken from selPosition_, and NextSelItem and clearCursors reset the two together.
void TDM_Report::selectSelItem(int index) {
    SelIndex = index;
    CurSelItem = &Selection->Item(index);
    selPosition_ = Selection->GetPosition(*CurSelItem, paths_.OrdersDir, prompter_);
    CurPos = selPosition_.Position;
}

void TDM_Report::FirstSelItem() {
    SelIndex = -1;
    NextSelItem();
}

// The three cursors are cleared first, so a missing selection or the end of the list leaves no
// stale position for the _POS_ names.
void TDM_Report::NextSelItem() {
    CurSelItem = nullptr;
    CurPos = nullptr;
    selPosition_ = {};
    if (!Selection)
        return;
    for (int i = SelIndex + 1; i < Selection->Count(); ++i) {
        if (Selection->Item(i).Included) {
            selectSelItem(i);
            return;
        }
    }
    SelIndex = Selection->Count();
}

// Compositions come from the current position; without one the set is empty at once.
void TDM_Report::FirstComp() {
    CurComp = CurPos ? CurPos->FirstComp() : nullptr;
}

void TDM_Report::NextComp() {
    // Advances only while a composition is current, through the position's own NextComp. Once
    // CurComp is null, it stays null until the next FirstComp.
    CurComp = CurPos && CurComp ? CurPos->NextComp() : nullptr;
}

// Builds a fresh list on every call, from the order or the selection as the flag says, then sorts
// it. A KvfError is shown through the prompter and leaves the list with whatever was added by
// then, possibly unsorted. MatIndex is left alone; the data set's First sets it to 0.
void TDM_Report::InitMatList(bool selection, bool byName) {
    MatList = std::make_unique<TkvfMatList>();
    try {
        if (!selection && Order)
            Order->AddMatListTo(MatList.get(), &prompter_);
        if (selection && Selection)
            Selection->AddMatListTo(MatList.get(), lookups_, paths_.OrdersDir, prompter_);
        if (byName)
            SortByName(lookups_, *MatList);
        else
            SortByID(*MatList);
    } catch (const KvfError& e) {
        prompter_.Error(e.what());
    }
}

// Names are matched upper-cased. An unknown name returns false so the engine can report it; a
// known name whose guard fails returns true with an empty value.
bool TDM_Report::GetValue(const std::string& rawName, Variant& value) {
    const auto found = variables().find(AnsiUpperCase(rawName));
    if (found == variables().end())
        return false;
    const Variable& variable = found->second;
    value = variable.Active(*this) ? variable.Get(*this) : Variant();
    return true;
}

// Valid only while onMatLine holds, since the index is not checked here.
const TkvfMatListItem& TDM_Report::matLine() const {
    return *(*MatList)[static_cast<size_t>(MatIndex)];
}

// Valid only while onCompItem holds.
const TkvfFurnItem& TDM_Report::compItem() const {
    return CurComp->Item(CompItemIndex);
}

// The table is built once, on the first call, and shared by every instance. Its getters take the
// TDM_Report as an argument instead of capturing it, so they always read the instance that asks.
const std::map<std::string, TDM_Report::Variable>& TDM_Report::variables() {
    using R = TDM_Report;
    // Turns a pointer to a string member of TkvfSetup into a getter that returns that member as
    // text.
    const auto firm = [](const std::string TkvfSetup::*field) {
        return [field](R& r) { return text(r.setup_.*field); };
    };
    // Catalog field of the current material line's article, looked up by its ID.
    const auto matField = [](const char* field) {
        return [field](R& r) { return r.lookups_.GetCatalogField(r.matLine().ID, field, true); };
    };
    const auto itemField = [](const char* field) {
        return [field](R& r) { return r.lookups_.GetCatalogField(r.compItem().ID, field, true); };
    };
    static const std::map<std::string, Variable> table = {
        {"_KVF_CONFIGNAME", {always, [](R& r) { return text(r.paths_.ConfigName); }}},
        {"_KVF_FIRMNAME", {always, firm(&TkvfSetup::Name)}},
        {"_KVF_ADDRESS", {always, firm(&TkvfSetup::Address)}},
        {"_KVF_JUSTADDRESS", {always, firm(&TkvfSetup::JustAddress)}},
        {"_KVF_ZIPCODE", {always, firm(&TkvfSetup::ZipCode)}},
        {"_KVF_PHONE_1", {always, firm(&TkvfSetup::Phone1)}},
        {"_KVF_PHONE_2", {always, firm(&TkvfSetup::Phone2)}},
        {"_KVF_PHONE_3", {always, firm(&TkvfSetup::Phone3)}},
        {"_KVF_FAX", {always, firm(&TkvfSetup::Fax)}},
        {"_KVF_PHONES", {always, [](R& r) { return text(r.setup_.PhonesLine()); }}},
        {"_KVF_EMAIL", {always, firm(&TkvfSetup::EMail)}},
        {"_KVF_INTERNET", {always, firm(&TkvfSetup::Internet)}},
        {"_KVF_INN", {always, firm(&TkvfSetup::INN)}},
        {"_KVF_ACCOUNT", {always, firm(&TkvfSetup::Account)}},
        {"_KVF_DIRECTOR", {always, firm(&TkvfSetup::Director)}},
        {"_KVF_BOOKKEEPER", {always, firm(&TkvfSetup::BookKeeper)}},

        {"_ORDER_NO", {onOrder, [](R& r) { return text(r.Order->OrderNo); }}},
        {"_ORDER_ALTNO", {onOrder, [](R& r) { return text(r.Order->AltOrderNo); }}},
        {"_ORDER_CUSTOMER", {onOrder, [](R& r) { return text(r.Order->Customer); }}},
        {"_ORDER_OBJ", {onOrder, [](R& r) { return text(r.Order->ObjectName); }}},
        {"_ORDER_ADDRESS", {onOrder, [](R& r) { return text(r.Order->Address); }}},
        {"_ORDER_PHONE", {onOrder, [](R& r) { return text(r.Order->Phones); }}},
        {"_ORDER_REMARK", {onOrder, [](R& r) { return text(r.Order->Remark); }}},
        {"_ORDER_DATE", {onOrder, [](R& r) { return Variant::FromDate(r.Order->RegDate); }}},
        {"_ORDER_FURNSYS", {onOrder, [](R& r) { return text(r.lookups_.GetSystemName(r.Order->FurnSys)); }}},
        {"_ORDER_FURNCOLOR",
         {onOrder, [](R& r) { return text(r.lookups_.GetColorName(r.Order->FurnColor)); }}},
        {"_ORDER_PROFSYS",
         {onOrder, [](R& r) { return text(r.lookups_.GetStrikeSystemName(r.Order->ProfSys)); }}},
        {"_ORDER_PRICEGROUPNO", {onOrder, [](R& r) { return Variant::FromInteger(r.Order->PriceGroupNo); }}},
        {"_ORDER_GETTOTALNDS", {onOrder, [](R& r) { return Variant::FromBoolean(r.Order->GetTotalNDS); }}},
        {"_ORDER_SHOWINCLUDENDS",
         {onOrder, [](R& r) { return Variant::FromBoolean(r.Order->ShowIncludeNDS); }}},
        {"_ORDER_NDSTAX", {onOrder, [](R& r) { return single(r.Order->NDSTax); }}},
        {"_ORDER_CURRENCY",
         {onOrder, [](R& r) { return text(r.lookups_.GetCurrencyName(r.Order->CurrencyID)); }}},
        {"_ORDER_TOTAL", {onOrder, [](R& r) { return Variant::FromCurrency(r.shownOrderTotal()); }}},
        {"_ORDER_TOTALNDS", {onOrder, [](R& r) { return Variant::FromCurrency(r.shownOrderNDS()); }}},
        {"_ORDER_TOTALWITHNDS",
         {onOrder, [](R& r) { return Variant::FromCurrency(r.shownOrderTotal() + r.shownOrderNDS()); }}},

        {"_POS_ORDERNO", {onSelectionItem, [](R& r) { return text(r.CurSelItem->OrderNo); }}},
        {"_POS_NO", {onPosition, [](R& r) { return text(r.CurPos->No); }}},
        {"_POS_NAME", {onPosition, [](R& r) { return text(r.CurPos->Name); }}},
        {"_POS_NUMBER", {onPosition, [](R& r) { return Variant::FromInteger(r.CurPos->Number); }}},
        {"_POS_OBJECTTYPE", {onPosition, [](R& r) { return Variant::FromInteger(r.CurPos->ObjectType); }}},
        {"_POS_NOTE", {onPosition, [](R& r) { return text(JoinLines(r.CurPos->Note)); }}},
        {"_POS_PROFSYS",
         {onPosition, [](R& r) { return text(r.lookups_.GetStrikeSystemName(r.CurPos->ProfSys)); }}},
        {"_POS_FURNSYS",
         {onPosition, [](R& r) { return text(r.lookups_.GetSystemName(r.CurPos->FurnSys)); }}},
        {"_POS_COLOR", {onPosition, [](R& r) { return text(r.lookups_.GetColorName(r.CurPos->Color)); }}},
        {"_POS_WIDTH", {onPosition, [](R& r) { return sizeOf(*r.CurPos, true); }}},
        {"_POS_HEIGHT", {onPosition, [](R& r) { return sizeOf(*r.CurPos, false); }}},
        {"_POS_PRICE", {onPosition, [](R& r) { return Variant::FromCurrency(r.shownPrice(*r.CurPos)); }}},
        {"_POS_TOTAL",
         {onPosition, [](R& r) { return Variant::FromCurrency(r.shownPositionTotal(*r.CurPos)); }}},

        {"_SEL_NO", {onSelection, [](R& r) { return text(r.Selection->SelNo); }}},
        {"_SEL_DATE", {onSelection, [](R& r) { return Variant::FromDate(r.Selection->SelDate); }}},
        {"_SEL_NAME", {onSelection, [](R& r) { return text(r.Selection->SelName); }}},
        {"_SEL_NOTE", {onSelection, [](R& r) { return text(JoinLines(r.Selection->Note)); }}},
        // Read from the order files: an item whose file cannot be read adds nothing.
        {"_SEL_ORDERLIST",
         {onSelection,
          [](R& r) { return text(r.Selection->OrderNumbers(r.paths_.OrdersDir, r.prompter_)); }}},
        {"_SEL_PRICEGROUPNO",
         {onSelection, [](R& r) { return Variant::FromInteger(r.Selection->PriceGroupNo); }}},
        {"_SEL_NDSTAX", {onSelection, [](R& r) { return single(r.Selection->NDSTax); }}},
        {"_SEL_CURRENCY",
         {onSelection, [](R& r) { return text(r.lookups_.GetCurrencyName(r.Selection->CurrencyID)); }}},

        {"_OMS_ID", {onMatLine, [](R& r) { return text(r.matLine().ID); }}},
        {"_OMS_ARTICLE", {onMatLine, matField("Article")}},
        {"_OMS_PRODARTICLE", {onMatLine, matField("ProdArticle")}},
        {"_OMS_PRODARTICLE1", {onMatLine, matField("ProdArticle1")}},
        {"_OMS_PRODARTICLE2", {onMatLine, matField("ProdArticle2")}},
        {"_OMS_PRODARTICLE3", {onMatLine, matField("ProdArticle3")}},
        {"_OMS_NAME",
         {onMatLine, [](R& r) { return text(r.lookups_.GetArticleName(r.matLine().ID, true)); }}},
        {"_OMS_UNIT",
         {onMatLine, [](R& r) { return text(r.lookups_.GetArticleInfo(r.matLine().ID, true).Unit); }}},
        {"_OMS_NUMBER", {onMatLine, [](R& r) { return single(r.matLine().Quantity); }}},
        {"_OMS_PRICE", {onMatLine, [](R& r) { return Variant::FromCurrency(r.matLine().Price); }}},
        {"_OMS_COST", {onMatLine, [](R& r) { return Variant::FromCurrency(r.matLine().Cost); }}},
        {"_OMS_SHOWNNUMBER",
         {onMatLine, [](R& r) { return Variant::FromReal(shownQuantity(r.matLine().Quantity).ToDouble()); }}},
        {"_OMS_SHOWNPRICE",
         {onMatLine,
          [](R& r) { return Variant::FromCurrency(r.matLine().Price.Rounded(r.shownDecimals())); }}},
        {"_OMS_SHOWNCOST", {onMatLine, [](R& r) { return Variant::FromCurrency(r.shownCost(r.matLine())); }}},
        // Also after the list's last line, for its footer.
        {"_OMS_SHOWNTOTAL",
         {onMatList,
          [](R& r) {
              // Adds up shownCost of every line, so the footer equals the sum of the printed
              // costs. An empty list gives zero.
              Money total;
              for (const auto& item : *r.MatList)
                  total += r.shownCost(*item);
              return Variant::FromCurrency(total);
          }}},

        {"_CFCS_FALZSIZE_WIDTH", {onComp, [](R& r) { return sashSize(*r.CurComp, true); }}},
        {"_CFCS_FALZSIZE_HEIGHT", {onComp, [](R& r) { return sashSize(*r.CurComp, false); }}},
        {"_CFCS_HANDLEHEIGHT",
         {onComp,
          [](R& r) {
              // Without a sash this reads 0, while the sash sizes above read empty.
              return Variant::FromInteger(r.CurComp->Flugel ? r.CurComp->Flugel->GetHandleHeight() : 0);
          }}},
        {"_CFCS_FURNSYS", {onComp, [](R& r) { return text(r.lookups_.GetSystemName(r.CurComp->FurnSys)); }}},
        {"_CFCS_PROFSYS",
         {onComp, [](R& r) { return text(r.lookups_.GetStrikeSystemName(r.CurComp->ProfSys)); }}},
        {"_CFCS_FURNCOLOR", {onComp, [](R& r) { return text(r.lookups_.GetColorName(r.CurComp->Color)); }}},
        {"_CFCS_COMPLECTNAME",
         {onComp,
          [](R& r) {
              // Only the name is used here; the printable flag is discarded.
              bool printable = false;
              return text(r.lookups_.GetComplectPrintName(r.CurComp->Complect, printable));
          }}},
        {"_CFCS_PRINTABLE",
         {onComp,
          [](R& r) {
              // Same lookup as _CFCS_COMPLECTNAME, but only the flag is kept.
              bool printable = false;
              r.lookups_.GetComplectPrintName(r.CurComp->Complect, printable);
              return Variant::FromBoolean(printable);
          }}},
        {"_CFCS_PROPERTY", {onComp, [](R& r) { return text(r.propertyList(true)); }}},
        {"_CFCS_ALLPROPERTY", {onComp, [](R& r) { return text(r.propertyList(false)); }}},

        {"_FCIS_INDEX", {onCompItem, [](R& r) { return Variant::FromInteger(r.CompItemIndex); }}},
        {"_FCIS_ID", {onCompItem, [](R& r) { return text(r.compItem().ID); }}},
        {"_FCIS_ARTICLE", {onCompItem, itemField("Article")}},
        {"_FCIS_PRODARTICLE", {onCompItem, itemField("ProdArticle")}},
        {"_FCIS_PRODARTICLE1", {onCompItem, itemField("ProdArticle1")}},
        {"_FCIS_PRODARTICLE2", {onCompItem, itemField("ProdArticle2")}},
        {"_FCIS_PRODARTICLE3", {onCompItem, itemField("ProdArticle3")}},
        {"_FCIS_NAME", {onCompItem, itemField("Name")}},
        {"_FCIS_SHORTNAME", {onCompItem, itemField("ShortName")}},
        {"_FCIS_GOST", {onCompItem, itemField("GOST")}},
        {"_FCIS_UNIT", {onCompItem, itemField("Unit")}},
        {"_FCIS_PRINTABLE", {onCompItem, itemField("Printable")}},
        {"_FCIS_SIDENO", {onCompItem, [](R& r) { return Variant::FromInteger(r.compItem().SideNo); }}},
        {"_FCIS_PARENTCOMPLECT", {onCompItem, [](R& r) { return text(r.compItem().ParentComplect); }}},
        {"_FCIS_PARENTCOMPLECT_NAME",
         {onCompItem,
          [](R& r) {
              // The name starts empty and is printed as it stands after the lookup.
              std::string name;
              r.lookups_.TryGetComplectName(r.compItem().ParentComplect, name);
              return text(name);
          }}},
        {"_FCIS_LENGTH", {onCompItem, [](R& r) { return single(r.compItem().Length); }}},
        {"_FCIS_COUNT", {onCompItem, [](R& r) { return Variant::FromInteger(r.compItem().Count); }}},
        {"_FCIS_HISTORY", {onCompItem, [](R& r) { return text(r.compItem().History); }}},
        {"_FCIS_COMMENT", {onCompItem, [](R& r) { return text(r.compItem().Comment); }}},
    };
    return table;
}

// All property lines are joined with ';' and split again, so each line may itself hold several
// entries. An entry's id is its text from the third character on: "xx15" gives "15", and entries
// shorter than three characters are skipped. The id must parse as an integer and exist in
// T_SysProp, and with printableOnly its Printable field must be 1. Repeated ids are kept once, in
// first-seen order, and the result is joined with ';'.
std::string TDM_Report::propertyList(bool printableOnly) {
    std::string joined;
    for (const std::string& line : CurComp->Properties)
        joined += (joined.empty() ? "" : ";") + line;
    std::vector<std::string> found;
    Table& props = dm_.T_SysProp;
    for (const std::string& entry : splitAt(joined, ';')) {
        if (entry.size() < 3)
            continue;
        const std::string id = entry.substr(2);
        const std::optional<long long> key = ParseInteger(id);
        if (!key || !props.Locate("ID", {Value{int64_t{*key}}}))
            continue;
        if (printableOnly && props.AsInteger("Printable") != 1)
            continue;
        if (std::find(found.begin(), found.end(), id) == found.end())
            found.push_back(id);
    }
    std::string result;
    for (const std::string& id : found)
        result += (result.empty() ? "" : ";") + id;
    return result;
}

// Evaluates the argument's text as a report expression. A missing or blank argument, no attached
// report, or a failing evaluation all give "".
std::string TDM_Report::argument(const std::vector<std::string>& args, size_t i) {
    if (i >= args.size() || Trim(args[i]).empty() || !Report)
        return "";
    try {
        return ReportText(Report->Calc(args[i]));
    } catch (const KvfError&) {
        return "";
    }
}

// Evaluates the first argument as money; no argument, no report or an error gives zero.
Money TDM_Report::moneyArgument(const std::vector<std::string>& args) {
    if (args.empty() || !Report)
        return Money();
    try {
        return Report->Calc(args[0]).AsMoney();
    } catch (const KvfError&) {
        return Money();
    }
}

// The order's currency wins, then the selection's; with neither, currency 0 is looked up.
int TDM_Report::shownDecimals() {
    const int currency = Order ? Order->CurrencyID : Selection ? Selection->CurrencyID : 0;
    return lookups_.GetCurrencyDecimals(currency);
}

Money TDM_Report::shownPrice(const TkvfConstruction& position) {
    return position.Cost.Rounded(shownDecimals());
}

Money TDM_Report::shownPositionTotal(const TkvfConstruction& position) {
    // The count is scaled by 10000 into Money's raw units, so 3 pieces become raw 30000. It is
    // multiplied by the already rounded price and the product rounded to the currency's decimals.
    return ShownProduct(shownPrice(position), Money::FromRaw(int64_t{position.Number} * 10000),
                        shownDecimals());
}

// Price is rounded to the currency's decimals and quantity to three before the product, so the
// cost equals the printed price times the printed quantity.
Money TDM_Report::shownCost(const TkvfMatListItem& item) {
    return ShownProduct(item.Price.Rounded(shownDecimals()), shownQuantity(item.Quantity), shownDecimals());
}

// Only Included positions count, the same ones the positions data set prints.
Money TDM_Report::shownOrderTotal() {
    Money total;
    for (int i = 0; Order && i < Order->Count(); ++i)
        if (Order->Position(i).Included)
            total += shownPositionTotal(Order->Position(i));
    return total;
}

// Zero unless there is an order that asks for total NDS. The rate is read as its decimal value, so
// a stored 20.0f is the percent 20.
Money TDM_Report::shownOrderNDS() {
    if (!Order || !Order->GetTotalNDS)
        return Money();
    const Money percent = Money::FromDouble(single(Order->NDSTax).AsDouble());
    return ShownPercent(shownOrderTotal(), percent, shownDecimals());
}

// Function names are matched upper-cased.
std::optional<Variant> TDM_Report::UserFunction(const std::string& rawName,
                                                const std::vector<std::string>& args) {
    const std::string name = AnsiUpperCase(rawName);
    // Any name containing "_INIT_" returns an empty value; only the two material-list names do any
    // work.
    if (name.find("_INIT_") != std::string::npos) {
        if (name == "_INIT_ORDERMATLIST" || name == "_INIT_SELMATLIST")
            InitMatList(name == "_INIT_SELMATLIST", argument(args, 0) == "SORT_BY_NAME");
        return Variant();
    }
    if (!knownFunctions().count(name))
        return std::nullopt;

    if (name == "_LOADLOGO") {
        // Acts on the view named LogoPicture. The setup path's backslashes become slashes and the
        // path is joined to the catalog folder. The view's file changes only when that file
        // exists; otherwise it keeps its own.
        auto* logo = Report ? dynamic_cast<TPictureView*>(Report->FindObject("LogoPicture")) : nullptr;
        if (logo && !setup_.ReportLogo.empty()) {
            std::string file = setup_.ReportLogo;
            std::replace(file.begin(), file.end(), '\\', '/');
            const std::string path = JoinPath(paths_.CatalogDir, file);
            if (std::filesystem::is_regular_file(path))
                logo->FileName = path;
        }
        return Variant();
    }
    // The first argument's money is formatted to the current currency's decimals.
    if (name == "_FORMATMONEY")
        return text(moneyArgument(args).FormatShown(shownDecimals()));
    if (name == "_MONEYBYWORD_RUS") {
        // The amount is evaluated even without an order, which then yields "". The words follow
        // the order's currency only.
        const Money amount = moneyArgument(args);
        if (!Order)
            return text("");
        CurrencyWords words;
        lookups_.GetCurrencyWords(Order->CurrencyID, words);
        return text(AmountInWords(CurrencyNames(words), amount));
    }
    // Replaces every non-overlapping match from left to right. For example, "a-b-c" with "-" to
    // "+": a match at 1 gives "a+" and start 2, a match at 3 gives "a+b+" and start 4, and the
    // tail "c" completes "a+b+c". An empty source or search text gives "".
    if (name == "_REPLACESTR") {
        const std::string source = argument(args, 0);
        const std::string from = argument(args, 1);
        const std::string to = argument(args, 2);
        if (source.empty() || from.empty())
            return text("");
        std::string result;
        size_t start = 0;
        for (size_t at = source.find(from); at != std::string::npos; at = source.find(from, start)) {
            result += source.substr(start, at - start) + to;
            start = at + from.size();
        }
        return text(result + source.substr(start));
    }

    const std::string first = argument(args, 0);
    const std::string fields = argument(args, 1);
    if (first.empty() || fields.empty())
        return text("???");
    // After FindArticle succeeds, the field is read from T_Catalog's current row.
    if (name == "_GETCATALOG_FIELDBYID") {
        if (!lookups_.FindArticle(first))
            return text("???");
        const std::optional<Variant> v = fieldOf(dm_.T_Catalog, fields);
        return v ? *v : text("???");
    }
    if (name == "_GETFURNITEM_FIELDBYID") {
        if (!dm_.T_FrnItem.Locate("ID", {Value{first}}))
            return text("???");
        const std::optional<Variant> v = fieldOf(dm_.T_FrnItem, fields);
        return v ? *v : text("???");
    }
    // Separator between list entries; an empty or missing third argument means a line break.
    std::string separator = argument(args, 2);
    if (separator.empty())
        separator = "\r\n";
    const std::vector<std::string> fieldNames = splitAt(fields, ';');
    // For each id, the values of every field are appended with nothing between them, and an
    // unknown field appears as its own name. The separator follows every id, found or not,
    // including the last: ids "A;B" with one field give "vA", separator, "vB", separator.
    if (name == "_GETCATALOG_FIELDLISTBYID") {
        std::string result;
        for (const std::string& id : splitAt(first, ';')) {
            if (lookups_.FindArticle(id)) {
                for (const std::string& field : fieldNames) {
                    const std::optional<Variant> v = fieldOf(dm_.T_Catalog, field);
                    result += v ? ReportText(*v) : field;
                }
            }
            result += separator;
        }
        return text(result);
    }
    // _GETSYSPROP_FIELDLISTBYID
    std::vector<std::string> entries;
    for (const std::string& id : splitAt(first, ';')) {
        const std::optional<long long> key = ParseInteger(id);
        if (!key || !dm_.T_SysProp.Locate("ID", {Value{int64_t{*key}}}))
            continue;
        for (const std::string& field : fieldNames) {
            const std::optional<Variant> v = fieldOf(dm_.T_SysProp, field);
            const std::string entry = v ? ReportText(*v) : field;
            if (std::find(entries.begin(), entries.end(), entry) == entries.end())
                entries.push_back(entry);
        }
    }
    std::string result;
    for (size_t i = 0; i < entries.size(); ++i)
        result += (i == 0 ? "" : separator) + entries[i];
    return text(result);
}

// Each sketch view gets the drawing callback and the current position. HasObject is set even when
// CurPos is null, and drawSketch then draws nothing.
void TDM_Report::BeforePrint(TReportView& view) {
    if (auto* sketch = dynamic_cast<TkvfFRDrawView*>(&view)) {
        sketch->DrawProc = drawSketch;
        sketch->DrawObject = CurPos;
        sketch->HasObject = true;
    }
}

} // namespace kvf
