/*
 * Tests the chart language from text to results: parsing, with each error placed by line and
 * column and with limits on size; matching a hand to the first line that some hold of it fits;
 * counting deals and cost over the deal classes; the generator's tier charts and how they stop;
 * the two-half worker; and the rank words of bonus games. Hands are written as text and turned
 * into card numbers by HandOf. Holds are five-bit masks whose lowest bit keeps the first card, so
 * 0b00011 keeps the first two. The 9/6 deal classes at five coins are built once by FiveCoins and
 * shared by the Jacks or Better evaluations.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <vector>

#include "analysis.h"
#include "chart.h"
#include "chart_eval.h"
#include "chart_gen.h"
#include "chart_presets.h"
#include "halves.h"
#include "parsed_chart.h"
#include "strategy.h"

namespace {

// A default-made game that the tests below parse and match with as Jacks or Better; the expected
// errors show that it refuses wild-card words and rank words for fours.
const ChartGame JacksOrBetter;

// "Ah Kh Qh Jh 9c" as a hand.
THand HandOf(const std::string &text)
{
    // Each card is two characters, rank then suit, with one separator after it, so card p starts
    // at 3*(p-1); the hand is filled at positions 1 to 5.
    THand hand;
    const std::string ranks = "23456789TJQKA", suits = "dhsc";
    for (int p = 1; p <= 5; ++p) {
        const std::size_t at = static_cast<std::size_t>(3 * (p - 1));
        // Rank 2 becomes 1 and the ace 13; suits count d, h, s, c from 1.
        const int rank = static_cast<int>(ranks.find(text[at])) + 1;
        const int suit = static_cast<int>(suits.find(text[at + 1])) + 1;
        // Thirteen numbers per earlier suit plus the rank: "Ah" is rank 13 in suit 2, so 13*1+13 =
        // 26. The numbers run from 1 to 52, the same range the basic chart test below enumerates.
        hand[p] = static_cast<std::uint8_t>(13 * (suit - 1) + rank);
    }
    return hand;
}

Chart ParsedChart(std::string_view text)
{
    // Parses as Jacks or Better through the overload that takes the game.
    return ParsedChart(text, JacksOrBetter);
}

const DealClasses &FiveCoins()
{
    // Built on the first call only and kept for the whole run, since a static local is initialised
    // once. Every Jacks or Better evaluation here shares it, and the cost check below scales line
    // losses by its Denominator.
    static const DealClasses classes = BuildDealClasses(*FindGame("jacks-or-better-9-6"), 5);
    return classes;
}

// Columns count from 1 and point at the offending word: in "high pear" the h is column 1 and
// "pear" starts at column 6. The found word is quoted with control bytes as \x escapes and with
// quotes and backslashes escaped. A long word is cut to 60 characters and an ellipsis, so the
// 73-character word starting "pai" below shows only its first 60.
TEST(ChartLanguage, RefusesFaultsWithLineAndColumn)
{
    struct Case {
        const char *text;
        const char *error;
    };
    // Most cases put one fault ahead of a valid last line so that the error met is the one meant;
    // the others test the rules about "discard everything" itself.
    const Case cases[] = {
        {"high pear\ndiscard everything", "line 1, column 6: expected \"pair\", found \"pear\""},
        {"two pears\ndiscard everything", "line 1, column 5: expected \"pairs\", found \"pears\""},
        {"# comment\n\nfoo\ndiscard everything",
            "line 3, column 1: expected a hand pattern such as \"high pair\", \"4 to a flush\" or \"KQJ unsuited\", "
            "found \"foo\""},
        {"high pair", "line 1, column 1: the last line must be \"discard everything\""},
        {"discard everything\nhigh pair", "line 2, column 1: nothing may follow \"discard everything\" (line 1)"},
        {"6 to a flush\ndiscard everything", "line 1, column 1: a draw holds 2 to 4 cards"},
        {"4 to a flash\ndiscard everything",
            "line 1, column 8: expected \"royal flush\", \"straight flush\", \"flush\" or \"straight\", found \"flash\""},
        {"KQJ unsuited, with a flush penalty\ndiscard everything", "line 1, column 15: a flush penalty needs suited cards"},
        {"QJ suited, no flush penalty, with a flush penalty\ndiscard everything",
            "line 1, column 30: this condition contradicts an earlier one"},
        {"low pair, with a straight penalty\ndiscard everything",
            "line 1, column 11: a straight penalty needs cards of different ranks that can make a straight"},
        {"AA suited\ndiscard everything", "line 1, column 4: cards of one rank cannot all share a suit: leave out \"suited\""},
        {"KQX suited\ndiscard everything",
            "line 1, column 1: expected a hand pattern such as \"high pair\", \"4 to a flush\" or \"KQJ unsuited\", "
            "found \"KQX\""},
        {"KQ/J9X\ndiscard everything", "line 1, column 4: expected ranks such as \"KQJ\" (2-9, T, J, Q, K, A), found \"J9X\""},
        {"3 deuces\ndiscard everything", "line 1, column 3: this game has no wild cards: expected a pattern without deuces, found \"deuces\""},
        {"4 to a royal flush with 2 high cards\ndiscard everything",
            "line 1, column 25: the high cards of a royal draw follow from its cards: leave them out"},
        {"4 to a flush with 1 gap\ndiscard everything", "line 1, column 19: only straight draws have gaps"},
        {"3 to an outside straight\ndiscard everything", "line 1, column 1: only 4 cards to a straight are outside or inside"},
        {"5 high cards\ndiscard everything", "line 1, column 1: this game has 1 to 4 different high cards"},
        {"QJ suited, with a 11 penalty\ndiscard everything",
            "line 1, column 19: expected \"flush penalty\", \"straight penalty\", a rank and \"penalty\", or \"unsuited\" and "
            "a rank, found \"11\""},
        {"high pair low pair\ndiscard everything", "line 1, column 11: expected \",\", \"or\" or the end of the line, found \"low\""},
        {"high pair or discard everything\ndiscard everything", "line 1, column 1: \"discard everything\" stands on a line of its own"},
        {"discard everything, the lowest", "line 1, column 21: \"discard everything\" takes no conditions"},
        {"AK unsuited, with a flush penalty on the Q\ndiscard everything",
            "line 1, column 14: the card after \"on the\" or \"to the\" must be one of the named cards, once"},
        {"4 to a flush, no unsuited 10 to the A\ndiscard everything",
            "line 1, column 15: the card after \"on the\" or \"to the\" must be one of the named cards, once"},
        {"AK unsuited, with a flush penalty on the\ndiscard everything",
            "line 1, column 41: expected the rank of a held card (2-9, 10, J, Q, K, A), found the end of the line"},
        {"AK unsuited, no unsuited 10 to a K\ndiscard everything", "line 1, column 32: expected \"the\", found \"a\""},
        {"AK unsuited, with a flush penalty on the A, no flush penalty on the A\ndiscard everything",
            "line 1, column 45: this condition contradicts an earlier one"},
        // What the file holds is quoted, escaped and cut: no terminal escapes, NUL bytes or long words.
        {"high \x1b[31mpair\x07\ndiscard everything", "line 1, column 6: expected \"pair\", found \"\\x1b[31mpair\\x07\""},
        {"high pair\x7f\ndiscard everything", "line 1, column 6: expected \"pair\", found \"pair\\x7f\""},
        {"KQ/\"\\/J\ndiscard everything", "line 1, column 4: expected ranks such as \"KQJ\" (2-9, T, J, Q, K, A), found \"\\\"\\\\\""},
        {"low pai0123456789012345678901234567890123456789012345678901234567890123456789\ndiscard everything",
            "line 1, column 5: expected \"pair\", found \"pai012345678901234567890123456789012345678901234567890123456…\""},
    };
    for (const Case &c : cases) {
        // A fresh chart for each case, so nothing from an earlier parse carries over.
        Chart chart;
        ChartError error;
        EXPECT_FALSE(ParseChart(c.text, JacksOrBetter, chart, error)) << c.text;
        // Compared as whole strings, so any change of wording or column shows.
        EXPECT_EQ(error.Text(), c.error) << c.text;
    }
}

// Text repeated, joined by a separator.
std::string Repeated(const std::string &text, int times, const std::string &separator)
{
    // The separator goes between copies only: Repeated("KQ", 3, "/") is "KQ/KQ/KQ", and zero times
    // gives an empty string.
    std::string joined;
    for (int i = 0; i < times; ++i)
        joined += (i ? separator : "") + text;
    return joined;
}

// Charts far beyond any real one (that once kept an evaluation busy for minutes) are refused at
// once, naming the line; the largest allowed still parse.
TEST(ChartLanguage, RefusesChartsBeyondItsLimits)
{
    const std::string discard = "discard everything\n";
    // The 199-line chart under a 5000-character comment and two blank lines still parses, so
    // comment and blank lines don't count toward the 200. The line of 20 alternatives with a
    // 2000-character comment is refused for its alternatives, not its length, because the comment
    // does not count toward the 1000 characters.
    struct Case {
        std::string text;
        const char *error;  // empty: parses
    };
    // Each limit is tried at its edge and one past it. 16 alternatives of "KQ suited" (9
    // characters) joined by " or " fill 204 characters, so the 17th starts at column 206. With
    // three characters to each "KQ ", the 33rd word starts at column 97. "QJ suited" is 2 words
    // and each ", no flush penalty" adds 3, so the 11th repeat's "no" is word 33, 189 characters
    // and ", " in, at column 192. 101 "high pair" make 1309 characters, refused at column 1001.
    const Case cases[] = {
        {Repeated("3 to a royal flush", 199, "\n") + "\n" + discard, ""},
        {Repeated("3 to a royal flush", 200, "\n") + "\n" + discard, "line 201, column 1: a chart has at most 200 lines"},
        {"# " + Repeated("a", 5000, "") + "\n\n\n" + Repeated("3 to a royal flush", 199, "\n") + "\n" + discard, ""},
        {Repeated("KQ suited", 16, " or ") + "\n" + discard, ""},
        {"high pair\n" + Repeated("KQ suited", 17, " or ") + "\n" + discard,
            "line 2, column 206: a line has at most 16 alternatives joined by \"or\""},
        {Repeated("KQ", 32, "/") + "\n" + discard, ""},
        {Repeated("KQ", 33, "/") + "\n" + discard,
            "line 1, column 1: an alternative has at most 32 words (each rank set of a \"/\" list counts as one)"},
        {"QJ suited" + Repeated(", no flush penalty", 11, "") + "\n" + discard,
            "line 1, column 192: an alternative has at most 32 words (each rank set of a \"/\" list counts as one)"},
        {Repeated("KQ", 200, " ") + "\n" + discard,
            "line 1, column 97: an alternative has at most 32 words (each rank set of a \"/\" list counts as one)"},
        {Repeated("high pair", 101, " or ") + "\n" + discard,
            "line 1, column 1001: a line has at most 1000 characters before its comment"},
        {Repeated("high pair", 20, " or ") + " # " + Repeated("a", 2000, "") + "\n" + discard,
            "line 1, column 206: a line has at most 16 alternatives joined by \"or\""},
        {Repeated(Repeated("KQ/QJ/JT/KJ/QT/KT/AK/AQ/AJ/AT suited", 7, " or "), 57, "\n") + "\n" + discard,
            "line 52, column 1: a chart has at most 4000 words"},
        {Repeated(Repeated("KQ/QJ/JT/KJ/QT/KT/AK/AQ/AJ/AT suited", 7, " or "), 50, "\n") + "\n" + discard, ""},
    };
    for (const Case &c : cases) {
        Chart chart;
        ChartError error;
        // An empty expected error means the chart must parse, and *c.error == 0 tests for that.
        EXPECT_EQ(ParseChart(c.text, JacksOrBetter, chart, error), *c.error == 0) << c.error;
        // On success the error is not read, so only refusals compare its text.
        EXPECT_EQ(*c.error ? error.Text() : std::string(), c.error);
    }
}

TEST(ChartLanguage, MatchesTheFirstLineThatSomeHoldMatches)
{
    const Chart chart = ParsedChart(R"(4 to a royal flush
full house
three of a kind
4 to a straight flush
high pair
3 to a straight flush with 1 high card and 1 gap
4 to a flush with 2-3 high cards
QJ suited, no flush penalty
4 to an outside straight
4 to an inside straight with 3 high cards
KQJ unsuited
JT/QT/KT suited
A
discard everything)");
    struct Case {
        const char *hand;
        int line;
        // The mask ChartHold must return, lowest bit for the first card.
        unsigned hold;
    };
    const Case cases[] = {
        {"Ah Kh Qh Jh 2h", 0, 0b01111},   // a flush broken for the royal draw
        {"9s 9d 9h Kc Kd", 1, 0b11111},   // the full house before the three of a kind in it
        {"9s 9d 9h Kc 2d", 2, 0b00111},
        {"Js Jd 8s 9s Ts", 3, 0b11101},   // the pair broken for the straight flush draw
        {"8s 9s Js 2d 3c", 5, 0b00111},   // one high card, one gap
        {"Qs Js 5s 2s 8d", 6, 0b01111},
        {"Qs Js 5s 2d 8d", 13, 0b00000},  // flush penalty on the 5s: not this line
        {"Qs Js 5h 2d 8d", 7, 0b00011},
        {"Kd Qs Jc 3h 2h", 10, 0b00111},  // KQJ: inside straight has only three cards
        {"Ad Ks Qc Jh 2h", 10, 0b01110},  // four high cards to the inside straight
        {"Ad 5s 8c 3h 2h", 12, 0b00001},
        {"2d 5s 8c 3h 9h", 13, 0b00000},
    };
    for (const Case &c : cases) {
        // -2 starts it at no line index, so a call that leaves it unwritten fails the check.
        int line = -2;
        const unsigned hold = ChartHold(chart, HandOf(c.hand), JacksOrBetter, &line);
        EXPECT_EQ(line, c.line) << c.hand;
        EXPECT_EQ(hold, c.hold) << c.hand;
    }
}

TEST(ChartLanguage, PenaltiesByTheSuitOfOneNamedCard)
{
    // The first line fits AK only when no card of the A's suit is thrown away and no ten of
    // another suit than the A's is thrown away. Failing either, "A" alone decides.
    const Chart chart = ParsedChart(R"(AK unsuited, with a flush penalty on the A, no unsuited 10 to the A
A
discard everything)");
    struct Case {
        const char *hand;
        int line;
    };
    const Case cases[] = {
        {"Ad Ks 7d 8c 2h", 0},  // a diamond discarded, no ten
        {"Ad Ks 7s 8c 2h", 1},  // a spade (the king's suit) is no penalty on the ace
        {"Ad Ks 7d Tc 2h", 1},  // a ten of clubs discarded
        {"Ad Ks 7d Td 2h", 0},  // the ten of the ace's suit is no unsuited ten
        {"Ad Ks Ts 2d 3c", 1},  // the ten of the king's suit is unsuited to the ace
    };
    for (const Case &c : cases) {
        int line = -2;
        const unsigned hold = ChartHold(chart, HandOf(c.hand), JacksOrBetter, &line);
        EXPECT_EQ(line, c.line) << c.hand;
        EXPECT_EQ(hold, c.line == 0 ? 0b00011u : 0b00001u) << c.hand;
    }
}

TEST(ChartEvaluation, FindsAmbiguityExceptExactTies)
{
    // "1 high card" alone cannot choose between a jack and an ace, nor "high pair" between the
    // pairs of a full house of jacks and kings; the pairs of three jacks tie exactly (by symmetry),
    // and "the lowest" chooses.
    const ChartResult loose = EvaluateChart(ParsedChart("high pair\n1 high card\ndiscard everything"), JacksOrBetter, FiveCoins());
    // Some deals let a line fit several holds of unequal value. The evaluator counts these as
    // ambiguous but still decides every deal, as the zero unmatched count shows.
    EXPECT_GT(loose.AmbiguousDeals, 0);
    EXPECT_EQ(loose.UnmatchedDeals, 0);
    ASSERT_FALSE(loose.Ambiguous.empty());
    EXPECT_EQ(loose.Ambiguous[0].Line == 0 || loose.Ambiguous[0].Line == 1, true);
    const ChartResult chosen = EvaluateChart(ParsedChart("full house\nhigh pair\n1 high card, the lowest\ndiscard everything"),
        JacksOrBetter, FiveCoins());
    // With "full house" first, those deals no longer reach "high pair", and "the lowest" picks one
    // of the high cards, so nothing is left ambiguous.
    EXPECT_EQ(chosen.AmbiguousDeals, 0);
    // Made by the generator, the first would be a fault of the generator's, not a chart.
    const std::string fault = MadeChartFault(ParsedChart("high pair\n1 high card\ndiscard everything"), JacksOrBetter, FiveCoins());
    // MadeChartFault puts the evaluator's ambiguous count in its text and returns an empty string
    // for the chart it finds no fault in.
    EXPECT_NE(fault.find("ambiguous on " + std::to_string(loose.AmbiguousDeals) + " deals"), std::string::npos) << fault;
    EXPECT_EQ(MadeChartFault(ParsedChart("full house\nhigh pair\n1 high card, the lowest\ndiscard everything"),
                  JacksOrBetter, FiveCoins()),
        "");
    // The lines' counts add up to every five-card deal, C(52,5) = 2,598,960, so each deal is
    // counted once.
    std::int64_t deals = 0;
    for (const ChartLineResult &line : chosen.Lines)
        deals += line.Deals;
    EXPECT_EQ(deals, 2598960);
}

TEST(ChartEvaluation, CountsTheDealsEachLineDecides)
{
    const Chart chart = ParsedChart("three of a kind\nhigh pair\n4 to a flush\nA\ndiscard everything");
    const ChartResult result = EvaluateChart(chart, JacksOrBetter, FiveCoins());
    // Three of a kind in any deal: 54,912 of them, the 3,744 full houses and the 624 fours.
    EXPECT_EQ(result.Lines[0].Deals, 54912 + 3744 + 624);
    std::int64_t deals = 0, loss = 0;
    for (const ChartLineResult &line : result.Lines) {
        deals += line.Deals;
        loss += line.Loss;
    }
    EXPECT_EQ(deals, 2598960);
    // Cost must equal the sum of the lines' losses over the classes' denominator. The check
    // cross-multiplies in 128 bits so that a product of two 64-bit values cannot overflow.
    EXPECT_EQ(__int128{result.Cost.Numerator} * FiveCoins().Denominator(), __int128{loss} * result.Cost.Denominator);
}

// Every deal, one by one: the chart's hold has the adviser's value, and the values of the chart's
// holds add up to the evaluator's return (which works through suit classes).
TEST(BasicChart, HoldsWhatTheAdviserHoldsOnEveryDeal)
{
    const Chart chart = ParsedChart(BasicChartText);
    ASSERT_EQ(chart.Lines.size(), 21u);
    std::int64_t different = 0, won = 0;
    // Strictly rising a to e visits each set of five card numbers once, 2,598,960 hands in all,
    // numbered as HandOf numbers cards.
    for (int a = 1; a <= 48; ++a)
        for (int b = a + 1; b <= 49; ++b)
            for (int c = b + 1; c <= 50; ++c)
                for (int d = c + 1; d <= 51; ++d)
                    for (int e = d + 1; e <= 52; ++e) {
                        const THand hand{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
                            static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(e)}};
                        const unsigned chartHold = ChartHold(chart, hand, JacksOrBetter);
                        const unsigned adviserHold = BitsFromMask(AdviseHold(hand).Mask);
                        const HandAnalysis analysis = AnalyseHand(hand, 5);
                        // Summed for every hand, including those where the two holds agree, so the
                        // total can be held against the evaluator's.
                        won += ScaledValue(analysis.ForBits(chartHold));
                        if (chartHold == adviserHold)
                            continue;
                        ++different;
                        // Where the holds differ they must be worth exactly the same. The test
                        // stops at the first hand that is not, printing its cards.
                        ASSERT_EQ(CompareValue(analysis.ForBits(chartHold), analysis.ForBits(adviserHold)), 0)
                            << a << ' ' << b << ' ' << c << ' ' << d << ' ' << e;
                    }
    const ChartResult result = EvaluateChart(chart, JacksOrBetter, FiveCoins());
    // The hand-by-hand total and the class-based ReturnUnits must agree to the unit, which checks
    // how the classes are weighted.
    EXPECT_EQ(won, result.ReturnUnits);
    // The adviser keeps the left-most card where two of one rank would do; the chart the first.
    EXPECT_LT(different, 2598960 / 10);
}

TEST(BasicChart, ReturnsWhatTheAdviserReturns)
{
    const ChartResult result = EvaluateChart(ParsedChart(BasicChartText), JacksOrBetter, FiveCoins());
    // The exact return of the basic chart at five coins is pinned, so any change to the chart or
    // to the evaluation shows here.
    EXPECT_EQ(result.Return.Numerator, 58954787477);
    EXPECT_EQ(result.Return.Denominator, 59325090825);
    EXPECT_EQ(result.AmbiguousDeals, 0);
    EXPECT_EQ(result.UnmatchedDeals, 0);
}

}  // namespace

namespace {

// The charts for 9/6 at five coins, pinned: a change of the search shows here (the expert's
// exceptions need a general line split into named ones and a line replaced by two narrower
// ones). Their text reads back as the same chart; the beginner's has no qualifiers (which of
// several holds a line takes, "the lowest", is none). The charts checked in for 9/6 are these.
TEST(ChartGenerator, MakesTheChartsOfNineSix)
{
    struct Case {
        const char *tier;
        // An upper bound, checked with EXPECT_LE, on the lines the tier's chart may use.
        std::size_t lines;
        std::int64_t numerator, denominator;
    };
    const Case cases[] = {
        {"beginner", 20, 826740207877, 830551271550},
        {"expert", 40, 1653525986423, 1661102543100},
    };
    for (const Case &c : cases) {
        ChartLimits limits;
        ASSERT_TRUE(TierLimits(c.tier, limits));
        Chart chart;
        std::string error;
        // Generated on the same shared 9/6 classes that the evaluation uses.
        ASSERT_TRUE(GenerateChart(JacksOrBetter, FiveCoins(), limits, chart, error)) << error;
        EXPECT_LE(chart.Lines.size(), c.lines) << c.tier;
        // The chart is written out and parsed back before evaluation, so its text must keep
        // everything the chart decides by.
        const ChartResult result = EvaluateChart(ParsedChart(ChartText(chart)), JacksOrBetter, FiveCoins());
        EXPECT_EQ(result.Return.Numerator, c.numerator) << c.tier;
        EXPECT_EQ(result.Return.Denominator, c.denominator) << c.tier;
        EXPECT_EQ(result.AmbiguousDeals, 0) << c.tier;
        std::string_view checkedIn;
        ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", c.tier, checkedIn));
        // Written texts are compared, not charts, which holds the checked-in file and the
        // generator to one spelling.
        EXPECT_EQ(ChartText(ParsedChart(checkedIn)), ChartText(chart)) << c.tier;
        // A tier that allows no qualifiers may still use "the lowest", the one kind the loop lets
        // through.
        if (limits.Qualifiers == QualifierUse::None) {
            for (const ChartLine &line : chart.Lines)
                for (const Alternative &alternative : line.Alternatives)
                    for (const Qualifier &condition : alternative.Conditions)
                        EXPECT_EQ(condition.Kind, QualifierKind::Lowest) << line.Text;
        }
    }
}

// A generation asked to stop at any of its steps of progress stops there, with both of its ways
// down ended: false with GenerationStopped, no step told after it, the chart left as it was.
TEST(ChartGenerator, StopsAtEachStepOfProgress)
{
    ChartLimits limits;
    ASSERT_TRUE(TierLimits("beginner", limits));
    std::vector<std::string> steps;
    Chart whole;
    std::string error;
    ASSERT_TRUE(GenerateChart(JacksOrBetter, FiveCoins(), limits, whole, error,
        [&](const std::string &step) { steps.push_back(step); })) << error;
    // The first run, left to finish, records the steps; each later run stops at one of them.
    ASSERT_GE(steps.size(), 4u);
    const Chart before = ParsedChart("discard everything\n");
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k]);
        std::stop_source source;
        std::size_t told = 0;
        // Starts from a one-line chart, so the check below can see that a stopped generation
        // leaves its output untouched.
        Chart chart = before;
        error.clear();
        EXPECT_FALSE(GenerateChart(JacksOrBetter, FiveCoins(), limits, chart, error,
            [&](const std::string &) {
                // The stop is asked inside the (k+1)th call, so told == k+1 afterward proves that
                // no step was told after the stop.
                if (told++ == k)
                    source.request_stop();
            },
            source.get_token()));
        EXPECT_EQ(error, GenerationStopped);
        EXPECT_EQ(told, k + 1);
        EXPECT_EQ(ChartText(chart), ChartText(before));
    }
}

// Asked to stop before they start, the evaluation and the deal classes say so.
TEST(ChartEvaluation, StopsWhenAsked)
{
    std::stop_source source;
    source.request_stop();
    // A token stopped before the call makes the evaluation report Stopped instead of finishing;
    // without a token the same call runs to the end.
    const ChartResult stopped = EvaluateChart(ParsedChart("discard everything\n"), JacksOrBetter, FiveCoins(), 10,
        source.get_token());
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_FALSE(EvaluateChart(ParsedChart("discard everything\n"), JacksOrBetter, FiveCoins()).Stopped);
    // BuildDealClasses honours the same token, while FiveCoins, built without one, is whole.
    EXPECT_TRUE(BuildDealClasses(*FindGame("jacks-or-better-9-6"), 5, source.get_token()).Stopped);
    EXPECT_FALSE(FiveCoins().Stopped);
}

// Either half that throws stops the other, and its exception comes out once both are done.
TEST(InHalves, AThrowInOneHalfStopsTheOtherAndComesOut)
{
    // Each half is tried as the thrower. The other half waits only on its stop, so the test would
    // hang if the throw did not stop it. otherStopped shows that it saw the stop before the
    // exception left InHalves.
    for (const std::size_t thrower : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(thrower);
        std::atomic<bool> otherStopped{false};
        const auto work = [&](std::size_t half, std::size_t, std::size_t, const HalfStop &stop) {
            if (half == thrower)
                throw std::runtime_error("half failed");
            while (!stop.Requested())
                std::this_thread::yield();
            otherStopped = true;
        };
        EXPECT_THROW(InHalves(100, {}, work), std::runtime_error);
        EXPECT_TRUE(otherStopped);
    }
    std::stop_source source;
    source.request_stop();
    std::atomic<int> halves{0};
    // With the stop asked before the call, InHalves returns false, yet both halves still run and
    // each sees Requested as true, so the count is 2.
    EXPECT_FALSE(InHalves(100, source.get_token(),
        [&](std::size_t, std::size_t, std::size_t, const HalfStop &stop) { halves += stop.Requested(); }));
    EXPECT_EQ(halves, 2);
}

}  // namespace

namespace {

// Where a table pays four of a kind by rank, charts name the ranks: "four aces with a 2-4",
// "three aces", "pair of aces"; elsewhere these words are refused.
TEST(BonusWords, RankGroupsComeFromThePayTable)
{
    // Each group is written as its ranks, then each kicker as " with " and its text, then "; ". A
    // table that pays every four alike has no groups and gives an empty string.
    auto groups = [](const char *id) {
        std::string text;
        for (const ChartQuads &quads : ChartGameOf(*FindGame(id)).Quads) {
            text += RankGroupText(quads.Ranks);
            for (std::uint16_t kicker : quads.Kickers)
                text += " with " + KickerText(kicker);
            text += "; ";
        }
        return text;
    };
    EXPECT_EQ(groups("jacks-or-better-9-6"), "");
    // Bonus Poker and Double Bonus split fours into three groups without kickers; Double Double
    // Bonus adds a kicker to aces and to 2-4.
    EXPECT_EQ(groups("bonus-poker-8-5"), "aces; 2-4; 5-K; ");
    EXPECT_EQ(groups("double-bonus-10-7"), "aces; 2-4; 5-K; ");
    EXPECT_EQ(groups("double-double-bonus-9-6"), "aces with a 2-4; 2-4 with an A-4; 5-K; ");
}

TEST(BonusWords, RefusesWordsTheTableDoesNotPayBy)
{
    const ChartGame doubleDouble = ChartGameOf(*FindGame("double-double-bonus-9-6"));
    const ChartGame bonus = ChartGameOf(*FindGame("bonus-poker-8-5"));
    struct Case {
        const ChartGame *game;
        const char *text;
        const char *error;
    };
    // The game decides which words are wrong. Jacks or Better refuses rank words outright. Double
    // Double Bonus refuses ranks outside its groups and kickers that don't raise a group's pay.
    // Bonus Poker refuses the kicker on aces that Double Double Bonus takes.
    const Case cases[] = {
        {&JacksOrBetter, "four aces", "line 1, column 6: this game pays every four of a kind alike: expected \"four of a kind\", found \"aces\""},
        {&JacksOrBetter, "three aces", "line 1, column 7: this game pays every four of a kind alike: expected \"three of a kind\", found \"aces\""},
        {&JacksOrBetter, "pair of aces",
            "line 1, column 9: this game pays every four of a kind alike: expected \"high pair\", \"low pair\" or ranks such as "
            "\"AA\", found \"aces\""},
        {&doubleDouble, "four kings", "line 1, column 6: this game pays four of a kind by rank: expected \"aces\", \"2-4\" or \"5-K\", found \"kings\""},
        {&doubleDouble, "three 2-5", "line 1, column 7: this game pays four of a kind by rank: expected \"aces\", \"2-4\" or \"5-K\", found \"2-5\""},
        {&doubleDouble, "four aces with a 5", "line 1, column 18: expected a kicker that raises the pay of four aces: \"a 2-4\", found \"5\""},
        {&doubleDouble, "four 2-4 with a 2-4", "line 1, column 17: expected a kicker that raises the pay of four 2-4: \"an A-4\", found \"2-4\""},
        {&doubleDouble, "four 5-K with a 2", "line 1, column 17: four 5-K pay alike with any fifth card: expected no kicker, found \"2\""},
        {&doubleDouble, "four aces with 2-4", "line 1, column 16: expected \"a\" or \"an\", found \"2-4\""},
        {&bonus, "four aces with a 2-4", "line 1, column 18: four aces pay alike with any fifth card: expected no kicker, found \"2-4\""},
        {&doubleDouble, "three aces, with a flush penalty", "line 1, column 13: a flush penalty needs suited cards"},
    };
    for (const Case &c : cases) {
        Chart chart;
        ChartError error;
        // Each text gets its last line here, so the error met is the one in the words shown.
        EXPECT_FALSE(ParseChart(std::string(c.text) + "\ndiscard everything", *c.game, chart, error)) << c.text;
        EXPECT_EQ(error.Text(), c.error) << c.text;
    }
}

TEST(BonusWords, MatchFoursThreesAndPairsByRank)
{
    const ChartGame game = ChartGameOf(*FindGame("double-double-bonus-9-6"));
    // Lines go from narrowest to widest because the first fitting line decides: the kicker lines
    // stand above "four aces", and "four 5-K" above "four of a kind".
    Chart chart;
    ChartError error;
    // The words in the forms a player may write them: plural ranks, ranges, an ace-low range.
    ASSERT_TRUE(ParseChart(R"(FOUR ACES WITH A 2-4
four 2s-4s with an A-4
four aces
three aces
full house
four 5-K
four of a kind
pair of aces
three of a kind
discard everything)", game, chart, error)) << error.Text();
    struct Case {
        const char *hand;
        int line;
        unsigned hold;
        const char *name;  // of the hold
    };
    const Case cases[] = {
        {"Ad Ah As Ac 3d", 0, 0b11111, "four aces with a 2-4"},
        {"3d 3h 3s 3c Ad", 1, 0b11111, "four 2-4 with an A-4"},
        {"3d 3h 3s 3c 4d", 1, 0b11111, "four 2-4 with an A-4"},
        {"Ad Ah As Ac 9d", 2, 0b01111, "four aces"},
        {"Ad Ah As Kc Kd", 3, 0b00111, "three aces"},  // the full house broken
        {"Kd Kh Ks Ac Ad", 4, 0b11111, "full house"},
        {"9d 9h 9s 9c 2d", 5, 0b01111, "four of a kind"},  // the least paid ranks by the usual name
        {"3d 3h 3s 3c 9d", 6, 0b01111, "four 2-4"},
        {"Ad Ah 9s 5c 2d", 7, 0b00011, "pair of aces"},
        {"2d 2h 2s 5c 9d", 8, 0b00111, "three 2-4"},
        {"Kd Kh 9s 5c 2d", 9, 0b00000, "high pair"},
    };
    for (const Case &c : cases) {
        int line = -2;
        const unsigned hold = ChartHold(chart, HandOf(c.hand), game, &line);
        EXPECT_EQ(line, c.line) << c.hand;
        EXPECT_EQ(hold, c.hold) << c.hand;
        std::array<HoldFacts, 32> holds;
        // Fills facts for all 32 subsets of the hand, indexed by hold mask.
        DescribeHolds(HandOf(c.hand), game, holds);
        // A full discard has no cards to name, so the king pair, 0b00011, is named instead; this
        // shows that "pair of aces" leaves kings to "high pair".
        const unsigned named = c.line == 9 ? 0b00011u : hold;
        EXPECT_EQ(HoldName(holds[named], game), c.name) << c.hand;
    }
    // One card has a flush penalty too: a discard of its suit.
    Chart ace;
    ASSERT_TRUE(ParseChart("A, no flush penalty\ndiscard everything", game, ace, error)) << error.Text();
    // With no diamond thrown away the ace is kept. With the 7d thrown away the flush penalty falls
    // on it, and the last line discards everything.
    EXPECT_EQ(ChartHold(ace, HandOf("Ad 7h 9h Kh 5s"), game), 0b00001u);
    EXPECT_EQ(ChartHold(ace, HandOf("Ad 7d 9h Kh 5s"), game), 0u);
    // Jacks or Better names them as it always did.
    std::array<HoldFacts, 32> holds;
    // Under Jacks or Better the same four aces keep the plain names.
    DescribeHolds(HandOf("Ad Ah As Ac 3d"), JacksOrBetter, holds);
    EXPECT_EQ(HoldName(holds[0b01111], JacksOrBetter), "four of a kind");
    EXPECT_EQ(HoldName(holds[0b00111], JacksOrBetter), "three of a kind");
    EXPECT_EQ(HoldName(holds[0b00011], JacksOrBetter), "high pair");
}

// Charts with the words above, within 0.001 percentage points of optimal play: one made for 9/6
// Double Double Bonus (the best made without "four aces with a 2-4" and "three aces" lost 0.21),
// and one for 9/6/5 Double Bonus made by hand from a made one ("A, no flush penalty" above
// "AK/AQ/AJ unsuited": the made one lost 0.0074).
TEST(BonusWords, ChartsWithThemAreNearlyOptimal)
{
    struct Case {
        const char *game;
        const char *chart;
        std::int64_t numerator, denominator;
    };
    const Case cases[] = {
        {"double-double-bonus-9-6", R"(royal flush or four aces with a 2-4 or four 2-4 with an A-4
four of a kind or straight flush
4 to a royal flush or three aces
full house
three of a kind or flush or straight
4 to a straight flush
AA
two pairs
KQJ suited, no flush penalty, no 10 penalty or QJT suited, no flush penalty, no K penalty
high pair
KQJ/AKQ/AKJ/AQJ/KQT/KJT suited or QJT suited, no K penalty or QJT suited, no A penalty or AKT suited, no flush penalty or AQT suited, no flush penalty or AJT suited, no flush penalty
4 to a flush, no flush penalty or 4 to an outside straight with 3 high cards
44/33/22/77/66/55 or 4 to an outside straight with 2 high cards or 4 to an inside straight with 4 high cards or 4 to an outside straight with 1 high card
88/99/TT
4 to an outside straight
3 to a straight flush with 0 high cards and 0 gaps
AJ suited, no flush penalty or 3 to a straight flush with 1 high card and 1 gap or 3 to a straight flush with 1 high card and 0 gaps
AK suited, no flush penalty or AQ suited, no flush penalty or 3 to a straight flush with 2 high cards and 2 gaps or KJ suited, no flush penalty or KQ suited, no flush penalty or 3 to a straight flush with 2 high cards and 1 gap
QJ suited
4 to an inside straight with 3 high cards
3 to a straight flush with 1 high card and 2 gaps, no flush penalty or 3 to a straight flush with 0 high cards and 1 gap, no flush penalty or AJ/AQ/KJ/KQ suited
4 to an inside straight with 2 high cards or KQJ unsuited, no straight penalty or AK suited
A, no J penalty or A, no Q penalty or QJ unsuited
KQ unsuited
QT suited, no J penalty or JT suited, no flush penalty
Q, no K penalty or JT suited, no K penalty
J, no K penalty or KJ unsuited or KT suited, no straight penalty
KT suited, no flush penalty, no Q penalty
K, no Q penalty
3 to a straight flush with 0 high cards and 2 gaps
4 to an inside straight
discard everything
)", 126473731877, 127777118700},
        {"double-bonus-9-6", R"(royal flush or four of a kind or straight flush
4 to a royal flush or three aces
full house or flush
three of a kind or straight
4 to a straight flush
AA
two pairs
KQJ suited, no 9 penalty or QJT suited or KQJ suited, no flush penalty
high pair
AKQ/AKJ/AQJ/KQT/KJT/KQJ suited or AKT suited, no flush penalty or AQT suited, no flush penalty or AJT suited, no flush penalty
4 to a flush, no flush penalty
4 to an outside straight
44/33/22/77
3 to a straight flush with 1 high card and 0 gaps
99/88
3 to a straight flush with 2 high cards and 1 gap
4 to an inside straight with 4 high cards or low pair
3 to a straight flush with 0 high cards and 0 gaps, no flush penalty or 3 to a straight flush with 1 high card and 1 gap, no flush penalty
4 to an inside straight with 3 high cards
3 to a straight flush with 2 high cards and 2 gaps
QJ/AK suited or KQ suited, no 9 penalty or KQ suited, no flush penalty or KJ suited, no flush penalty
4 to an inside straight with 2 high cards
AJ/AQ suited
3 to a straight flush with 0 high cards and 1 gap or 3 to a straight flush with 1 high card and 2 gaps or KJ suited
4 to an inside straight with 1 high card or KQJ unsuited, no straight penalty or QJT unsuited, no straight penalty
JT suited, no flush penalty, no Q penalty or QJ unsuited, no K penalty or QT suited, no flush penalty, no 8 penalty
KQ unsuited
QT suited, no flush penalty or KQ suited
KJ unsuited, no 10 penalty or JT suited, no 9 penalty
A, no flush penalty
AK/AQ/AJ unsuited
A
JT suited, no Q penalty or KJ unsuited, no Q penalty
J, no Q penalty or QT suited
Q or KT suited
K
4 to an inside straight
3 to a straight flush with 0 high cards and 2 gaps, no flush penalty
discard everything
)", 541548891479, 553700847700},
    };
    // Each chart is parsed for its own game and checked against a pinned return over that game's
    // own classes, built at five coins for each case.
    for (const Case &c : cases) {
        const Game &played = *FindGame(c.game);
        const ChartGame game = ChartGameOf(played);
        Chart chart;
        ChartError error;
        ASSERT_TRUE(ParseChart(c.chart, game, chart, error)) << c.game << ": " << error.Text();
        EXPECT_LE(chart.Lines.size(), 40u) << c.game;
        const ChartResult result = EvaluateChart(chart, game, BuildDealClasses(played, 5));
        EXPECT_EQ(result.Return.Numerator, c.numerator) << c.game;
        EXPECT_EQ(result.Return.Denominator, c.denominator) << c.game;
        EXPECT_EQ(result.AmbiguousDeals, 0) << c.game;
        // A cost under 0.00001 as a fraction is the 0.001 percentage points the comment above
        // names.
        EXPECT_LT(static_cast<double>(result.Cost.Numerator) / static_cast<double>(result.Cost.Denominator), 0.00001)
            << c.game;
    }
}

}  // namespace
