/*
 * Looks up the text of a preset strategy chart by game id and tier, matching names without regard
 * to ASCII letter case. The "basic" tier is answered only for jacks-or-better-9-6, from the
 * literal defined at the end of the file. Every other tier is looked up by the joined name
 * "<game>.<tier>" in the embedded table of named texts. The view handed back refers to the table's
 * or the literal's text.
 */
#include "chart_presets.h"

#include <cstddef>
#include <string>

#include "chart.h"

namespace charts_data {
struct File {
    std::string_view Name, Text;
};
extern const File Files[];
extern const std::size_t FileCount;
}  // namespace charts_data

namespace {

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so letters outside ASCII must match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

}  // namespace

bool PresetChartText(std::string_view gameId, std::string_view tier, std::string_view &text)
{
    if (SameText(tier, "basic")) {
        if (!SameText(gameId, "jacks-or-better-9-6"))
            return false;
        text = BasicChartText;
        return true;
    }
    // For example, game "jacks-or-better-9-6" with tier "expert" gives
    // "jacks-or-better-9-6.expert", and the first table entry matching it is returned.
    const std::string name = std::string(gameId) + "." + std::string(tier);
    for (std::size_t i = 0; i < charts_data::FileCount; ++i)
        if (SameText(charts_data::Files[i].Name, name)) {
            text = charts_data::Files[i].Text;
            return true;
        }
    return false;
}

// Declared in chart.h, beside the language it is written in; served here as the "basic" tier.
const std::string_view BasicChartText = R"(# The basic strategy for 9/6 Jacks or Better, as the hint gives it.
royal flush
straight flush
four of a kind
4 to a royal flush
full house
flush
straight
three of a kind
4 to a straight flush
two pairs
high pair
3 to a royal flush
4 to a flush
low pair
4 to an outside straight
2 suited high cards, with the lowest high card
3 to a straight flush
2 unsuited high cards, the lowest
JT/QT/KT suited
1 high card, the lowest
discard everything
)";
