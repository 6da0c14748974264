/*
 * Turns a composition trace into Russian labels and sentences, naming catalog things through the
 * shared `lookups_` and writing numbers with TraceNumber plus a unit. Row fills a TraceRowText
 * from a TraceRow and calls Sentence. Sentence hands a taken row to takenSentence and a refused
 * one to refusalSentence. Both are built from the small helpers in the anonymous namespace, and
 * searchTerms words a filter's terms. The static titles need no catalog; the member methods use
 * `lookups_`, and `chooser_`, fixed at construction, decides how a pick among several candidates
 * is worded.
 */
#include "engine/trace_sentences.h"

#include "catalog/catalog_lookups.h"

#include <map>

namespace kvf {

namespace {

// The double-sash type the composition pass gives a sash that is not one of a pair.
constexpr int kSingleSashType = 6;

// For values already in millimetres; the unit is appended after the formatted number.
std::string mm(double value) {
    return TraceNumber(value) + " мм";
}

// Rebate widths and heights are recorded in centimetres.
std::string rebateMm(double centimetres) {
    // Scales by ten before formatting, so 135 cm reads "1350 мм".
    return mm(centimetres * 10);
}

std::string quoted(const std::string& text) {
    return "«" + text + "»";
}

// A name from a reference list, or the code when the list has no name for
// it; a dash when nothing is chosen.
std::string nameOr(const std::string& name, const std::string& code) {
    if (!name.empty())
        return name;
    // A non-empty name wins even when a code is present; only when both are empty does the result
    // fall back to an em dash.
    return code.empty() ? "—" : code;
}

// Empty parts are skipped, so optional clauses passed as "" leave no doubled separator: {"a", "",
// "b"} with "; " gives "a; b".
std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

std::string degrees(double value) {
    return TraceNumber(value) + "°";
}

// "больше допустимой 1350 мм" or "меньше допустимого 10 мм": the bound crossed,
// written by `unit`, the adjective agreeing with the value's gender.
std::string beyond(const TraceRefusal& r, bool feminine, std::string (*unit)(double)) {
    // The bound named is Max when AboveMax reports the value above it, otherwise Min, and `unit`
    // writes it the same way as the value beside it.
    const bool above = r.AboveMax();
    return std::string(above ? "больше " : "меньше ") + (feminine ? "допустимой " : "допустимого ") +
           unit(above ? r.Max : r.Min);
}

std::string arcName(ArcKind kind) {
    switch (kind) {
    case ArcKind::Straight:
        return "прямая";
    case ArcKind::Semicircle:
        return "полуокружность";
    case ArcKind::Segment:
        return "дуга окружности";
    case ArcKind::Elliptic:
        return "эллиптическая дуга";
    }
    // Reached only for a value outside the listed enum cases; gives an empty name.
    return {};
}

// What an arc mask accepts, as the end of "допускается ...".
std::string allowedArcs(int mask) {
    // Bit 1 takes precedence: any mask with it set yields "only arc" whatever other bits are set.
    // Otherwise mask 4 gives the singular "допускается только дуга окружности", mask 6 gives the
    // plural with "полуокружность или дуга окружности", and mask 0 gives "дуги не допускаются".
    if (mask & 1)
        return "допускается только дуга";
    std::vector<std::string> kinds;
    for (const auto& [bit, kind] :
         {std::pair{2, ArcKind::Semicircle}, std::pair{4, ArcKind::Segment}, std::pair{8, ArcKind::Elliptic}})
        if (mask & bit)
            kinds.push_back(arcName(kind));
    if (kinds.empty())
        return "дуги не допускаются";
    return (kinds.size() == 1 ? "допускается только " : "допускаются только ") + join(kinds, " или ");
}

std::string candidates(int n) {
    // Russian agreement: numbers ending in 1, except those ending in 11, take the singular
    // genitive, so 21 gives "21 подходящего артикула" and 11 gives "11 подходящих артикулов".
    const bool one = n % 10 == 1 && n % 100 != 11;
    return std::to_string(n) + (one ? " подходящего артикула" : " подходящих артикулов");
}

std::string directionName(int direction) {
    switch (direction) {
    case 1:
        return "левое";
    case 2:
        return "правое";
    case 3:
        return "любое";
    default:
        // Codes outside 1 to 3 are shown as the bare number.
        return std::to_string(direction);
    }
}

// Worded from row.Count and the rule kind, and empty for None. A Scale with basis 1 or 2 reads a
// rebate width or height in centimetres; any other basis is the length of side `c.Side` in
// millimetres. A PerPiece rule with Pieces == 1 reads like a plain rule; with Count 6, Number 2
// and Pieces 3 it reads "количество 6: по 2 на каждую из 3 шт.".
std::string countSentence(const TraceRow& row) {
    const TraceCount& c = row.CountRule;
    const std::string count = "количество " + std::to_string(row.Count);
    switch (c.Kind) {
    case TraceCountKind::None:
        return {};
    case TraceCountKind::RowNumber:
        return count + " из правила комплекта";
    case TraceCountKind::Scale:
        if (c.Basis == 1)
            return count + " по шкале от ширины по фальцу " + rebateMm(c.BasisValue);
        if (c.Basis == 2)
            return count + " по шкале от высоты по фальцу " + rebateMm(c.BasisValue);
        return count + " по шкале от длины стороны " + std::to_string(c.Side) + " (" + mm(c.BasisValue) + ")";
    case TraceCountKind::PerPiece:
        if (c.Pieces == 1)
            return count + " из правила";
        return count + ": по " + std::to_string(c.Number) + " на каждую из " + std::to_string(c.Pieces) +
               " шт.";
    }
    return {};
}

} // namespace

TraceSentences::TraceSentences(CatalogLookups& lookups, TraceChooser chooser)
    : lookups_(lookups), chooser_(chooser) {}

// In a pair, sash 2 is the right one and every other number is the left one.
std::string TraceSentences::SashTitle(int sash, bool pair) {
    if (!pair)
        return "Створка";
    return sash == 2 ? "Правая створка" : "Левая створка";
}

std::string TraceSentences::SashTitle(const SashTrace& trace) {
    // Sash 2 counts as one of a pair even when Parameters.Pair is false, so it is still titled
    // "Правая створка".
    return SashTitle(trace.Sash, trace.Parameters.Pair || trace.Sash == 2);
}

std::string TraceSentences::SectionName(const std::string& slotOrPass) {
    static const std::map<std::string, std::string> names = {
        {"Complect", "Комплект"},
        {"HandlePart", "Ручка"},
        {"Hinge", "Петли"},
        {"Lock", "Замок"},
        {"Cylinder", "Цилиндр"},
        {"Drive", "Доводчик"},
        {"Latch", "Шпингалеты"},
        {"Additional", "Дополнительный комплект"},
        {"StrikePlate", "Ответные планки"},
        {"ColorAccessory", "Цветные накладки"},
        {"Accessory", "Аксессуары"},
    };
    const auto found = names.find(slotOrPass);
    // A slot or pass missing from the table is shown under its own name.
    return found == names.end() ? slotOrPass : found->second;
}

std::string TraceSentences::ComplectTitle(const TraceComplect& complect) {
    // E.g. slot "Hinge" with no name and ID "X" gives "Петли: X".
    return SectionName(complect.Slot) + ": " + nameOr(complect.Name, complect.ID);
}

std::string TraceSentences::ErrorSentence(const std::string& error) {
    std::string text;
    // A CR is dropped, and an LF becomes one blank unless the text is still empty or already ends
    // in a blank. So "a\r\nb" gives "a b", and a leading line break adds nothing.
    for (const char c : error) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            if (!text.empty() && text.back() != ' ')
                text += ' ';
            continue;
        }
        text += c;
    }
    return "расчёт остановлен: " + text;
}

std::string TraceSentences::stulpTypeName(int type) {
    // The single-sash type is named here without asking the catalog; any other type comes from the
    // catalog, or reads "тип N" when the catalog has no name.
    if (type == kSingleSashType)
        return "одиночная створка";
    return nameOr(lookups_.GetStulpTypeName(type), "тип " + std::to_string(type));
}

// The width is multiplied by ten without a unit so that "мм" follows only the height: 80 by 120 cm
// gives "800 × 1200 мм". A single sash is always shown as "одиночная створка" whatever StulpType
// holds. A rebate the catalog does not name falls back to luft/size-pos.
std::vector<TraceParameterLine> TraceSentences::Parameters(const TraceParameters& p) {
    return {
        {"Размер по фальцу", TraceNumber(p.FFB * 10) + " × " + rebateMm(p.FFH)},
        {"Система фурнитуры", nameOr(lookups_.GetSystemName(p.FurnSys), p.FurnSys)},
        {"Система ответных планок", nameOr(lookups_.GetStrikeSystemName(p.ProfSys), p.ProfSys)},
        {"Цвет фурнитуры", nameOr(lookups_.GetColorName(p.Color), p.Color)},
        {"Фальц",
         nameOr(lookups_.GetFalzName(p.Falz), std::to_string(p.FalzLuft) + "/" + std::to_string(p.FalzSize) +
                                                  "-" + std::to_string(p.FalzPos))},
        {"Дорн", nameOr(lookups_.GetDornName(p.Dorn), mm(p.DornMass))},
        {"Тип штульпа", p.Pair ? nameOr(lookups_.GetStulpName(p.StulpCode), stulpTypeName(p.StulpType))
                               : stulpTypeName(kSingleSashType)},
        {"Тип створки", nameOr(lookups_.GetOpenName(p.OpenCode), std::to_string(p.OpenType))},
        {"Направление", directionName(p.Direction)},
        {"Профиль (ширина × толщина)", TraceNumber(p.ProfWidth) + " × " + mm(p.Thickness)},
    };
}

std::string TraceSentences::ArticleText(const std::string& article) {
    const ArticleInfo info = lookups_.GetArticleInfo(article, true);
    // join drops an empty number or name, so one missing part leaves no stray blank; the raw ID is
    // used only when both are empty.
    const std::string text = join({info.ProdArticle, lookups_.GetArticleName(article, true)}, " ");
    return text.empty() ? article : text;
}

std::string TraceSentences::ItemTitle(const TraceAccessory& accessory) {
    return ArticleText(accessory.Item) + ", " + std::to_string(accessory.ItemCount) + " шт.";
}

TraceRowText TraceSentences::Row(const TraceRow& row) {
    TraceRowText text;
    // Label and Article stay empty when the row has no element or article; their tips keep the raw
    // IDs for catalog authors.
    if (!row.Element.empty()) {
        text.Label = nameOr(lookups_.GetElementName(row.Element), row.Element);
        text.LabelTip = row.Element;
    }
    if (!row.Article.empty()) {
        text.Article = ArticleText(row.Article);
        text.ArticleTip = row.Article;
    }
    text.Sentence = Sentence(row);
    if (!row.Reason.empty())
        text.Details.push_back("условие: " + row.Reason);
    if (row.Filter) {
        // Trailing blanks of the filter are trimmed, and the candidate count is appended only when
        // it is known.
        std::string filter = *row.Filter;
        while (!filter.empty() && filter.back() == ' ')
            filter.pop_back();
        text.Details.push_back(
            "фильтр: " + filter +
            (row.Candidates ? " (кандидатов " + std::to_string(*row.Candidates) + ")" : ""));
    }
    if (!row.CountFrom.empty())
        text.Details.push_back("количество: " + row.CountFrom);
    if (!row.LengthFrom.empty())
        text.Details.push_back("длина: " + row.LengthFrom);
    return text;
}

std::string TraceSentences::Sentence(const TraceRow& row) {
    return row.Taken ? takenSentence(row) : refusalSentence(row);
}

std::string TraceSentences::takenSentence(const TraceRow& row) {
    std::string choice;
    // More than one candidate is worded by who chose. Any other known candidate count reads as the
    // only match. With no count but an article, the article came from the rule. Otherwise the
    // element has no article, with a pointer to its parts when it has any.
    if (row.Candidates && *row.Candidates > 1)
        choice = chooser_ == TraceChooser::Person
                     ? "выбрано из " + candidates(*row.Candidates) + " пользователем"
                     : "выбран первый из " + candidates(*row.Candidates) + " автоматически";
    else if (row.Candidates)
        choice = "единственный подходящий артикул";
    else if (!row.Article.empty())
        choice = "артикул из правила";
    else
        choice =
            row.Parts.empty() ? "элемент без своего артикула" : "элемент без своего артикула, его части ниже";
    std::string length;
    if (!row.LengthFrom.empty())
        length = "длина " + mm(row.Length) + " по формуле комплекта";
    // The count clause appears only when there is an article, the length only when it came from a
    // formula, and the merge note only for a merged row; join drops the empty ones.
    return join({choice, row.Article.empty() ? "" : countSentence(row), length,
                 row.Merged ? "добавлено к такому же артикулу" : ""},
                "; ");
}

std::string TraceSentences::refusalSentence(const TraceRow& row) {
    const TraceRefusal& r = row.Refusal;
    // The side or corner number, used only by the side, corner and adjacent-side kinds.
    const std::string place = std::to_string(r.Place);
    const std::string no = "не подходит: ";
    switch (r.Kind) {
    case TraceRefusalKind::None:
        return {};
    case TraceRefusalKind::RebateWidth:
        // The feminine flag matches the noun: width, height and length take "допустимой", while
        // radius and angle take "допустимого".
        return no + "ширина по фальцу " + rebateMm(r.Value) + " " + beyond(r, true, rebateMm);
    case TraceRefusalKind::RebateHeight:
        return no + "высота по фальцу " + rebateMm(r.Value) + " " + beyond(r, true, rebateMm);
    case TraceRefusalKind::SideLength:
        return no + "длина стороны " + place + " (" + mm(r.Value) + ") " + beyond(r, true, mm);
    case TraceRefusalKind::SideRadius:
        return no + "радиус стороны " + place + " (" + mm(r.Value) + ") " + beyond(r, false, mm);
    case TraceRefusalKind::SideArc:
        return no + "сторона " + place + " — " + arcName(r.Arc) + ", а " + allowedArcs(r.Code);
    case TraceRefusalKind::CornerAngle:
        return no + "угол " + place + " (" + degrees(r.Value) + ") " + beyond(r, false, degrees);
    case TraceRefusalKind::SashType: {
        std::vector<std::string> allowed;
        // r.Code is a mask of the allowed stulp types, where bit n stands for type n. The loop
        // stops at 30 so the shift stays within a positive int; r.Value carries the sash's own
        // type.
        for (int type = 0; type <= 30; ++type)
            if (r.Code & (1 << type))
                allowed.push_back(quoted(stulpTypeName(type)));
        const int type = static_cast<int>(r.Value);
        return no +
               (type == kSingleSashType ? "створка одиночная"
                                        : "тип штульпа " + quoted(stulpTypeName(type))) +
               ", а элемент только для " + join(allowed, " или ");
    }
    case TraceRefusalKind::AdjacentSideLength:
        return no + "длина стороны " + place + " смежной створки (" + mm(r.Value) + ") " +
               beyond(r, true, mm);
    case TraceRefusalKind::AdjacentArticle:
        return no + "на смежной створке нет артикула " + quoted(ArticleText(r.Text));
    case TraceRefusalKind::Property: {
        std::vector<std::string> needed;
        // The alternatives come from the catalog for r.Code and are joined with "или", since any
        // one of them would admit the element.
        for (const std::string& name : lookups_.GetPropKeyValueNames(r.Code))
            needed.push_back(quoted(name));
        return no + "не выбрано свойство, при котором ставится элемент: " + join(needed, " или ");
    }
    case TraceRefusalKind::StrikePlateGroup:
        return no + "элемент для систем группы " + std::to_string(r.Code) + ", а выбрана система " +
               quoted(nameOr(lookups_.GetSystemName(r.Text), r.Text));
    case TraceRefusalKind::NoMatchingArticle:
        // Lists the sash's search values so the reader can see what no article matched.
        return no + "ни один артикул элемента не подходит к створке (" + searchTerms(row.Terms) + ")";
    case TraceRefusalKind::NoArticles:
        return "не добавлено: у элемента нет артикулов в каталоге";
    case TraceRefusalKind::ZeroCount:
        // Reuses the count wording so the zero count and its source are shown.
        return "не добавлено: " + countSentence(row);
    case TraceRefusalKind::VirtualArticle:
        return "не добавлено: артикул " + quoted(ArticleText(row.Article)) +
               " виртуальный, его не заказывают";
    }
    return {};
}

std::string TraceSentences::searchTerms(const FilterArgs& terms) {
    std::vector<std::string> words;
    // Only the names listed below are worded; any other term is skipped. Rebate values are read as
    // centimetres and both side terms read alike, while text terms are named through the catalog.
    for (const FilterArg& term : terms) {
        const std::string& name = term.Name;
        const double n = term.Value.Number();
        const std::string& text = term.Value.TextValue();
        if (name == "FFB")
            words.push_back("ширина по фальцу " + rebateMm(n));
        else if (name == "FFH")
            words.push_back("высота по фальцу " + rebateMm(n));
        else if (name == "FFL1" || name == "FFL2")
            words.push_back("длина стороны " + mm(n));
        else if (name == "FFR1" || name == "FFR2")
            words.push_back("радиус " + mm(n));
        else if (name == "FFA")
            words.push_back("угол " + degrees(n));
        else if (name == "FalzLuft")
            words.push_back("зазор фальца " + mm(n));
        else if (name == "FalzSize")
            words.push_back("размер фальца " + mm(n));
        else if (name == "FalzPos")
            words.push_back("ось фальца " + mm(n));
        else if (name == "Weight")
            words.push_back("масса " + TraceNumber(n) + " кг");
        else if (name == "DornMass")
            words.push_back("дорн " + mm(n));
        else if (name == "Thickness")
            words.push_back("толщина профиля " + mm(n));
        else if (name == "ProfWidth")
            words.push_back("ширина профиля " + TraceNumber(n));
        else if (name == "ProfSys")
            words.push_back("система ответных планок " +
                            quoted(nameOr(lookups_.GetStrikeSystemName(text), text)));
        else if (name == "StulpType")
            words.push_back("тип штульпа " + quoted(stulpTypeName(static_cast<int>(n))));
        else if (name == "Direction")
            words.push_back("направление " + directionName(static_cast<int>(n)));
        else if (name == "Color")
            words.push_back("цвет " + quoted(nameOr(lookups_.GetColorName(text), text)));
    }
    // With no worded term the phrase says there were no conditions, so the parentheses are never
    // empty.
    return words.empty() ? "условий нет" : join(words, ", ");
}

} // namespace kvf
