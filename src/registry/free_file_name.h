#pragma once
// Free names for order files moving between the orders folder and the
// recycled or archive folder, and the move under such a name. Other programs
// move files into the same folders at the same moment, so a name found free
// is claimed by a move that refuses to replace (MoveWithoutReplacing), and a
// name taken meanwhile moves on to the next one.

#include <string>

namespace kvf {

class Prompter;

// The first of `stem` + `extension`, `stem` + "~1" + `extension`, ... up to
// "~10000" that names no file; empty when every one does.
std::string FreeFileName(const std::string& stem, const std::string& extension);

// Moves `file` to FreeFileName(stem, extension), never over an existing file.
// The path it moved to; empty, with "Ошибка %d переноса файла ...", when the
// move failed or no name was free.
std::string MoveToFreeName(const std::string& file, const std::string& stem, const std::string& extension,
                           Prompter& prompter);

} // namespace kvf
