#include "risk_tool.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "card_text.h"
#include "chart.h"
#include "chart_tool.h"
#include "game_tool.h"
#include "games.h"
#include "options.h"
#include "report.h"
#include "risk.h"
#include "risk_odds.h"

namespace {

constexpr std::int64_t MostHands = 100000;
constexpr std::int64_t MostBankroll = 1000000000;

struct RiskRequest {
    GameOptions Game;
    bool Optimal = false;
    std::string Tier, ChartFile;
    int Bet = 5;
    bool BetGiven = false;
    int Cashback = 0;  // hundredths of a percent
    std::int64_t Hands = 0, Bankroll = 0;
    double Survival = 0, Ruin = 0;
    bool Json = false;
};

int Refuse(std::ostream &err, const std::string &problem)
{
    err << "zintra-analyze: " << problem << '\n';
    return 2;
}

int Print(std::ostream &out, std::ostream &err, const std::string &result)
{
    errno = 0;
    if (out << result << std::flush)
        return 0;
    const int cause = errno;
    err << "zintra-analyze: cannot write the output" << (cause ? ": " : "")
        << (cause ? std::strerror(cause) : "") << '\n';
    return 1;
}

// A whole number from 1 to most, or -1.
std::int64_t WholeNumber(std::string_view text, std::int64_t most)
{
    if (text.empty() || text.size() > 12)
        return -1;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= most ? value : -1;
}

// A decimal number without sign or exponent ("0.95", "1", ".5"), in units of 10^-decimals; -1 if
// it is not one or has more decimals than that.
std::int64_t Decimal(std::string_view text, int decimals)
{
    std::int64_t whole = 0, fraction = 0;
    int digits = 0, places = 0;
    bool point = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            if (point) {
                if (++places > decimals)
                    return -1;
                fraction = fraction * 10 + (c - '0');
            } else {
                if (whole > 100000)
                    return -1;
                whole = whole * 10 + (c - '0');
            }
        } else {
            return -1;
        }
    }
    if (!digits)
        return -1;
    for (; places < decimals; ++places)
        fraction *= 10;
    std::int64_t scale = 1;
    for (int d = 0; d < decimals; ++d)
        scale *= 10;
    return whole * scale + fraction;
}

// A chance strictly between 0 and 1: "0.95", or "95%".
bool Chance(std::string_view name, std::string_view text, double &chance, std::string &error)
{
    const bool percent = text.ends_with('%');
    const std::int64_t value = Decimal(percent ? text.substr(0, text.size() - 1) : text, 8);
    const double scaled = static_cast<double>(value) / 1e8 / (percent ? 100 : 1);
    if (value < 0 || !(scaled > 0 && scaled < 1)) {
        error =
            std::string(name) + " must be a chance between 0 and 1 (or 0 % and 100 %), not " + Quoted(text);
        return false;
    }
    chance = scaled;
    return true;
}

bool ParseRisk(std::span<const std::string_view> args, RiskRequest &request, std::string &error)
{
    bool gameGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        Argument read;
        if (!ReadArgument(args, i,
                {"--game", "--pays", "--set", "--tier", "--chart", "--bet", "--cashback", "--hands", "--bankroll",
                    "--survival", "--ruin"},
                read, error))
            return false;
        const std::string_view arg = read.Name, value = read.Value;
        auto once = [&](bool given) {
            if (given)
                error = std::string(arg) + " is given twice";
            return !given;
        };
        if (arg == "--json") {
            request.Json = true;
        } else if (arg == "--optimal") {
            request.Optimal = true;
        } else if (arg == "--game") {
            if (!once(gameGiven))
                return false;
            gameGiven = true;
            request.Game.Id = value;
        } else if (arg == "--pays") {
            if (!once(!request.Game.PaysFile.empty()))
                return false;
            request.Game.PaysFile = value;
        } else if (arg == "--set") {
            request.Game.Sets.emplace_back(value);
        } else if (arg == "--tier") {
            if (!once(!request.Tier.empty()))
                return false;
            request.Tier = value;
        } else if (arg == "--chart") {
            if (!once(!request.ChartFile.empty()))
                return false;
            request.ChartFile = value;
        } else if (arg == "--bet") {
            if (!once(request.BetGiven))
                return false;
            request.BetGiven = true;
            if (value.size() != 1 || value[0] < '1' || value[0] > '5') {
                error = "bet must be a whole number from 1 to 5, not " + Quoted(value);
                return false;
            }
            request.Bet = value[0] - '0';
        } else if (arg == "--cashback") {
            const std::int64_t hundredths = Decimal(value, 2);
            if (hundredths < 0 || hundredths >= 10000) {
                error = "--cashback must be a percentage from 0 to less than 100 in hundredths at most, not "
                    + Quoted(value);
                return false;
            }
            request.Cashback = static_cast<int>(hundredths);
        } else if (arg == "--hands") {
            if (!once(request.Hands != 0))
                return false;
            request.Hands = WholeNumber(value, MostHands);
            if (request.Hands < 0) {
                error = "--hands must be a whole number from 1 to 100000, not " + Quoted(value);
                return false;
            }
        } else if (arg == "--bankroll") {
            if (!once(request.Bankroll != 0))
                return false;
            request.Bankroll = WholeNumber(value, MostBankroll);
            if (request.Bankroll < 0) {
                error =
                    "--bankroll must be a whole number of bets from 1 to 1000000000, not " + Quoted(value);
                return false;
            }
        } else if (arg == "--survival") {
            if (!once(request.Survival != 0) || !Chance("--survival", value, request.Survival, error))
                return false;
        } else if (arg == "--ruin") {
            if (!once(request.Ruin != 0) || !Chance("--ruin", value, request.Ruin, error))
                return false;
        } else if (arg.starts_with("-")) {
            error = "unknown option " + Quoted(arg) + " for risk";
            return false;
        } else {
            error = "unexpected argument " + Quoted(arg);
            return false;
        }
    }
    if (request.Optimal + !request.Tier.empty() + !request.ChartFile.empty() > 1) {
        error = "risk takes one of --optimal, --tier T or --chart FILE";
        return false;
    }
    if (request.Ruin > 0) {
        if (request.Hands || request.Bankroll || request.Survival > 0) {
            error = "--ruin goes without --hands, --bankroll and --survival";
            return false;
        }
        return true;
    }
    if (!request.Hands) {
        error = "risk needs --hands N with --bankroll B or --survival P, or --ruin P";
        return false;
    }
    if ((request.Bankroll != 0) == (request.Survival > 0)) {
        error = "risk --hands needs one of --bankroll B or --survival P";
        return false;
    }
    return true;
}

std::string Grouped(std::int64_t value)
{
    const std::string digits = Whole(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

std::string Percent(double chance, int decimals = 2)
{
    return Fixed(100 * chance, decimals) + " %";
}

std::string JsonText(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            quoted += c;
    }
    return quoted + "\"";
}

std::string PercentilesJson(const ResultFigures &figures)
{
    std::string json = "{";
    for (std::size_t p = 0; p < ResultPercents.size(); ++p)
        json += (p ? ", \"" : "\"") + Whole(ResultPercents[p]) + "\": " + Whole(figures.Percentiles[p]);
    return json + "}";
}

std::string ResultJson(const ResultFigures &figures)
{
    return "{\"mean\": " + Shortest(figures.Mean) + ", \"standard_deviation\": "
        + Shortest(figures.StandardDeviation) + ", \"chance_ahead\": " + Shortest(figures.ChanceAhead)
        + ", \"percentiles\": " + PercentilesJson(figures) + "}";
}

std::string RuinJson(const LongRunRuin &ruin, double bankroll)
{
    if (ruin.Certain)
        return "{\"certain\": true}";
    return "{\"certain\": false, \"rate\": " + Shortest(ruin.Rate)
        + ", \"risk\": " + Shortest(ruin.RiskAt(bankroll)) + "}";
}

struct Context {
    Game TheGame;
    std::string StrategyLabel;
    HandOdds Odds;
    RiskModel Model;
    int Cashback = 0;
};

std::string Heading(const Context &c, int bet)
{
    std::string text = c.TheGame.Name + " (" + c.TheGame.Id + "), " + Whole(bet)
        + (bet == 1 ? " coin" : " coins") + ", " + c.StrategyLabel + ", "
        + (c.Cashback ? Fixed(c.Cashback / 100.0, 2) + " % cashback" : std::string("no cashback")) + "\n";
    text += "Return " + Fixed(100 * c.Odds.Return(), 4) + " %" + (c.Cashback ? " before cashback" : "")
        + "; one hand's result has a standard deviation of " + Fixed(std::sqrt(c.Model.Variance), 4)
        + " bets\n\n";
    return text;
}

std::string CommonJson(const Context &c, int bet)
{
    return "{\"game\": " + JsonText(c.TheGame.Id) + ", \"bet\": " + Whole(bet) + ", \"strategy\": "
        + JsonText(c.StrategyLabel) + ", \"cashback_percent\": " + Shortest(c.Cashback / 100.0)
        + ", \"return\": " + Shortest(c.Odds.Return())
        + ", \"standard_deviation\": " + Shortest(std::sqrt(c.Model.Variance));
}

std::string LongRunText(const LongRunRuin &ruin)
{
    if (ruin.Certain)
        return "Played on for ever, this game loses: ruin is certain whatever the bankroll.\n";
    return "Played on for ever, the risk of ruin from B bets is " + Fixed(ruin.Rate, 8) + "^B.\n";
}

int RunRuin(
    const RiskRequest &request, const Context &c, double seconds, std::ostream &out, std::ostream &err)
{
    const LongRunRuin ruin = LongRunRuinOf(c.Model);
    if (ruin.Certain)
        return Refuse(err,
            c.TheGame.Id + " returns " + Fixed(100 * c.Odds.Return(), 4) + " %"
                + (c.Cashback ? " with " + Fixed(c.Cashback / 100.0, 2) + " % cashback"
                              : std::string(" without cashback"))
                + ": it loses in the long run, so ruin is certain");
    const std::int64_t bankroll = ruin.BankrollFor(request.Ruin);
    if (request.Json)
        return Print(out, err,
            CommonJson(c, request.Bet) + ", \"hands\": null, \"bankroll_bets\": " + Whole(bankroll)
                + ", \"survival\": null, \"royal_chance\": null, \"percentiles\": null, \"ruin\": "
                + RuinJson(ruin, static_cast<double>(bankroll)) + ", \"seconds\": " + Shortest(seconds)
                + "}\n");
    std::string text = Heading(c, request.Bet);
    text += "Played on for ever, " + Grouped(bankroll) + " bets keep the risk of ruin at "
        + Percent(ruin.RiskAt(static_cast<double>(bankroll)), 4) + " (wanted: " + Percent(request.Ruin, 4)
        + " at most).\n";
    text += "Risk of ruin from B bets: " + Fixed(ruin.Rate, 8) + "^B.\n";
    return Print(out, err, text);
}

int RunSession(const RiskRequest &request, const Context &c, std::chrono::steady_clock::time_point start,
    std::ostream &out, std::ostream &err)
{
    const int hands = static_cast<int>(request.Hands);
    std::vector<double> survival;
    SurvivalByBankroll(c.Model, hands, survival);
    const std::int64_t bankroll =
        request.Bankroll ? request.Bankroll : LeastBankroll(survival, request.Survival);
    const double chance = bankroll < static_cast<std::int64_t>(survival.size())
        ? survival[static_cast<std::size_t>(bankroll)]
        : 1.0;
    // From as many bets as hands on nobody goes broke: the session is the one of that bankroll,
    // moved up.
    const int from = static_cast<int>(std::min<std::int64_t>(bankroll, hands + 1));
    SessionFigures figures;
    SessionOutcome(c.Model, hands, from, figures);
    if (from != bankroll) {
        figures.Stopped.Percentiles = figures.Played.Percentiles;
        figures.Stopped.Mean = figures.Played.Mean;
        figures.Stopped.StandardDeviation = figures.Played.StandardDeviation;
        figures.Stopped.ChanceAhead = figures.Played.ChanceAhead;
    }
    const LongRunRuin ruin = LongRunRuinOf(c.Model);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (request.Json)
        return Print(out, err,
            CommonJson(c, request.Bet) + ", \"hands\": " + Whole(hands)
                + ", \"bankroll_bets\": " + Whole(bankroll) + ", \"survival\": " + Shortest(chance)
                + (request.Survival > 0 ? ", \"survival_wanted\": " + Shortest(request.Survival)
                                        : std::string())
                + ", \"royal_chance\": " + Shortest(figures.RoyalChance) + ", \"percentiles\": "
                + PercentilesJson(figures.Stopped) + ", \"stopped\": " + ResultJson(figures.Stopped)
                + ", \"played\": " + ResultJson(figures.Played)
                + ", \"ruin\": " + RuinJson(ruin, static_cast<double>(bankroll))
                + ", \"seconds\": " + Shortest(seconds) + "}\n");
    std::string text = Heading(c, request.Bet);
    if (request.Survival > 0)
        text += "To finish " + Grouped(hands) + " hands " + Percent(request.Survival)
            + " of the time you need " + Grouped(bankroll) + " bets (" + Grouped(bankroll * request.Bet)
            + " coins).\n";
    text += "With " + Grouped(bankroll) + " bets you finish " + Grouped(hands) + " hands " + Percent(chance)
        + " of the time.\n";
    text += "A royal flush in " + Grouped(hands) + " hands: " + Percent(figures.RoyalChance) + ".\n\n";
    text += "Result in bets after " + Grouped(hands) + " hands   stopping when broke   playing them all\n";
    auto row = [&](const std::string &label, const std::string &a, const std::string &b) {
        text += "  " + PadRight(label, 31) + PadLeft(a, 19) + PadLeft(b, 19) + "\n";
    };
    row("mean", Fixed(figures.Stopped.Mean, 2), Fixed(figures.Played.Mean, 2));
    row("standard deviation", Fixed(figures.Stopped.StandardDeviation, 2),
        Fixed(figures.Played.StandardDeviation, 2));
    row("chance to end ahead", Percent(figures.Stopped.ChanceAhead), Percent(figures.Played.ChanceAhead));
    for (std::size_t p = 0; p < ResultPercents.size(); ++p)
        row(Whole(ResultPercents[p]) + " % end at or below", Grouped(figures.Stopped.Percentiles[p]),
            Grouped(figures.Played.Percentiles[p]));
    text += "\n" + LongRunText(ruin);
    return Print(out, err, text);
}

}  // namespace

int RunRiskCommand(std::span<const std::string_view> args, std::ostream &out, std::ostream &err)
{
    const auto start = std::chrono::steady_clock::now();
    RiskRequest request;
    std::string error;
    if (!ParseRisk(args, request, error))
        return Refuse(err, error);
    Context c;
    c.Cashback = request.Cashback;
    if (!ResolveGame(request.Game, c.TheGame, error))
        return Refuse(err, error);
    if (request.Tier == "basic" && IsNineSixJacks(c.TheGame)) {
        c.Odds = BasicOdds(request.Bet);
        c.StrategyLabel = "basic strategy";
    } else if (!request.Tier.empty() || !request.ChartFile.empty()) {
        Chart chart;
        if (!ResolveChart(c.TheGame, request.Bet, request.Tier, request.ChartFile, chart, err, error))
            return Refuse(err, error);
        ChartOdds(c.TheGame, request.Bet, chart, c.Odds);
        c.StrategyLabel = request.ChartFile.empty() ? request.Tier + " chart" : "chart " + request.ChartFile;
    } else {
        c.Odds = OptimalOdds(c.TheGame, request.Bet);
        c.StrategyLabel = "optimal play";
    }
    if (!MakeRiskModel(c.Odds, request.Cashback, c.Model, error))
        return Refuse(err, error);
    if (request.Ruin > 0)
        return RunRuin(request, c,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), out, err);
    return RunSession(request, c, start, out, err);
}
