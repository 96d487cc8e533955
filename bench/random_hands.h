// Seeded random deals for the benchmarks: a different hand each time, so that table look-ups
// miss the cache as they do in play.
#pragma once

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "cards.h"

inline std::vector<THand> RandomHands(int count)
{
    std::mt19937 random(1);
    std::vector<THand> hands(count);
    for (THand &hand : hands) {
        int codes[52];
        std::iota(codes, codes + 52, 1);
        std::shuffle(codes, codes + 52, random);
        for (int p = 1; p <= 5; ++p)
            hand[p] = static_cast<std::uint8_t>(codes[p - 1]);
    }
    return hands;
}
