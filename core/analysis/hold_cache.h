// The hold of a way of playing for any deal, worked out once for each class of deals that differ
// only by suits and looked up after that: tens of nanoseconds a hand in place of the microseconds
// of an analysis or a chart's matching.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cards.h"

// The hold of a hand by positions (bit p - 1 for position p), and in `forClass` whether it
// stands for every deal of the hand's suit class in any order of its cards: true when the way of
// playing has one answer there (a single best hold, a chart line matching a single hold), false
// when the answer depends on the order of the cards (exact ties).
using HoldRule = std::function<unsigned(const THand &hand, bool &forClass)>;

class HoldCache {
public:
    explicit HoldCache(HoldRule rule);

    // What the rule answers for the hand (five different cards): from the cache when the hand's
    // class is in it, else from the rule, after which every deal of the class (all its changes
    // of suits) is in it. Allocates nothing but what the rule does.
    unsigned Hold(const THand &hand);

private:
    HoldRule rule_;
    // By the pattern of a deal's ranks and suits (about 320,000, a byte each: it stays in the
    // processor's cache): the hold by the places of the cards sorted by rank and suit, or
    // unknown, or "ask the rule" for classes whose hold depends on the order of the cards.
    std::vector<std::uint8_t> holds_;
};
