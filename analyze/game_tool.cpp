#include "game_tool.h"


#include "card_text.h"
#include "report.h"
#include "text_file.h"

namespace {

bool GamesOfFile(const std::string &path, std::vector<Game> &games, std::string &error)
{
    std::string text;
    if (!ReadTextFile(path, text, error))
        return false;
    if (!ParseGames(text, games, error)) {
        error = Quoted(path) + ": " + error;
        return false;
    }
    return true;
}

// "LINE=N": N a whole number of coins per coin bet at every bet.
bool ApplySet(const std::string &set, Game &game, std::vector<std::string> &seen, std::string &error)
{
    const std::size_t equals = set.find('=');
    if (equals == std::string::npos) {
        error = "--set needs LINE=N, not " + Quoted(set);
        return false;
    }
    const std::string id = set.substr(0, equals), value = set.substr(equals + 1);
    const int line = game.LineIndex(id);
    if (line < 0) {
        std::string lines;
        for (const PayLine &pays : game.Lines)
            lines += (lines.empty() ? "" : ", ") + pays.Id;
        error = "unknown line " + Quoted(id) + " in --set: the lines of " + game.Id + " are " + lines;
        return false;
    }
    for (const std::string &other : seen)
        if (other == id) {
            error = "line " + Quoted(id) + " is set twice";
            return false;
        }
    seen.push_back(id);
    const bool negative = !value.empty() && value[0] == '-';
    const std::string digits = negative ? value.substr(1) : value;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        error = "the pay of " + id + " must be a whole number, not " + Quoted(value);
        return false;
    }
    if (negative) {
        error = "the pay of " + id + " is negative: " + Quoted(value);
        return false;
    }
    constexpr std::int64_t most = MaxLineCoins / 5;
    if (digits.size() > 9 || std::stoll(digits) > most) {
        error = "the pay of " + id + " is too large: " + Quoted(value) + " (at most " + std::to_string(most) + ")";
        return false;
    }
    game.Lines[line].Pay = game.Lines[line].PayFive = static_cast<std::int32_t>(std::stoll(digits));
    return true;
}

}  // namespace

bool ResolveGame(const GameOptions &options, Game &game, std::string &error)
{
    const std::string id = options.Id.empty() ? "jacks-or-better-9-6" : options.Id;
    if (!options.PaysFile.empty()) {
        std::vector<Game> games;
        if (!GamesOfFile(options.PaysFile, games, error))
            return false;
        const Game *chosen = nullptr;
        if (options.Id.empty() && games.size() == 1)
            chosen = &games[0];
        for (const Game &candidate : games)
            if (!options.Id.empty() && candidate.Id == options.Id)
                chosen = &candidate;
        if (!chosen) {
            error = options.Id.empty() ? Quoted(options.PaysFile) + " holds several games: choose one with --game"
                                       : "no game " + Quoted(options.Id) + " in " + Quoted(options.PaysFile);
            return false;
        }
        game = *chosen;
    } else {
        const Game *preset = FindGame(id);
        if (!preset) {
            error = "unknown game " + Quoted(id) + ": zintra-analyze games lists them";
            return false;
        }
        game = *preset;
    }
    std::vector<std::string> seen;
    for (const std::string &set : options.Sets)
        if (!ApplySet(set, game, seen, error))
            return false;
    if (!options.Sets.empty())
        game.Name += " with changed pays";
    error = CheckGame(game);
    return error.empty();
}

int RunGamesCommand(const GameOptions &options, int bet, bool json, std::ostream &out, std::ostream &err)
{
    std::vector<Game> games;
    std::string error;
    if (!options.Id.empty() || !options.Sets.empty())
        error = "games takes no --game or --set: it lists every preset, or every game of --pays";
    else if (!options.PaysFile.empty() && GamesOfFile(options.PaysFile, games, error))
        for (const Game &game : games)
            if (error = CheckGame(game); !error.empty())
                break;
    if (!error.empty()) {
        err << "zintra-analyze: " << error << '\n';
        return 2;
    }
    const std::vector<Game> &list = options.PaysFile.empty() ? PresetGames() : games;
    std::vector<GameFigures> figures;
    for (const Game &game : list)
        figures.push_back(WholeTableFigures(game, bet));
    out << (json ? GamesJson(list, figures) : GamesText(list, figures));
    return 0;
}
