// Values in coin units as the trainer and its record write them: coins with four decimals,
// rounded exactly.
#pragma once

#include <cstdint>
#include <string>

#include "analysis.h"

// A coin in coin units: a hold's value in coins for the coins bet is ScaledValue(hold) units.
inline constexpr std::int64_t CoinUnits = CommonDraws;

// Coin units as coins with four decimals, rounded exactly, halves away from zero.
std::string CoinsText(std::int64_t units);
// Coin units at a bet as coins per coin bet, four decimals as CoinsText ("" for no bet).
std::string PerCoinText(std::int64_t units, int bet);
// Coin units over decisions, times a factor (100: per 100 decisions), four decimals as CoinsText,
// worked out without overflow for any values ("" without decisions).
std::string PerDecisionsText(std::int64_t units, std::int64_t decisions, int times = 1);
// numerator / denominator in percent with four decimals and "%"; "" for a zero denominator.
std::string PercentOf(std::int64_t numerator, std::int64_t denominator);
