// Games as data: reading a family of pay tables from JSON, checking a game, and the presets
// embedded in the program.
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "card_text.h"
#include "games_detail.h"

namespace games_data {
// The preset files, one a family, in the order of their names (generated from data/games).
extern const std::string_view Files[];
// The number of entries in Files; PresetGames parses Files[0] up to Files[FileCount - 1] in that
// order, each through ParseGames.
extern const std::size_t FileCount;
}  // namespace games_data

using nlohmann::json;

namespace {

// A fault in the data, given as the one line that names it.
struct Fault {
    // The whole message, prefixed with where the fault lies, such as "the file: no \"family\"";
    // ParseGames hands it back as its error text.
    std::string What;
};

// Throws rather than returns, so each reader stops at the first fault it finds; ParseGames catches
// the Fault and turns it into a false result.
[[noreturn]] void Fail(std::string what)
{
    throw Fault{std::move(what)};
}

// Fails both when `object` is not an object and when `key` is absent, so callers may use the
// result without checking either case.
const json &Member(const json &object, const char *key, const std::string &where)
{
    if (!object.is_object())
        Fail(where + ": not an object");
    const auto found = object.find(key);
    if (found == object.end())
        Fail(where + ": no \"" + key + "\"");
    return *found;
}

std::string Text(const json &object, const char *key, const std::string &where)
{
    const json &value = Member(object, key, where);
    // An empty string is refused as well as a value that is not a string.
    if (!value.is_string() || value.get_ref<const std::string &>().empty())
        Fail(where + ": \"" + key + "\" must be a text");
    return value.get<std::string>();
}

// A rank of a pay table's file, counted from 0 (two) as the game's conditions count them.
int RankIndexOf(std::string_view text, const std::string &where)
{
    // A result of zero means the text is no rank. Nonzero results count two as 1, so subtracting
    // one gives two = 0 up to ace = 12, the indexes FactsOf and the condition masks use.
    if (const int rank = RankOfText(text))
        return rank - 1;
    Fail(where + ": " + QuotedShort(text) + " is not a rank (2-9, T, J, Q, K, A)");
}

// "A", "2-4", "A,2-4": ranks and ranges of ranks, separated by commas.
std::uint16_t RanksOf(const json &value, const std::string &where)
{
    if (!value.is_string())
        Fail(where + ": a rank group must be a text such as \"A\", \"2-4\" or \"A,2-4\"");
    const std::string &text = value.get_ref<const std::string &>();
    std::uint16_t ranks = 0;
    std::size_t start = 0;
    // Using `<=` means the text after the last comma is still read as an item. An empty item, such
    // as one left by a trailing comma, still goes to RankIndexOf.
    while (start <= text.size()) {
        // When no comma remains, npos is clamped to the text's end, so the last item runs to the
        // end.
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string_view item = std::string_view(text).substr(start, end - start);
        const std::size_t dash = item.find('-');
        // Without a dash, substr(0, npos) is the whole item, and high equals low. Example "A,2-4":
        // "A" sets bit 12; "2-4" sets bits 0 to 2; the result is 0x1007.
        const int low = RankIndexOf(item.substr(0, dash), where);
        const int high = dash == std::string_view::npos ? low : RankIndexOf(item.substr(dash + 1), where);
        if (high < low)
            Fail(where + ": the range " + QuotedShort(item) + " runs backwards");
        for (int r = low; r <= high; ++r)
            ranks = static_cast<std::uint16_t>(ranks | 1u << r);
        start = end + 1;
    }
    return ranks;
}

// The only names a line's "hand" may give; LineOfJson searches it linearly.
constexpr std::pair<std::string_view, HandKind> KindNames[] = {
    {"royal_flush", HandKind::RoyalFlush},
    {"four_deuces", HandKind::FourDeuces},
    {"five_of_a_kind", HandKind::FiveOfAKind},
    {"straight_flush", HandKind::StraightFlush},
    {"four_of_a_kind", HandKind::FourOfAKind},
    {"full_house", HandKind::FullHouse},
    {"flush", HandKind::Flush},
    {"straight", HandKind::Straight},
    {"three_of_a_kind", HandKind::ThreeOfAKind},
    {"two_pairs", HandKind::TwoPairs},
    {"pair", HandKind::Pair},
};

PayLine LineOfJson(const json &item, const std::string &family, bool deucesWild)
{
    PayLine line;
    line.Id = Text(item, "id", ShownName(family) + " line");
    const std::string where = ShownName(family) + " line " + ShownName(line.Id);
    line.Name = Text(item, "name", where);
    const std::string hand = Text(item, "hand", where);
    const auto kind = std::find_if(std::begin(KindNames), std::end(KindNames), [&](auto &k) { return k.first == hand; });
    if (kind == std::end(KindNames))
        Fail(where + ": unknown hand " + QuotedShort(hand));
    line.Condition.Kind = kind->second;
    // FactsOf gives these two kinds only when deuces are wild, so such a line could never be met
    // on a standard deck.
    if (!deucesWild && (kind->second == HandKind::FourDeuces || kind->second == HandKind::FiveOfAKind))
        Fail(where + ": " + QuotedShort(hand) + " needs deuces wild");
    // Every key besides id, name and hand must suit the kind. "ranks" and "kicker" are for four of
    // a kind only, and "min_rank" is for a pair and must be a text. "wild" is allowed only in a
    // deuces wild family and only as "natural" or "with_wild". Anything else fails.
    for (const auto &[key, value] : item.items()) {
        if (key == "id" || key == "name" || key == "hand")
            continue;
        if (key == "ranks" && kind->second == HandKind::FourOfAKind)
            line.Condition.QuadRanks = RanksOf(value, where);
        else if (key == "kicker" && kind->second == HandKind::FourOfAKind)
            line.Condition.KickerRanks = RanksOf(value, where);
        else if (key == "min_rank" && kind->second == HandKind::Pair && value.is_string())
            line.Condition.MinPairRank = RankIndexOf(value.get<std::string>(), where);
        else if (key == "wild" && deucesWild && value == "natural")
            line.Condition.Wild = WildUse::Natural;
        else if (key == "wild" && deucesWild && value == "with_wild")
            line.Condition.Wild = WildUse::WithWild;
        else
            Fail(where + ": " + QuotedShort(key) + " does not apply here or has a wrong value");
    }
    return line;
}

// Checks in order: a number, whole, not negative, then the bound. Each later test relies on the
// earlier ones, such as reading as unsigned only once a negative value is ruled out.
std::int32_t PayOf(const json &value, const std::string &where)
{
    if (!value.is_number())
        Fail(where + ": the pay must be a number");
    if (!value.is_number_integer())
        Fail(where + ": the pay " + value.dump() + " is not a whole number");
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() < 0)
        Fail(where + ": the pay " + value.dump() + " is negative");
    // The bound is a fifth of MaxLineCoins because Game::Coins multiplies a pay by at most five
    // coins, so no line's total passes MaxLineCoins.
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(MaxLineCoins / 5))
        Fail(where + ": the pay " + value.dump() + " is too large (at most " + std::to_string(MaxLineCoins / 5) + ")");
    return static_cast<std::int32_t>(value.get<std::uint64_t>());
}

Game GameOfJson(const json &item, const std::string &family, bool deucesWild, const std::vector<PayLine> &lines)
{
    Game game;
    game.Family = family;
    game.DeucesWild = deucesWild;
    // Every game of the family starts from the same copied lines; only their pays are filled in
    // here.
    game.Lines = lines;
    game.Id = Text(item, "id", ShownName(family) + " game");
    const std::string where = "game " + ShownName(game.Id);
    game.Name = Text(item, "name", where);
    const json &pays = Member(item, "pays", where);
    if (!pays.is_object())
        Fail(where + ": \"pays\" must be an object of line ids and pays");
    // Each key must name a line. A two-element array sets Pay (one to four coins) and PayFive
    // separately; a single number sets both.
    for (const auto &[id, value] : pays.items()) {
        const int line = game.LineIndex(id);
        if (line < 0)
            Fail(where + ": unknown line " + QuotedShort(id));
        const std::string at = where + ", line " + ShownName(id);
        if (value.is_array()) {
            if (value.size() != 2)
                Fail(at + ": give one pay, or two: at 1-4 coins and at 5 coins");
            game.Lines[line].Pay = PayOf(value[0], at);
            game.Lines[line].PayFive = PayOf(value[1], at);
        } else {
            game.Lines[line].Pay = game.Lines[line].PayFive = PayOf(value, at);
        }
    }
    // Together with the unknown-line check above, the pays must cover the lines exactly; a
    // repeated key is already refused by ParseStrict.
    for (const PayLine &line : game.Lines)
        if (!pays.contains(line.Id))
            Fail(where + ": no pay for line " + QuotedShort(line.Id));
    // A second pass over the keys, since "pays" and the other required keys were read by name
    // above.
    for (const auto &[key, value] : item.items()) {
        if (key == "progressive_royal") {
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0
                || value.get<std::int64_t>() > MaxLineCoins)
                Fail(where + ": progressive_royal must be a whole number of coins from 0 to "
                    + std::to_string(MaxLineCoins));
            // Game::Coins pays this amount for a five-coin royal flush line when it is above zero,
            // so zero leaves that line at its table pay.
            game.ProgressiveRoyal = value.get<std::int64_t>();
        } else if (key != "id" && key != "name" && key != "pays") {
            Fail(where + ": unknown key " + QuotedShort(key));
        }
    }
    return game;
}

// Refuses a key given twice in one object, which the parser would otherwise take silently.
json ParseStrict(std::string_view text)
{
    // A stack of key sets, one for each object open at that moment, so the same key in two
    // different objects is allowed.
    std::vector<std::set<std::string>> keys;
    std::string twice;
    const json::parser_callback_t check = [&](int, json::parse_event_t event, json &parsed) {
        if (event == json::parse_event_t::object_start)
            keys.emplace_back();
        else if (event == json::parse_event_t::object_end && !keys.empty())
            keys.pop_back();
        else if (event == json::parse_event_t::key && !keys.empty()
            && !keys.back().insert(parsed.get<std::string>()).second && twice.empty())
            twice = parsed.get<std::string>();
        // Returning true keeps every value; the callback only observes.
        return true;
    };
    json root;
    try {
        root = json::parse(text, check);
    } catch (const json::exception &e) {
        std::string what = e.what();
        // The library's messages start with a bracketed exception id; everything up to "] " is
        // dropped, leaving the readable message.
        const std::size_t bracket = what.find("] ");
        if (bracket != std::string::npos)
            what = what.substr(bracket + 2);
        // The text read last comes from the file: quoted and cut as other file text.
        static constexpr std::string_view LastRead = "; last read: '";
        if (const std::size_t last = what.find(LastRead); last != std::string::npos) {
            std::string_view read = std::string_view(what).substr(last + LastRead.size());
            if (!read.empty() && read.back() == '\'')
                read.remove_suffix(1);
            // The text after "last read:" comes from the file itself, so it is requoted with
            // QuotedShort like every other piece of file text in a message.
            what = what.substr(0, last) + "; last read: " + QuotedShort(read);
        }
        Fail("not valid JSON: " + what);
    }
    if (!twice.empty())
        Fail(QuotedShort(twice) + " is given twice");
    return root;
}

void ParseFamily(std::string_view text, std::vector<Game> &games)
{
    // The checks run in a fixed order (family, deck, lines, games list, unknown top keys, then
    // each game), and the first one that fails gives the message.
    const json root = ParseStrict(text);
    const std::string family = Text(root, "family", "the file");
    const std::string shown = ShownName(family);
    const std::string deck = Text(root, "deck", shown);
    if (deck != "standard" && deck != "deuces wild")
        Fail(shown + ": the deck must be \"standard\" or \"deuces wild\"");
    const bool deucesWild = deck == "deuces wild";
    const json &lineItems = Member(root, "lines", shown);
    if (!lineItems.is_array() || lineItems.empty())
        Fail(shown + ": \"lines\" must be a list of pay lines");
    if (lineItems.size() > MaxPayLines)
        Fail(shown + ": more than " + std::to_string(MaxPayLines) + " pay lines");
    std::vector<PayLine> lines;
    for (const json &item : lineItems) {
        lines.push_back(LineOfJson(item, family, deucesWild));
        // Each new line id is compared with all earlier ones, so a repeat is caught as soon as it
        // is read.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].Id == lines.back().Id)
                Fail(shown + ": line " + QuotedShort(lines.back().Id) + " is listed twice");
    }
    const json &gameItems = Member(root, "games", shown);
    if (!gameItems.is_array() || gameItems.empty())
        Fail(shown + ": \"games\" must be a list of games");
    for (const auto &[key, value] : root.items())
        if (key != "family" && key != "deck" && key != "lines" && key != "games")
            Fail(shown + ": unknown key " + QuotedShort(key));
    for (const json &item : gameItems)
        games.push_back(GameOfJson(item, family, deucesWild, lines));
}

}  // namespace

bool ParseGames(std::string_view text, std::vector<Game> &games, std::string &error)
{
    // Games are collected apart and appended only if the whole family reads, so a fault leaves
    // `games` untouched.
    std::vector<Game> read;
    try {
        ParseFamily(text, read);
    } catch (const Fault &fault) {
        error = fault.What;
        return false;
    }
    games.insert(games.end(), read.begin(), read.end());
    return true;
}

// Checks a game built in code with the parser's rules on counts, repeated ids, pay bounds and
// deuce kinds. It returns an empty string when nothing is wrong. Rank conditions are not checked.
std::string CheckGame(const Game &game)
{
    const std::string where = "game " + game.Id;
    if (game.Lines.empty())
        return where + ": no pay lines";
    if (game.Lines.size() > static_cast<std::size_t>(MaxPayLines))
        return where + ": more than " + std::to_string(MaxPayLines) + " pay lines";
    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
        const PayLine &line = game.Lines[i];
        for (std::size_t j = 0; j < i; ++j)
            if (game.Lines[j].Id == line.Id)
                return where + ": line \"" + line.Id + "\" is listed twice";
        if (line.Pay < 0 || line.PayFive < 0)
            return where + ", line " + line.Id + ": a pay is negative";
        if (std::max(line.Pay, line.PayFive) > MaxLineCoins / 5)
            return where + ", line " + line.Id + ": a pay is too large (at most " + std::to_string(MaxLineCoins / 5) + ")";
        const HandKind kind = line.Condition.Kind;
        if (!game.DeucesWild && (kind == HandKind::FourDeuces || kind == HandKind::FiveOfAKind))
            return where + ", line " + line.Id + ": needs deuces wild";
    }
    if (game.ProgressiveRoyal < 0 || game.ProgressiveRoyal > MaxLineCoins)
        return where + ": the progressive royal must be from 0 to " + std::to_string(MaxLineCoins) + " coins";
    return {};
}

const std::vector<Game> &PresetGames()
{
    // Built once, at the first call, under the language's guarded static initialisation. If a
    // preset throws, the exception reaches the caller and the next call tries again.
    static const std::vector<Game> presets = [] {
        std::vector<Game> games;
        for (std::size_t i = 0; i < games_data::FileCount; ++i) {
            std::string error;
            if (!ParseGames(games_data::Files[i], games, error))
                throw std::logic_error("a preset file is faulty: " + error);  // caught by the tests
        }
        return games;
    }();
    return presets;
}

// The pointer refers into the static preset list and stays valid for the rest of the program; the
// first game with the id wins.
const Game *FindGame(std::string_view id)
{
    for (const Game &game : PresetGames())
        if (game.Id == id)
            return &game;
    return nullptr;
}

namespace {

// How a game differs from a preset: see ChangedPays.
std::string ChangesFrom(const Game &game, const Game &preset)
{
    if (game.DeucesWild != preset.DeucesWild || game.ProgressiveRoyal != preset.ProgressiveRoyal
        || game.Lines.size() != preset.Lines.size())
        return "custom";
    std::string changed;
    for (std::size_t i = 0; i < game.Lines.size(); ++i) {
        const PayLine &line = game.Lines[i], &own = preset.Lines[i];
        if (!(line.Condition == own.Condition) || line.Id != own.Id)
            return "custom";
        if (line.Pay == own.Pay && line.PayFive == own.PayFive)
            continue;
        if (!changed.empty())
            changed += ", ";
        changed.append(line.Id).append("=");
        if (line.Pay == line.PayFive)
            changed += std::to_string(line.Pay);
        else
            changed.append("[").append(std::to_string(line.Pay)).append(", ").append(std::to_string(line.PayFive)).append("]");
    }
    return changed;
}

}  // namespace

bool IsNineSixJacks(const Game &game)
{
    // FindGame's result is dereferenced unchecked, so the presets must include this id. A game of
    // any id or name counts if its lines and pays match that preset's.
    return ChangesFrom(game, *FindGame("jacks-or-better-9-6")).empty();
}

std::string ChangedPays(const Game &game)
{
    // Compared only with the preset of the game's own id; a game without one is "custom".
    const Game *preset = FindGame(game.Id);
    return preset ? ChangesFrom(game, *preset) : "custom";
}
