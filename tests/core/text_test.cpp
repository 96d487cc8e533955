#include <gtest/gtest.h>

#include <random>

#include "text.h"

namespace {

TEST(FormatFixed, RoundsHalvesAwayFromZeroOnTheDecimalValue)
{
    SetDecimalSeparator(".");
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {100.0 * 1 / 800, 2, "0.13"},  // printf says 0.12
        {2.675, 2, "2.68"},            // binary 2.67499999...
        {100.0, 2, "100.00"},
        {0.0, 4, "0.0000"},
        {100.0 * 1 / 3, 4, "33.3333"},
        {100.0 * 2 / 3, 4, "66.6667"},
        {99.99995, 4, "100.0000"},  // the carry reaches the integer part
        {9.995, 2, "10.00"},
        {80000.0, 4, "80000.0000"},
        {1234567.5, 0, "1234568"},
        {-0.125, 2, "-0.13"},
        {-0.001, 2, "0.00"},  // no minus sign on a zero
        {2976000000.0 / 30000000.0, 4, "99.2000"},
        {1e-7, 4, "0.0000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatFixed, QuickPathAgreesWithTheDigitsOnRandomPercentages)
{
    SetDecimalSeparator(".");
    std::mt19937_64 pick(5);
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t divisor = 1 + static_cast<std::int64_t>(pick() % 100000);
        const std::int64_t numerator = static_cast<std::int64_t>(pick() % (800 * divisor + 1));
        const double value = Percent(numerator, divisor) * (i % 7 == 0 ? -1 : 1);
        for (int decimals : {0, 2, 4})
            ASSERT_EQ(FormatFixed(value, decimals), FormatFixedByDigits(value, decimals))
                << numerator << "/" << divisor << " with " << decimals;
    }
}

TEST(FormatFixed, UsesTheUsersSeparatorWhateverTheCLocaleSays)
{
    SetDecimalSeparator(",");
    EXPECT_EQ(FormatFixed(100.0, 2), "100,00");
    EXPECT_EQ(FormatFixed(33.33333333, 4), "33,3333");
    EXPECT_EQ(FormatFixed(1234567.0, 2), "1234567,00");  // no grouping
    SetDecimalSeparator(".");
}

TEST(Percent, IsZeroForAZeroDivisorAndExactForLargeCounters)
{
    EXPECT_EQ(Percent(5, 0), 0.0);
    EXPECT_EQ(FormatFixed(Percent(29760000, 30000000), 4), "99.2000");
    EXPECT_EQ(FormatFixed(Percent(4000, 5), 4), "80000.0000");
    EXPECT_EQ(FormatFixed(Percent(3000000000LL, 4000000000LL), 2), "75.00");
}

TEST(ParseInt32, AcceptsSigned32BitDecimalsOnly)
{
    const struct {
        const char *text;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {"10000", true, 10000},
        {"0", true, 0},
        {"-1", true, -1},
        {"+5", true, 5},
        {" 42 ", true, 42},  // blanks around the number are ignored
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"99999999999", false, 0},
        {"000000000000000000012", true, 12},
        {"", false, 0},
        {"   ", false, 0},
        {"-", false, 0},
        {"abc", false, 0},
        {"12a", false, 0},
        {"4 2", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
    };
    for (const auto &c : cases) {
        std::int32_t value = 777;
        EXPECT_EQ(ParseInt32(c.text, value), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : 777) << '"' << c.text << '"';
    }
}

}  // namespace
