#pragma once
// Files that are no Paradox tables, each named for its fault, with the reason
// the reader gives after "Ошибка чтения таблицы Paradox [<file>]:".

#include <string>

namespace kvf::test {

struct DamagedTable {
    const char* file;
    const char* reason;
};

inline const DamagedTable kDamagedTables[] = {
    {"empty.db", "Paradox file has unknown table size (0)."},
    {"text.db", "Paradox file has unknown file type (120)."},
    {"not_a_table.db", "Paradox file has unknown file type (97)."},
};

inline std::string DamagedTableFile(const char* file) {
    return std::string(KVF_SOURCE_DIR "/tests/catalog/damaged_tables/") + file;
}

} // namespace kvf::test
