// The chart language, naming: a chart, its lines and their parts (ranks, rank groups, kickers)
// and the holds of a hand, said back in the chart's words.
#include "chart.h"

#include <bit>
#include <utility>

#include "card_text.h"
#include "chart_detail.h"
#include "games.h"

std::string ChartText(const Chart &chart)
{
    // One line of text per chart line, each followed by a newline, including the last.
    std::string text;
    for (const ChartLine &line : chart.Lines)
        text += line.Text + '\n';
    return text;
}

int MatchedAlternative(const ChartLine &line, const HoldFacts &hold, const ChartGame &game)
{
    // The index of the first alternative that matches the hold, or -1 if none does.
    for (std::size_t i = 0; i < line.Alternatives.size(); ++i)
        if (Matches(line.Alternatives[i], hold, game))
            return static_cast<int>(i);
    return -1;
}

std::string AlternativeText(const ChartLine &line, std::size_t alternative)
{
    if (line.Alternatives.size() == 1 && alternative == 0)
        return line.Text;
    // The parser reads alternatives between the words "or", so the same words split the text.
    const std::vector<Token> tokens = Tokenise(line.Text);
    // Empty spans, such as those from two adjacent "or"s or a leading "or", are dropped.
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // first and last token of each
    std::size_t first = 0;
    for (std::size_t i = 0; i <= tokens.size(); ++i)
        if (i == tokens.size() || tokens[i].Text == "or") {
            if (i > first)
                spans.emplace_back(first, i - 1);
            first = i + 1;
        }
    // If the split does not give one span per alternative, or the index is out of range, the whole
    // line text is returned.
    if (spans.size() != line.Alternatives.size() || alternative >= spans.size())
        return line.Text;
    const Token &from = tokens[spans[alternative].first], &to = tokens[spans[alternative].second];
    // Columns are 1-based. The slice runs from the first token's start to the end of the last
    // token's raw text, so the original spacing inside the span is kept.
    const std::size_t begin = static_cast<std::size_t>(from.Column - 1);
    return line.Text.substr(begin, static_cast<std::size_t>(to.Column - 1) + to.Raw.size() - begin);
}

std::string RanksText(std::uint64_t rankCounts)
{
    // Ranks go from 13 down to 1, one letter per card held, so higher ranks come first.
    std::string text;
    for (int r = 13; r >= 1; --r)
        for (int n = static_cast<int>(rankCounts >> (3 * (r - 1)) & 7u); n > 0; --n)
            text += RankLetter(r);
    return text;
}

namespace {

// A hold of a wild game in chart words: "3 deuces", "wild royal flush", "1 deuce with 4 to a
// straight flush", "a pair"; a hold that discards a deuce says so.
std::string WildHoldName(const HoldFacts &h)
{
    if (h.Count == 0)
        return "discard everything";
    const int naturals = h.Count - h.Deuces;
    const auto made = static_cast<HandKind>(h.WildMade);
    std::string name;
    // A hold of deuces only is named by its count, with all four given a name of their own.
    if (naturals == 0) {
        name = h.Deuces == 4 ? "four deuces" : std::to_string(h.Deuces) + (h.Deuces == 1 ? " deuce" : " deuces");
    } else if (h.Count == 5 && made <= HandKind::StraightFlush) {
        switch (made) {
        case HandKind::RoyalFlush: name = h.Deuces ? "wild royal flush" : "natural royal flush"; break;
        case HandKind::FiveOfAKind: name = "five of a kind"; break;
        default: name = "straight flush"; break;
        }
    } else if (h.Count == 5 && (made == HandKind::FullHouse || made == HandKind::Flush || made == HandKind::Straight)) {
        name = made == HandKind::FullHouse ? "full house" : made == HandKind::Flush ? "flush" : "straight";
    } else {
        std::string pattern;
        const std::string count = std::to_string(h.Count);
        if (h.RankCount == 1 && h.Count >= 3 && h.Count <= 4)
            pattern = h.Count == 4 ? "four of a kind" : "three of a kind";
        else if (h.RankCount == 1 && naturals == 2 && h.Deuces == 0)
            pattern = "a pair";
        else if (h.Count == 4 && h.Deuces == 0 && h.Pairs == 2 && h.MaxSame == 2)
            pattern = "two pairs";
        else if (h.Distinct && h.Suited && h.Count >= 2 && h.Count <= 4 && (h.HeldRanks & ~TenUp) == 0)
            pattern = count + " to a royal flush";
        else if (h.Distinct && h.Suited && h.Count >= 3 && h.Count <= 4 && h.Windows > 0)
            pattern = count + " to a straight flush";
        else if (h.Suited && h.Count == 4)
            pattern = "4 to a flush";
        else if (h.Distinct && h.Count == 4 && h.Windows > 0)
            pattern = h.Windows >= 2 ? "4 to an outside straight" : "4 to an inside straight";
        else
            pattern = RanksText(h.RankCounts) + (naturals < 2 || !h.Distinct ? "" : h.Suited ? " suited" : " unsuited");
        name = h.Deuces == 0 ? pattern
                             : std::to_string(h.Deuces) + (h.Deuces == 1 ? " deuce with " : " deuces with ") + pattern;
    }
    // Deuces dealt but not held are appended to the name, as one or as a count.
    const int discarded = h.DealtDeuces - h.Deuces;
    if (discarded > 0)
        name += discarded == 1 ? ", a deuce discarded" : ", " + std::to_string(discarded) + " deuces discarded";
    return name;
}

}  // namespace

std::string KickerText(std::uint16_t ranks)
{
    // A single rank is written as a letter, or "10" for a ten. A group of ranks is written as runs
    // by RankGroupText.
    const std::string text = std::popcount(ranks) == 1
        ? (std::countr_zero(ranks) + 1 == Ten ? "10" : std::string(1, RankLetter(std::countr_zero(ranks) + 1)))
        : RankGroupText(ranks);
    // The article is "an" when the text starts with A or 8, and "a" otherwise.
    return (text[0] == 'A' || text[0] == '8' ? "an " : "a ") + text;
}

std::string RankGroupText(std::uint16_t ranks)
{
    static constexpr const char *Plural[] = {"2s", "3s", "4s", "5s", "6s", "7s", "8s", "9s", "tens", "jacks", "queens",
        "kings", "aces"};
    // Plural is indexed by rank bit, so rank r is at r - 1 and aces are last.
    if (std::popcount(ranks) == 1)
        return Plural[std::countr_zero(ranks)];
    // Runs of ranks, an ace before the deuce when it leads a run from there ("A-4").
    std::string text;
    unsigned rest = ranks & 0x1fffu;
    auto run = [&](int low, int high) {
        if (!text.empty())
            text += '/';
        text += RankLetter(low);
        if (high != low) {
            text += '-';
            text += RankLetter(high);
        }
    };
    // When both the ace and rank 1 are in the set, one run starts at the ace and goes up from rank
    // 1. Ace with ranks 1 to 3 gives run(Ace, 3), and then those bits and the ace bit are cleared.
    if ((rest & 1u << (Ace - 1)) && (rest & 1u)) {
        int high = 1;
        while (high < Ace - 1 && (rest >> high & 1u))
            ++high;
        run(Ace, high);
        rest &= ~((1u << high) - 1) & ~(1u << (Ace - 1));
    }
    // The other runs come lowest first, separated by '/'. Each run extends while the next rank bit
    // is set, and its bits are cleared.
    while (rest) {
        const int low = std::countr_zero(rest) + 1;
        int high = low;
        while (high < Ace && (rest >> high & 1u))
            ++high;
        run(low, high);
        rest &= ~(((1u << high) - 1) & ~((1u << (low - 1)) - 1));
    }
    return text;
}

std::string HoldName(const HoldFacts &h, const ChartGame &game)
{
    if (game.DeucesWild)
        return WildHoldName(h);
    const bool distinct = h.Distinct;
    const bool suited = h.Suited;
    // The full hold and the empty hold are named before the pair and draw tests.
    if (h.Count == 0)
        return "discard everything";
    if (h.Count == 5) {
        switch (h.Made) {
        case RoyalFlush: return "royal flush";
        case StraightFlush: return "straight flush";
        case FullHouse: return "full house";
        case Flush: return "flush";
        case Straight: return "straight";
        default: break;
        }
    }
    // Rank-specific names are used only when the game lists Quads, and only for trips, quads or a
    // two-card pair. The last group is skipped when it has no kickers, so it falls through to the
    // plain names.
    if (!game.Quads.empty() && (h.MaxSame >= 3 || (h.Count == 2 && h.MaxSame == 2))) {
        // Where the table pays four of a kind by rank: "four aces with a 2-4", "three aces".
        const std::uint16_t rank = RanksHeld(h, h.MaxSame);
        for (const ChartQuads &quads : game.Quads) {
            // The least paid ranks (5-K) are plain "four of a kind" and "three of a kind".
            if (!(quads.Ranks & rank) || (&quads == &game.Quads.back() && quads.Kickers.empty()))
                continue;
            const std::string group = RankGroupText(quads.Ranks);
            // The first kicker group that contains a held rank other than the quad rank gives the
            // name. A quad with no such kicker falls through to "four" with the group name only if
            // four cards are held.
            if (h.Count == 5 && h.MaxSame == 4)
                for (std::uint16_t kicker : quads.Kickers)
                    if (h.HeldRanks & ~rank & kicker)
                        return "four " + group + " with " + KickerText(kicker);
            if (h.Count == 4 && h.MaxSame == 4)
                return "four " + group;
            if (h.Count == 3)
                return "three " + group;
            // A pair is named by group only when that group is a single rank.
            if (h.Count == 2 && std::popcount(quads.Ranks) == 1)
                return "pair of " + group;
        }
    }
    if (h.Count == 4 && h.MaxSame == 4)
        return "four of a kind";
    if (h.Count == 3 && h.MaxSame == 3)
        return "three of a kind";
    if (h.Count == 4 && h.Pairs == 2 && h.MaxSame == 2)
        return "two pairs";
    if (h.Count == 2 && h.MaxSame == 2)
        return h.HighCards ? "high pair" : "low pair";
    const std::string count = std::to_string(h.Count);
    // Three or more cards are needed here, and royal draws are tested before straight flush draws.
    // A suited two-card hold therefore falls through to the ranks text.
    if (distinct && suited && h.Count >= 3 && (h.HeldRanks & ~TenUp) == 0)
        return count + " to a royal flush";
    if (distinct && suited && h.Count >= 3 && h.Windows > 0)
        return count + " to a straight flush";
    if (suited && h.Count == 4)
        return "4 to a flush";
    if (distinct && h.Count == 4 && h.Windows > 0)
        return h.Windows >= 2 ? "4 to an outside straight" : "4 to an inside straight";
    // The fallback names the ranks held, with "suited" or "unsuited" added for two or more
    // distinct cards.
    return RanksText(h.RankCounts) + (h.Count < 2 || !distinct ? "" : suited ? " suited" : " unsuited");
}
