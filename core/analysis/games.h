// Video poker games as data, and their exact analysis: any pay table of the common families
// (Jacks or Better, Bonus Poker, Double Bonus, Double Double Bonus, Deuces Wild, ...).
//
// A game is a deck (52 cards, deuces wild or not) and ordered pay lines: a final hand pays on
// the first line whose condition it meets, nothing when it meets none. The analysis counts the
// final hands of every hold by line, so pays enter only when a value is asked for.
//
// The 9/6 Jacks or Better table of the game itself is the preset "jacks-or-better-9-6": the
// analysis of analysis.h is this one on that preset, with its counts by HandCategory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis.h"
#include "cards.h"

// Ranks in conditions: 0 two .. 12 ace; a rank set has bit r for rank r.
inline constexpr std::uint16_t AllRanks = 0x1fff;

// What a final hand is, best first. With deuces wild the deuces stand for whatever card makes
// the hand best in this order.
enum class HandKind : std::uint8_t {
    RoyalFlush,
    FourDeuces,  // deuces wild only
    FiveOfAKind, // deuces wild only
    StraightFlush,
    FourOfAKind,
    FullHouse,
    Flush,
    Straight,
    ThreeOfAKind,
    TwoPairs,
    Pair,
    Nothing,
};

// Natural: no deuce in the hand (always so without wild cards); WithWild: one deuce or more.
enum class WildUse : std::uint8_t { Any, Natural, WithWild };

struct LineCondition {
    HandKind Kind = HandKind::Nothing;
    std::uint16_t QuadRanks = AllRanks;    // four of a kind: the rank of the four
    std::uint16_t KickerRanks = AllRanks;  // four of a kind: the rank of the fifth card
    int MinPairRank = 0;                   // pair: the lowest rank that pays
    WildUse Wild = WildUse::Any;

    bool operator==(const LineCondition &) const = default;
};

struct PayLine {
    std::string Id;    // as in files and on the command line: "full_house"
    std::string Name;  // as people read it: "Full House"
    LineCondition Condition;
    std::int32_t Pay = 0;      // coins per coin bet at bets 1..4
    std::int32_t PayFive = 0;  // coins per coin bet at 5 coins
};

// The most pay lines a game can have.
inline constexpr int MaxPayLines = 15;
// The most coins a line can pay at any bet, progressive royal included: every figure stays
// exact in 64 bits below it.
inline constexpr std::int64_t MaxLineCoins = 400000;

struct Game {
    std::string Id;      // "jacks-or-better-9-6"
    std::string Family;  // "Jacks or Better"
    std::string Name;    // "9/6 Jacks or Better"
    bool DeucesWild = false;
    std::vector<PayLine> Lines;  // in order: a hand pays on the first line it meets
    // Coins for the line "royal_flush" at 5 coins in place of its pay; 0 for none.
    std::int64_t ProgressiveRoyal = 0;

    // Coins paid on line 0..Lines.size() - 1 at a bet of 1..5.
    std::int64_t Coins(int line, int bet) const;
    // The line of that id, or -1.
    int LineIndex(std::string_view id) const;
};

// The preset games, in the order of their families and as their data lists them (embedded in
// the program: no file is read).
const std::vector<Game> &PresetGames();
const Game *FindGame(std::string_view id);  // nullptr when there is no such preset

// A game read from JSON in the format of the presets: a family (its deck and lines) with one or
// more games. On a fault, false and one line naming it in `error`.
bool ParseGames(std::string_view json, std::vector<Game> &games, std::string &error);
// Empty when the game is sound; else the fault in one line.
std::string CheckGame(const Game &game);
// How a game differs from the preset of its id: empty when it is that preset's own table, the
// changed pays when only pays differ ("full_house=8, flush=5"; "royal_flush=[250, 900]" when
// the pay at five coins is another), else "custom".
std::string ChangedPays(const Game &game);

// The final-hand kind and line of five cards (CardCodes 1..52, all different) in a game:
// 0 for no line, 1 + i for line i.
HandKind KindOf(const Game &game, const THand &hand);
int LineOf(const Game &game, const THand &hand);

// One hold of a hand in a game.
struct GameHold {
    unsigned Bits = 0;         // the positions held
    std::int64_t Draws = 0;    // possible draws: C(47, 5 - cards held)
    std::int64_t TotalPay = 0; // coins paid over all those draws at the analysed bet
    // Final hands over the draws: [0] those that pay on no line, [1 + i] those on line i.
    std::array<std::int32_t, MaxPayLines + 1> Counts{};

    double ValuePerCoin(int bet) const;
};
// TotalPay * CommonDraws / Draws, exact: values compare as these numbers.
std::int64_t ScaledValue(const GameHold &hold);

struct GameAnalysis {
    int Bet = 0;
    std::array<GameHold, 32> Ranked;  // best first; equal values in ascending Bits
    int BestCount = 0;                // the first BestCount entries share the best value

    const GameHold &ForBits(unsigned bits) const;
    bool IsBest(unsigned bits) const;
    double LossPerCoin(unsigned bits) const;
};

// All 32 holds of a hand at bet 1..5. Builds the game's tables on first use (once per set of
// line conditions and deck, shared by every pay table with them; thread-safe).
GameAnalysis AnalyseHand(const Game &game, const THand &hand, int bet);

// The exact figures of a way of playing (Optimal or None) over all 2,598,960 deals at a bet.
struct GameFigures {
    int Bet = 0;
    Fraction Return;                        // coins won over coins bet
    double Variance = 0;                    // of one hand's result, in bets
    double StandardDeviation = 0;           // its square root
    Fraction HitFrequency;                  // deals that end on a paying line
    std::vector<Fraction> LineFrequencies;  // by line: deals that end on it
};
GameFigures WholeTableFigures(const Game &game, int bet, Strategy strategy = Strategy::Optimal);

namespace games_detail {
struct GameTables;
struct WholeCounts;
}

// A sound game (CheckGame) made ready for analysis: its shared tables found (built on first
// use, as for AnalyseHand) and its coins at every bet worked out, once. Analysing a hand with it
// looks nothing up and allocates nothing, so a caller that analyses many hands of one game keeps
// one. It holds no reference to the game; the tables live as long as the program.
class GameAnalyser {
public:
    explicit GameAnalyser(const Game &game);

    // As AnalyseHand(game, hand, bet).
    GameAnalysis Analyse(const THand &hand, int bet) const;
    // The same into an analysis the caller keeps from hand to hand: all of it is written, and
    // nothing is cleared first as a new one is.
    void Analyse(const THand &hand, int bet, GameAnalysis &analysis) const;
    // As LineOf(game, hand).
    int LineOf(const THand &hand) const;
    // As WholeTableFigures(game, bet, strategy).
    GameFigures WholeTable(int bet, Strategy strategy = Strategy::Optimal) const;

private:
    // The 9/6 table's analysis: this one on the 9/6 preset.
    friend HandAnalysis AnalyseHand(const THand &hand, int bet);
    friend StrategyReturn WholeTableReturn(Strategy strategy, int bet);
    friend void PrepareAnalysis();

    // With tables of the game's own that carry its pays (for a game that fits them).
    GameAnalyser(const Game &game, bool payLanes);
    // The 9/6 table's analyser, made on first use.
    static const GameAnalyser &NineSix();
    // The final hands of a way of playing (Optimal, Basic or None) over every deal.
    void CountWholeTable(int bet, Strategy strategy, games_detail::WholeCounts &counts) const;

    const games_detail::GameTables *tables_;
    bool payLanes_ = false;
    bool deucesWild_;
    int lines_;
    // The coins of each lane (0 for no line and past the last line) at one coin ([0], to be
    // multiplied by bets 1 to 4) and at five coins ([1]), in the order of the pay sum: lanes 0,
    // 2, 1, 3 of each group of four. And the most coins of one hand at each.
    std::array<std::uint64_t, MaxPayLines + 1> coins_[2]{};
    std::int64_t most_[2]{};
    // What the first line pays at five coins beyond five times its pay at one coin (for pay
    // lanes, where no other line may pay more at five coins).
    std::int64_t bonus_ = 0;
};

// Builds the tables of a game if they are not there yet; their size in bytes.
std::size_t PrepareGame(const Game &game);
// Builds a private set of the game's tables and frees it again (for measuring); its size.
std::size_t BuildGameTablesForMeasurement(const Game &game);
