// A pay table file for the tests of zintra-analyze.
#pragma once

// Bonus Poker's lines with the pays of a full-pay 8/5 table, and a second, progressive game.
inline const char *const BonusFile = R"({"family": "Bonus Poker", "deck": "standard", "lines": [
    {"id": "royal_flush", "name": "Royal Flush", "hand": "royal_flush"},
    {"id": "straight_flush", "name": "Straight Flush", "hand": "straight_flush"},
    {"id": "four_aces", "name": "Four Aces", "hand": "four_of_a_kind", "ranks": "A"},
    {"id": "four_2_4", "name": "Four 2-4", "hand": "four_of_a_kind", "ranks": "2-4"},
    {"id": "four_5_k", "name": "Four 5-K", "hand": "four_of_a_kind", "ranks": "5-K"},
    {"id": "full_house", "name": "Full House", "hand": "full_house"},
    {"id": "flush", "name": "Flush", "hand": "flush"},
    {"id": "straight", "name": "Straight", "hand": "straight"},
    {"id": "three_of_a_kind", "name": "Three of a Kind", "hand": "three_of_a_kind"},
    {"id": "two_pairs", "name": "Two Pairs", "hand": "two_pairs"},
    {"id": "jacks_or_better", "name": "Jacks or Better", "hand": "pair", "min_rank": "J"}],
  "games": [
    {"id": "mine-8-5", "name": "My 8/5 Bonus", "pays": {"royal_flush": [250, 800], "straight_flush": 50,
      "four_aces": 80, "four_2_4": 40, "four_5_k": 25, "full_house": 8, "flush": 5, "straight": 4,
      "three_of_a_kind": 3, "two_pairs": 2, "jacks_or_better": 1}},
    {"id": "mine-progressive", "name": "My progressive", "progressive_royal": 8000, "pays": {"royal_flush": [250, 800],
      "straight_flush": 50, "four_aces": 80, "four_2_4": 40, "four_5_k": 25, "full_house": 8, "flush": 5,
      "straight": 4, "three_of_a_kind": 3, "two_pairs": 2, "jacks_or_better": 1}}]})";
