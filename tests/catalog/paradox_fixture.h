#pragma once
// Paradox tables the tests write themselves with pxlib, so a clone of the
// project alone covers the import: every field type, blanks, a code page,
// a password.

#include "catalog/paradox_import.h"

#include <optional>
#include <string>
#include <vector>

namespace kvf {

struct ParadoxFixtureTable {
    std::vector<ParadoxField> Fields; // names in UTF-8
    // Values as the import reads them: dates, times and timestamps as day
    // numbers since 1899-12-30, logicals as 0/1, bytes as a string. A blank
    // value leaves the field blank; memo and blob fields are always blank.
    std::vector<std::vector<Value>> Rows;
    int CodePage = 1251;               // of the text
    std::optional<int> HeaderCodePage; // the header's when not the text's; 0 names none
    std::string Password;
};

// Writes the table to `path` (a .DB file). Raises KvfError on failure.
void WriteParadoxFixture(const std::string& path, const ParadoxFixtureTable& table);

// A table of every field type the import reads, with the rows the tests
// check: values, blanks, real zeros, negative values.
ParadoxFixtureTable EveryFieldTypeFixture();

} // namespace kvf
