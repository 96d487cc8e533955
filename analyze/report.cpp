#include "report.h"

#include <charconv>
#include <cmath>

#include "card_text.h"

namespace {

// Paying categories, best first, and their column headings.
constexpr HandCategory Paying[9] = {RoyalFlush, StraightFlush, FourOfAKind, FullHouse, Flush, Straight,
    ThreeOfAKind, TwoPairs, JacksOrBetter};
constexpr const char *PayingHeading[9] = {
    "Royal", "StFlush", "4 Kind", "FullHse", "Flush", "Straight", "3 Kind", "2 Pairs", "Jacks+"};

}  // namespace

// std::to_chars never looks at the locale, unlike printf and streams.
std::string Fixed(double value, int decimals)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

std::string Shortest(double value)
{
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string Whole(std::int64_t value)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string PadLeft(const std::string &text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string PadRight(const std::string &text, std::size_t width)
{
    return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

namespace {

std::string Held(const THand &hand, unsigned bits, const char *separator, const char *quote)
{
    std::string text;
    for (int p = 1; p <= 5; ++p) {
        if (!(bits >> (p - 1) & 1u))
            continue;
        if (!text.empty())
            text += separator;
        text += quote + CardText(hand[p]) + quote;
    }
    return text;
}

std::string MaskText(unsigned bits)
{
    std::string text;
    for (int p = 1; p <= 5; ++p)
        text += bits >> (p - 1) & 1u ? '1' : '0';
    return text;
}

// One member of the object by category, Nothing last: "Flush": 12,
std::string Member(HandCategory category, const std::string &value)
{
    std::string member(1, '"');
    member += CategoryName(category);
    member += "\": ";
    member += value;
    if (category > Nothing)
        member += ", ";
    return member;
}

const char *StrategyName(Strategy strategy)
{
    switch (strategy) {
    case Strategy::Optimal: return "optimal";
    case Strategy::Basic: return "basic";
    case Strategy::None: return "none";
    }
    return "";
}

}  // namespace

std::string HandText(const THand &hand, const HandAnalysis &analysis, const Advice &advice)
{
    const unsigned basic = BitsFromMask(advice.Mask);
    std::string text = Held(hand, 31, " ", "") + ", bet " + Whole(analysis.Bet)
        + ": the 32 holds, best first\n"
        + "Value and loss in coins returned per coin bet; chances of the paying hands in percent.\n\n";
    text += PadRight("Held", 14) + PadLeft("Value", 12) + PadLeft("Loss", 11);
    for (const char *heading : PayingHeading)
        text += PadLeft(heading, 9);
    text += '\n';
    for (int i = 0; i < 32; ++i) {
        const HoldValue &hold = analysis.Ranked[i];
        const std::string held = hold.Bits ? Held(hand, hold.Bits, " ", "") : "(none)";
        text += PadRight(held, 14) + PadLeft(Fixed(hold.ValuePerCoin(analysis.Bet), 6), 12)
            + PadLeft(Fixed(analysis.LossPerCoin(hold.Bits), 6), 11);
        for (HandCategory category : Paying)
            text += PadLeft(Fixed(100.0 * hold.Counts[category] / hold.Draws, 4), 9);
        std::string marks;
        if (i < analysis.BestCount)
            marks = "best";
        if (hold.Bits == basic)
            marks += (marks.empty() ? "" : ", ") + std::string("basic: ")
                + std::string(AdviceCaseName(advice.Category));
        text += (marks.empty() ? "" : "  " + marks) + '\n';
    }
    return text;
}

std::string HandJson(const THand &hand, const HandAnalysis &analysis, const Advice &advice)
{
    const unsigned basic = BitsFromMask(advice.Mask);
    std::string json = "{\"bet\": " + Whole(analysis.Bet) + ", \"hand\": [" + Held(hand, 31, ", ", "\"")
        + "], \"holds\": [\n";
    for (int i = 0; i < 32; ++i) {
        const HoldValue &hold = analysis.Ranked[i];
        json += "  {\"held\": [" + Held(hand, hold.Bits, ", ", "\"") + "], \"mask\": \"" + MaskText(hold.Bits)
            + "\", \"draws\": " + Whole(hold.Draws) + ", \"total_pay\": " + Whole(hold.TotalPay)
            + ", \"ev\": " + Shortest(hold.ValuePerCoin(analysis.Bet))
            + ", \"loss\": " + Shortest(analysis.LossPerCoin(hold.Bits))
            + ", \"best\": " + (i < analysis.BestCount ? "true" : "false")
            + ", \"basic\": " + (hold.Bits == basic ? "true" : "false") + ", \"categories\": {";
        for (HandCategory category = RoyalFlush; category >= Nothing; --category)
            json += Member(category, Whole(hold.Counts[category]));
        json += i < 31 ? "}},\n" : "}}\n";
    }
    return json + "]}\n";
}

std::string StrategyText(const StrategyReturn &result, double seconds)
{
    std::string text = std::string("Strategy ") + StrategyName(result.Kind) + ", bet " + Whole(result.Bet)
        + ": return " + Fixed(100.0 * result.Return.Value(), 4) + "% (" + Whole(result.Return.Numerator) + "/"
        + Whole(result.Return.Denominator) + " of the coins bet)\n\nFinal hands over all 2,598,960 deals:\n";
    for (HandCategory category = RoyalFlush; category >= Nothing; --category) {
        const double frequency = result.Frequencies[category].Value();
        text += "  " + PadRight(std::string(CategoryName(category)), 18) + Fixed(frequency, 10);
        if (frequency > 0) {
            const double oneIn = 1.0 / frequency;
            text += "   1 in " + (oneIn < 10 ? Fixed(oneIn, 1) : Whole(std::llround(oneIn)));
        }
        text += '\n';
    }
    if (result.Kind == Strategy::Basic) {
        text += "\nLoss against a best hold by adviser case (coins per coin bet, averaged over all deals):\n"
            + PadLeft("Case", 6) + "  " + PadRight("Name", 30) + PadLeft("Deals", 9) + PadLeft("Loss", 12)
            + '\n';
        std::int64_t deals = 0;
        double loss = 0;
        for (int c = 0; c < 21; ++c) {
            text += PadLeft(Whole(c), 6) + "  " + PadRight(std::string(AdviceCaseName(c)), 30)
                + PadLeft(Whole(result.CaseDeals[c]), 9) + PadLeft(Fixed(result.CaseLoss[c].Value(), 8), 12)
                + '\n';
            deals += result.CaseDeals[c];
            loss += result.CaseLoss[c].Value();
        }
        text += PadLeft("", 6) + "  " + PadRight("all", 30) + PadLeft(Whole(deals), 9)
            + PadLeft(Fixed(loss, 8), 12) + '\n';
    }
    return text + "\nTime: " + Fixed(seconds, 3) + " s\n";
}

std::string StrategyJson(const StrategyReturn &result, double seconds)
{
    std::string json = std::string("{\"strategy\": \"") + StrategyName(result.Kind) + "\", \"bet\": "
        + Whole(result.Bet) + ", \"return\": " + Shortest(result.Return.Value()) + ", \"frequencies\": {";
    for (HandCategory category = RoyalFlush; category >= Nothing; --category)
        json += Member(category, Shortest(result.Frequencies[category].Value()));
    json += "}, \"seconds\": " + Shortest(seconds);
    if (result.Kind == Strategy::Basic) {
        json += ", \"cases\": [";
        for (int c = 0; c < 21; ++c)
            json += "\n  {\"case\": " + Whole(c) + ", \"name\": \"" + std::string(AdviceCaseName(c))
                + "\", \"deals\": " + Whole(result.CaseDeals[c])
                + ", \"loss\": " + Shortest(result.CaseLoss[c].Value()) + (c < 20 ? "}," : "}\n]");
    }
    return json + "}\n";
}
