#include "report.h"

#include <charconv>
#include <cmath>

#include "card_text.h"
#include "games.h"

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

std::string StrategyText(const StrategyReturn &result)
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
    return text;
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

namespace {

// Coins per coin bet on a line at a bet: whole, but for a progressive royal that is not a
// multiple of five coins.
std::string PerCoin(const Game &game, int line, int bet)
{
    const std::int64_t coins = game.Coins(line, bet);
    return coins % bet == 0 ? Whole(coins / bet) : Fixed(static_cast<double>(coins) / bet, 1);
}

std::string OneIn(const Fraction &frequency)
{
    if (frequency.Numerator == 0)
        return "never";
    const double oneIn = 1.0 / frequency.Value();
    return oneIn < 10 ? Fixed(oneIn, 2) : Whole(std::llround(oneIn));
}

std::string JsonText(std::string_view text)
{
    std::string json = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            json += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            json += std::string("\\u00") + hex[c >> 4] + hex[c & 15];
            continue;
        }
        json += c;
    }
    return json + '"';
}

std::string ExactText(const Fraction &fraction)
{
    return Whole(fraction.Numerator) + "/" + Whole(fraction.Denominator);
}

const char *StrategyOf(Strategy strategy)
{
    return strategy == Strategy::None ? "none" : "optimal";
}

std::string FiguresText(const Game &game, const GameFigures &figures)
{
    std::string text = "  return " + Fixed(100.0 * figures.Return.Value(), 4) + "% (" + ExactText(figures.Return)
        + " of the coins bet), variance " + Fixed(figures.Variance, 4) + ", standard deviation "
        + Fixed(figures.StandardDeviation, 4) + " (in bets), hit frequency "
        + Fixed(100.0 * figures.HitFrequency.Value(), 4) + "%\n";
    text += "  " + PadRight("Line", 24) + PadLeft("Pays", 8) + PadLeft("Frequency", 14) + PadLeft("1 in", 12) + '\n';
    for (std::size_t i = 0; i < game.Lines.size(); ++i)
        text += "  " + PadRight(game.Lines[i].Name, 24) + PadLeft(PerCoin(game, static_cast<int>(i), figures.Bet), 8)
            + PadLeft(Fixed(figures.LineFrequencies[i].Value(), 10), 14) + PadLeft(OneIn(figures.LineFrequencies[i]), 12)
            + '\n';
    return text;
}

std::string FiguresJson(const Game &game, const GameFigures &figures)
{
    std::string json = "\"id\": " + JsonText(game.Id) + ", \"family\": " + JsonText(game.Family)
        + ", \"name\": " + JsonText(game.Name) + ", \"deuces_wild\": " + (game.DeucesWild ? "true" : "false")
        + ", \"bet\": " + Whole(figures.Bet) + ", \"return\": " + Shortest(figures.Return.Value())
        + ", \"return_exact\": \"" + ExactText(figures.Return) + "\", \"variance\": " + Shortest(figures.Variance)
        + ", \"standard_deviation\": " + Shortest(figures.StandardDeviation)
        + ", \"hit_frequency\": " + Shortest(figures.HitFrequency.Value()) + ", \"lines\": [";
    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
        const Fraction &frequency = figures.LineFrequencies[i];
        json += std::string(i ? ", " : "") + "{\"id\": " + JsonText(game.Lines[i].Id) + ", \"name\": "
            + JsonText(game.Lines[i].Name) + ", \"coins\": " + Whole(game.Coins(static_cast<int>(i), figures.Bet))
            + ", \"frequency\": " + Shortest(frequency.Value()) + ", \"frequency_exact\": \"" + ExactText(frequency)
            + "\", \"one_in\": " + (frequency.Numerator ? Shortest(1.0 / frequency.Value()) : "null") + "}";
    }
    return json + "]";
}

}  // namespace

std::string GameHandText(const Game &game, const THand &hand, const GameAnalysis &analysis)
{
    std::string text = game.Name + " (" + game.Id + "): " + Held(hand, 31, " ", "") + ", bet "
        + Whole(analysis.Bet) + ": the 32 holds, best first\n"
        + "Value and loss in coins returned per coin bet.\n\n"
        + PadRight("Held", 16) + PadLeft("Value", 12) + PadLeft("Loss", 11) + '\n';
    for (int i = 0; i < 32; ++i) {
        const GameHold &hold = analysis.Ranked[i];
        text += PadRight(hold.Bits ? Held(hand, hold.Bits, " ", "") : "(none)", 16)
            + PadLeft(Fixed(hold.ValuePerCoin(analysis.Bet), 6), 12)
            + PadLeft(Fixed(analysis.LossPerCoin(hold.Bits), 6), 11) + (i < analysis.BestCount ? "  best" : "")
            + '\n';
    }
    return text;
}

std::string GameHandJson(const Game &game, const THand &hand, const GameAnalysis &analysis)
{
    std::string json = "{\"game\": " + JsonText(game.Id) + ", \"bet\": " + Whole(analysis.Bet) + ", \"hand\": ["
        + Held(hand, 31, ", ", "\"") + "], \"holds\": [\n";
    for (int i = 0; i < 32; ++i) {
        const GameHold &hold = analysis.Ranked[i];
        json += "  {\"held\": [" + Held(hand, hold.Bits, ", ", "\"") + "], \"mask\": \"" + MaskText(hold.Bits)
            + "\", \"draws\": " + Whole(hold.Draws) + ", \"total_pay\": " + Whole(hold.TotalPay)
            + ", \"ev\": " + Shortest(hold.ValuePerCoin(analysis.Bet))
            + ", \"loss\": " + Shortest(analysis.LossPerCoin(hold.Bits))
            + ", \"best\": " + (i < analysis.BestCount ? "true" : "false") + ", \"lines\": {";
        for (std::size_t k = 0; k < game.Lines.size(); ++k)
            json += JsonText(game.Lines[k].Id) + ": " + Whole(hold.Counts[k + 1]) + ", ";
        json += "\"none\": " + Whole(hold.Counts[0]) + (i < 31 ? "}},\n" : "}}\n");
    }
    return json + "]}\n";
}

std::string GameStrategyText(const Game &game, Strategy strategy, const GameFigures &figures)
{
    return game.Name + " (" + game.Id + "), strategy " + StrategyOf(strategy) + ", bet " + Whole(figures.Bet)
        + ", over all 2,598,960 deals:\n" + FiguresText(game, figures);
}

std::string GameStrategyJson(const Game &game, Strategy strategy, const GameFigures &figures)
{
    return std::string("{\"strategy\": \"") + StrategyOf(strategy) + "\", " + FiguresJson(game, figures) + "}\n";
}

std::string GamesText(const std::vector<Game> &games, const std::vector<GameFigures> &figures)
{
    std::string text;
    for (std::size_t i = 0; i < games.size(); ++i)
        text += std::string(i ? "\n" : "") + games[i].Name + " (" + games[i].Id + "), " + games[i].Family
            + ", optimal play, bet " + Whole(figures[i].Bet) + ":\n" + FiguresText(games[i], figures[i]);
    return text;
}

std::string GamesJson(const std::vector<Game> &games, const std::vector<GameFigures> &figures)
{
    std::string json = "[";
    for (std::size_t i = 0; i < games.size(); ++i)
        json += std::string(i ? ",\n " : "") + "{" + FiguresJson(games[i], figures[i]) + "}";
    return json + "]\n";
}
