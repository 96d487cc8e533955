// What the three parts of the chart language share: chart.cpp reads the words into lines,
// chart_match.cpp matches lines against the holds of a hand, chart_names.cpp says lines and
// holds back in words. Private to core/charts.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The words of a line, for chart.cpp's parser (chart_words.cpp).
struct Token {
    std::string Text;  // lower case
    std::string Raw;
    int Column = 0;
};
// The words of a line: runs of anything but blanks and commas, and each comma a word of its own.
std::vector<Token> Tokenise(std::string_view line);
// Ranks like "KQJ", "AA", "10" as 3-bit counts; false if it is not such a group.
bool RanksOfText(std::string_view text, std::uint64_t &counts, int &cards);
// A rank group: "aces", "kings", "9s", "10s", "Q", "2-4", "5-K", "A-4" (ace low), and several
// of them joined by "/" ("A/2-4"); 0 if the text is no such group. Bits r - 1.
std::uint16_t RankGroupOfText(std::string_view text);
