#include "tool.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "analysis.h"
#include "card_text.h"
#include "chart_tool.h"
#include "game_tool.h"
#include "options.h"
#include "report.h"
#include "risk_tool.h"
#include "strategy.h"

const std::string_view AnalyzeUsage = R"(Usage: zintra-analyze hand CARDS [GAME] [--bet N] [--json]
       zintra-analyze strategy optimal|basic|none [GAME] [--bet N] [--json]
       zintra-analyze games [--pays FILE] [--bet N] [--json]
       zintra-analyze chart [GAME] [--tier T [--generate] | --lines N [--qualifiers Q]] [--bet N] [--json]
                      [--pdf FILE [--paper a4|letter] [--date YYYY-MM-DD]]
       zintra-analyze chart --check FILE [GAME] [--bet N] [--json] [--pdf FILE ...]
       zintra-analyze hold [GAME] (--optimal | --tier T | --chart FILE) [--bet N]
       zintra-analyze compare ID_A ID_B [--bet N] [--json]
       zintra-analyze risk [GAME] [--optimal | --tier T | --chart FILE] [--bet N] [--cashback PCT]
                      --hands N (--bankroll B | --survival P) [--json]
       zintra-analyze risk [GAME] [--optimal | --tier T | --chart FILE] [--bet N] [--cashback PCT]
                      --ruin P [--json]
       zintra-analyze --help

Exact analysis of video poker: 9/6 Jacks or Better, the game on the table, unless
another game is chosen.

  hand CARDS      the value of all 32 ways to hold five dealt cards, best first,
                  with the best holds (and for 9/6 the hint's hold) marked
  strategy NAME   the exact return of a way of playing over all 2,598,960 deals:
                  optimal (a best hold every time), basic (the hint's hold; 9/6
                  Jacks or Better only) or none (five new cards every time)
  games           every preset game with its pays, return, variance, hit
                  frequency and how often each pay line comes up with optimal play
  chart           a strategy chart made for the game (--tier beginner: 20 lines
                  without qualifiers, the default; intermediate: 25 lines with
                  penalty cards; expert: 40 lines, any qualifier; basic: the
                  hint's chart for 9/6; or --lines N with --qualifiers none,
                  penalties or all), or a chart of your own (--check FILE; the
                  language is in docs/charts.md), evaluated exactly: what each
                  line decides and gives away, the return and its cost; a tier's
                  chart of a preset at 5 coins is the one that comes with the
                  program (--generate makes it anew); the number of its rules
                  (the parts of its lines joined by "or") and words. --pdf FILE
                  also writes the chart's card, to print on one page: the game,
                  its pays, the numbered lines, the return and the date (today,
                  or --date); --paper a4 (the default) or letter
  hold            reads hands from standard input, one a line, and prints the
                  cards held for each (- for none) by optimal play or a chart
  compare A B     how optimal play differs between two pay tables: the changed
                  holds, how often, and what the first table's holds cost on
                  the second
  risk            what a bankroll does over a session of N hands, exactly, for
                  a way of playing (optimal play if none is given): the chance
                  to finish the session with B bets (--bankroll B), or the least
                  bankroll in bets that finishes it with chance P (--survival
                  0.95); the result's mean, spread and percentiles, with and
                  without stopping when broke; the chance of a royal flush. A
                  player is broke with less than one bet before a hand. --ruin P
                  gives the bankroll whose risk of ever going broke is P, for a
                  game that wins in the long run; --cashback PCT pays back PCT %
                  of each bet (1 is 1 %). docs/risk.md states the model
  --bet N         coins bet, 1 to 5 (5 if not given)
  --json          machine-readable output
  --help          this text

GAME: --game ID   a preset (jacks-or-better-9-6 if not given; games lists them)
      --pays FILE a pay table in the presets' JSON format (its game, or the one
                  --game names)
      --set LINE=N  pay N coins per coin bet on a line, on top of the game
                  (--set full_house=8 --set flush=5)

Cards: a rank 2-9, T (or 10), J, Q, K, A and a suit c, d, h, s, in any case,
or one of the suit symbols ♦ ♥ ♠ ♣, separated by blanks or commas:
zintra-analyze hand "Ah Kh Qh Jh 9c" or zintra-analyze hand "10♠ 10♦ 7♣ 10♣ 4♥"

Exit status: 0 done, 1 the output could not be written, 2 bad input.
)";

namespace {

struct Request {
    std::string_view Command;
    std::string Operand;  // the cards, or the strategy's name
    int Bet = 5;
    bool BetGiven = false;
    bool Json = false;
    bool Help = false;
    GameOptions Game;
};

bool ParseBet(std::string_view text, Request &request, std::string &error)
{
    if (request.BetGiven) {
        error = "--bet given twice";
        return false;
    }
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '5') {
        request.Bet = text[0] - '0';
        request.BetGiven = true;
        return true;
    }
    error = "bet must be a whole number from 1 to 5, not " + Quoted(text);
    return false;
}

bool ParseArguments(std::span<const std::string_view> args, Request &request, std::string &error)
{
    bool hasOperand = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            request.Help = true;
            return true;
        }
        if (args[i] == "--bet" && i + 1 == args.size()) {
            error = "--bet needs a number from 1 to 5";
            return false;
        }
        Argument read;
        if (!ReadArgument(args, i, {"--game", "--pays", "--set", "--bet"}, read, error))
            return false;
        const std::string_view arg = read.Name;
        if (arg == "--game") {
            request.Game.Id = read.Value;
        } else if (arg == "--pays") {
            request.Game.PaysFile = read.Value;
        } else if (arg == "--set") {
            request.Game.Sets.emplace_back(read.Value);
        } else if (arg == "--json" && read.Value.empty()) {
            request.Json = true;
        } else if (arg == "--bet") {
            if (!ParseBet(read.Value, request, error))
                return false;
        } else if (arg.starts_with("-")) {
            error = "unknown option " + Quoted(args[i]);
            return false;
        } else if (request.Command.empty()) {
            if (arg != "hand" && arg != "strategy" && arg != "games") {
                error = "unknown command " + Quoted(arg) + ": use hand, strategy, games, chart, hold or compare";
                return false;
            }
            request.Command = arg;
        } else if (request.Command == "hand") {
            // The cards may come as one argument or as several.
            if (hasOperand)
                request.Operand += ' ';
            request.Operand += arg;
            hasOperand = true;
        } else if (!hasOperand) {
            request.Operand = arg;  // the strategy, or an argument that games does not take
            hasOperand = true;
        } else {
            error = "unexpected argument " + Quoted(arg);
            return false;
        }
    }
    if (request.Command.empty()) {
        error = "no command: use hand, strategy, games, chart, hold or compare (see --help)";
        return false;
    }
    if (request.Command == "games" && hasOperand) {
        error = "unexpected argument " + Quoted(request.Operand);
        return false;
    }
    if (!hasOperand && request.Command != "games") {
        error = request.Command == "hand" ? "no cards given after hand"
                                          : "no strategy given: use optimal, basic or none";
        return false;
    }
    return true;
}

bool ParseStrategy(std::string_view name, Strategy &strategy, std::string &error)
{
    if (name == "optimal")
        strategy = Strategy::Optimal;
    else if (name == "basic")
        strategy = Strategy::Basic;
    else if (name == "none")
        strategy = Strategy::None;
    else {
        error = "unknown strategy " + Quoted(name) + ": use optimal, basic or none";
        return false;
    }
    return true;
}

int Refuse(std::ostream &err, const std::string &problem)
{
    err << "zintra-analyze: " << problem << '\n';
    return 2;
}

// Writes the result: output that cannot be written (a full disk, a closed output) is a failure.
int Print(std::ostream &out, std::ostream &err, std::string_view result)
{
    errno = 0;
    if (out << result << std::flush)
        return 0;
    const int cause = errno;
    err << "zintra-analyze: cannot write the output" << (cause ? ": " : "") << (cause ? std::strerror(cause) : "")
        << '\n';
    return 1;
}

// hand and strategy on a game chosen by --game, --pays or --set; -1 for the basic strategy on
// the 9/6 table, which the table's own analysis answers.
int RunOnGame(const Request &request, std::ostream &out, std::ostream &err)
{
    Game game;
    std::string error;
    THand hand;
    Strategy strategy = Strategy::Optimal;
    if (request.Command == "hand" ? !ParseHand(request.Operand, hand, error)
                                  : !ParseStrategy(request.Operand, strategy, error))
        return Refuse(err, error);
    if (!ResolveGame(request.Game, game, error))
        return Refuse(err, error);
    if (request.Command == "hand") {
        const GameAnalysis analysis = AnalyseHand(game, hand, request.Bet);
        return Print(out, err, request.Json ? GameHandJson(game, hand, analysis) : GameHandText(game, hand, analysis));
    }
    if (strategy == Strategy::Basic && !IsNineSixJacks(game))
        return Refuse(err, "the basic strategy is made for 9/6 Jacks or Better only, not for " + game.Id);
    if (strategy == Strategy::Basic)
        return -1;  // the table's own analysis, as without a game
    const GameFigures figures = WholeTableFigures(game, request.Bet, strategy);
    return Print(out, err, request.Json ? GameStrategyJson(game, strategy, figures) : GameStrategyText(game, strategy, figures));
}

}  // namespace

int RunAnalyzeTool(std::span<const std::string_view> args, std::ostream &out, std::ostream &err)
{
    return RunAnalyzeTool(args, std::cin, out, err);
}

int RunAnalyzeTool(std::span<const std::string_view> args, std::istream &in, std::ostream &out, std::ostream &err)
{
    if (!args.empty() && IsChartCommand(args[0]))
        return RunChartCommand(args, in, out, err);
    if (!args.empty() && args[0] == "risk")
        return RunRiskCommand(args, out, err);
    Request request;
    std::string error;
    if (!ParseArguments(args, request, error))
        return Refuse(err, error);
    if (request.Help)
        return Print(out, err, AnalyzeUsage);
    if (request.Command == "games") {
        std::ostringstream games;
        const int status = RunGamesCommand(request.Game, request.Bet, request.Json, games, err);
        return status ? status : Print(out, err, games.str());
    }
    if (request.Game.Given())
        if (const int status = RunOnGame(request, out, err); status >= 0)
            return status;
    if (request.Command == "hand") {
        THand hand;
        if (!ParseHand(request.Operand, hand, error))
            return Refuse(err, error);
        const HandAnalysis analysis = AnalyseHand(hand, request.Bet);
        const Advice advice = AdviseHold(hand);
        return Print(out, err, request.Json ? HandJson(hand, analysis, advice) : HandText(hand, analysis, advice));
    }
    Strategy strategy;
    if (!ParseStrategy(request.Operand, strategy, error))
        return Refuse(err, error);
    const auto start = std::chrono::steady_clock::now();
    const StrategyReturn result = WholeTableReturn(strategy, request.Bet);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return Print(out, err, request.Json ? StrategyJson(result, seconds) : StrategyText(result));
}
