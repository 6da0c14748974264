/*
 * Checks that ShownProduct and ShownPercent multiply two amounts and round the exact result once
 * to the given number of decimals, read back with four decimals through Format4, and that a
 * product past the range throws KvfError. Each table case labels its failures with SCOPED_TRACE.
 */
#include "reports/shown_money.h"

#include "base/error.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

// Dereferences Parse's result with no check, so every text passed here must be a valid amount.
Money money(const char* text) {
    return *Money::Parse(text);
}

TEST(ShownMoney, ProductsAndPercentagesRoundOnceFromTheExactValue) {
    struct Case {
        const char* name;
        bool percent;
        const char* amount;
        const char* factor;
        int decimals;
        const char* expected;
    };
    // 0.99 × 0.005 = 0.00495 is below half a cent and so gives 0.00, though rounding to 0.0050
    // first and then to two places would give 0.01. For percentages, 57270.94 × 20 / 100 =
    // 11454.188, which rounds to 11454.19.
    const Case cases[] = {
        {"below half a cent stays down though its ten-thousandth would round up", false, "0.99", "0.005", 2,
         "0.0000"},
        {"exactly half a cent goes up", false, "0.01", "0.5", 2, "0.0100"},
        {"a negative half goes away from zero", false, "-0.01", "0.5", 2, "-0.0100"},
        {"whole pieces are exact", false, "14464.13", "2", 2, "28928.2600"},
        {"metres to the millimetre", false, "123.45", "2.345", 2, "289.4900"},
        {"no decimals", false, "10.50", "3", 0, "32.0000"},
        {"negative decimals count as none", false, "10.4", "1", -2, "10.0000"},
        {"four decimals round the fifth", false, "0.0001", "0.5", 4, "0.0001"},
        {"four decimals below the half", false, "0.0001", "0.4999", 4, "0.0000"},
        {"twenty percent", true, "57270.94", "20", 2, "11454.1900"},
        {"a fractional rate", true, "57270.94", "18.5", 2, "10595.1200"},
        {"a rate whose product ends in a half", true, "0.10", "5", 2, "0.0100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Money result = c.percent ? ShownPercent(money(c.amount), money(c.factor), c.decimals)
                                       : ShownProduct(money(c.amount), money(c.factor), c.decimals);
        EXPECT_EQ(c.expected, result.Format4());
    }
}

TEST(ShownMoney, OverflowIsReported) {
    // The raw value INT64_MAX / 2 times 3 is past the 64-bit range.
    EXPECT_THROW(ShownProduct(Money::FromRaw(INT64_MAX / 2), money("3"), 2), KvfError);
}

} // namespace
} // namespace kvf
