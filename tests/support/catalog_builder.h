#pragma once
// Rows of a small catalog written through the table objects, for the tests
// that need a catalog of their own: any table's rows, and the fittings rows
// (complects, elements, their articles and the element rows of a complect)
// with the fields every such row needs filled in.

#include "base/prompter.h"
#include "catalog/tdm.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace kvf::test {

using Fields = std::initializer_list<std::pair<const char*, Value>>;

// Opens the databases of an empty catalog in `folder` (all three in it) with every catalog table.
void OpenEmptyCatalog(TDM& dm, const std::string& folder, Prompter& prompter);

// Rows of any table.
struct TableRows {
    // Appends one row; fields left out stay blank (read as '' or 0). `extra` is set after `fields`.
    static void Row(Table& table, Fields fields, Fields extra = {});
    // Sets one field of the row found by its key.
    static void Change(Table& table, const std::string& key, const char* field, const Value& value);
};

class CatalogBuilder : public TableRows {
public:
    explicit CatalogBuilder(TDM& dm) : dm_(dm) {}

    // A complect (FrnComp) "Комплект <id>" for single sashes and direct use.
    void Complect(const std::string& id, Fields extra = {});
    // An element (FrnItem) "Элемент <id>".
    void Element(const std::string& id, Fields extra = {});
    // An article of an element (FrnArt).
    void Article(const std::string& element, const std::string& catalogId, Fields extra = {});
    // An element row of a complect (FrnSet) with Number 1 unless given.
    void ElementRow(const std::string& complect, const std::string& item, Fields extra = {});

private:
    TDM& dm_;
};

} // namespace kvf::test
