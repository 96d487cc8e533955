#include "chart_tool.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "card_pdf.h"
#include "card_text.h"
#include "chart_card.h"
#include "chart_eval.h"
#include "chart_gen.h"
#include "chart_presets.h"
#include "game_tool.h"
#include "games.h"
#include "hold.h"
#include "options.h"
#include "report.h"
#include "text_file.h"
#include "tier_chart.h"

namespace {

struct ChartRequest {
    std::string_view Command;
    GameOptions Game;  // --game, --pays, --set
    std::string Tier;  // beginner, intermediate, expert, basic
    bool Generate = false;  // make a tier's chart even where one is checked in
    int Lines = 0;
    std::string Qualifiers;
    std::string CheckFile, ChartFile;
    bool Optimal = false;
    int Bet = 5;
    bool Json = false;
    std::vector<std::string> Operands;
    std::string PdfFile;  // --pdf: the chart's card written there
    Paper PdfPaper = Paper::A4;
    std::string Date;  // printed on the card; today when empty
    bool PaperGiven = false;
};

int Refuse(std::ostream &err, const std::string &problem)
{
    err << "zintra-analyze: " << problem << '\n';
    return 2;
}

bool ParseRequest(std::span<const std::string_view> args, ChartRequest &request, std::string &error)
{
    request.Command = args[0];
    bool betGiven = false, gameGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        Argument read;
        if (!ReadArgument(args, i,
                {"--game", "--pays", "--set", "--tier", "--lines", "--qualifiers", "--check", "--chart",
                    "--bet", "--pdf", "--paper", "--date"},
                read, error))
            return false;
        const std::string_view arg = read.Name, value = read.Value;
        if (arg == "--json") {
            request.Json = true;
        } else if (arg == "--optimal" && request.Command == "hold") {
            request.Optimal = true;
        } else if (arg == "--bet") {
            if (betGiven) {
                error = "--bet is given twice";
                return false;
            }
            betGiven = true;
            if (value.size() != 1 || value[0] < '1' || value[0] > '5') {
                error = "bet must be a whole number from 1 to 5, not " + Quoted(value);
                return false;
            }
            request.Bet = value[0] - '0';
        } else if (arg == "--game" && request.Command != "compare") {
            if (gameGiven) {
                error = "--game is given twice";
                return false;
            }
            gameGiven = true;
            request.Game.Id = value;
        } else if (arg == "--pays" && request.Command != "compare") {
            if (!request.Game.PaysFile.empty()) {
                error = "--pays is given twice";
                return false;
            }
            request.Game.PaysFile = value;
        } else if (arg == "--set" && request.Command != "compare") {
            request.Game.Sets.emplace_back(value);
        } else if (arg == "--generate" && request.Command == "chart") {
            request.Generate = true;
        } else if (arg == "--tier" && request.Command != "compare") {
            request.Tier = value;
        } else if (arg == "--lines" && request.Command == "chart") {
            int lines = 0;
            for (char c : value)
                lines = c >= '0' && c <= '9' && lines < 1000 ? lines * 10 + (c - '0') : -1;
            if (value.empty() || lines < 2 || lines > 100) {
                error = "--lines must be a whole number from 2 to 100, not " + Quoted(value);
                return false;
            }
            request.Lines = lines;
        } else if (arg == "--qualifiers" && request.Command == "chart") {
            request.Qualifiers = value;
        } else if (arg == "--check" && request.Command == "chart") {
            request.CheckFile = value;
        } else if (arg == "--chart" && request.Command == "hold") {
            request.ChartFile = value;
        } else if (arg == "--pdf" && request.Command == "chart") {
            if (!request.PdfFile.empty() || value.empty()) {
                error = value.empty() ? "--pdf needs a file name" : "--pdf is given twice";
                return false;
            }
            request.PdfFile = value;
        } else if (arg == "--paper" && request.Command == "chart") {
            if (value != "a4" && value != "letter") {
                error = "unknown paper " + Quoted(value) + ": use a4 or letter";
                return false;
            }
            request.PdfPaper = value == "a4" ? Paper::A4 : Paper::Letter;
            request.PaperGiven = true;
        } else if (arg == "--date" && request.Command == "chart") {
            if (!IsDateText(value)) {
                error = "--date must be a date written YYYY-MM-DD, not " + Quoted(value);
                return false;
            }
            request.Date = value;
        } else if (arg.starts_with("-")) {
            error = "unknown option " + Quoted(arg) + " for " + std::string(request.Command);
            return false;
        } else if (request.Command == "compare" && request.Operands.size() < 2) {
            request.Operands.emplace_back(arg);
        } else {
            error = "unexpected argument " + Quoted(arg);
            return false;
        }
    }
    if (request.PdfFile.empty() && (request.PaperGiven || !request.Date.empty())) {
        error = std::string(request.PaperGiven ? "--paper" : "--date") + " goes with --pdf FILE";
        return false;
    }
    if (request.Command == "compare" && request.Operands.size() != 2) {
        error = "compare needs two game ids: compare ID_A ID_B";
        return false;
    }
    return true;
}

const Game *GameOf(const std::string &id, std::string &error)
{
    const Game *game = FindGame(id);
    if (!game)
        error = "unknown game " + Quoted(id) + " (see zintra-analyze games)";
    return game;
}

// The table of chart and hold: a preset, or a table of --pays, with --set on top.
bool GameOf(const GameOptions &options, Game &game, std::string &error)
{
    if (options.PaysFile.empty() && !options.Id.empty() && !GameOf(options.Id, error))
        return false;
    return ResolveGame(options, game, error);
}

bool LoadChart(const std::string &path, const ChartGame &game, Chart &chart, std::string &error)
{
    std::string text;
    if (!ReadTextFile(path, text, error))
        return false;
    ChartError parseError;
    if (!ParseChart(text, game, chart, parseError)) {
        error = Quoted(path) + ": " + parseError.Text();
        return false;
    }
    return true;
}

bool QualifierUseOf(std::string_view name, QualifierUse &use)
{
    if (name == "none")
        use = QualifierUse::None;
    else if (name == "penalties")
        use = QualifierUse::Penalties;
    else if (name == "all")
        use = QualifierUse::All;
    else
        return false;
    return true;
}

// What a report says of where its chart comes from.
struct ChartOrigin {
    std::string Label;       // the tier, the limits, the file
    bool Tier = false;       // made for a tier
    bool CheckedIn = false;  // a tier's chart as it comes with the program
};

// The chart a request names: a file, the basic chart, the chart checked in for a preset's tier
// (at five coins, on the preset's own pays), or one made for the tier or limits; the deal classes
// are built for that when they are not there yet.
bool ChartOf(const ChartRequest &request, const Game &game, DealClasses &classes, Chart &chart, ChartOrigin &origin,
    std::ostream &err, std::string &error)
{
    const ChartGame chartGame = ChartGameOf(game);
    const std::string &file = request.CheckFile.empty() ? request.ChartFile : request.CheckFile;
    if (request.Generate && (!file.empty() || request.Tier == "basic" || request.Lines)) {
        error = "--generate goes with --tier beginner, intermediate or expert";
        return false;
    }
    if (!file.empty()) {
        origin.Label = file;
        return LoadChart(file, chartGame, chart, error);
    }
    std::string tier = request.Tier;
    if (tier.empty() && request.Lines == 0 && request.Qualifiers.empty())
        tier = "beginner";
    if (tier == "basic") {
        if (!IsNineSixJacks(game)) {
            error = "the basic chart is for jacks-or-better-9-6, the table the hint was made for";
            return false;
        }
        origin.Label = "basic";
        ChartError parseError;
        return ParseChart(BasicChartText, chartGame, chart, parseError);
    }
    ChartLimits limits;
    if (!tier.empty()) {
        if (request.Lines || !request.Qualifiers.empty()) {
            error = "give either --tier or --lines with --qualifiers";
            return false;
        }
        if (!TierLimits(tier, limits)) {
            error = "unknown tier " + Quoted(tier) + ": use beginner, intermediate, expert or basic";
            return false;
        }
        origin.Label = tier;
        origin.Tier = true;
    } else {
        limits.Lines = request.Lines;
        if (limits.Lines == 0) {
            error = "--qualifiers goes with --lines N";
            return false;
        }
        if (!request.Qualifiers.empty() && !QualifierUseOf(request.Qualifiers, limits.Qualifiers)) {
            error = "unknown qualifiers " + Quoted(request.Qualifiers) + ": use none, penalties or all";
            return false;
        }
        origin.Label = std::to_string(limits.Lines) + " lines, qualifiers "
            + (request.Qualifiers.empty() ? std::string("none") : request.Qualifiers);
    }
    std::string notCheckedIn;
    if (!tier.empty() && !request.Generate && CheckedInChart(game, tier, request.Bet, chart, notCheckedIn)) {
        origin.CheckedIn = true;
        return true;
    }
    const auto start = std::chrono::steady_clock::now();
    if (classes.Size() == 0)
        classes = BuildDealClasses(game, request.Bet);
    auto progress = [&](const std::string &text) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(1))
            err << "zintra-analyze: " << text << '\n' << std::flush;
    };
    return GenerateChart(chartGame, classes, limits, chart, error, progress);
}

std::string Percent(const Fraction &fraction)
{
    return Fixed(100.0 * fraction.Value(), 4);
}

std::string Exact(const Fraction &fraction)
{
    return Whole(fraction.Numerator) + "/" + Whole(fraction.Denominator);
}

std::string JsonString(std::string_view text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (static_cast<unsigned char>(c) < 0x20)
            continue;
        quoted += c;
    }
    return quoted + "\"";
}

std::string HandWords(const THand &hand)
{
    std::string text = CardText(hand[1]);
    for (int p = 2; p <= 5; ++p) {
        text += ' ';
        text += CardText(hand[p]);
    }
    return text;
}

std::string HeldWords(const THand &hand, unsigned bits)
{
    std::string text;
    for (int p = 1; p <= 5; ++p)
        if (bits >> (p - 1) & 1u) {
            if (!text.empty())
                text += ' ';
            text += CardText(hand[p]);
        }
    return text.empty() ? "-" : text;
}

// Coins per coin bet, averaged over all deals.
double PerCoin(std::int64_t units, const DealClasses &classes)
{
    return static_cast<double>(units) / static_cast<double>(classes.Denominator());
}

// The game's id, with the changed pays for a table that is not the preset's own:
// "jacks-or-better-9-6 with full_house=8, flush=5", "my-table, custom".
std::string GameLabel(const Game &game)
{
    const std::string changed = ChangedPays(game);
    return changed.empty() ? game.Id : game.Id + (changed == "custom" ? ", " : " with ") + changed;
}

std::string ChartReportText(const Game &game, const ChartOrigin &origin, const Chart &chart, const ChartResult &result,
    const DealClasses &classes, bool check, double seconds)
{
    std::string text = "Chart " + origin.Label + " for " + game.Name + " (" + GameLabel(game) + "), " + std::to_string(classes.Bet)
        + (classes.Bet == 1 ? " coin" : " coins") + "\n\n";
    std::size_t width = 4;
    for (const ChartLine &line : chart.Lines)
        width = std::max(width, line.Text.size());
    text += "   #  " + PadRight("line", width) + "      deals    share    wrong  loss (coins per coin)\n";
    for (std::size_t i = 0; i < chart.Lines.size(); ++i) {
        const ChartLineResult &line = result.Lines[i];
        text += PadLeft(std::to_string(i + 1), 4) + "  " + PadRight(chart.Lines[i].Text, width) + PadLeft(Whole(line.Deals), 11)
            + PadLeft(Fixed(100.0 * static_cast<double>(line.Deals) / 2598960.0, 3) + "%", 9)
            + PadLeft(Whole(line.Wrong), 9) + "  " + Fixed(PerCoin(line.Loss, classes), 6) + "\n";
    }
    text += "\nReturn:  " + Percent(result.Return) + "% (" + Exact(result.Return) + ")\n";
    text += "Optimal: " + Percent(result.Optimal) + "%\n";
    text += "Cost:    " + Fixed(100.0 * result.Cost.Value(), 5) + " percentage points\n";
    const ChartCounts counts = CountChart(chart);
    text += "Lines:   " + std::to_string(counts.Lines) + ", with " + std::to_string(counts.Rules) + " rules and "
        + std::to_string(counts.Words) + " words\n";
    if (check || result.AmbiguousDeals || result.UnmatchedDeals) {
        text += "\nAmbiguous deals: " + Whole(result.AmbiguousDeals) + "\n";
        for (const ChartDeal &deal : result.Ambiguous) {
            text += "  " + HandWords(deal.Hand) + "  line " + std::to_string(deal.Line + 1) + " matches";
            for (std::uint32_t rest = deal.Candidates; rest; rest &= rest - 1)
                text += " [" + HeldWords(deal.Hand, static_cast<unsigned>(std::countr_zero(rest))) + "]";
            text += "\n";
        }
        text += "Unmatched deals: " + Whole(result.UnmatchedDeals) + "\n";
        for (const ChartDeal &deal : result.Unmatched)
            text += "  " + HandWords(deal.Hand) + "\n";
    }
    if (check && !result.Costliest.empty()) {
        text += "\nCostliest deals (loss per deal in coins per coin, deals like it):\n";
        for (const ChartDeal &deal : result.Costliest)
            text += "  " + HandWords(deal.Hand) + "  line " + std::to_string(deal.Line + 1) + " holds "
                + HeldWords(deal.Hand, deal.Chosen) + ", best " + HeldWords(deal.Hand, deal.Best) + ": "
                + Fixed(static_cast<double>(deal.Loss) / static_cast<double>(CommonDraws) / classes.Bet, 4) + " x "
                + std::to_string(deal.Weight) + "\n";
    }
    text += "Time: " + Fixed(seconds, 2) + " s\n";
    return text;
}

std::string ChartReportJson(const Game &game, const ChartOrigin &origin, const Chart &chart, const ChartResult &result,
    const DealClasses &classes, double seconds)
{
    const std::string changed = ChangedPays(game);
    const ChartCounts counts = CountChart(chart);
    std::string json = "{\"game\": " + JsonString(game.Id)
        + (changed.empty() ? std::string() : ", \"pays\": " + JsonString(changed)) + ", \"tier\": " + JsonString(origin.Label)
        + (origin.Tier ? std::string(", \"checked_in\": ") + (origin.CheckedIn ? "true" : "false") : std::string())
        + ", \"bet\": "
        + std::to_string(classes.Bet) + ", \"return\": " + Shortest(result.Return.Value()) + ", \"return_exact\": \""
        + Exact(result.Return) + "\", \"optimal_return\": " + Shortest(result.Optimal.Value()) + ", \"cost\": "
        + Shortest(result.Cost.Value()) + ", \"ambiguous_deals\": " + Whole(result.AmbiguousDeals)
        + ", \"unmatched_deals\": " + Whole(result.UnmatchedDeals) + ", \"rules\": " + std::to_string(counts.Rules)
        + ", \"words\": " + std::to_string(counts.Words) + ", \"lines\": [";
    for (std::size_t i = 0; i < chart.Lines.size(); ++i) {
        const ChartLineResult &line = result.Lines[i];
        json += std::string(i ? ", " : "") + "{\"line\": " + std::to_string(i + 1) + ", \"text\": "
            + JsonString(chart.Lines[i].Text) + ", \"deals\": " + Whole(line.Deals) + ", \"wrong\": " + Whole(line.Wrong)
            + ", \"loss\": " + Shortest(PerCoin(line.Loss, classes)) + "}";
    }
    return json + "], \"seconds\": " + Shortest(seconds) + "}\n";
}

// Whether path can take the card: an existing regular file or a new name in a folder that takes
// a new file; asked before the chart is worked out, which can take a minute.
bool CanWrite(const std::string &path, std::string &error)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error = "cannot write " + Quoted(path) + (S_ISDIR(status.st_mode) ? ": a folder" : ": not a regular file");
        return false;
    }
    std::string probe = path + ".XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        error = "cannot write " + Quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The name a card gives the chart: "Beginner chart", "Basic strategy", a file's own name.
std::string CardName(const ChartRequest &request, const ChartOrigin &origin)
{
    const std::string &file = request.CheckFile;
    if (!file.empty())
        return file.substr(file.find_last_of('/') + 1);
    if (origin.Label == "basic")
        return "Basic strategy";
    if (origin.Tier) {
        std::string name = origin.Label + " chart";
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name;
    }
    return "Chart of " + origin.Label;
}

int RunChart(const ChartRequest &request, std::ostream &out, std::ostream &err)
{
    std::string error;
    Game game;
    if (!GameOf(request.Game, game, error))
        return Refuse(err, error);
    if (!request.PdfFile.empty() && !CanWrite(request.PdfFile, error)) {
        err << "zintra-analyze: " << error << '\n';
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    DealClasses classes;
    Chart chart;
    ChartOrigin origin;
    if (!ChartOf(request, game, classes, chart, origin, err, error))
        return Refuse(err, error);
    if (classes.Size() == 0)
        classes = BuildDealClasses(game, request.Bet);
    const ChartResult result = EvaluateChart(chart, ChartGameOf(game), classes);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!request.PdfFile.empty()) {
        const ChartCard card = MakeChartCard(game, CardName(request, origin), chart, result, classes.Bet,
            request.Date.empty() ? TodayText() : request.Date);
        if (!WriteChartCardPdf(card, request.PdfPaper, request.PdfFile, error)) {
            err << "zintra-analyze: " << error << '\n';
            return 1;
        }
    }
    out << (request.Json ? ChartReportJson(game, origin, chart, result, classes, seconds)
                         : ChartReportText(game, origin, chart, result, classes, !request.CheckFile.empty(), seconds));
    return 0;
}

// Calls each(line) for every line of in, as std::getline splits them (a last line without a line
// break counts, nothing after the last break does), reading in large blocks; stops when each
// returns false.
template <class Each>
void ForEachLine(std::istream &in, Each each)
{
    std::vector<char> block(1 << 16);
    std::string carried;  // the start of a line that goes on in the next block
    std::streambuf *source = in.rdbuf();
    for (std::streamsize got; source && (got = source->sgetn(block.data(), static_cast<std::streamsize>(block.size()))) > 0;) {
        const char *next = block.data(), *end = next + got;
        while (const char *lineEnd = static_cast<const char *>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)))) {
            bool goOn;
            if (carried.empty()) {
                goOn = each(std::string_view(next, static_cast<std::size_t>(lineEnd - next)));
            } else {
                carried.append(next, lineEnd);
                goOn = each(std::string_view(carried));
                carried.clear();
            }
            if (!goOn)
                return;
            next = lineEnd + 1;
        }
        carried.append(next, end);
    }
    if (!carried.empty())
        each(std::string_view(carried));
}

int RunHold(const ChartRequest &request, std::istream &in, std::ostream &out, std::ostream &err)
{
    std::string error;
    Game game;
    if (!GameOf(request.Game, game, error))
        return Refuse(err, error);
    const int ways = request.Optimal + !request.Tier.empty() + !request.ChartFile.empty();
    if (ways != 1)
        return Refuse(err, "hold needs one of --optimal, --tier T or --chart FILE");
    Chart chart;
    if (!request.Optimal) {
        ChartOrigin origin;
        DealClasses classes;
        if (!ChartOf(request, game, classes, chart, origin, err, error))
            return Refuse(err, error);
    }
    HoldLines holds(request.Optimal ? OptimalHoldRule(game, request.Bet) : ChartHoldRule(chart, ChartGameOf(game)));

    std::string output;
    output.reserve(1 << 16);
    std::int64_t number = 0;
    auto flush = [&] {
        out.write(output.data(), static_cast<std::streamsize>(output.size()));
        output.clear();
    };
    bool bad = false;
    ForEachLine(in, [&](std::string_view line) {
        ++number;
        if (!holds.Add(line, output, error)) {
            bad = true;
            return false;
        }
        if (output.size() > (1 << 16) - 64)
            flush();
        return true;
    });
    flush();
    return bad ? Refuse(err, "line " + std::to_string(number) + ": " + error) : 0;
}

struct Change {
    std::int64_t Deals = 0, Cost = 0;
    THand Example;
};

int RunCompare(const ChartRequest &request, std::ostream &out, std::ostream &err)
{
    std::string error;
    const Game *a = GameOf(request.Operands[0], error);
    if (!a)
        return Refuse(err, error);
    const Game *b = GameOf(request.Operands[1], error);
    if (!b)
        return Refuse(err, error);
    if (a->DeucesWild != b->DeucesWild)
        return Refuse(err, "compare needs two tables of the same deck: one has wild deuces, the other not");
    const auto start = std::chrono::steady_clock::now();
    const DealClasses first = BuildDealClasses(*a, request.Bet), second = BuildDealClasses(*b, request.Bet);
    const ChartGame gameA = ChartGameOf(*a), gameB = ChartGameOf(*b);
    std::map<std::pair<std::string, std::string>, Change> changes;
    std::int64_t changedDeals = 0, cost = 0;
    std::array<HoldFacts, 32> holdsA, holdsB;
    for (std::size_t c = 0; c < first.Size(); ++c) {
        const unsigned holdA = first.Best[c], holdB = second.Best[c];
        const std::int64_t loss = second.Values[c][holdB] - second.Values[c][holdA];
        if (loss <= 0)
            continue;
        DescribeHolds(first.Hands[c], gameA, holdsA);
        DescribeHolds(first.Hands[c], gameB, holdsB);
        Change &change = changes[{HoldName(holdsA[holdA], gameA), HoldName(holdsB[holdB], gameB)}];
        if (change.Deals == 0)
            change.Example = first.Hands[c];
        change.Deals += first.Weights[c];
        change.Cost += first.Weights[c] * loss;
        changedDeals += first.Weights[c];
        cost += first.Weights[c] * loss;
    }
    std::vector<std::pair<std::pair<std::string, std::string>, Change>> sorted(changes.begin(), changes.end());
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto &x, const auto &y) { return x.second.Deals > y.second.Deals; });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double costPerCoin = PerCoin(cost, second);
    if (request.Json) {
        std::string json = "{\"game_a\": " + JsonString(a->Id) + ", \"game_b\": " + JsonString(b->Id) + ", \"bet\": "
            + std::to_string(request.Bet) + ", \"changed_deals\": " + Whole(changedDeals) + ", \"cost\": "
            + Shortest(costPerCoin) + ", \"changes\": [";
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            const auto &[names, change] = sorted[i];
            json += std::string(i ? ", " : "") + "{\"from\": " + JsonString(names.first) + ", \"to\": "
                + JsonString(names.second) + ", \"deals\": " + Whole(change.Deals) + ", \"cost\": "
                + Shortest(PerCoin(change.Cost, second)) + ", \"example\": " + JsonString(HandWords(change.Example)) + "}";
        }
        out << json << "], \"seconds\": " << Shortest(seconds) << "}\n";
        return 0;
    }
    std::string text = "Optimal play on " + a->Name + " (" + a->Id + ") against " + b->Name + " (" + b->Id + "), "
        + std::to_string(request.Bet) + (request.Bet == 1 ? " coin" : " coins") + "\n";
    text += "The best hold changes on " + Whole(changedDeals) + " of 2598960 deals ("
        + Fixed(100.0 * static_cast<double>(changedDeals) / 2598960.0, 3) + "%); playing the first table's holds on the "
        "second costs " + Fixed(100.0 * costPerCoin, 5) + " percentage points.\n\n";
    std::size_t width = a->Name.size();
    for (const auto &[names, change] : sorted)
        width = std::max(width, names.first.size());
    text += PadLeft("deals", 9) + PadLeft("share", 9) + PadLeft("cost", 10) + "  " + PadRight(a->Name, width) + "  "
        + b->Name + "  (example)\n";
    for (const auto &[names, change] : sorted)
        text += PadLeft(Whole(change.Deals), 9)
            + PadLeft(Fixed(100.0 * static_cast<double>(change.Deals) / 2598960.0, 3) + "%", 9)
            + PadLeft(Fixed(100.0 * PerCoin(change.Cost, second), 5), 10) + "  " + PadRight(names.first, width) + "  "
            + names.second + "  (" + HandWords(change.Example) + ")\n";
    text += "\ncost in percentage points of the second table's return; time " + Fixed(seconds, 2) + " s\n";
    out << text;
    return 0;
}

}  // namespace

bool ResolveChart(const Game &game, int bet, const std::string &tier, const std::string &file, Chart &chart,
    std::ostream &err, std::string &error)
{
    ChartRequest request;
    request.Command = "hold";
    request.Tier = tier;
    request.ChartFile = file;
    request.Bet = bet;
    DealClasses classes;
    ChartOrigin origin;
    return ChartOf(request, game, classes, chart, origin, err, error);
}

bool IsChartCommand(std::string_view command)
{
    return command == "chart" || command == "hold" || command == "compare";
}

int RunChartCommand(std::span<const std::string_view> args, std::istream &in, std::ostream &out, std::ostream &err)
{
    ChartRequest request;
    std::string error;
    if (!ParseRequest(args, request, error))
        return Refuse(err, error);
    if (request.Command == "chart")
        return RunChart(request, out, err);
    if (request.Command == "hold")
        return RunHold(request, in, out, err);
    return RunCompare(request, out, err);
}
