/*
 * Converts UTF-8 text to its Windows-1251 byte image with ToAnsi and FromAnsi, then lays it out in
 * fixed columns. ToAnsiExact refuses any text that would lose a character. The column helpers
 * blank control characters and trim before padding or cutting, so each width is counted in bytes.
 */
#include "exports/fixed_columns.h"

#include "base/error.h"
#include "base/text.h"
#include "exports/field_checks.h"

namespace kvf {

namespace {

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t sequenceLength(unsigned char lead) {
    // Lead bytes of 0xF0, 0xE0 and 0xC0 and above start 4-, 3- and 2-byte sequences; continuation
    // and ASCII bytes count as one.
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::string ToAnsiExact(std::string_view text, std::string_view what) {
    const std::string ansi = ToAnsi(text);
    // If converting back gives the same text, nothing was lost, and the blanked image is returned.
    if (FromAnsi(ansi) == text)
        return BlankControls(ansi);
    std::string missing;
    for (size_t i = 0; i < text.size();) {
        // The min keeps a truncated last sequence within the text.
        const size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view character = text.substr(i, n);
        // A character is tested on its own and listed only once, however often it occurs.
        if (FromAnsi(ToAnsi(character)) != character && missing.find(character) == std::string::npos)
            missing += character;
        i += n;
    }
    throw KvfError("Текст поля \"" + std::string(what) + "\" содержит символы, которых нет в кодировке " +
                   "Windows-1251: " + missing);
}

std::string LeftColumn(std::string_view ansi, size_t width) {
    std::string text = Trim(BlankControls(ansi));
    // resize both pads and cuts: "ab" at width 4 gives "ab  ", and "abcdef" gives "abcd".
    text.resize(width, ' ');
    return text;
}

std::string RightColumn(std::string_view ansi, size_t width) {
    const std::string text = Trim(BlankControls(ansi));
    // A longer text keeps its right end: "12345" at width 3 gives "345".
    if (text.size() >= width)
        return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

std::string PlacedLine(size_t width, std::initializer_list<ColumnText> texts) {
    std::string line(width, ' ');
    for (const ColumnText& text : texts) {
        // Uses plain ToAnsi, so nothing is thrown here. Texts are placed in list order, so a later
        // one overwrites an earlier one where they overlap, and the final resize cuts anything
        // that ran past `width`.
        const std::string ansi = BlankControls(ToAnsi(text.Utf8));
        line.replace(text.Column - 1, ansi.size(), ansi);
    }
    line.resize(width, ' ');
    return line;
}

} // namespace kvf
