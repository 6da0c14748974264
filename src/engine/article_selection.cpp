/*
 * Finds the catalogue article for one fitting element. SelectArticle first checks that the element
 * has articles at all and exists in FrnItem, then reads its switches and builds the filter. It
 * narrows FrnArt with the filter, falling back to the colourless form when a coloured search is
 * empty. The remaining rows are collected by candidates, and choose picks one, prompting the user
 * when several pass. A missing required article or an empty article code raises KvfError, and the
 * handle height comes from the article or from half the filter's basis.
 */
#include "engine/article_selection.h"

#include "base/error.h"
#include "base/prompter.h"
#include "base/rounding.h"
#include "catalog/tdm.h"
#include "engine/composition_trace.h"

#include <vector>

namespace kvf {

namespace {

ArticleSwitches readSwitches(const Table& item) {
    // Only an exact 1 switches a field on; 0 and any other value leave it off.
    auto on = [&](const char* field) { return item.AsInteger(field) == 1; };
    ArticleSwitches s;
    s.HasFalzLuft = on("HasFalzLuft");
    s.HasFalzSize = on("HasFalzSize");
    s.HasFalzPos = on("HasFalzPos");
    s.CheckWeight = on("CheckWeight");
    s.HasDornMass = on("HasDornMass");
    s.CheckThickness = on("CheckThickness");
    s.CheckProfWidth = on("CheckProfWidth");
    s.HasProfSys = on("HasProfSys");
    s.CheckStulpType = on("CheckStulpType");
    s.CheckDirect = on("CheckDirect");
    s.HasColor = on("HasColor");
    return s;
}

struct Candidate {
    std::string CatalogID;
    int HandleHeight = 0;
};

// The passing rows in table order; when there are several the user picks one
// and the row highlighted when the list closes is taken.
std::vector<Candidate> candidates(Table& art) {
    std::vector<Candidate> rows;
    for (art.First(); !art.Eof(); art.Next())
        rows.push_back({art.AsString("CatalogID"), static_cast<int>(art.AsInteger("HandleHeight"))});
    return rows;
}

Candidate choose(const EngineContext& ctx, Table& art, const std::vector<Candidate>& rows) {
    // A single candidate is taken without asking the user.
    if (rows.size() == 1)
        return rows.front();
    ChoiceList list;
    list.Caption = "Список артикулов";
    list.Message = "В документации присутствует несколько альтернативных вариантов. Выберите нужный элемент.";
    list.Columns = {"Артикул по каталогу", "Наименование"};
    // The list is read again from the same filtered table in the same order, so the chosen index
    // addresses the matching entry of rows.
    for (art.First(); !art.Eof(); art.Next())
        list.Rows.push_back({art.AsString("CatalogID"), art.AsString("CatalogNameLookup")});
    list.Initial = 0;
    int chosen = ctx.prompter.ChooseRow(list);
    // The first row is highlighted when the list opens, so "no row" means the first.
    if (chosen < 0 || chosen >= static_cast<int>(rows.size()))
        chosen = 0;
    return rows[chosen];
}

} // namespace

ArticleResult SelectArticle(const EngineContext& ctx, const ArticleRequest& request, TraceRow* trace) {
    ArticleResult result;
    Table& art = ctx.Data.T_FrnArt;
    // An element with no articles at all yields Found false, even when Required is set.
    if (!art.FindKey({Value(request.ElementID)}))
        return result;

    Table& item = ctx.Data.T_FrnItem;
    if (!item.FindKey({Value(request.ElementID)}))
        throw KvfError("Элемент фурнитуры [" + request.ElementID + "] не найден в документации!");
    const std::string elementName = item.AsString("Name");
    const ArticleSwitches switches = readSwitches(item);
    const ArticleFilter filter = BuildArticleFilter(switches, request);

    bool found = false;
    Candidate taken;
    {
        FilterScope scope(art, filter.Form, filter.Args);
        // The colourless form is tried only when the coloured one found nothing and the element is
        // coloured.
        const bool fallback = art.IsEmpty() && switches.HasColor;
        if (fallback)
            art.SetFilter(filter.FallbackForm, filter.Args);
        std::vector<Candidate> rows = candidates(art);
        if (trace != nullptr) {
            // The trace records the form actually searched, together with the number of rows it
            // passed.
            trace->Filter = fallback ? filter.Fallback() : filter.Text();
            trace->Candidates = static_cast<int>(rows.size());
            trace->Terms = filter.Args;
            trace->Chosen = rows.size() > 1;
        }
        if (!rows.empty()) {
            found = true;
            // The chosen candidate is copied into taken, which outlives the FilterScope block.
            taken = choose(ctx, art, rows);
        }
    }

    if (!found) {
        if (!request.Required)
            return result;
        if (!request.AlertText.empty())
            throw KvfError(request.AlertText);
        // This message shows the coloured filter text even when the colourless fallback was the
        // one searched.
        throw KvfError("В БД артикулов фурнитуры не найден подходящий\r\nартикул для элемента фурнитуры [" +
                       elementName + "]!\r\n\r\nИскомый запрос:\r\n" + filter.Text());
    }
    if (taken.CatalogID.empty())
        throw KvfError("В БД артикулов фурнитуры найден пустой\r\nартикул для элемента фурнитуры [" +
                       elementName + "]!");
    result.Found = true;
    result.Article = taken.CatalogID;
    if (request.DefineHandleHeight)
        result.HandleHeight = taken.HandleHeight != 0 ? taken.HandleHeight
                                                      : RoundAway(static_cast<long double>(filter.Basis) / 2);
    return result;
}

} // namespace kvf
