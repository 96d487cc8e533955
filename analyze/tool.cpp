#include "tool.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "analysis.h"
#include "card_text.h"
#include "report.h"
#include "strategy.h"

const std::string_view AnalyzeUsage = R"(Usage: zintra-analyze hand CARDS [--bet N] [--json]
       zintra-analyze strategy optimal|basic|none [--bet N] [--json]
       zintra-analyze --help

Exact analysis of 9/6 Jacks or Better.

  hand CARDS      the value of all 32 ways to hold five dealt cards, best first,
                  with the best holds and the hint's hold marked
  strategy NAME   the exact return of a way of playing over all 2,598,960 deals:
                  optimal (a best hold every time), basic (the hint's hold) or
                  none (five new cards every time)
  --bet N         coins bet, 1 to 5 (5 if not given)
  --json          machine-readable output
  --help          this text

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
            if (!ParseBet(args[++i], request, error))
                return false;
        } else if (arg.starts_with("--bet=")) {
            if (!ParseBet(arg.substr(6), request, error))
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

}  // namespace

int RunAnalyzeTool(std::span<const std::string_view> args, std::ostream &out, std::ostream &err)
{
    Request request;
    std::string error;
    if (!ParseArguments(args, request, error))
        return Refuse(err, error);
    if (request.Help)
        return Print(out, err, AnalyzeUsage);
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
