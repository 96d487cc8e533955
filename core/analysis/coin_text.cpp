/*
 * Formats values in coin units as text with four decimals: each public function builds a 128-bit
 * numerator and denominator and passes them to FourDecimals, which rounds halves away from zero; a
 * bet or decision count of zero or less, or a zero denominator, gives "".
 */
#include "coin_text.h"

#include "text.h"

namespace {

// numerator / denominator rounded to four decimals, halves away from zero, as text. The
// rounded value is a whole number of ten-thousandths, which FormatFixed writes back exactly.
std::string FourDecimals(__int128 numerator, __int128 denominator)
{
    // The sign is set aside so that rounding works on magnitudes, which sends halves away from
    // zero.
    const bool negative = (numerator < 0) != (denominator < 0);
    if (numerator < 0)
        numerator = -numerator;
    if (denominator < 0)
        denominator = -denominator;
    // This is floor(n * 10000 / d + 1/2); for example, 1/20000 gives 40000 / 40000 = 1, that is
    // 0.0001.
    const __int128 tenThousandths = (numerator * 20000 + denominator) / (2 * denominator);
    const double value = static_cast<double>(tenThousandths) / 10000.0;
    // A value that rounds to zero is written without a minus sign.
    return FormatFixed(negative && tenThousandths != 0 ? -value : value, 4);
}

}  // namespace

std::string CoinsText(std::int64_t units)
{
    return FourDecimals(units, CoinUnits);
}

std::string PerCoinText(std::int64_t units, int bet)
{
    if (bet <= 0)
        return {};
    return FourDecimals(units, static_cast<__int128>(CoinUnits) * bet);
}

std::string PerDecisionsText(std::int64_t units, std::int64_t decisions, int times)
{
    if (decisions <= 0)
        return {};
    return FourDecimals(static_cast<__int128>(units) * times, static_cast<__int128>(CoinUnits) * decisions);
}

std::string PerCoinAverageText(std::int64_t parts, std::int64_t decisions)
{
    if (decisions <= 0)
        return {};
    // The sum is in 1/PerCoinParts coin units, so the denominator takes that factor as well.
    return FourDecimals(parts, static_cast<__int128>(CoinUnits) * PerCoinParts * decisions);
}

std::string PercentOf(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator == 0)
        return {};
    return FourDecimals(static_cast<__int128>(numerator) * 100, denominator) + "%";
}
