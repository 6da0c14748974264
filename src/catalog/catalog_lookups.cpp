/*
 * Answers single-row questions about articles, prices, currencies, complects, systems, colours and
 * parameter lists. Each one locates a row in one of TDM's shared tables and reads that row's
 * columns straight after. Each Locate moves that table's current row, so the value has to be read
 * before any other lookup on the same table runs. Price lookups chain FindCurrencyRate,
 * ConvertAmount and GetPriceGroupPercent, keep amounts in Money's raw integer units and round
 * halves to even. Error texts are filled in by WithText and WithInt.
 */
#include "catalog/catalog_lookups.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/rounding.h"
#include "catalog/complect_rows.h"
#include "catalog/tdm.h"
#include "model/flugel.h"
#include "model/line.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

namespace kvf {

namespace {

// Puts the value in place of the first "%s" only, as plain text; a pattern without one comes back
// unchanged.
std::string WithText(const char* pattern, const std::string& value) {
    std::string s(pattern);
    size_t at = s.find("%s");
    return at == std::string::npos ? s : s.replace(at, 2, value);
}

// Does the same for the first "%d", written as a decimal number, as when group 7 goes into
// kNoPriceGroup.
std::string WithInt(const char* pattern, long long value) {
    std::string s(pattern);
    size_t at = s.find("%d");
    return at == std::string::npos ? s : s.replace(at, 2, std::to_string(value));
}

const char* const kNoOrderArticle =
    "В каталоге отсутствуют данные для [%s]!\r\n(Поиск [Артикул производителя] через [Код])";
const char* const kNoUnit = "В каталоге отсутствуют данные для [%s]!\r\n(Поиск [Ед.изм] через [Код])";
const char* const kNoName = "В каталоге отсутствуют данные для [%s]!\r\n(Поиск [Наименование] через [Код])";
const char* const kNoMaterial = "В каталоге не найден материал с кодом [%s]!";
const char* const kNoPriceGroup = "В каталоге ценовых групп отсутствуют данные для группы [%d]!";
const char* const kZeroRate = "Значение текущей валюты = 0!";
const char* const kNoComplect = "В БД комплектов фурнитур отсутствуют\r\nданные для комплекта [%s]";
const char* const kNoSystem = "В БД отсутствуют данные для системы [%s]!";
const char* const kNoFalz = "В БД параметров фальца отсутствуют данные для кода [%d]!";
const char* const kNoDorn = "В БД параметров дорнмасса отсутствуют данные для кода [%d]!";
const char* const kNoStulp = "В БД типов штульпа отсутствуют данные для кода [%d]!";
const char* const kNoOpen = "В БД типов открываний створок отсутствуют данные для кода [%d]!";

// Nearest integer of a long double, halves to even.
int64_t RoundHalfEven(long double x) {
    // The caller's rounding mode is saved and restored afterwards. The forced to-nearest mode
    // makes nearbyintl round halves to even (2.5 to 2, 3.5 to 4), and it does not leak out of this
    // call.
    int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    long double r = std::nearbyintl(x);
    std::fesetround(saved);
    // Results beyond about 9.2e18 are near the int64_t limit and would make the cast below
    // undefined, so they, NaN and infinities raise KvfError instead.
    if (!std::isfinite(static_cast<double>(r)) || std::fabs(static_cast<double>(r)) > 9.2e18)
        throw KvfError("Переполнение денежной величины");
    return static_cast<int64_t>(r);
}

} // namespace

// A null list gives 0 and an unknown currency gives -1, so the two cases stay apart. Null items
// are skipped and the first match wins.
float FindCurrencyRate(const TkvfCurrencyList* list, int currency) {
    if (!list)
        return 0;
    for (const auto& item : *list)
        if (item && item->CurrencyID == currency)
            return item->Rate;
    return -1;
}

// Gives the position of the first item with this currency, or -1 for a null list or no match.
int FindCurrencyIndex(const TkvfCurrencyList* list, int currency) {
    if (!list)
        return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i] && (*list)[i]->CurrencyID == currency)
            return static_cast<int>(i);
    return -1;
}

CatalogLookups::CatalogLookups(TDM& dm, CatalogPricing pricing) : dm_(dm), pricing_(pricing) {}

bool CatalogLookups::LocateText(Table& table, const char* field, const std::string& value) {
    return table.Locate(field, {Value{value}});
}

bool CatalogLookups::LocateInt(Table& table, const char* field, int value) {
    return table.Locate(field, {Value{int64_t{value}}});
}

// Positions T_Catalog on the article row. The Get methods read columns from that row, so nothing
// may move it between this call and their reads.
bool CatalogLookups::FindArticle(const std::string& code) {
    return LocateText(dm_.T_Catalog, "ID", code);
}

std::string CatalogLookups::GetOrderArticle(const std::string& code, int mode, bool silent) {
    if (!FindArticle(code)) {
        if (!silent)
            throw KvfError(WithText(kNoOrderArticle, code));
        return "";
    }
    Table& t = dm_.T_Catalog;
    // Mode 0 follows the row's UseArticle column: 2 picks ProdArticle2 and any other value picks
    // ProdArticle. Modes 1 and 2 pick a column directly, and any other mode gives empty text.
    switch (mode) {
    case 0:
        return t.AsInteger("UseArticle") == 2 ? t.AsString("ProdArticle2") : t.AsString("ProdArticle");
    case 1:
        return t.AsString("ProdArticle");
    case 2:
        return t.AsString("ProdArticle2");
    default:
        return "";
    }
}

ArticleInfo CatalogLookups::GetArticleInfo(const std::string& code, bool silent) {
    ArticleInfo info;
    if (!FindArticle(code)) {
        if (!silent)
            throw KvfError(WithText(kNoOrderArticle, code));
        // A silent miss gives an ArticleInfo with all four texts empty.
        return info;
    }
    Table& t = dm_.T_Catalog;
    info.ProdArticle = t.AsString("ProdArticle");
    info.ProdArticle2 = t.AsString("ProdArticle2");
    info.Unit = t.AsString("Unit");
    info.Name = t.AsString("Name");
    return info;
}

std::string CatalogLookups::GetArticleUnit(const std::string& code) {
    // There is no silent switch here: a missing article always raises KvfError.
    if (!FindArticle(code))
        throw KvfError(WithText(kNoUnit, code));
    return dm_.T_Catalog.AsString("Unit");
}

std::string CatalogLookups::GetArticleName(const std::string& code, bool silent) {
    if (!FindArticle(code)) {
        if (!silent)
            throw KvfError(WithText(kNoName, code));
        return "";
    }
    return dm_.T_Catalog.AsString("Name");
}

Money CatalogLookups::GetArticlePrice(const std::string& code, bool silent) {
    return GetArticlePrice(pricing_, code, silent);
}

Money CatalogLookups::GetArticlePrice(const CatalogPricing& pricing, const std::string& code, bool silent) {
    // The pricing currency's rate is taken first; it becomes the divisor in ConvertAmount below.
    Money current = Money::FromDouble(FindCurrencyRate(pricing.Currencies, pricing.CurrencyID));
    if (!FindArticle(code)) {
        if (!silent)
            throw KvfError(WithText(kNoName, code));
        return Money();
    }
    Table& t = dm_.T_Catalog;
    int currency = static_cast<int>(t.AsInteger("Currency"));
    Money price = Money::FromRaw(t.AsMoneyUnits("Price"));
    int group = static_cast<int>(t.AsInteger("PriceGrp"));
    // The stored price is converted from the article's own currency into the pricing currency. A
    // price group of 0 means no percentage is applied.
    Money p = ConvertAmount(pricing.Currencies, currency, current, price);
    if (group == 0)
        return p;
    Money percent = Money::FromDouble(GetPriceGroupPercent(group, 0));
    // p x (1 + percent / 100) in ten-thousandths, exactly, then rounded once.
    __int128 num = static_cast<__int128>(p.Raw()) * (1000000 + percent.Raw());
    // Integer division truncates toward zero. A negative remainder is raised by 1000000 and q
    // lowered by one, which gives floor division, so the test below sees 0 <= r < 1000000 for
    // negative prices too.
    __int128 q = num / 1000000, r = num % 1000000;
    if (r < 0) {
        r += 1000000;
        q -= 1;
    }
    // Ties go to the even quotient. Example: p raw 1000000 with 5 percent (raw 50000) gives num
    // 1050000000000, q 1050000 and r 0; a remainder of exactly 500000 rounds up only when q is
    // odd.
    if (r > 500000 || (r == 500000 && (q & 1)))
        q += 1;
    return Money::FromRaw(static_cast<int64_t>(q));
}

Variant CatalogLookups::GetCatalogField(const std::string& code, const std::string& fieldName, bool silent) {
    Table& t = dm_.T_Catalog;
    // An empty code or field name gives empty text without searching, and so does a name that the
    // table has neither as a data field nor as a lookup field. This holds even when silent is off.
    if (code.empty() || fieldName.empty())
        return Variant::FromText("");
    if (!t.HasDataField(fieldName) && !t.HasLookupField(fieldName))
        return Variant::FromText("");
    if (!FindArticle(code)) {
        if (!silent)
            throw KvfError(WithText(kNoMaterial, code));
        return Variant::FromText("");
    }
    const FieldDef& f = t.Field(fieldName);
    Value v = t.FieldValue(fieldName);
    // A blank text field gives empty text; blank fields of other kinds go through ValueAsVariant
    // like any other value.
    if (IsBlank(v) && IsTextKind(f.Kind))
        return Variant::FromText("");
    return ValueAsVariant(f, v);
}

bool CatalogLookups::IsVirtualArticle(const std::string& code) {
    // An article is virtual only when its Virtual column is exactly 1; an empty or unknown code is
    // never virtual.
    if (code.empty() || !FindArticle(code))
        return false;
    return dm_.T_Catalog.AsInteger("Virtual") == 1;
}

double CatalogLookups::GetPriceGroupPercent(int group, int index) {
    if (!LocateInt(dm_.T_PriceGrp, "GroupID", group))
        throw KvfError(WithInt(kNoPriceGroup, group));
    // Index 0 reads column Reduce_1 and index 2 reads Reduce_3; a missing group always raises
    // KvfError.
    return dm_.T_PriceGrp.AsFloat("Reduce_" + std::to_string(index + 1));
}

std::string CatalogLookups::GetCurrencyName(int currency) {
    return LocateInt(dm_.T_Currency, "ID", currency) ? dm_.T_Currency.AsString("Name") : "";
}

int CatalogLookups::GetCurrencyDecimals(int currency) {
    // An unknown currency falls back to 2 decimals.
    return LocateInt(dm_.T_Currency, "ID", currency) ? static_cast<int>(dm_.T_Currency.AsInteger("Dec")) : 2;
}

bool CatalogLookups::GetCurrencyWords(int currency, CurrencyWords& words) {
    if (!LocateInt(dm_.T_Currency, "ID", currency))
        return false;
    Table& t = dm_.T_Currency;
    words.Nominative = t.AsString("Nominative");
    words.Genitive = t.AsString("Genitive");
    words.GenitivePlural = t.AsString("GenitivePlural");
    words.Gender = static_cast<int>(t.AsInteger("Gender"));
    // The fractional-unit columns are optional: without them the names stay empty and DecGender
    // stays 0, while Dec is always read.
    const auto optionalText = [&t](const char* field) {
        return t.HasDataField(field) ? t.AsString(field) : std::string();
    };
    words.DecNominative = optionalText("DecNominative");
    words.DecGenitive = optionalText("DecGenitive");
    words.DecGenitivePlural = optionalText("DecGenitivePlural");
    words.DecGender = t.HasDataField("DecGender") ? static_cast<int>(t.AsInteger("DecGender")) : 0;
    words.Dec = static_cast<int>(t.AsInteger("Dec"));
    return true;
}

void CatalogLookups::LoadCurrencyRates(TkvfCurrencyList* list) {
    if (!list)
        return;
    // The list is cleared first, so a currency table with no rows leaves it empty. The walk leaves
    // T_Currency's current row at its end.
    list->clear();
    Table& t = dm_.T_Currency;
    for (t.First(); !t.Eof(); t.Next())
        list->push_back(std::make_unique<TkvfCurrencyItem>(static_cast<int32_t>(t.AsInteger("ID")),
                                                           static_cast<float>(t.AsFloat("Value"))));
}

Money CatalogLookups::ConvertAmount(int currency, Money currentRate, Money amount) {
    return ConvertAmount(pricing_.Currencies, currency, currentRate, amount);
}

Money CatalogLookups::ConvertAmount(const TkvfCurrencyList* list, int currency, Money currentRate,
                                    Money amount) {
    float rate = FindCurrencyRate(list, currency);
    // A zero current rate raises KvfError before any division takes place.
    if (currentRate.Raw() == 0)
        throw KvfError(kZeroRate);
    // Multiplying by 10000 keeps the result in raw units. Example: amount raw 1000000 at rate 2.5
    // with currentRate raw 50000 gives 1000000 x 2.5 x 10000 / 50000 = 500000 raw units.
    long double units = static_cast<long double>(amount.Raw()) * static_cast<long double>(rate) * 10000.0L /
                        static_cast<long double>(currentRate.Raw());
    return Money::FromRaw(RoundHalfEven(units));
}

bool CatalogLookups::FindComplect(const std::string& id) {
    return LocateText(dm_.T_FrnComp, "ID", id);
}

std::string CatalogLookups::GetComplectName(const std::string& id) {
    // This is the throwing variant; TryGetComplectName gives false instead, and the print name,
    // group, colour and image lookups fall back to fixed values.
    if (!FindComplect(id))
        throw KvfError(WithText(kNoComplect, id));
    return dm_.T_FrnComp.AsString("Name");
}

bool CatalogLookups::TryGetComplectName(const std::string& id, std::string& name) {
    name.clear();
    if (!FindComplect(id))
        return false;
    name = dm_.T_FrnComp.AsString("Name");
    return true;
}

std::string CatalogLookups::GetComplectPrintName(const std::string& id, bool& printable) {
    printable = false;
    if (!FindComplect(id))
        return "";
    // The complect is printable only when Printable is exactly 1; the print name is returned
    // whatever that flag says.
    printable = dm_.T_FrnComp.AsInteger("Printable") == 1;
    return dm_.T_FrnComp.AsString("PrintName");
}

int CatalogLookups::GetComplectGroup(const std::string& id) {
    return FindComplect(id) ? static_cast<int>(dm_.T_FrnComp.AsInteger("Group")) : 0;
}

int CatalogLookups::GetComplectColor(const std::string& id) {
    // A missing complect gives 16777215 here, not 0.
    return FindComplect(id) ? static_cast<int>(dm_.T_FrnComp.AsInteger("ScrColor")) : 16777215;
}

int CatalogLookups::GetComplectImage(const std::string& id) {
    return FindComplect(id) ? static_cast<int>(dm_.T_FrnComp.AsInteger("Image")) : 0;
}

int CatalogLookups::GetSideHandleDirect(const std::string& complect, int side) {
    // The row is located by the composite key of complect ID and side number; no such row gives 0.
    if (!dm_.T_FrnSide.Locate("ID;Side", {Value{complect}, Value{int64_t{side}}}))
        return 0;
    return static_cast<int>(dm_.T_FrnSide.AsInteger("HandleDirect"));
}

std::vector<FrnSideRule> CatalogLookups::GetSideRules(const std::string& complect) {
    const std::vector<TSideRow> rows = ReadSideRows(dm_.T_FrnSide, complect);
    // The rows read by ReadSideRows are converted one by one into FrnSideRule, keeping their
    // order.
    return {rows.begin(), rows.end()};
}

bool CatalogLookups::ComplectFitsSash(const TkvfFlugel& sash, const std::string& complect) {
    const std::vector<TSideRow> rules = ReadSideRows(dm_.T_FrnSide, complect);
    int sides = static_cast<int>(sash.Lines.size());
    // The complect must have exactly as many rules as the sash has sides; any other count rejects
    // it before a side is examined.
    if (static_cast<int>(rules.size()) != sides)
        return false;
    for (const TSideRow& rule : rules) {
        // Side is 1-based, so Side 3 on a four-sided sash checks Lines[2]. A rule whose side lies
        // outside the sash rejects the complect.
        int i = rule.Side - 1;
        if (i < 0 || i >= sides)
            return false;
        const TkvfLine& line = *sash.Lines[i];
        // Length and Radius1 / 10 are rounded with RoundAway before the inclusive range tests; the
        // angle is compared unrounded.
        int length = RoundAway(line.Length());
        int radius = RoundAway(static_cast<long double>(line.Radius1) / 10);
        double angle = sash.SideAngle(i);
        if (rule.MinSize > length || rule.MaxSize < length)
            return false;
        if (rule.MinAngle > angle || rule.MaxAngle < angle)
            return false;
        if (rule.MinRadius > radius || rule.MaxRadius < radius)
            return false;
        // Each arc shape needs its own nonzero flag in the rule; a side that is none of these
        // shapes needs no flag.
        if (line.IsSemicircle() && rule.FullRadius == 0)
            return false;
        if (line.IsSegmentArc() && rule.HalfRadius == 0)
            return false;
        if (line.IsEllipticArc() && rule.EllipseRadius == 0)
            return false;
    }
    return true;
}

std::string CatalogLookups::GetSystemName(const std::string& system) {
    return LocateText(dm_.T_SysList, "ID", system) ? dm_.T_SysList.AsString("Name") : "";
}

int CatalogLookups::GetSystemGroup(const std::string& system, bool silent) {
    if (!LocateText(dm_.T_SysList, "ID", system)) {
        if (!silent)
            throw KvfError(WithText(kNoSystem, system));
        return 0;
    }
    return static_cast<int>(dm_.T_SysList.AsInteger("CommonGrp"));
}

std::string CatalogLookups::GetSystemBaseColor(const std::string& system) {
    return LocateText(dm_.T_SysList, "ID", system) ? dm_.T_SysList.AsString("BaseColor") : "";
}

std::string CatalogLookups::GetStrikeSystemName(const std::string& strikeSystem) {
    // Strike systems are located in T_SysProf by SchlSysID, not in T_SysList.
    return LocateText(dm_.T_SysProf, "SchlSysID", strikeSystem) ? dm_.T_SysProf.AsString("Name") : "";
}

std::string CatalogLookups::GetColorName(const std::string& color) {
    // An empty colour gives empty text without searching T_Color.
    if (color.empty())
        return "";
    return LocateText(dm_.T_Color, "Color", color) ? dm_.T_Color.AsString("Name") : "";
}

bool IsUsableFalz(const FalzParams& falz) {
    // Each rebate value must be at least 1, so the all-zero set from a silent miss in
    // GetFalzParams fails this test.
    return falz.FalzLuft >= 1 && falz.FalzSize >= 1 && falz.FalzPos >= 1;
}

bool IsUsableDornMass(double dornMass) {
    // A silent miss in GetDornMass gives 0, which fails this test.
    return dornMass > 0;
}

FalzParams CatalogLookups::GetFalzParams(int code, bool silent) {
    FalzParams p;
    if (!LocateInt(dm_.T_FalzList, "ID", code)) {
        if (!silent)
            throw KvfError(WithInt(kNoFalz, code));
        return p;
    }
    p.FalzLuft = static_cast<int>(dm_.T_FalzList.AsInteger("FalzLuft"));
    p.FalzSize = static_cast<int>(dm_.T_FalzList.AsInteger("FalzSize"));
    p.FalzPos = static_cast<int>(dm_.T_FalzList.AsInteger("FalzPos"));
    return p;
}

double CatalogLookups::GetDornMass(int code, bool silent) {
    if (!LocateInt(dm_.T_DornList, "ID", code)) {
        if (!silent)
            throw KvfError(WithInt(kNoDorn, code));
        return 0;
    }
    return dm_.T_DornList.AsFloat("DornMass");
}

int CatalogLookups::GetStulpType(int code, bool silent) {
    if (!LocateInt(dm_.T_StulpList, "ID", code)) {
        if (!silent)
            throw KvfError(WithInt(kNoStulp, code));
        return 0;
    }
    return static_cast<int>(dm_.T_StulpList.AsInteger("StulpType"));
}

int CatalogLookups::GetOpenType(int code, bool silent) {
    if (!LocateInt(dm_.T_OpenList, "ID", code)) {
        if (!silent)
            throw KvfError(WithInt(kNoOpen, code));
        return 0;
    }
    return static_cast<int>(dm_.T_OpenList.AsInteger("OpenType"));
}

std::string CatalogLookups::GetFalzName(int code) {
    return LocateInt(dm_.T_FalzList, "ID", code) ? dm_.T_FalzList.AsString("Name") : "";
}
std::string CatalogLookups::GetDornName(int code) {
    return LocateInt(dm_.T_DornList, "ID", code) ? dm_.T_DornList.AsString("Name") : "";
}
std::string CatalogLookups::GetStulpName(int code) {
    return LocateInt(dm_.T_StulpList, "ID", code) ? dm_.T_StulpList.AsString("Name") : "";
}
std::string CatalogLookups::GetOpenName(int code) {
    return LocateInt(dm_.T_OpenList, "ID", code) ? dm_.T_OpenList.AsString("Name") : "";
}

std::string CatalogLookups::GetStulpTypeName(int type) {
    return LocateInt(dm_.T_StulpList, "StulpType", type) ? dm_.T_StulpList.AsString("Name") : "";
}

std::string CatalogLookups::GetElementName(const std::string& element) {
    return LocateText(dm_.T_FrnItem, "ID", element) ? dm_.T_FrnItem.AsString("Name") : "";
}

std::vector<std::string> CatalogLookups::GetPropKeyValueNames(int key) {
    std::vector<int> values;
    {
        Table& t = dm_.T_FrnProp;
        // The IDs are gathered while the filter on T_FrnProp holds. The scope ends at the closing
        // brace, before T_SysProp is searched.
        FilterScope scope(t, "PropKey = :Key", {{"Key", FilterValue::Integer(key)}});
        for (t.First(); !t.Eof(); t.Next())
            values.push_back(static_cast<int>(t.AsInteger("ID")));
    }
    std::vector<std::string> names;
    // IDs that have no T_SysProp row are dropped, so the result can be shorter than the number of
    // rows the key lists.
    for (int value : values)
        if (LocateInt(dm_.T_SysProp, "ID", value))
            names.push_back(dm_.T_SysProp.AsString("GroupName") + ": " + dm_.T_SysProp.AsString("ValueName"));
    return names;
}

bool CatalogLookups::PropKeyAllows(int key, const std::vector<std::string>& selections, int slot) {
    Table& t = dm_.T_FrnProp;
    // A key with no rows at all restricts nothing.
    if (!LocateInt(t, "PropKey", key))
        return true;
    for (const std::string& line : selections) {
        // Only lines whose first character is the slot digit count, so lines of other slots are
        // skipped and a slot above 9 matches none.
        if (line.empty() || line[0] != static_cast<char>('0' + slot))
            continue;
        // The value starts after the two-character prefix, so "2=37" gives 37. A shorter line or a
        // non-number gives 0.
        int v = static_cast<int>(StrToIntDef(line.size() > 2 ? std::string_view(line).substr(2) : "", 0));
        if (t.Locate("PropKey;ID", {Value{int64_t{key}}, Value{int64_t{v}}}))
            continue;
        // When no exact row exists, the value's group of ten is checked. For 37, g is 30 and the
        // filter covers IDs 30 to 39. If the key lists any of them, the selection is refused; a
        // group the key never mentions stays allowed.
        int g = v / 10 * 10;
        char filter[96];
        std::snprintf(filter, sizeof filter, "PropKey = %d and ID >= %d and ID < %d", key, g, g + 10);
        // The filter lasts only for this iteration, because FilterScope lifts it at the end of the
        // loop body.
        FilterScope scope(t, filter);
        if (t.RecordCount() > 0)
            return false;
    }
    return true;
}

} // namespace kvf
