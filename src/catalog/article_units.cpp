/*
 * Decides whether a free-text unit of measure counts whole items by trimming it, upper-casing it
 * and looking it up in a fixed list.
 */
#include "catalog/article_units.h"

#include "base/text.h"

#include <algorithm>
#include <string>

namespace kvf {

namespace {

// Upper case, as AnsiUpperCase gives them.
constexpr std::string_view PieceUnits[] = {"ШТ",  "ШТ.",      "ШТУК", "ШТУКА", "КОМПЛ", "КОМПЛ.",
                                           "К-Т", "КОМПЛЕКТ", "ПАР",  "ПАРА",  "НАБ.",  "НАБОР"};

} // namespace

bool IsPieceUnit(std::string_view unit) {
    // A unit written " шт. " matches the entry "ШТ."; spellings that are not in the list give
    // false.
    const std::string key = AnsiUpperCase(Trim(unit));
    return std::find(std::begin(PieceUnits), std::end(PieceUnits), key) != std::end(PieceUnits);
}

} // namespace kvf
