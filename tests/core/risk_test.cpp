#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stop_token>
#include <vector>

#include "chart.h"
#include "chart_eval.h"
#include "chart_presets.h"
#include "games.h"
#include "risk.h"
#include "risk_odds.h"

namespace {

const Game &NineSix()
{
    return *FindGame("jacks-or-better-9-6");
}

RiskModel ModelOf(const HandOdds &odds, int cashbackBasisPoints = 0)
{
    RiskModel model;
    std::string error;
    EXPECT_TRUE(MakeRiskModel(odds, cashbackBasisPoints, model, error)) << error;
    return model;
}

const RiskModel &NineSixOptimal()
{
    static const RiskModel model = ModelOf(OptimalOdds(NineSix(), 5));
    return model;
}

// A game of two outcomes at one coin: win `up` bets with chance `p`, else lose the bet.
HandOdds TwoOutcomes(double p, int up, std::int64_t numerator, std::int64_t denominator)
{
    HandOdds odds;
    odds.Bet = 1;
    odds.Names = {"Nothing", "Win"};
    odds.Chances = {1 - p, p};
    odds.Coins = {0, up + 1};
    odds.ReturnNumerator = numerator;
    odds.ReturnDenominator = denominator;
    return odds;
}

// C(n, k) / 2^n in doubles, by logarithms.
double HalfBinomial(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    return std::exp(
        std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) - n * std::log(2.0));
}

// The fair walk of +1 and -1: the chance that its lowest point over its first m steps stays
// above -b (reflection: P(min <= -b) = P(S_m <= -b) + P(S_m < -b)).
double FairWalkStaysAbove(int m, int b)
{
    double belowOrAt = 0, below = 0;
    for (int ups = 0; ups <= m; ++ups) {
        const int end = 2 * ups - m;
        if (end <= -b)
            belowOrAt += HalfBinomial(m, ups);
        if (end < -b)
            below += HalfBinomial(m, ups);
    }
    return 1 - belowOrAt - below;
}

TEST(Risk, MeetsPublishedBankrollsForNineSixWithOptimalPlay)
{
    // 9/6 Jacks or Better, five coins, optimal play: the bankroll in bets for a chance of 95 %
    // and of 99 % to finish a session, as independent analysts publish them.
    struct Case {
        int hands;
        double survival;
        int least, most;
    } const cases[] = {
        {500, 0.95, 87, 87},
        {500, 0.99, 108, 109},
        {2000, 0.95, 202, 202},
        {2000, 0.99, 251, 251},
        {10000, 0.95, 571, 571},
        {10000, 0.99, 694, 694},
    };
    for (const Case &c : cases) {
        std::vector<double> survival;
        ASSERT_TRUE(SurvivalByBankroll(NineSixOptimal(), c.hands, survival));
        const int bankroll = LeastBankroll(survival, c.survival);
        EXPECT_GE(bankroll, c.least) << c.hands << " hands at " << c.survival;
        EXPECT_LE(bankroll, c.most) << c.hands << " hands at " << c.survival;
    }
}

TEST(Risk, MeetsPublishedLongRunRuinWithCashback)
{
    const LongRunRuin ruin = LongRunRuinOf(ModelOf(OptimalOdds(NineSix(), 5), 100));
    ASSERT_FALSE(ruin.Certain);
    EXPECT_NEAR(static_cast<double>(ruin.BankrollFor(0.5)), 1092, 1);
    EXPECT_NEAR(static_cast<double>(ruin.BankrollFor(0.01)), 7256, 1);
    // Without the cashback 9/6 loses in the long run: ruin is certain.
    EXPECT_TRUE(LongRunRuinOf(NineSixOptimal()).Certain);
    EXPECT_EQ(LongRunRuinOf(NineSixOptimal()).RiskAt(1e6), 1.0);
}

TEST(Risk, FairWalkSurvivesAsTheReflectionPrincipleSays)
{
    // Pays 2 coins for 1 half the time: +1 or -1 bet a hand. Broke before hand k + 1 means the
    // walk reached -bankroll within its first hands - 1 steps.
    const RiskModel model = ModelOf(TwoOutcomes(0.5, 1, 1, 1));
    for (int hands : {1, 2, 7, 40, 301}) {
        std::vector<double> survival;
        ASSERT_TRUE(SurvivalByBankroll(model, hands, survival));
        ASSERT_EQ(survival.size(), static_cast<std::size_t>(hands) + 1);
        for (int b = 1; b <= hands; ++b)
            EXPECT_NEAR(survival[static_cast<std::size_t>(b)], FairWalkStaysAbove(hands - 1, b), 1e-12)
                << hands << " hands from " << b;
    }
    // The forward sweep agrees, and the result after 40 hands played through is the binomial.
    SessionFigures figures;
    ASSERT_TRUE(SessionOutcome(model, 40, 5, figures));
    EXPECT_NEAR(figures.Survival, FairWalkStaysAbove(39, 5), 1e-12);
    EXPECT_NEAR(figures.Played.Mean, 0, 1e-12);
    EXPECT_NEAR(figures.Played.StandardDeviation, std::sqrt(40.0), 1e-9);
    double ahead = 0;
    for (int ups = 21; ups <= 40; ++ups)
        ahead += HalfBinomial(40, ups);
    EXPECT_NEAR(figures.Played.ChanceAhead, ahead, 1e-12);
    // Median of the binomial walk: 0; its quartiles fall on even results -4 and 4.
    EXPECT_EQ(figures.Played.Percentiles[3], 0);
    EXPECT_EQ(figures.Played.Percentiles[2], -4);
    EXPECT_EQ(figures.Played.Percentiles[4], 4);
}

TEST(Risk, GamblersRuinInTheLongRun)
{
    // +1 with 0.6, -1 with 0.4: ruin from B is (0.4 / 0.6)^B exactly.
    const LongRunRuin ruin = LongRunRuinOf(ModelOf(TwoOutcomes(0.6, 1, 6, 5)));
    ASSERT_FALSE(ruin.Certain);
    EXPECT_NEAR(ruin.Rate, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(ruin.RiskAt(10), std::pow(2.0 / 3.0, 10), 1e-12);
    // (2/3)^17 = 0.00101..., (2/3)^18 = 0.00067...
    EXPECT_EQ(ruin.BankrollFor(0.001), 18);
    // An even game is ruined in the end too.
    EXPECT_TRUE(LongRunRuinOf(ModelOf(TwoOutcomes(0.5, 1, 1, 1))).Certain);
}

TEST(Risk, MoreBankrollNeverHurtsAndMoreHandsNeverHelp)
{
    std::vector<double> shorter, longer;
    ASSERT_TRUE(SurvivalByBankroll(NineSixOptimal(), 300, shorter));
    ASSERT_TRUE(SurvivalByBankroll(NineSixOptimal(), 900, longer));
    for (std::size_t b = 1; b < longer.size(); ++b) {
        EXPECT_GE(longer[b], longer[b - 1]) << b;
        EXPECT_LE(longer[b], b < shorter.size() ? shorter[b] : 1.0) << b;
    }
    EXPECT_EQ(shorter.back(), 1.0);  // 300 bets cannot run out in 300 hands
    EXPECT_LT(shorter[100], 1.0);
}

// An independent reference: every bankroll a session can reach, in 1/10000 bet, kept in a map
// and played hand by hand.
struct Reference {
    double Survival = 0, Mean = 0, Ahead = 0;
};

Reference Slowly(const HandOdds &odds, int cashbackBasisPoints, int hands, int bankroll)
{
    std::map<std::int64_t, double> alive{{bankroll * 10000LL, 1.0}};
    double broke = 0, brokeSum = 0;
    for (int k = 0; k < hands; ++k) {
        std::map<std::int64_t, double> next;
        for (const auto &[value, chance] : alive) {
            if (value < 10000) {
                broke += chance;
                brokeSum += chance * (value / 10000.0 - bankroll);
                continue;
            }
            for (std::size_t i = 0; i < odds.Chances.size(); ++i)
                next[value + (odds.Coins[i] / odds.Bet - 1) * 10000 + cashbackBasisPoints] +=
                    chance * odds.Chances[i];
        }
        alive = std::move(next);
    }
    Reference reference;
    reference.Mean = brokeSum;
    for (const auto &[value, chance] : alive) {
        reference.Survival += chance;
        reference.Mean += chance * (value / 10000.0 - bankroll);
        if (value > bankroll * 10000LL)
            reference.Ahead += chance;
    }
    return reference;
}

TEST(Risk, SweepsAgreeWithAPlainReferenceWithAndWithoutCashback)
{
    const HandOdds odds = OptimalOdds(NineSix(), 5);
    for (int cashback : {0, 50, 137}) {
        const RiskModel model = ModelOf(odds, cashback);
        std::vector<double> survival;
        ASSERT_TRUE(SurvivalByBankroll(model, 40, survival));
        for (int bankroll : {1, 3, 12, 30}) {
            const Reference reference = Slowly(odds, cashback, 40, bankroll);
            SessionFigures figures;
            ASSERT_TRUE(SessionOutcome(model, 40, bankroll, figures));
            EXPECT_NEAR(survival[static_cast<std::size_t>(bankroll)], reference.Survival, 1e-12)
                << cashback << " " << bankroll;
            EXPECT_NEAR(figures.Survival, reference.Survival, 1e-12) << cashback << " " << bankroll;
            EXPECT_NEAR(figures.Stopped.Mean, reference.Mean, 1e-9) << cashback << " " << bankroll;
            EXPECT_NEAR(figures.Stopped.ChanceAhead, reference.Ahead, 1e-12) << cashback << " " << bankroll;
        }
    }
}

TEST(Risk, SessionFiguresOfNineSix)
{
    SessionFigures figures;
    ASSERT_TRUE(SessionOutcome(NineSixOptimal(), 1000, 150, figures));
    // Played through: 1000 times the hand's mean (return 99.5439 %) and variance (19.51).
    EXPECT_NEAR(figures.Played.Mean, -4.561, 1e-3);
    EXPECT_NEAR(figures.Played.StandardDeviation, std::sqrt(1000 * 19.5147), 0.01);
    // A royal flush about once in 40,391 hands.
    EXPECT_NEAR(figures.RoyalChance, 1 - std::pow(1 - 1 / 40390.6, 1000), 1e-6);
    // Percentiles rise; the stopped result never falls below the bankroll lost.
    for (std::size_t p = 1; p < 7; ++p) {
        EXPECT_LE(figures.Stopped.Percentiles[p - 1], figures.Stopped.Percentiles[p]);
        EXPECT_LE(figures.Played.Percentiles[p - 1], figures.Played.Percentiles[p]);
    }
    EXPECT_GE(figures.Stopped.Percentiles[0], -150);
    double total = 0;
    for (double chance : figures.Distribution)
        total += chance;
    EXPECT_NEAR(total, 1, 1e-9);
    EXPECT_EQ(figures.Lowest, -150);
}

TEST(Risk, ChartOddsCountAsTheChartEvaluatorAndTheHint)
{
    // The basic chart counted deal by deal gives the same lines as the hint's own whole-table
    // count, and the expert chart the return that EvaluateChart gives.
    const ChartGame chartGame = ChartGameOf(NineSix());
    Chart basic;
    ChartError error;
    ASSERT_TRUE(ParseChart(BasicChartText, chartGame, basic, error)) << error.Text();
    HandOdds byChart;
    ASSERT_TRUE(ChartOdds(NineSix(), 5, basic, byChart));
    const HandOdds byHint = BasicOdds(5);
    ASSERT_EQ(byChart.Chances.size(), byHint.Chances.size());
    for (std::size_t i = 0; i < byHint.Chances.size(); ++i)
        EXPECT_DOUBLE_EQ(byChart.Chances[i], byHint.Chances[i]) << byHint.Names[i];
    EXPECT_EQ(byChart.ReturnNumerator, byHint.ReturnNumerator);
    EXPECT_EQ(byChart.ReturnDenominator, byHint.ReturnDenominator);

    std::string_view text;
    ASSERT_TRUE(PresetChartText("jacks-or-better-9-6", "expert", text));
    Chart expert;
    ASSERT_TRUE(ParseChart(text, chartGame, expert, error)) << error.Text();
    HandOdds odds;
    ASSERT_TRUE(ChartOdds(NineSix(), 5, expert, odds));
    const ChartResult result = EvaluateChart(expert, chartGame, BuildDealClasses(NineSix(), 5));
    EXPECT_EQ(odds.ReturnNumerator, result.Return.Numerator);
    EXPECT_EQ(odds.ReturnDenominator, result.Return.Denominator);
    // Optimal play: 99.5439 %.
    EXPECT_EQ(
        OptimalOdds(NineSix(), 5).ReturnNumerator * 1000000 / OptimalOdds(NineSix(), 5).ReturnDenominator,
        995439);
}

TEST(Risk, StoppedWorkReturnsFalse)
{
    std::stop_source source;
    source.request_stop();
    std::vector<double> survival;
    EXPECT_FALSE(SurvivalByBankroll(NineSixOptimal(), 5000, survival, source.get_token()));
    SessionFigures figures;
    EXPECT_FALSE(SessionOutcome(NineSixOptimal(), 5000, 100, figures, source.get_token()));
    HandOdds odds;
    Chart chart;
    EXPECT_FALSE(ChartOdds(NineSix(), 5, chart, odds, source.get_token()));
}

TEST(Risk, RefusesUnusableOdds)
{
    RiskModel model;
    std::string error;
    HandOdds odds = TwoOutcomes(0.5, 1, 1, 1);
    EXPECT_FALSE(MakeRiskModel(odds, -1, model, error));
    EXPECT_FALSE(MakeRiskModel(odds, 10000, model, error));
    odds.Chances = {0.5, 0.4};
    EXPECT_FALSE(MakeRiskModel(odds, 0, model, error));
    EXPECT_EQ(error, "the chances of the outcomes do not add up to 1");
    odds.Chances.clear();
    EXPECT_FALSE(MakeRiskModel(odds, 0, model, error));
}

TEST(Risk, LossPerHandMovesToNothing)
{
    const HandOdds odds = OptimalOdds(NineSix(), 5);
    const HandOdds worse = WithLoss(odds, 0.01);
    EXPECT_NEAR(odds.Return() - worse.Return(), 0.01, 1e-12);
    EXPECT_NEAR(
        worse.Chances[0] - odds.Chances[0], 0.01, 1e-15);  // from jacks or better, which gives the bet back
    std::vector<double> better, costlier;
    ASSERT_TRUE(SurvivalByBankroll(ModelOf(odds), 2000, better));
    ASSERT_TRUE(SurvivalByBankroll(ModelOf(worse), 2000, costlier));
    EXPECT_GT(LeastBankroll(costlier, 0.95), LeastBankroll(better, 0.95));
}

TEST(Risk, FinerGridForAProgressiveRoyal)
{
    // 4001 coins for a royal at five coins: 799.2 bets won, a grid of fifths of a bet.
    Game game = NineSix();
    game.ProgressiveRoyal = 4001;
    const RiskModel model = ModelOf(OptimalOdds(game, 5));
    EXPECT_EQ(model.Units, 5);
    std::vector<double> survival;
    ASSERT_TRUE(SurvivalByBankroll(model, 500, survival));
    EXPECT_EQ(LeastBankroll(survival, 0.95), 87);
}

}  // namespace
