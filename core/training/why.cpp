/*
 * Compares two holds of a hand line by line: for each pay line, how many of each hold's draws end
 * there and what that adds to its value. Either engine's counts are first brought into HoldCounts,
 * with [0] for no line and [1 + i] for line i. ExplainHolds fills a WhyReport and marks the lines
 * of largest gain and loss, and WhySentence turns those two lines into text. ChartWordsHelp finds
 * the chart words of a verdict, longer entries of the list taking their text before shorter ones
 * inside them, and lists their meanings.
 */
#include "why.h"

#include <algorithm>
#include <cctype>

#include "analysis.h"
#include "card_text.h"
#include "chart_judge.h"
#include "coin_text.h"

namespace {

// Draws of one hold by line: [0] on no line, [1 + i] on line i.
using LineCounts = std::array<std::int64_t, MaxPayLines + 1>;

// Draws is all the draws of the hold; Counts splits them by line, and its [0] is whatever no paid
// line takes.
struct HoldCounts {
    std::int64_t Draws = 0;
    LineCounts Counts{};
};

// The 9/6 table's lines are the categories of analysis.h, best first: line i is category 9 - i.
HoldCounts CountsOf(const HoldValue &hold, std::size_t lines)
{
    HoldCounts c;
    c.Draws = hold.Draws;
    std::int64_t paid = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        c.Counts[i + 1] = hold.Counts[static_cast<std::size_t>(RoyalFlush) - i];
        paid += c.Counts[i + 1];
    }
    // Derived, not counted: with 47 draws of which 9 end on paid lines, 38 end on none.
    c.Counts[0] = c.Draws - paid;
    return c;
}

HoldCounts CountsOf(const GameHold &hold)
{
    HoldCounts c;
    c.Draws = hold.Draws;
    // Copied index for index, so the game engine's counts are already laid out by line with [0]
    // for none.
    std::copy(hold.Counts.begin(), hold.Counts.end(), c.Counts.begin());
    return c;
}

// Only the first byte is raised, so a multibyte first letter stays as it is; "" comes back
// unchanged.
std::string Capitalised(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace

WhyReport ExplainHolds(const Game &game, const THand &hand, int bet, unsigned held, unsigned right)
{
    WhyReport why;
    why.Hand = hand;
    why.Bet = bet;
    // Masked to the five position bits, so any higher bits of held or right are dropped.
    why.Held = {held & 31u, right & 31u};
    std::array<HoldCounts, 2> counts;
    if (IsNineSixTable(game)) {
        const HandAnalysis analysis = AnalyseHand(hand, bet);
        for (int k = 0; k < 2; ++k)
            counts[k] = CountsOf(analysis.ForBits(why.Held[k]), game.Lines.size());
    } else {
        const GameAnalysis analysis = AnalyseHand(game, hand, bet);
        for (int k = 0; k < 2; ++k)
            counts[k] = CountsOf(analysis.ForBits(why.Held[k]));
    }
    // Both start at 0 and the tests are strict, so Deciding or Against is set only by a gain or
    // loss above 0, and of equal ones the first line keeps it.
    std::int64_t mostGain = 0, mostLoss = 0;
    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
        WhyLine line;
        line.Line = static_cast<int>(i);
        line.Name = game.Lines[i].Name;
        const std::int64_t coins = game.Coins(static_cast<int>(i), bet);
        for (int k = 0; k < 2; ++k) {
            line.Draws[k] = counts[k].Counts[i + 1];
            // C(47, n) divides a coin unit, so the line's share of the value is whole units.
            line.Value[k] = line.Draws[k] * coins * (CoinUnits / counts[k].Draws);
            why.Value[k] += line.Value[k];
        }
        // Lines that neither hold reaches are left out of Lines; their values are 0, so the totals
        // are unchanged.
        if (line.Draws[0] == 0 && line.Draws[1] == 0)
            continue;
        const std::int64_t gain = line.Value[1] - line.Value[0];
        if (gain > mostGain) {
            mostGain = gain;
            // The index is the size before push_back, which is where this line is about to go in
            // Lines.
            why.Deciding = static_cast<int>(why.Lines.size());
        } else if (-gain > mostLoss) {
            mostLoss = -gain;
            why.Against = static_cast<int>(why.Lines.size());
        }
        why.Lines.push_back(std::move(line));
    }
    why.Draws = {counts[0].Draws, counts[1].Draws};
    return why;
}

WhyReport ExplainDecision(const Game &game, const JudgedDecision &decision)
{
    // The decision's own hold goes in [0] and the chart's hold in [1], the right one.
    WhyReport why = ExplainHolds(game, decision.Hand, decision.Bet, decision.Held, decision.ChartHeld);
    why.ByChart = decision.ByChart;
    return why;
}

// A comma goes before each digit with a multiple of three digits after it: "1533939" gets commas
// before its 2nd and 5th digits, "1,533,939". The sign is added after grouping.
std::string GroupedText(std::int64_t value)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    if (value < 0)
        text.insert(text.begin(), '-');
    return text;
}

std::string WhySentence(const WhyReport &why)
{
    // Without a line where the right hold gains there is no sentence, even when Against is set.
    if (why.Deciding < 0)
        return "";
    const auto draws = [&](const WhyLine &line, int k) {
        return GroupedText(line.Draws[k]) + " of " + GroupedText(why.Draws[k]);
    };
    // Line values are shown per coin bet through PerCoinText with the report's bet.
    const auto value = [&](const WhyLine &line, int k) { return PerCoinText(line.Value[k], why.Bet); };
    const WhyLine &gain = why.Lines[static_cast<std::size_t>(why.Deciding)];
    std::string text = "The difference comes from " + gain.Name + ": "
        + (why.ByChart ? "the chart's hold (" : "the best hold (") + HeldCardsText(why.Hand, why.Held[1])
        + ") ends there on " + draws(gain, 1) + " draws (" + value(gain, 1) + " per coin bet), yours ("
        + HeldCardsText(why.Hand, why.Held[0]) + ") on " + draws(gain, 0) + " (" + value(gain, 0) + ")";
    // The clause about the player's better line is added only when such a line exists.
    if (why.Against >= 0) {
        const WhyLine &loss = why.Lines[static_cast<std::size_t>(why.Against)];
        text += "; yours does better on " + loss.Name + ": " + draws(loss, 0) + " (" + value(loss, 0) + ") against "
            + draws(loss, 1) + " (" + value(loss, 1) + ")";
    }
    return text + ".";
}

namespace {

bool IsLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// Where a word (or words) stands in the text as words of their own, a plural "s" allowed;
// npos when nowhere. Case is ignored.
std::size_t FindWord(const std::string &lower, std::string_view word, std::size_t from = 0)
{
    // lower must already be in lower case. Every match is tried in turn: one trailing 's' is let
    // in, and the match counts only with no letter on either side, so "gaps" has "gap" but
    // "gapless" and "unsuited" (for "suited") do not.
    for (std::size_t at = lower.find(word, from); at != std::string::npos; at = lower.find(word, at + 1)) {
        std::size_t end = at + word.size();
        if (end < lower.size() && lower[end] == 's')
            ++end;
        if ((at == 0 || !IsLetter(lower[at - 1])) && (end == lower.size() || !IsLetter(lower[end])))
            return at;
    }
    return std::string::npos;
}

// Word is what FindWord looks for; Help is its plain meaning.
struct WordHelp {
    std::string_view Word, Help;
};

// From the chart language's definitions, in short words; words that hold a shorter one of the
// list come before it.
constexpr WordHelp Words[] = {
    {"with the lowest high card", "the hold has the lowest high card of the hand"},
    {"the lowest", "of several holds the line matches, the one with the lowest ranks"},
    {"flush penalty", "a discarded card has the suit of the held cards: one card fewer for the flush"},
    {"straight penalty", "a discarded card has a rank that a straight of the held cards needs"},
    {"penalty", "a discarded card that the held cards could have used (\"9 penalty\": a discarded 9)"},
    {"high pair", "two cards of a rank whose pair pays (jacks and up in Jacks or Better)"},
    {"low pair", "two cards of a rank whose pair does not pay"},
    {"high card", "a card high enough to pay as a pair"},
    {"unsuited", "not all of one suit; \"an unsuited 10\": a discarded 10 of another suit"},
    {"suited", "all of one suit"},
    {"outside", "4 cards to a straight that two straights can complete"},
    {"inside", "4 cards to a straight that only one straight can complete"},
    {"gap", "each gap is one straight fewer that the held cards can still make (a blocked end counts as one)"},
    {"kicker", "the fifth card beside four of a kind"},
    {"natural", "without a deuce"},
};

}  // namespace

std::string ChartWordsHelp(std::string_view text)
{
    // Lowered once, so FindWord can match the lower-case list whatever case the text has.
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // A word counts where no longer word of the list covers it ("penalty" in "flush penalty").
    std::vector<bool> covered(lower.size(), false);
    std::string help;
    // The list is walked in its own order, so help comes out in list order, not in the order the
    // words appear in the text.
    for (const WordHelp &w : Words) {
        bool found = false;
        for (std::size_t at = FindWord(lower, w.Word); at != std::string::npos; at = FindWord(lower, w.Word, at + 1)) {
            // Only the first character is checked: in "flush penalty" the longer entry covers
            // characters 0..12 first, so "penalty" at 6 finds its start covered and is not free.
            const bool free = !covered[at];
            // Covered even when not free, so a yet shorter entry inside this one is kept out too.
            std::fill(covered.begin() + static_cast<std::ptrdiff_t>(at),
                covered.begin() + static_cast<std::ptrdiff_t>(at + w.Word.size()), true);
            found = found || free;
        }
        if (!found)
            continue;
        // One word a line, each given once however often the text uses it.
        if (!help.empty())
            help += '\n';
        help += Capitalised(std::string(w.Word));
        help += ": ";
        help += w.Help;
    }
    return help;
}
