#include "hold.h"

#include <array>
#include <bit>
#include <cstdint>

#include "card_text.h"

namespace {

// Five cards, fast: "Ah Kh Qh Jh 9c" with blanks or commas; false for anything else (which the
// full parser then reads, or names the fault of).
bool QuickHand(std::string_view line, THand &hand)
{
    static constexpr auto rankOf = [] {
        std::array<std::int8_t, 256> table{};
        const char *ranks = "23456789TJQKA";
        for (int r = 0; r < 13; ++r) {
            table[static_cast<unsigned char>(ranks[r])] = static_cast<std::int8_t>(r + 1);
            const char lower = ranks[r] >= 'A' ? static_cast<char>(ranks[r] - 'A' + 'a') : ranks[r];
            table[static_cast<unsigned char>(lower)] = static_cast<std::int8_t>(r + 1);
        }
        return table;
    }();
    std::size_t i = 0;
    std::uint64_t seen = 0;
    for (int p = 1; p <= 5; ++p) {
        while (i < line.size() && (line[i] == ' ' || line[i] == ',' || line[i] == '\t'))
            ++i;
        if (i + 2 > line.size())
            return false;
        const int rank = rankOf[static_cast<unsigned char>(line[i])];
        int suit = 0;
        switch (line[i + 1]) {
        case 'd': case 'D': suit = 1; break;
        case 'h': case 'H': suit = 2; break;
        case 's': case 'S': suit = 3; break;
        case 'c': case 'C': suit = 4; break;
        default: return false;
        }
        if (!rank || (i + 2 < line.size() && line[i + 2] != ' ' && line[i + 2] != ',' && line[i + 2] != '\t'
                         && line[i + 2] != '\r'))
            return false;
        const int code = 13 * (suit - 1) + rank;
        if (seen >> code & 1u)
            return false;
        seen |= std::uint64_t{1} << code;
        hand[p] = static_cast<std::uint8_t>(code);
        i += 2;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == ',' || line[i] == '\t' || line[i] == '\r'))
        ++i;
    return i == line.size();
}

// The text of every card ("Ah"), by CardCode.
const std::array<std::string, 53> &CardTexts()
{
    static const std::array<std::string, 53> texts = [] {
        std::array<std::string, 53> made;
        for (int code = 1; code <= 52; ++code)
            made[code] = CardText(code);
        return made;
    }();
    return texts;
}

}  // namespace

HoldRule OptimalHoldRule(const Game &game, int bet)
{
    // One analysis kept from hand to hand: the cache asks from one thread.
    return [analyser = GameAnalyser(game), bet, analysis = GameAnalysis()](
               const THand &hand, bool &forClass) mutable {
        analyser.Analyse(hand, bet, analysis);
        forClass = analysis.BestCount == 1;
        return analysis.Ranked[0].Bits;
    };
}

HoldRule ChartHoldRule(const Chart &chart, const ChartGame &game)
{
    return [chart, game](const THand &hand, bool &forClass) {
        std::uint32_t candidates = 0;
        const unsigned bits = ChartHold(chart, hand, game, nullptr, &candidates);
        forClass = std::popcount(candidates) <= 1;
        return bits;
    };
}

bool HoldLines::Add(std::string_view line, std::string &out, std::string &error)
{
    THand hand;
    if (!QuickHand(line, hand) && !ParseHand(line, hand, error))
        return false;
    const unsigned bits = cache_.Hold(hand);
    if (!bits) {
        out += "-\n";
        return true;
    }
    const std::array<std::string, 53> &texts = CardTexts();
    bool first = true;
    for (int p = 1; p <= 5; ++p)
        if (bits >> (p - 1) & 1u) {
            if (!first)
                out += ' ';
            first = false;
            out += texts[hand[p]];
        }
    out += '\n';
    return true;
}
