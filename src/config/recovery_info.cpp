/*
 * Writes a copy's description as line-based text and reads it back, rejecting anything that does
 * not fit the format. escaped and unescaped make each value fit on one line and undo that exactly.
 * number and kind check single fields strictly. damaged is the one error every rejection raises.
 */
#include "config/recovery_info.h"

#include "base/error.h"

#include <charconv>
#include <optional>

namespace kvf {

namespace {

constexpr std::string_view formatLine = "KorvenaRecovery 1";

// Escaping keeps every value on one line, so a value cannot end its line or start a false "Name="
// line. For example, "a\b" plus LF is written as "a\\b\n".
std::string escaped(std::string_view value) {
    std::string text;
    for (char c : value) {
        switch (c) {
        case '\\':
            text += "\\\\";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        default:
            text += c;
        }
    }
    return text;
}

[[noreturn]] void damaged() {
    throw KvfError("описание копии повреждено");
}

std::string unescaped(std::string_view text) {
    std::string value;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            value += text[i];
            continue;
        }
        // A lone backslash at the end of a value, or one before any character other than \, r or
        // n, means the text is damaged.
        if (++i == text.size()) {
            damaged();
        }
        switch (text[i]) {
        case '\\':
            value += '\\';
            break;
        case 'r':
            value += '\r';
            break;
        case 'n':
            value += '\n';
            break;
        default:
            damaged();
        }
    }
    return value;
}

std::int64_t number(std::string_view text) {
    std::int64_t value = 0;
    // from_chars must use the whole text: "12x", "" and "+12" are rejected, and so is a value
    // outside the int64 range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        damaged();
    }
    return value;
}

// The names match case-sensitively: "order" is damaged.
RecoveryKind kind(std::string_view text) {
    if (text == "Order") {
        return RecoveryKind::Order;
    }
    if (text == "Selection") {
        return RecoveryKind::Selection;
    }
    damaged();
}

} // namespace

std::string RecoveryInfoText(const RecoveryInfo& info) {
    std::string text(formatLine);
    text += "\n";
    // The values of Kind, Time and Pid contain nothing to escape, so they are written as they are.
    auto line = [&](const char* name, std::string_view value) {
        text += name;
        text += '=';
        text += escaped(value);
        text += '\n';
    };
    line("Kind", info.Kind == RecoveryKind::Order ? "Order" : "Selection");
    line("File", info.RealFile);
    line("Title", info.Title);
    line("Time", std::to_string(info.Time));
    line("Pid", std::to_string(info.Pid));
    line("Host", info.Host);
    return text;
}

RecoveryInfo ParseRecoveryInfo(std::string_view text) {
    RecoveryInfo info;
    bool first = true, hasKind = false, hasTime = false;
    while (!text.empty()) {
        // Every line must end with LF, so a description cut off mid-write is rejected instead of
        // being read short.
        const size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            damaged(); // cut off inside the last line
        }
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (first) {
            if (line != formatLine) {
                damaged();
            }
            first = false;
            continue;
        }
        // The split is at the first '=', so a value may itself contain '='. When a name repeats,
        // the later line wins.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            damaged();
        }
        const std::string_view name = line.substr(0, equals);
        const std::string value = unescaped(line.substr(equals + 1));
        if (name == "Kind") {
            info.Kind = kind(value);
            hasKind = true;
        } else if (name == "File") {
            info.RealFile = value;
        } else if (name == "Title") {
            info.Title = value;
        } else if (name == "Time") {
            info.Time = number(value);
            hasTime = true;
        } else if (name == "Pid") {
            info.Pid = number(value);
        } else if (name == "Host") {
            info.Host = value;
        }
    }
    // Empty text also ends here, because neither Kind nor Time was seen.
    if (!hasKind || !hasTime) {
        damaged();
    }
    return info;
}

const char* RecoveryImageExtension(RecoveryKind kind) {
    return kind == RecoveryKind::Order ? ".kfo370" : ".kfs370";
}

} // namespace kvf
