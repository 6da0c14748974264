#pragma once
// The composition trace for `kvf order explain`: as JSON, and as an indented
// tree for people to read, both with the sentences the "Разбор" page shows.

#include "engine/composition_trace.h"
#include "engine/trace_sentences.h"

#include <nlohmann/json.hpp>

#include <iosfwd>

namespace kvf::cli {

// {"Sash", "Parameters":{...}, "Complects":[{"Slot", "ID", "Name", "Rows":[row...], "Text"}],
//  "Accessories":[{"Pass", "Item", "ItemCount", row fields...}], "Error": null|"...", "Text"}
// A row: {"Row", "Element", "Taken", "Reason", "Filter", "Candidates", "Article",
//  "Chosen", "Merged", "Count", "CountFrom", "Length", "LengthFrom", "Parts":[row...], "Text"};
// what was never reached or does not apply is null. "Text" is the sentence of
// a row, the section name of a complect and the title of a sash.
nlohmann::ordered_json SashTraceToJson(const SashTrace& trace, TraceSentences& sentences);

// The same as a tree, each level indented by two more blanks than `indent`.
void WriteSashTrace(std::ostream& out, const SashTrace& trace, TraceSentences& sentences, int indent);

} // namespace kvf::cli
