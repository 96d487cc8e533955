// The basic strategy for 9/6 Jacks or Better: which of the five dealt cards to hold, and why.
#pragma once

#include <cstdint>
#include <string_view>

#include "cards.h"

// 0 nothing to hold; 1..9 the made hands (as HandCategory); 10..20 the draws:
// 10 four to a royal flush, 11 four to a straight flush, 12 three to a royal flush,
// 13 four to a flush, 14 low pair, 15 four to an outside straight, 16 two suited high cards,
// 17 three to a straight flush, 18 two unsuited high cards, 19 suited ten with a face card,
// 20 one high card.
using AdviceCategory = std::int32_t;

struct Advice {
    AdviceCategory Category = 0;
    CardMask Mask;  // 1 = hold
};

// Advice for the five cards in Hand. Keeps no state and allocates nothing.
Advice AdviseHold();
// AdviseHold's answer from the shape of Hand, when the shape is at hand already.
Advice AdviseShape(const HandShape &shape);
// The same for any five dealt cards; needs no card table.
Advice AdviseHold(const THand &hand);

// A short name of the case for people, "4 to a royal flush"; empty outside 0..20.
std::string_view AdviceCaseName(AdviceCategory category);

// True when every position marked in mask holds a card of one suit (also for none or one).
bool AllSameSuit(const CardMask &mask);

// Marks in target the left-most position marked in source; never clears a position.
void AddFirstMarked(const CardMask &source, CardMask &target);
