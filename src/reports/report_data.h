#pragma once
// TDM_Report: the report data module. It serves one order or one selection
// at a time to report templates: named variables (GetValue), five record
// sources that drive the data bands, user functions (UserFunction, arguments
// as unevaluated expression texts) and the sketch views' drawing
// (BeforePrint). The names are the contract with the templates; each
// variable is one row of the table in variables() (its name, when it has a
// value, how it is read).
//
// Beyond the classic set, _POS_WIDTH and _POS_HEIGHT give a position's size
// in mm, and offers read money as the document shows it, rounded once to the
// currency's Dec (see shown_money.h), so that the printed figures add up:
//   _POS_PRICE           one piece's price, rounded
//   _POS_TOTAL           _POS_PRICE x _POS_NUMBER
//   _ORDER_TOTAL         the sum of _POS_TOTAL over the included positions
//   _ORDER_TOTALNDS      _ORDER_TOTAL x the VAT rate, rounded once (0 without VAT)
//   _ORDER_TOTALWITHNDS  _ORDER_TOTAL + _ORDER_TOTALNDS
//   _OMS_SHOWNNUMBER     _OMS_NUMBER to three decimals
//   _OMS_SHOWNPRICE      _OMS_PRICE rounded
//   _OMS_SHOWNCOST       _OMS_SHOWNPRICE x _OMS_SHOWNNUMBER, rounded once
//   _OMS_SHOWNTOTAL      the sum of _OMS_SHOWNCOST over the whole list (also
//                        after its last line, for the list's footer)
// _OMS_PRICE and _OMS_COST stay the list's exact four-decimal values. The
// user function _FORMATMONEY(amount) writes an amount with the currency's
// decimals and blanks between thousands ("57 270.94").

#include "base/variant.h"
#include "catalog/catalog_lookups.h"
#include "model/matlist_item.h"
#include "model/order_selection.h"
#include "reports/report.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvf {

class Prompter;
class TDM;
class TkvfConstruction;
class TkvfFurnComp;
class TkvfFurnItem;
class TkvfOrder;
class TkvfOrderSelection;
class TkvfOrderSelectionItem;
class TkvfSetup;
struct TkvfPaths;

class TDM_Report {
public:
    TDM_Report(TDM& dm, const TkvfSetup& setup, const TkvfPaths& paths, Prompter& prompter);
    ~TDM_Report();
    TDM_Report(const TDM_Report&) = delete;
    TDM_Report& operator=(const TDM_Report&) = delete;

    // Forgets both objects and the position and selection cursors, then keeps
    // the one given; its currency list and currency become the pricing context.
    void SetReportObject(TkvfOrder* order);
    void SetReportObject(TkvfOrderSelection* selection);
    // Makes this module the report's value provider, user-function and
    // before-print handler and its data sources.
    void AttachReport(TReport& report);
    // Forgets the order and frees the material list.
    void ResetReport();

    // A report variable (name in any case); false when no group knows it.
    // Names of a group that is not active now give an empty value.
    bool GetValue(const std::string& name, Variant& value);
    // A user function; nothing when the name is unknown, an empty value for a
    // function that returns none.
    std::optional<Variant> UserFunction(const std::string& name, const std::vector<std::string>& args);
    // Hands a sketch view the drawing routine and the current position.
    void BeforePrint(TReportView& view);

    // Record sources.
    TReportUserDataSet frdOrderPosSpec;
    TReportUserDataSet frdSelPosSpec;
    TReportUserDataSet frdFrameFurnCompSpec;
    TReportUserDataSet frdFurnCompItemSpec;
    TReportUserDataSet frdOrderMatList;

    TReport* Report = nullptr;
    TkvfOrder* Order = nullptr;
    TkvfOrderSelection* Selection = nullptr;
    int PosIndex = -1;
    TkvfConstruction* CurPos = nullptr;
    int SelIndex = -1;
    TkvfOrderSelectionItem* CurSelItem = nullptr;
    TkvfFurnComp* CurComp = nullptr;
    int CompItemIndex = 0;
    std::unique_ptr<TkvfMatList> MatList;
    int MatIndex = 0;

    // Cursor moves of the record sources, also used to place the cursors by hand.
    void FirstPos();
    void NextPos();
    void FirstSelItem();
    void NextSelItem();
    void FirstComp();
    void NextComp();
    // Builds the material list as _INIT_ORDERMATLIST / _INIT_SELMATLIST do.
    void InitMatList(bool selection, bool byName);

    CatalogLookups& Lookups() { return lookups_; }

private:
    // One report variable: whether it has a value now (else it reads as
    // empty) and how that value is read.
    struct Variable {
        bool (*Active)(const TDM_Report&);
        std::function<Variant(TDM_Report&)> Get;
    };
    // Every variable by its upper-case name: the one list of the names the templates may use.
    static const std::map<std::string, Variable>& variables();
    // The material list's line and the composition's item under their cursors.
    const TkvfMatListItem& matLine() const;
    const TkvfFurnItem& compItem() const;
    std::string propertyList(bool printableOnly);
    std::string argument(const std::vector<std::string>& args, size_t i);
    // The first argument evaluated as money; 0 when it fails.
    Money moneyArgument(const std::vector<std::string>& args);
    // Decimals of the order's or selection's currency, and its shown money.
    int shownDecimals();
    Money shownPrice(const TkvfConstruction& position);
    Money shownPositionTotal(const TkvfConstruction& position);
    Money shownCost(const TkvfMatListItem& item);
    Money shownOrderTotal();
    Money shownOrderNDS();
    void selectSelItem(int index);
    void clearCursors();

    TDM& dm_;
    const TkvfSetup& setup_;
    const TkvfPaths& paths_;
    Prompter& prompter_;
    CatalogLookups lookups_;
    // The order file read for the current selection item.
    TkvfLoadedPosition selPosition_;
    bool nextCompDone_ = false;
};

// The text `kvf report eval` prints for a value: dates dd.mm.yyyy, booleans
// true/false, money with four decimals, everything else as a report prints it.
std::string ReportValueText(const Variant& value);

} // namespace kvf
