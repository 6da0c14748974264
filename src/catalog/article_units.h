#pragma once
// Units of measure of the article table (Catalog.Unit, free text). An article
// sold in pieces (pieces, sets, pairs) is counted in whole items; one sold by
// length is counted in metres, which is what a composition item with a length
// turns into in the material list.

#include <string_view>

namespace kvf {

// Whether `unit` names a piece unit ("шт", "шт.", "компл", "к-т", "пара", ...),
// in any letter case, blanks around it ignored.
bool IsPieceUnit(std::string_view unit);

} // namespace kvf
