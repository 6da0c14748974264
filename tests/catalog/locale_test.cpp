// Numbers read and written as text do not depend on the process locale: the
// desktop program starts with setlocale(LC_ALL, ""), and in a Russian locale
// the C library's decimal separator is a comma.

#include "catalog/field.h"
#include "catalog/filter.h"
#include "catalog/paradox_import.h"
#include "paradox_fixture.h"
#include "paradox_samples.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <string>

namespace kvf {
namespace {

class RussianLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // setlocale with nullptr only queries the current locale; the name is copied because a
        // later setlocale call may overwrite the returned string.
        previous_ = std::setlocale(LC_ALL, nullptr);
        // A missing locale fails the test instead of skipping it, so these checks cannot pass
        // unnoticed on a machine without ru_RU.UTF-8.
        if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr)
            GTEST_FAIL() << "the ru_RU.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    }
    // Restores the saved locale, so later tests in the same process run under the locale they
    // started with.
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

private:
    std::string previous_;
};

TEST_F(RussianLocale, FieldReadersUseAFullStop) {
    const FieldDef decimal{"Value", FieldKind::Decimal, 0, 2};
    const FieldDef money{"Price", FieldKind::Money};
    const FieldDef integer{"Number", FieldKind::Int16};
    EXPECT_EQ(97.25, ValueAsFloat(decimal, Value{std::string("97.25")}));
    EXPECT_EQ(Value{2.5}, NormalizeValue(decimal, Value{std::string(" 2.5 ")}));
    // "12.5" gives 125000 money units, a scale of 10000 to the unit.
    EXPECT_EQ(125000, ValueAsMoneyUnits(money, Value{std::string("12.5")}));
    // "12.7" read as Int16 gives 12: the fraction is dropped, not rounded.
    EXPECT_EQ(12, ValueAsInteger(integer, Value{std::string("12.7")}));
    EXPECT_EQ("97.25", ValueAsString(decimal, Value{97.25}));
    EXPECT_EQ("1.5E20", ValueAsString(decimal, Value{1.5e20}));
}

TEST_F(RussianLocale, FilterLiteralsUseAFullStop) {
    const std::vector<FieldDef> fields{{"Value", FieldKind::Decimal, 0, 2}};
    const FieldNames names(fields);
    for (const char* text : {"Value > 97.2", "Value > '97.2'"}) {
        SCOPED_TRACE(text);
        const auto filter = CompiledFilter::Compile(text, fields, names);
        EXPECT_TRUE(filter->Matches({Value{97.25}}));
        // A literal cut at the full stop would read as 97, and then 97.15 would match as well.
        EXPECT_FALSE(filter->Matches({Value{97.15}}));
    }
}

TEST_F(RussianLocale, ParadoxDecimalsKeepTheirFraction) {
    ParadoxFixtureTable written;
    written.Fields = {{"A", '#', 17, 2}, {"B", '#', 17, 3}};
    written.Rows = {{Value{std::string("1.23")}, Value{std::string("0.123")}},
                    {Value{std::string("-1.23")}, Value{std::string("-0.123")}}};
    // The process id keeps the file names of test runs in parallel apart.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kvf_locale_bcd_" + std::to_string(getpid()) + ".db"))
            .string();
    WriteParadoxFixture(path, written);
    const ParadoxTable table = ReadParadoxTable(path);
    std::filesystem::remove(path);
    EXPECT_EQ(Value{1.23}, table.Rows.at(0).at(0));
    EXPECT_EQ(Value{-0.123}, table.Rows.at(1).at(1));
}

TEST_F(RussianLocale, ParadoxSampleDecimalsKeepTheirFraction) {
    SKIP_WITHOUT_PARADOX_SAMPLES();
    const ParadoxTable table = ReadParadoxTable(ParadoxSamples() + "paradoxdriver/fields/bcd.db");
    EXPECT_EQ(Value{1.23}, table.Rows.at(0).at(0));
    EXPECT_EQ(Value{-0.123}, table.Rows.at(1).at(2));
}

} // namespace
} // namespace kvf
