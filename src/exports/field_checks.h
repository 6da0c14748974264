#pragma once
// Checks of the values typed into an export or the FTP settings before they
// reach a file name, a fixed-column line or an FTP session: a line break in
// any of them would end a line or a command where the value was meant to sit.

#include <string>
#include <string_view>

namespace kvf {

// A byte below 0x20 or DEL: line breaks, tabs and the other control codes.
bool HasControlCharacter(std::string_view text);

// The text with every control character shown as an escape ("\r", "\n",
// "\t", "\x1B"), fit to quote in a message.
std::string ShownControls(std::string_view text);

// The text with every control character replaced by a blank.
std::string BlankControls(std::string_view text);

// Raises KvfError naming `field` when the text holds a control character.
void RequireNoControls(std::string_view text, std::string_view field);

// False when the text cannot stand inside a file name: it holds a folder
// separator ("/" or "\"), ".." or a control character.
bool FitsFileName(std::string_view text);

// Raises KvfError naming `field` when the text does not fit a file name.
void RequireFileNamePart(std::string_view text, std::string_view field);

} // namespace kvf
