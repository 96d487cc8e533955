// Values in coin units as the trainer and its record write them: coins with four decimals,
// rounded exactly.
#pragma once

#include <cstdint>
#include <string>

#include "analysis.h"

// A coin in coin units: a hold's value in coins for the coins bet is ScaledValue(hold) units.
inline constexpr std::int64_t CoinUnits = CommonDraws;
// Every bet of 1 to 5 coins divides it: a value in coin units over its bet is a whole number of
// 1/PerCoinParts coin units, which is how sums of values per coin bet are kept exact.
inline constexpr std::int64_t PerCoinParts = 60;

// Coin units at a bet in 1/PerCoinParts coin units per coin bet, exact.
inline constexpr std::int64_t PerCoinPartsOf(std::int64_t units, int bet)
{
    return bet > 0 && bet <= 5 ? units * (PerCoinParts / bet) : 0;
}

// Coin units as coins with four decimals, rounded exactly, halves away from zero.
std::string CoinsText(std::int64_t units);
// Coin units at a bet as coins per coin bet, four decimals as CoinsText ("" for no bet).
std::string PerCoinText(std::int64_t units, int bet);
// Coin units over decisions, times a factor (100: per 100 decisions), four decimals as CoinsText,
// worked out without overflow for any values ("" without decisions).
std::string PerDecisionsText(std::int64_t units, std::int64_t decisions, int times = 1);
// The average over decisions of what each gave per coin bet, from their sum in 1/PerCoinParts
// coin units: coins per coin bet, four decimals as CoinsText ("" without decisions).
std::string PerCoinAverageText(std::int64_t parts, std::int64_t decisions);
// numerator / denominator in percent with four decimals and "%"; "" for a zero denominator.
std::string PercentOf(std::int64_t numerator, std::int64_t denominator);
