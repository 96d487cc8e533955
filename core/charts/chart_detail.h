// What the three parts of the chart language share: chart.cpp reads the words into lines,
// chart_match.cpp matches lines against the holds of a hand, chart_names.cpp says lines and
// holds back in words. Private to core/charts.
#pragma once

#include <bit>
#include <cstdint>

#include "chart.h"

constexpr int Ten = 9, Ace = 13;
constexpr std::uint16_t TenUp = 0x1f00;  // ranks T..A, bit r - 1

// The hold sizes a line can match (bit k: k cards), for ChartLine::HoldSizes; the second with
// deuces wild.
std::uint8_t HoldSizesOf(const ChartLine &line);
std::uint8_t WildHoldSizesOf(const ChartLine &line);

// The ranks held exactly n times.
inline std::uint16_t RanksHeld(const HoldFacts &h, int n)
{
    std::uint16_t ranks = 0;
    for (unsigned held = h.HeldRanks; held; held &= held - 1) {
        const int r = std::countr_zero(held);
        if (static_cast<int>(h.RankCounts >> (3 * r) & 7u) == n)
            ranks = static_cast<std::uint16_t>(ranks | 1u << r);
    }
    return ranks;
}
