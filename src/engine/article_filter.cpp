/*
 * Builds the parameterised search text and its values for one element's article lookup. The
 * principle's term is written first, onto the still-empty form. Each enabled switch then appends
 * its term through append, which leaves out the leading "and" only while the form is empty. The
 * element ID term always follows, so the colour term that may come last can always begin with
 * "and". Numbers are wrapped as integers or as fixed values with 0 or 2 decimals.
 */
#include "engine/article_filter.h"

#include "base/error.h"

namespace kvf {

namespace {

FilterValue whole(double value) {
    return FilterValue::Fixed(value, 0);
}
FilterValue hundredths(double value) {
    return FilterValue::Fixed(value, 2);
}

// The range term "<Name>Min <= :<Name> and <Name>Max >= :<Name> " and its value.
void range(std::string& form, FilterArgs& args, const char* name, FilterValue value) {
    // For "FFB" this writes "FFBMin <= :FFB and FFBMax >= :FFB ", with the parameter named like
    // the column stem.
    form.append(name).append("Min <= :").append(name).append(" and ");
    form.append(name).append("Max >= :").append(name).append(" ");
    args.push_back({name, std::move(value)});
}

// The principle's term and its handle-height basis.
void principleTerm(const PrincipleValues& p, ArticleFilter& filter) {
    std::string& f = filter.Form;
    FilterArgs& args = filter.Args;
    // Conditions 1, 2, 4, 5 and 6 set Basis; 3 and 7 to 10 leave it at 0, and any other value adds
    // no term. The combined cases assign the whole form, relying on the form being empty when this
    // runs.
    switch (p.Condition) {
    case 1:
        filter.Basis = p.FFB;
        range(f, args, "FFB", FilterValue::Integer(p.FFB));
        break;
    case 2:
        filter.Basis = p.FFH;
        range(f, args, "FFH", FilterValue::Integer(p.FFH));
        break;
    case 3:
        f = "FFBMin <= :FFB and FFBMax >= :FFB and FFHMin <= :FFH and FFHMax >= :FFH ";
        args.push_back({"FFB", FilterValue::Integer(p.FFB)});
        args.push_back({"FFH", FilterValue::Integer(p.FFH)});
        break;
    case 4:
        filter.Basis = p.L1;
        range(f, args, "FFL1", whole(p.L1));
        break;
    case 5:
        filter.Basis = p.L2;
        range(f, args, "FFL2", whole(p.L2));
        break;
    case 6:
        filter.Basis = p.L1;
        f = "FFL1Min <= :FFL1 and FFL1Max >= :FFL1 and FFL2Min <= :FFL2 and FFL2Max >= :FFL2 ";
        args.push_back({"FFL1", whole(p.L1)});
        args.push_back({"FFL2", whole(p.L2)});
        break;
    case 7:
        range(f, args, "FFA", hundredths(p.A));
        break;
    case 8:
        range(f, args, "FFR1", whole(p.R1));
        break;
    case 9:
        range(f, args, "FFR2", whole(p.R2));
        break;
    case 10:
        f = "FFR1Min <= :FFR1 and FFR1Max >= :FFR1 and FFR2Min <= :FFR2 and FFR2Max >= :FFR2 ";
        args.push_back({"FFR1", whole(p.R1)});
        args.push_back({"FFR2", whole(p.R2)});
        break;
    default:
        break;
    }
}

// Appends a term: `first` while the form is still empty, `second` after that;
// `tail` follows, with `value` for the parameter `name` it holds.
void append(ArticleFilter& filter, const char* first, const char* second, const char* tail, const char* name,
            FilterValue value) {
    // The form's emptiness at the moment of the call picks the variant, so the first term appended
    // never starts with "and".
    filter.Form += filter.Form.empty() ? first : second;
    filter.Form += tail;
    filter.Args.push_back({name, std::move(value)});
}

} // namespace

// For Condition 1 with FFB 80 and only FalzLuft switched on, the form becomes "FFBMin <= :FFB and
// FFBMax >= :FFB and FalzLuft = :FalzLuft and ID=:ID ", with the values FFB and FalzLuft and ID in
// Args in that order.
ArticleFilter BuildArticleFilter(const ArticleSwitches& s, const ArticleRequest& r) {
    ArticleFilter filter;
    filter.Form.reserve(256);
    filter.Args.reserve(8);
    principleTerm(r.Principle, filter);
    const FittingParams& p = r.Params;
    if (s.HasFalzLuft)
        append(filter, "FalzLuft = ", "and FalzLuft = ", ":FalzLuft ", "FalzLuft",
               FilterValue::Integer(p.FalzLuft));
    if (s.HasFalzSize)
        append(filter, "FalzSize = ", "and FalzSize = ", ":FalzSize ", "FalzSize",
               FilterValue::Integer(p.FalzSize));
    if (s.HasFalzPos)
        append(filter, "FalzPos = ", "and FalzPos = ", ":FalzPos ", "FalzPos",
               FilterValue::Integer(p.FalzPos));
    if (s.CheckWeight)
        append(filter, "WeightMin <= ", "and WeightMin <= ", ":Weight and  WeightMax >= :Weight ", "Weight",
               hundredths(r.Weight));
    if (s.HasDornMass)
        append(filter, "DornMassMin <= ", "and DornMassMin <= ", ":DornMass and DornMassMax >= :DornMass ",
               "DornMass", hundredths(p.DornMass));
    if (s.CheckThickness)
        append(filter,
               "ThicknessMin <= ", " and ThicknessMin <= ", ":Thickness and ThicknessMax >= :Thickness ",
               "Thickness", whole(p.Thickness));
    if (s.CheckProfWidth)
        append(filter,
               "ProfWidthMin <= ", " and ProfWidthMin <= ", ":ProfWidth and ProfWidthMax >= :ProfWidth ",
               "ProfWidth", whole(r.ProfWidthValue));
    if (s.HasProfSys) {
        // An element that needs a strike-plate system raises KvfError naming the complect before
        // any search runs.
        if (r.ProfSys.empty())
            throw KvfError("Для комплекта фурнитуры [" + r.ComplectName +
                           "]\r\nне указана система ответных планок!");
        append(filter, "ProfSys = ", "and ProfSys = ", ":ProfSys ", "ProfSys", FilterValue::Text(r.ProfSys));
    }
    if (s.CheckStulpType)
        append(filter, "StulpType = ", "and StulpType = ", ":StulpType ", "StulpType",
               FilterValue::Integer(r.StulpType));
    // A row whose Direct is 3 matches every direction; any other value must equal the request's
    // Direction.
    if (s.CheckDirect)
        append(filter, "(Direct = 3 or Direct = ", "and (Direct = 3 or Direct = ", ":Direction) ",
               "Direction", FilterValue::Integer(r.Direction));
    // The ID term is added unconditionally, so the form is never empty past this point.
    append(filter, "ID=", "and ID=", ":ID ", "ID", FilterValue::Text(r.ElementID));
    if (s.HasColor) {
        // The fallback copies the form before the colour term and asks for an empty Color instead.
        // Both forms share the same Args.
        filter.FallbackForm = filter.Form + "and Color = '' ";
        filter.Form += "and Color = :Color ";
        filter.Args.push_back({"Color", FilterValue::Text(r.Color)});
    }
    return filter;
}

} // namespace kvf
