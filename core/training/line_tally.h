// The player's decisions and misses on each line of the charts judged by, kept apart by chart
// (its game and fingerprint), for decisions judged away from the table (in practice): so that a
// chart's lines tell the misses wherever the chart judged.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class LineTally {
public:
    // A decision on the chart's line (1-based; 0, no line decided it, is not counted).
    void Count(const std::string &gameId, const std::string &chartId, int chartLine, bool right);
    // Adds what was counted for the chart to decided and missed, by line (0-based); lines beyond
    // their size are left out.
    void AddTo(const std::string &gameId, const std::string &chartId, std::vector<std::int64_t> &decided,
        std::vector<std::int64_t> &missed) const;
    void Reset() { counts_.clear(); }

private:
    struct Counts {
        std::vector<std::int64_t> Decided, Missed;
    };
    std::map<std::pair<std::string, std::string>, Counts> counts_;
};
