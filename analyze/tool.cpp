#include "tool.h"

#include <chrono>
#include <iostream>
#include <string>

#include "analysis.h"
#include "card_text.h"
#include "chart_tool.h"
#include "report.h"
#include "strategy.h"

const std::string_view AnalyzeUsage = R"(Usage: zintra-analyze hand CARDS [--bet N] [--json]
       zintra-analyze strategy optimal|basic|none [--bet N] [--json]
       zintra-analyze chart [--game ID] [--tier T | --lines N [--qualifiers Q]] [--bet N] [--json]
       zintra-analyze chart --check FILE [--game ID] [--bet N] [--json]
       zintra-analyze hold [--game ID] (--optimal | --tier T | --chart FILE) [--bet N]
       zintra-analyze compare ID_A ID_B [--bet N] [--json]
       zintra-analyze --help

Exact analysis of 9/6 Jacks or Better.

  hand CARDS      the value of all 32 ways to hold five dealt cards, best first,
                  with the best holds and the hint's hold marked
  strategy NAME   the exact return of a way of playing over all 2,598,960 deals:
                  optimal (a best hold every time), basic (the hint's hold) or
                  none (five new cards every time)
  chart           a strategy chart made for the game (--tier beginner: 20 lines
                  without qualifiers, the default; intermediate: 25 lines with
                  penalty cards; expert: 40 lines, any qualifier; basic: the
                  hint's chart for 9/6; or --lines N with --qualifiers none,
                  penalties or all), or a chart of your own (--check FILE; the
                  language is in docs/charts.md), evaluated exactly: what each
                  line decides and gives away, the return and its cost
  hold            reads hands from standard input, one a line, and prints the
                  cards held for each (- for none) by optimal play or a chart
  compare A B     how optimal play differs between two pay tables: the changed
                  holds, how often, and what the first table's holds cost on
                  the second
  --game ID       the pay table (jacks-or-better-9-6 if not given)
  --bet N         coins bet, 1 to 5 (5 if not given)
  --json          machine-readable output
  --help          this text

Cards: a rank 2-9, T (or 10), J, Q, K, A and a suit c, d, h, s, in any case,
separated by blanks or commas: zintra-analyze hand "Ah Kh Qh Jh 9c"
)";

namespace {

struct Request {
    std::string_view Command;
    std::string Operand;  // the cards, or the strategy's name
    int Bet = 5;
    bool Json = false;
    bool Help = false;
};

bool ParseBet(std::string_view text, int &bet, std::string &error)
{
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '5') {
        bet = text[0] - '0';
        return true;
    }
    error = "bet must be a whole number from 1 to 5, not " + Quoted(text);
    return false;
}

bool ParseArguments(std::span<const std::string_view> args, Request &request, std::string &error)
{
    bool hasOperand = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            request.Help = true;
            return true;
        }
        if (arg == "--json") {
            request.Json = true;
        } else if (arg == "--bet") {
            if (i + 1 == args.size()) {
                error = "--bet needs a number from 1 to 5";
                return false;
            }
            if (!ParseBet(args[++i], request.Bet, error))
                return false;
        } else if (arg.starts_with("--bet=")) {
            if (!ParseBet(arg.substr(6), request.Bet, error))
                return false;
        } else if (arg.starts_with("-")) {
            error = "unknown option " + Quoted(arg);
            return false;
        } else if (request.Command.empty()) {
            if (arg != "hand" && arg != "strategy") {
                error = "unknown command " + Quoted(arg) + ": use hand or strategy";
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
            request.Operand = arg;
            hasOperand = true;
        } else {
            error = "unexpected argument " + Quoted(arg);
            return false;
        }
    }
    if (request.Command.empty()) {
        error = "no command: use hand or strategy (see --help)";
        return false;
    }
    if (!hasOperand) {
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

}  // namespace

int RunAnalyzeTool(std::span<const std::string_view> args, std::ostream &out, std::ostream &err)
{
    return RunAnalyzeTool(args, std::cin, out, err);
}

int RunAnalyzeTool(std::span<const std::string_view> args, std::istream &in, std::ostream &out, std::ostream &err)
{
    if (!args.empty() && IsChartCommand(args[0]))
        return RunChartCommand(args, in, out, err);
    Request request;
    std::string error;
    if (!ParseArguments(args, request, error))
        return Refuse(err, error);
    if (request.Help) {
        out << AnalyzeUsage;
        return 0;
    }
    if (request.Command == "hand") {
        THand hand;
        if (!ParseHand(request.Operand, hand, error))
            return Refuse(err, error);
        const HandAnalysis analysis = AnalyseHand(hand, request.Bet);
        const Advice advice = AdviseHold(hand);
        out << (request.Json ? HandJson(hand, analysis, advice) : HandText(hand, analysis, advice));
        return 0;
    }
    Strategy strategy;
    if (!ParseStrategy(request.Operand, strategy, error))
        return Refuse(err, error);
    const auto start = std::chrono::steady_clock::now();
    const StrategyReturn result = WholeTableReturn(strategy, request.Bet);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << (request.Json ? StrategyJson(result, seconds) : StrategyText(result, seconds));
    return 0;
}
