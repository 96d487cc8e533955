/*
 * Counts decisions and misses per line in vectors that grow on demand, kept apart by game and
 * chart fingerprint. AddTo merges one chart's counts into the caller's arrays.
 */
#include "line_tally.h"

#include <algorithm>

void LineTally::Count(const std::string &gameId, const std::string &chartId, int chartLine, bool right)
{
    if (chartLine < 1)
        return;
    Counts &counts = counts_[{gameId, chartId}];
    const auto line = static_cast<std::size_t>(chartLine - 1);
    // Both vectors grow together, so they always have the same length.
    if (counts.Decided.size() <= line) {
        counts.Decided.resize(line + 1, 0);
        counts.Missed.resize(line + 1, 0);
    }
    ++counts.Decided[line];
    // Adds 1 only for a miss.
    counts.Missed[line] += !right;
}

void LineTally::AddTo(const std::string &gameId, const std::string &chartId, std::vector<std::int64_t> &decided,
    std::vector<std::int64_t> &missed) const
{
    const auto found = counts_.find({gameId, chartId});
    if (found == counts_.end())
        return;
    const Counts &counts = found->second;
    // Each sum is clipped to the shorter of the two vectors.
    for (std::size_t line = 0; line < std::min(counts.Decided.size(), decided.size()); ++line)
        decided[line] += counts.Decided[line];
    for (std::size_t line = 0; line < std::min(counts.Missed.size(), missed.size()); ++line)
        missed[line] += counts.Missed[line];
}
