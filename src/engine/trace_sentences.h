#pragma once
// TraceSentences: the composition trace as people read it, shared by the
// "Разбор" page of the fittings dialog and `kvf order explain`. Sections,
// elements, articles and parameters are named as the catalog names them
// (an article by its number and name, as the composition lists it); every
// row gets one sentence about the sash: why it was taken, with where its
// article, count and length came from, or which condition refused it, with
// the sash's value and the limit in millimetres and degrees. The catalog's
// own terms (IDs, filters, column names) stay in the details, for catalog
// authors.

#include "engine/composition_trace.h"

#include <string>
#include <vector>

namespace kvf {

class CatalogLookups;

// Who answered the lists of alternative articles: a person (the window) or
// the program, taking the first (the command line).
enum class TraceChooser { Person, Program };

struct TraceParameterLine {
    std::string Name;
    std::string Value;
};

// One row of the trace, named and explained.
struct TraceRowText {
    std::string Label;      // the element's name; empty for a rule that adds an article of its own
    std::string LabelTip;   // the element's ID
    std::string Article;    // number and name; empty when no article was found
    std::string ArticleTip; // the article's catalog ID
    std::string Sentence;
    std::vector<std::string> Details; // the raw condition, filter, count and length origins
};

class TraceSentences {
public:
    TraceSentences(CatalogLookups& lookups, TraceChooser chooser);

    // "Левая створка" or "Правая створка" for a sash of a pair, "Створка" for a single one.
    static std::string SashTitle(int sash, bool pair);
    static std::string SashTitle(const SashTrace& trace);
    // The section of a complect slot or an accessory pass: "Комплект", "Ручка", "Ответные планки"...
    static std::string SectionName(const std::string& slotOrPass);
    // "Комплект: <the complect's name>".
    static std::string ComplectTitle(const TraceComplect& complect);
    // The message that ended the computation, on one line.
    static std::string ErrorSentence(const std::string& error);

    std::vector<TraceParameterLine> Parameters(const TraceParameters& parameters);
    // An article by number and name; its ID when the catalog has neither.
    std::string ArticleText(const std::string& article);
    // The item a rule of a pass was applied to: "<number and name>, 2 шт.".
    std::string ItemTitle(const TraceAccessory& accessory);
    TraceRowText Row(const TraceRow& row);
    std::string Sentence(const TraceRow& row);

private:
    std::string takenSentence(const TraceRow& row);
    std::string refusalSentence(const TraceRow& row);
    std::string stulpTypeName(int type);
    std::string searchTerms(const FilterArgs& terms);

    CatalogLookups& lookups_;
    TraceChooser chooser_;
};

} // namespace kvf
