// Every five-card hand once, and the published count of each category among them.
#pragma once

#include "cards.h"

constexpr long long AllDeals = 2598960;
// Five-card hands of each category, Nothing .. Royal Flush.
constexpr long long TextbookCounts[10] = {2062860, 337920, 123552, 54912, 10200, 5108, 3744, 624, 36, 4};

// Calls visit(a, b, c, d, e) with the card codes of every five-card hand, a < b < c < d < e,
// the last card changing fastest.
template <class Visit>
void ForEachHand(Visit &&visit)
{
    for (int a = 1; a <= 48; ++a)
        for (int b = a + 1; b <= 49; ++b)
            for (int c = b + 1; c <= 50; ++c)
                for (int d = c + 1; d <= 51; ++d)
                    for (int e = d + 1; e <= 52; ++e)
                        visit(a, b, c, d, e);
}
