/*
 * Writes test catalog rows through the table objects. OpenEmptyCatalog opens all three databases
 * in one folder. Row and Change append or edit a single row. The CatalogBuilder methods fill the
 * fields each fittings row needs and then add the caller's extra fields.
 */
#include "catalog_builder.h"

#include <gtest/gtest.h>

namespace kvf::test {

void OpenEmptyCatalog(TDM& dm, const std::string& folder, Prompter& prompter) {
    EXPECT_TRUE(dm.OpenDatabases({folder, folder, folder}, prompter));
    EXPECT_TRUE(dm.OpenCatalogTables(prompter));
    // A test's rows need not survive a crash; writing them unsynced keeps the tests quick.
    dm.DB_Catalog.Exec("PRAGMA synchronous = OFF");
}

void TableRows::Row(Table& table, Fields fields, Fields extra) {
    // Append, the SetValue calls, then Post: the values belong to the new row only once it is
    // posted.
    table.Append();
    for (const auto& [name, value] : fields)
        table.SetValue(name, value);
    // Set last, so a name given in both lists takes its value from `extra` (ElementRow's Number 1
    // becomes 2 this way).
    for (const auto& [name, value] : extra)
        table.SetValue(name, value);
    table.Post();
}

void TableRows::Change(Table& table, const std::string& key, const char* field, const Value& value) {
    // A missing key ends only this helper, not the calling test, which goes on.
    ASSERT_TRUE(table.FindKey({Value(key)})) << key;
    table.Edit();
    table.SetValue(field, value);
    table.Post();
}

void CatalogBuilder::Complect(const std::string& id, Fields extra) {
    Row(dm_.T_FrnComp, {{"ID", id}, {"Name", "Комплект " + id}, {"TFlugelAvailable", 1}, {"Direct", 1}},
        extra);
}

void CatalogBuilder::Element(const std::string& id, Fields extra) {
    Row(dm_.T_FrnItem, {{"ID", id}, {"Name", "Элемент " + id}}, extra);
}

void CatalogBuilder::Article(const std::string& element, const std::string& catalogId, Fields extra) {
    Row(dm_.T_FrnArt, {{"ID", element}, {"CatalogID", catalogId}}, extra);
}

void CatalogBuilder::ElementRow(const std::string& complect, const std::string& item, Fields extra) {
    Row(dm_.T_FrnSet, {{"ID", complect}, {"Item", item}, {"Number", 1}}, extra);
}

} // namespace kvf::test
