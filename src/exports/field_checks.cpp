/*
 * Byte-level checks that share one test for control characters: one function only detects them,
 * one shows them as escapes, one blanks them, and the Require functions raise KvfError with a
 * message for the user.
 */
#include "exports/field_checks.h"

#include "base/error.h"

#include <cstdio>

namespace kvf {

namespace {

bool isControl(char c) {
    // The cast to unsigned keeps UTF-8 bytes of 0x80 and above from turning negative, so they are
    // never taken for control codes.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

bool HasControlCharacter(std::string_view text) {
    for (char c : text) {
        if (isControl(c))
            return true;
    }
    return false;
}

std::string ShownControls(std::string_view text) {
    std::string shown;
    for (char c : text) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (isControl(c)) {
            char hex[8];
            // E.g. ESC becomes "\x1B"; four characters plus the terminator fit in `hex`.
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string BlankControls(std::string_view text) {
    std::string blanked(text);
    for (char& c : blanked) {
        if (isControl(c))
            c = ' ';
    }
    return blanked;
}

void RequireNoControls(std::string_view text, std::string_view field) {
    if (HasControlCharacter(text))
        throw KvfError("Поле \"" + std::string(field) +
                       "\" содержит управляющие символы (перевод строки, табуляцию и т.п.). Уберите их из " +
                       "значения поля.");
}

bool FitsFileName(std::string_view text) {
    // ".." is refused anywhere in the text, so "a..b" fails as well as "..".
    return text.find_first_of("/\\") == std::string_view::npos && text.find("..") == std::string_view::npos &&
           !HasControlCharacter(text);
}

void RequireFileNamePart(std::string_view text, std::string_view field) {
    if (FitsFileName(text))
        return;
    // The value is quoted through ShownControls so that an invisible character is visible in the
    // message.
    throw KvfError(
        "Значение поля \"" + std::string(field) + "\" (\"" + ShownControls(text) +
        "\") входит в имя файла экспорта, а в нем не может быть разделителей папок (\"/\", \"\\\"), " +
        "\"..\" и управляющих символов. Исправьте значение поля.");
}

} // namespace kvf
