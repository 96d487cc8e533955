// Bankroll and risk: how a bankroll fares over a session of many hands, exactly, from the
// probability of each pay line under a way of playing (risk_odds.h gets those).
//
// Words used here:
//   bet       what one hand costs: the bankroll and all results are counted in bets.
//   grid      the bankroll in whole steps of 1 / Units bet; Units is 1 for every table whose pays
//             are whole numbers per coin bet (a progressive royal of odd coins needs a finer one).
//   cashback  a share of each bet paid back after the hand, in hundredths of a percent (100 is
//             1 %). It is the same every hand, so it is not put on the grid: after k hands the
//             bankroll is the grid's value plus k times the cashback, and only where a player
//             goes broke moves with k. That keeps every figure exact for any cashback.
//   broke     less than one bet left before a hand: the player stops there. A session of N
//             hands survives when all N hands are played; running out on the last hand is
//             still a finished session.
//
// Exact means: the probabilities of the lines come from exact counts, the bankroll moves on its
// grid by dynamic programming over every hand, and nothing is sampled. Sums are in doubles; a
// chance of ruin below 1e-30 at a bankroll is taken as none (it moves no survival figure).
#pragma once

#include <array>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

// One hand's outcomes under a way of playing: the chance of each pay line and what it returns.
struct HandOdds {
    int Bet = 5;                      // coins a hand
    std::vector<std::string> Names;   // "Nothing", then the lines as the table names them
    std::vector<double> Chances;      // by outcome; they add up to 1
    std::vector<std::int64_t> Coins;  // coins paid back on each (0 for Nothing)
    int Royal = -1;                   // the outcome of the royal flush, -1 if none
    // The exact return (coins won over coins bet) as a ratio, for deciding whether a game wins
    // or loses in the long run without rounding.
    std::int64_t ReturnNumerator = 0, ReturnDenominator = 1;

    double Return() const;  // coins won over coins bet
};

// The outcomes of a hand on the bankroll's grid, with the cashback; made once for many questions.
struct RiskModel {
    int Units = 1;                    // grid steps a bet
    int CashbackBasisPoints = 0;      // 100 = 1 % of each bet back
    std::vector<double> Chances;      // distinct results, lowest first
    std::vector<std::int64_t> Steps;  // each result before cashback, in grid steps (-Units: a lost bet)
    double RoyalChance = 0;           // a royal flush on one hand
    double Mean = 0, Variance = 0;    // one hand's result in bets, cashback included
    int WinsInTheLongRun = 0;         // the sign of the exact mean: 1 wins, 0 even, -1 loses
};

// The model of a hand; cashbackBasisPoints from 0 to 9999. False with a reason when the odds
// are not usable (no outcomes, chances that do not add up, a bad bet).
bool MakeRiskModel(const HandOdds &odds, int cashbackBasisPoints, RiskModel &model, std::string &error);

// The chance to play `hands` hands without going broke, for every starting bankroll in whole
// bets at once: survival[b] for b = 0 .. hands (survival[0] = 0; from `hands` bets on nobody can
// go broke, so it is 1). One sweep backwards over the hands left gives every bankroll: the
// chance of ruin with k hands left at a bankroll is the chances of the outcomes times the
// chance of ruin with k - 1 left at the bankroll they lead to. False (survival left empty) when
// stopped.
bool SurvivalByBankroll(
    const RiskModel &model, int hands, std::vector<double> &survival, std::stop_token stop = {});

// The least whole bankroll (in bets) whose survival over `hands` hands is at least `wanted`
// (0 < wanted < 1), from a sweep of SurvivalByBankroll.
int LeastBankroll(const std::vector<double> &survival, double wanted);

// The result of a session in bets (what the bankroll ends with minus what it started with).
struct ResultFigures {
    double Mean = 0, StandardDeviation = 0;
    double ChanceAhead = 0;  // of ending with more than the bankroll
    // At 1, 5, 25, 50, 75, 95, 99 %: the least whole number of bets x with a chance of at least
    // that much that the result, rounded down to whole bets, is x or less.
    std::array<std::int64_t, 7> Percentiles{};
};
inline constexpr std::array<int, 7> ResultPercents{1, 5, 25, 50, 75, 95, 99};

struct SessionFigures {
    int Hands = 0;
    int Bankroll = 0;        // in bets
    double Survival = 0;     // all hands played
    double RoyalChance = 0;  // one royal flush or more in `hands` hands (played to the end)
    ResultFigures Stopped;   // stopping when broke
    ResultFigures Played;    // all hands played whatever happens (as if the money never ran out)
    // The stopped result's chances in whole bets (rounded down) from Lowest on: for plots.
    std::int64_t Lowest = 0;
    std::vector<double> Distribution;
};

// The session from a bankroll of `bankroll` whole bets (1 or more): the distribution of the
// result after `hands` hands, with and without stopping when broke, by dynamic programming
// forwards over the hands. False when stopped.
bool SessionOutcome(
    const RiskModel &model, int hands, int bankroll, SessionFigures &figures, std::stop_token stop = {});

// The chance of one royal flush or more in `hands` hands.
double RoyalWithin(const RiskModel &model, int hands);

// Long-run ruin: playing on for ever, the chance to go broke from a bankroll of B bets is r^B,
// r in (0, 1) the root of sum p_i r^(x_i) = 1 over the results x_i in bets, cashback included.
// Exact for results in whole bets (a walk that falls at most one bet a hand hits every level on
// its way down); with a cashback the walk's steps are not whole and r^B is the standard estimate.
struct LongRunRuin {
    bool Certain = true;                          // the game does not win in the long run: ruin is certain
    double Rate = 1;                              // r
    double RiskAt(double bankroll) const;         // r^B
    std::int64_t BankrollFor(double risk) const;  // the least whole B with r^B <= risk, 0 < risk < 1
};
LongRunRuin LongRunRuinOf(const RiskModel &model);

// What a player who gives away `perHand` bets a hand against the strategy plays: the same
// odds with that much moved from the line that gives the bet back (pays 1 per coin; else the
// lowest paying line, scaled by its pay) to Nothing. An estimate: real mistakes change many lines.
HandOdds WithLoss(const HandOdds &odds, double perHand);
