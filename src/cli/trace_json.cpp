/*
 * Renders a SashTrace two ways from the same structure: sash parameters, then each complect's
 * rows, then the accessory rules. Every row's sentence comes from the one TraceSentences passed
 * in. Rows recurse through their Parts, so nested rows become nested arrays in JSON and deeper
 * indentation in text. The text tree regroups accessories by pass and item through GroupByPass,
 * while the JSON keeps them as one flat list with Pass, Item and ItemCount beside the row fields.
 */
#include "cli/trace_json.h"

#include "cli/model_json.h"

#include <ostream>
#include <string>

namespace kvf::cli {

namespace {

using nlohmann::ordered_json;

// An empty string is treated as absent and written as null, so an empty text cannot be told apart
// from a missing one in the output.
ordered_json textOrNull(const std::string& text) {
    return text.empty() ? ordered_json(nullptr) : ordered_json(text);
}

ordered_json parametersJson(const TraceParameters& p) {
    // Only ProfWidth and Thickness go through SingleToJson; every other parameter is written as
    // its own JSON type.
    return {{"FFB", p.FFB},
            {"FFH", p.FFH},
            {"FurnSys", p.FurnSys},
            {"ProfSys", p.ProfSys},
            {"Color", p.Color},
            {"Falz", p.Falz},
            {"FalzLuft", p.FalzLuft},
            {"FalzSize", p.FalzSize},
            {"FalzPos", p.FalzPos},
            {"Dorn", p.Dorn},
            {"DornMass", p.DornMass},
            {"StulpCode", p.StulpCode},
            {"StulpType", p.StulpType},
            {"Direction", p.Direction},
            {"OpenCode", p.OpenCode},
            {"OpenType", p.OpenType},
            {"ProfWidth", SingleToJson(p.ProfWidth)},
            {"Thickness", SingleToJson(p.Thickness)}};
}

// A count is known once its origin is; a refused row never got that far.
void rowFields(ordered_json& json, const TraceRow& row, TraceSentences& sentences) {
    json["Row"] = row.Row;
    json["Element"] = textOrNull(row.Element);
    json["Taken"] = row.Taken;
    json["Reason"] = textOrNull(row.Reason);
    // Filter and Candidates are optionals: an empty optional becomes null, while a present zero is
    // written as 0.
    json["Filter"] = row.Filter ? ordered_json(*row.Filter) : ordered_json(nullptr);
    json["Candidates"] = row.Candidates ? ordered_json(*row.Candidates) : ordered_json(nullptr);
    json["Article"] = textOrNull(row.Article);
    json["Chosen"] = row.Chosen;
    json["Merged"] = row.Merged;
    // Length is nulled on the same CountFrom test as Count, so a row with an empty CountFrom has
    // both null, while LengthFrom is written from its own text.
    json["Count"] = row.CountFrom.empty() ? ordered_json(nullptr) : ordered_json(row.Count);
    json["CountFrom"] = textOrNull(row.CountFrom);
    json["Length"] = row.CountFrom.empty() ? ordered_json(nullptr) : SingleToJson(row.Length);
    json["LengthFrom"] = textOrNull(row.LengthFrom);
    // Parts recurse into rowFields with the same sentences object, so every nested row carries the
    // full field set, including its own Parts and Text.
    ordered_json parts = ordered_json::array();
    for (const TraceRow& part : row.Parts) {
        ordered_json p = ordered_json::object();
        rowFields(p, part, sentences);
        parts.push_back(std::move(p));
    }
    json["Parts"] = std::move(parts);
    // Text is assigned last, so in the ordered JSON it follows Parts.
    json["Text"] = sentences.Sentence(row);
}

std::string pad(int indent) {
    return std::string(static_cast<size_t>(indent), ' ');
}

void writeRow(std::ostream& out, const TraceRow& row, TraceSentences& sentences, int indent) {
    const TraceRowText text = sentences.Row(row);
    // For example, row 3 with Label "L", Article "A", Taken, Count 2 and Length 0 prints "3. L ->
    // A x 2: " followed by the sentence.
    out << pad(indent) << row.Row << ".";
    if (!text.Label.empty())
        out << " " << text.Label;
    // A rule of a pass is named by the article it adds.
    if (!text.Article.empty() && (row.Taken || text.Label.empty()))
        out << " -> " << text.Article;
    // Count and length appear only for a taken row that has an article, and a zero Length prints
    // no length part.
    if (!text.Article.empty() && row.Taken) {
        out << " x " << row.Count;
        if (row.Length != 0)
            out << ", длина " << TraceNumber(row.Length);
    }
    out << ": " << text.Sentence << "\n";
    // Details and Parts are indented three blanks deeper than their row's line.
    for (const std::string& detail : text.Details)
        out << pad(indent + 3) << detail << "\n";
    for (const TraceRow& part : row.Parts)
        writeRow(out, part, sentences, indent + 3);
}

} // namespace

ordered_json SashTraceToJson(const SashTrace& trace, TraceSentences& sentences) {
    ordered_json complects = ordered_json::array();
    for (const TraceComplect& c : trace.Complects) {
        ordered_json rows = ordered_json::array();
        for (const TraceRow& row : c.Rows) {
            ordered_json r = ordered_json::object();
            rowFields(r, row, sentences);
            rows.push_back(std::move(r));
        }
        // The complect's Text is its title from ComplectTitle, not a row sentence.
        complects.push_back({{"Slot", c.Slot},
                             {"ID", c.ID},
                             {"Name", c.Name},
                             {"Rows", std::move(rows)},
                             {"Text", TraceSentences::ComplectTitle(c)}});
    }
    ordered_json accessories = ordered_json::array();
    for (const TraceAccessory& a : trace.Accessories) {
        ordered_json json = {{"Pass", a.Pass}, {"Item", a.Item}, {"ItemCount", a.ItemCount}};
        // The rule's row fields are merged into the same object after Pass, Item and ItemCount
        // rather than nested under a key.
        rowFields(json, a.Rule, sentences);
        accessories.push_back(std::move(json));
    }
    return {{"Sash", trace.Sash},
            {"Parameters", parametersJson(trace.Parameters)},
            {"Complects", std::move(complects)},
            {"Accessories", std::move(accessories)},
            {"Error", textOrNull(trace.Error)},
            {"Text", TraceSentences::SashTitle(trace)}};
}

void WriteSashTrace(std::ostream& out, const SashTrace& trace, TraceSentences& sentences, int indent) {
    // Indent steps: the sash title sits at indent, section headings at +2, parameter lines and
    // complect rows at +4, and accessory rules at +6 under their item title at +4.
    out << pad(indent) << TraceSentences::SashTitle(trace) << "\n";
    out << pad(indent + 2) << "Параметры\n";
    for (const TraceParameterLine& line : sentences.Parameters(trace.Parameters))
        out << pad(indent + 4) << line.Name << ": " << line.Value << "\n";
    for (const TraceComplect& c : trace.Complects) {
        out << pad(indent + 2) << TraceSentences::ComplectTitle(c) << "\n";
        for (const TraceRow& row : c.Rows)
            writeRow(out, row, sentences, indent + 4);
    }
    // Unlike the flat JSON list, accessories are shown grouped by pass and then by item.
    for (const TracePassRules& pass : GroupByPass(trace.Accessories)) {
        out << pad(indent + 2) << TraceSentences::SectionName(pass.Pass) << "\n";
        for (const TraceItemRules& item : pass.Items) {
            out << pad(indent + 4) << sentences.ItemTitle(*item.Item) << "\n";
            for (const TraceRow* rule : item.Rules)
                writeRow(out, *rule, sentences, indent + 6);
        }
    }
    // An empty Error prints no line, just as it becomes null in JSON.
    if (!trace.Error.empty())
        out << pad(indent + 2) << "Ошибка: " << TraceSentences::ErrorSentence(trace.Error) << "\n";
}

} // namespace kvf::cli
