/*
 * Holds a settings file as a list of lines, each with its own line end, so Image gives back every
 * untouched line as it was read apart from ToAnsi. Reads look up the in-memory lines through
 * findSection and findKey. Each write is applied to that image at once by apply and, when it
 * changed something, is also kept in writes_. UpdateFile locks the file, reads it again, replays
 * writes_ in order, writes the result through a temporary file and clears the list. A conditional
 * write carries the value seen when it was made and is replayed only if the file still has that
 * value.
 */
#include "config/ini_file.h"

#include "base/atomic_file.h"
#include "base/file_lock.h"
#include "base/number_format.h"
#include "base/text.h"
#include "config/file_text.h"

#include <cstdint>
#include <filesystem>

namespace kvf {

namespace {

bool isSectionLine(const std::string& trimmed) {
    return !trimmed.empty() && trimmed[0] == '[';
}

// Takes the trimmed text between '[' and the first ']': "[ Main ]x" gives "Main". With no ']', the
// rest of the line is the name.
std::string sectionName(const std::string& trimmed) {
    size_t close = trimmed.find(']');
    return Trim(
        std::string_view(trimmed).substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// The key of a "Key=Value" line, nothing for other lines.
std::optional<std::string> keyOf(const std::string& trimmed) {
    // Comment and section lines never have a key, and neither does a line without '='.
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '[') {
        return std::nullopt;
    }
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos) {
        return std::nullopt;
    }
    return Trim(std::string_view(trimmed).substr(0, equals));
}

// A value must stay on its line.
std::string oneLine(const std::string& value) {
    std::string out = value;
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

} // namespace

// Writes FormatFloatShort's text with the full stop turned into a comma, so 12.5 becomes "12,5".
std::string FormatIniFloat(double value) {
    std::string text = FormatFloatShort(value);
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

// A comma becomes a full stop before parsing, so "12,5" and "12.5" both give 12.5.
std::optional<double> ParseIniFloat(const std::string& text) {
    std::string dotted = text;
    for (char& c : dotted) {
        if (c == ',') {
            c = '.';
        }
    }
    return ParseDecimal(dotted);
}

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
    read();
}

// With no file name or no file there are no lines. Otherwise the text is split at CR LF, a lone LF
// or a lone CR, and each line keeps its exact end. For example, "a\r\nb" gives {"a","\r\n"} and
// {"b",""}.
void IniFile::read() {
    std::error_code error;
    if (fileName_.empty() || !std::filesystem::exists(fileName_, error)) {
        lines_.clear();
        return;
    }
    const std::string text = DecodeFileText(ReadFileBytes(fileName_));
    lines_.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines_.push_back({text.substr(pos), ""});
            break;
        }
        size_t endLength = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        lines_.push_back({text.substr(pos, end - pos), text.substr(end, endLength)});
        pos = end + endLength;
    }
}

// Takes the first matching section, compared without regard to case.
std::optional<size_t> IniFile::findSection(const std::string& section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string trimmed = Trim(lines_[i].Text);
        if (isSectionLine(trimmed) && SameText(sectionName(trimmed), section)) {
            return i;
        }
    }
    return std::nullopt;
}

// Searches only up to the next section line, so a key with the same name in a later section is
// never found here. The first match wins.
std::optional<size_t> IniFile::findKey(size_t sectionLine, const std::string& key) const {
    for (size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        const std::string trimmed = Trim(lines_[i].Text);
        if (isSectionLine(trimmed)) {
            break;
        }
        std::optional<std::string> name = keyOf(trimmed);
        if (name && SameText(*name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

bool IniFile::SectionExists(const std::string& section) const {
    return findSection(section).has_value();
}

bool IniFile::ValueExists(const std::string& section, const std::string& key) const {
    std::optional<size_t> start = findSection(section);
    return start && findKey(*start, key);
}

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    return valueOf(section, key).value_or(fallback);
}

// A number outside int range gives the fallback rather than a truncated value: "3000000000" reads
// as the fallback.
int IniFile::ReadInteger(const std::string& section, const std::string& key, int fallback) const {
    long long value = StrToIntDef(ReadString(section, key, ""), fallback);
    if (value < INT32_MIN || value > INT32_MAX) {
        return fallback;
    }
    return static_cast<int>(value);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool fallback) const {
    // The fallback goes through ReadInteger as 1 or 0. "2" reads as true, and text that is not an
    // integer reads as the fallback.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const std::string& section, const std::string& key, double fallback) const {
    return ParseIniFloat(ReadString(section, key, "")).value_or(fallback);
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Write write{section, key, oneLine(value), false, std::nullopt};
    // A write that changes nothing is not kept, so UpdateFile will not put this value back over a
    // value another program wrote meanwhile.
    if (apply(write)) {
        writes_.push_back(std::move(write));
    }
}

void IniFile::WriteUnlessChanged(const std::string& section, const std::string& key,
                                 const std::string& value) {
    // Old is taken from the image before the write. Here the check in apply therefore passes, and
    // it matters only when UpdateFile replays the write on the freshly read file.
    Write write{section, key, oneLine(value), true, valueOf(section, key)};
    if (apply(write)) {
        writes_.push_back(std::move(write));
    }
}

std::optional<std::string> IniFile::valueOf(const std::string& section, const std::string& key) const {
    std::optional<size_t> start = findSection(section);
    std::optional<size_t> line = start ? findKey(*start, key) : std::nullopt;
    if (!line) {
        return std::nullopt;
    }
    const std::string& text = lines_[*line].Text;
    // The value is the trimmed text after the first '=', so "Key = a=b" gives "a=b".
    return Trim(std::string_view(text).substr(text.find('=') + 1));
}

bool IniFile::apply(const Write& write) {
    // The optional values are compared, so a key that has since appeared or vanished also counts
    // as changed.
    if (write.Conditional && valueOf(write.Section, write.Key) != write.Old) {
        return false;
    }
    const std::string& text = write.Value;
    const std::string& key = write.Key;
    std::optional<size_t> start = findSection(write.Section);
    if (!start) {
        // The last line gets a line end first; otherwise the new section header would run on from
        // it.
        if (!lines_.empty() && lines_.back().End.empty()) {
            lines_.back().End = "\r\n";
        }
        lines_.push_back({"[" + write.Section + "]", "\r\n"});
        lines_.push_back({key + "=" + text, "\r\n"});
        return true;
    }
    if (std::optional<size_t> line = findKey(*start, key)) {
        const std::string& old = lines_[*line].Text;
        // The key keeps its spelling from the file with its spaces trimmed. Writing SIZE=6 over
        // "size = 5" gives "size=6". The line counts as unchanged only when its whole text already
        // has this form.
        std::string updated = Trim(std::string_view(old).substr(0, old.find('='))) + "=" + text;
        if (updated == old) {
            return false;
        }
        lines_[*line].Text = std::move(updated);
        return true;
    }
    // The new line goes after the last non-blank line of the section, with comments counting as
    // non-blank. Blank lines before the next section stay where they are. In a section with no
    // other lines, the new key follows the header.
    size_t last = *start;
    for (size_t i = *start + 1; i < lines_.size(); ++i) {
        const std::string trimmed = Trim(lines_[i].Text);
        if (isSectionLine(trimmed)) {
            break;
        }
        if (!trimmed.empty()) {
            last = i;
        }
    }
    // Only a file's final line can lack an end, and it needs one before a line is inserted after
    // it.
    if (lines_[last].End.empty()) {
        lines_[last].End = "\r\n";
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1, Line{key + "=" + text, "\r\n"});
    return true;
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(const std::string& section, const std::string& key, double value) {
    WriteString(section, key, FormatIniFloat(value));
}

// Converts each line's text with ToAnsi and appends its line end as read.
std::string IniFile::Image() const {
    std::string bytes;
    for (const Line& line : lines_) {
        bytes += ToAnsi(line.Text);
        bytes += line.End;
    }
    return bytes;
}

void IniFile::UpdateFile() {
    // With nothing written, the file is neither locked nor rewritten.
    if (writes_.empty()) {
        return;
    }
    const FileLock lock(fileName_);
    // Reading again under the lock brings in other programs' changes. Replaying writes_ in their
    // original order then makes a later write of the same key win.
    read();
    for (const Write& write : writes_) {
        apply(write);
    }
    WriteFileAtomic(fileName_, Image());
    // The list is cleared only after a successful write; if the write throws, the writes are kept.
    writes_.clear();
}

} // namespace kvf
