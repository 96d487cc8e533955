/*
 * Drives the practice session the way the trainer does: a hand is dealt, positions are toggled and
 * submitted, and the hold is judged against a chart or the best play. Tests replace the random
 * deal with a scripted source and, for the speed drill, the clock with a variable they move.
 * Judged holds feed a running record and, by mode, lesson hints, an exam score or a speed score.
 * Each step expects a set order: Configure, then Deal, then Toggle and Submit, then Advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_text.h"
#include "chart.h"
#include "practice.h"
#include "trainer.h"

// A namespace of its own: the test files are compiled together.
namespace practice_test {

// A hand that fails to parse fails the test, but the returned hand is still used afterwards.
THand Hand(std::string_view text)
{
    THand hand;
    std::string error;
    EXPECT_TRUE(ParseHand(text, hand, error)) << error;
    return hand;
}

// THand is indexed 1 to 5, so position 1 is printed first, with single blanks between the cards.
std::string Cards(const THand &hand)
{
    std::string text;
    for (int p = 1; p <= 5; ++p) {
        if (p > 1)
            text += ' ';
        text += CardText(hand[p]);
    }
    return text;
}

// The same hands over and over, in order.
DealSource Scripted(std::vector<std::string> hands)
{
    // The counter is shared, so every copy of the returned function moves through the same list;
    // the modulo repeats the list forever, so one hand is dealt every time.
    auto next = std::make_shared<std::size_t>(0);
    return {"Scripted", [hands = std::move(hands), next](std::mt19937_64 &) {
                return Hand(hands[(*next)++ % hands.size()]);
            }};
}

PracticeJudge BasicJudge()
{
    // The parsed chart lives on the heap and the judge shares ownership of it, so it outlives this
    // call.
    auto chart = std::make_shared<Chart>();
    ChartError error;
    EXPECT_TRUE(ParseChart(BasicChartText, ChartGame{}, *chart, error)) << error.Text();
    return {"Basic strategy", chart};
}

// By default the game is jacks-or-better-9-6, the judge is the basic chart and the bet is five
// coins; FindGame is dereferenced without a check.
PracticeSettings Settings(PracticeMode mode, PracticeJudge judge = BasicJudge(), int bet = 5)
{
    PracticeSettings s;
    s.Played = *FindGame("jacks-or-better-9-6");
    s.Bet = bet;
    s.Judge = std::move(judge);
    s.Mode = mode;
    return s;
}

// An ASSERT in a helper returns only from the helper; the calling test goes on.
void Configure(PracticeSession &session, const PracticeSettings &settings)
{
    std::string error;
    ASSERT_TRUE(session.Configure(settings, error)) << error;
}

// Holds the marked positions ("01001": the second and fifth card) and submits.
void Play(PracticeSession &session, std::string_view marks)
{
    // The marks are read from index 0, but Toggle takes positions 1 to 5. A '0' leaves the card as
    // it is rather than releasing it.
    for (std::size_t p = 0; p < marks.size(); ++p)
        if (marks[p] == '1') {
            ASSERT_TRUE(session.Toggle(static_cast<int>(p) + 1));
        }
    ASSERT_TRUE(session.Submit());
}

// 2h 5h 9h Kh 5c at five coins, per coin bet: the 4-flush 1.212766 (the chart's and the best),
// the low pair 0.823682, the king alone 0.466779.
const char *const FourFlush = "2h 5h 9h Kh 5c";

TEST(Practice, SameSeedSameSession)
{
    // a and b share seed 42, so their deals and draws must match; c uses 43 and must differ.
    PracticeSession a(42), b(42), c(43);
    std::vector<std::string> dealtA, dealtB, dealtC;
    for (int i = 0; i < 20; ++i) {
        for (PracticeSession *s : {&a, &b, &c}) {
            s->Deal();
            s->Submit();
        }
        dealtA.push_back(Cards(a.Hand()) + " / " + Cards(a.Drawn()));
        dealtB.push_back(Cards(b.Hand()) + " / " + Cards(b.Drawn()));
        dealtC.push_back(Cards(c.Hand()) + " / " + Cards(c.Drawn()));
        std::string error;
        THand check;
        // A hand that parses back is five valid, different cards.
        EXPECT_TRUE(ParseHand(Cards(a.Hand()), check, error)) << Cards(a.Hand()) << ": " << error;
    }
    EXPECT_EQ(dealtA, dealtB);
    EXPECT_NE(dealtA, dealtC);
    // With no deal source set, the session deals from its own source named "Random".
    EXPECT_EQ(a.Source().Name, "Random");
}

TEST(Practice, JudgesEachHoldAndKeepsTheRecord)
{
    PracticeSession session;
    Configure(session, Settings(PracticeMode::Practice));
    session.SetDealSource(Scripted({FourFlush}));
    std::vector<std::string> told;
    session.SetDecisionCallback([&](const JudgedDecision &d) { told.push_back(std::string(DecisionWord(d))); });

    session.Deal();
    Play(session, "01001");
    EXPECT_EQ(session.State(), PracticeState::Judged);
    const JudgedDecision &d = session.LastDecision();
    // 0.3891 is 1.212766 - 0.823682 = 0.389084, the 4-flush against the low pair, rounded to four
    // places.
    EXPECT_EQ(DecisionText(d),
        "Chart: 4 to a flush (line 13). You held: low pair (line 14) \u2014 costs 0.3891 against the chart, "
        "0.3891 against the best.");
    EXPECT_EQ(d.Chart, "Basic strategy");
    EXPECT_EQ(d.Game, "jacks-or-better-9-6");
    // Once a hold is judged, it can no longer be changed.
    EXPECT_FALSE(session.Toggle(1));  // the verdict is out

    // Advance from the judged state deals the next hand and returns to Deciding.
    session.Advance();  // deals
    EXPECT_EQ(session.State(), PracticeState::Deciding);
    Play(session, "11110");
    EXPECT_EQ(DecisionWord(session.LastDecision()), "Chart play");

    EXPECT_EQ(told, (std::vector<std::string>{"Next line", "Chart play"}));
    const PracticeRecord &r = session.Record();
    EXPECT_EQ(r.Decisions, 2);
    EXPECT_EQ(r.Right, 1);
    EXPECT_EQ(r.BestPlays, 1);
    // Two decisions at five coins each.
    EXPECT_EQ(r.CoinsBet, 10);
    // 5 coins * (57/47 + 0.823682...) and 5 coins * 2 * 57/47, to the unit.
    EXPECT_EQ(r.BestValue, 2 * 5 * 57 * (CoinUnits / 47));
    // Both hands are played from the chart, and the chart's hold is also the best, so the two sums
    // agree.
    EXPECT_EQ(r.JudgeValue, r.BestValue);
    EXPECT_EQ(PerCoinText(r.GivenAway(), 5), "0.3891");
    // Given away per coin bet: (0.389084 + 0) / 2. Returns: (1.212766 + 0.823682) / 2 and 1.212766.
    EXPECT_EQ(PracticeRecordText(r), "Practice: 2 decisions, 1 right (50.0000%), given away 0.1945 per coin bet; "
                                     "return 101.8224% against 121.2766% for the best play");
    EXPECT_EQ(PracticeRecordText({}), "Practice: no decisions yet");
}

// The five best holds against the engine's own ranking; the draw keeps the held cards and takes
// the others from the 47 not dealt.
TEST(Practice, FiveBestHoldsAndTheDraw)
{
    // Seed 7 gives the same 50 deals each run; Toggle 1 and 4 hold the first and fourth cards.
    PracticeSession session(7);
    Configure(session, Settings(PracticeMode::Practice));
    for (int i = 0; i < 50; ++i) {
        session.Deal();
        session.Toggle(1);
        session.Toggle(4);
        session.Submit();
        const HandAnalysis analysis = AnalyseHand(session.Hand(), 5);
        for (int k = 0; k < 5; ++k) {
            // BestHolds is compared entry by entry with the engine's first five ranked holds, both
            // in hold bits and in scaled value.
            EXPECT_EQ(session.BestHolds()[static_cast<std::size_t>(k)].Held, analysis.Ranked[static_cast<std::size_t>(k)].Bits);
            EXPECT_EQ(session.BestHolds()[static_cast<std::size_t>(k)].Value, ScaledValue(analysis.Ranked[static_cast<std::size_t>(k)]));
        }
        const THand &dealt = session.Hand(), &drawn = session.Drawn();
        EXPECT_EQ(drawn[1], dealt[1]);
        EXPECT_EQ(drawn[4], dealt[4]);
        // Each replaced position must differ from every dealt card, not only the one it replaced.
        for (int p : {2, 3, 5})
            for (int q = 1; q <= 5; ++q)
                EXPECT_NE(drawn[p], dealt[q]);
        std::string error;
        THand check;
        EXPECT_TRUE(ParseHand(Cards(drawn), check, error)) << error;  // five different cards
    }
}

TEST(Practice, LessonHintsUntilTheRightHoldIsEntered)
{
    PracticeSession session;
    Configure(session, Settings(PracticeMode::Lesson));
    session.SetDealSource(Scripted({FourFlush}));
    int told = 0;
    session.SetDecisionCallback([&](const JudgedDecision &d) {
        ++told;
        // 0x12 sets bits 1 and 4, the second and fifth card, which is the low pair of the first
        // try.
        EXPECT_EQ(d.Held, 0x12u);  // the first try counts
    });
    session.Deal();
    Play(session, "01001");  // the low pair
    EXPECT_EQ(session.HintText(), "Try again");
    // Toggling the same marks again releases them, so this submits an empty hold. The second miss
    // raises the hint from "Try again" to the chart line to look for.
    Play(session, "01001");  // released again: nothing held
    EXPECT_EQ(session.HintText(), "Look for: 4 to a flush (line 13)");
    // Further misses keep the hand in Deciding and name the exact cards to hold.
    for (int i = 0; i < 2; ++i) {
        session.Submit();
        EXPECT_EQ(session.State(), PracticeState::Deciding);
        EXPECT_EQ(session.HintText(), "Hold: 2\u2665 5\u2665 9\u2665 K\u2665");
    }
    Play(session, "11110");
    EXPECT_EQ(session.State(), PracticeState::Judged);
    EXPECT_EQ(session.HintText(), "");
    EXPECT_EQ(DecisionWord(session.LastDecision()), "Chart play");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(session.Record().Decisions, 1);
    // The decision was judged on the first, wrong try, so the later chart play does not count as
    // right.
    EXPECT_EQ(session.Record().Right, 0);
}

// By the best play: a hold tied with the best is right; texts name the holds.
TEST(Practice, JudgedByTheBestPlay)
{
    PracticeSession session;
    // A default PracticeJudge has no chart, so holds are judged against the best play.
    Configure(session, Settings(PracticeMode::Lesson, PracticeJudge{}));
    session.SetDealSource(Scripted({"Kc Qd Jh 7s 3c"}));
    session.Deal();
    Play(session, "01100");  // QJ: the basic chart's hold, not the best (KQJ)
    EXPECT_EQ(session.HintText(), "Try again");
    session.Submit();
    EXPECT_EQ(session.HintText(), "Look for: KQJ unsuited");
    // Adding the king to QJ makes KQJ, the best hold.
    session.Toggle(1);
    session.Submit();
    EXPECT_EQ(session.State(), PracticeState::Judged);
    EXPECT_EQ(DecisionText(session.LastDecision()), "Best play: KQJ unsuited.");

    // The same session is configured again in Practice mode and keeps the scripted source.
    Configure(session, Settings(PracticeMode::Practice, PracticeJudge{}));
    session.Deal();
    Play(session, "01100");
    EXPECT_EQ(DecisionWord(session.LastDecision()), "Not the best");
    EXPECT_EQ(DecisionText(session.LastDecision()),
        "Best: KQJ unsuited (K\u2663 Q\u2666 J\u2665). You held: QJ unsuited (Q\u2666 J\u2665) \u2014 costs 0.0200 "
        "against the best.");
}

TEST(Practice, ExamScoresAfterItsLastHand)
{
    PracticeSession session;
    PracticeSettings settings = Settings(PracticeMode::Exam);
    settings.ExamHands = 25;
    Configure(session, settings);
    session.SetDealSource(Scripted({FourFlush}));
    session.Deal();
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(session.State(), PracticeState::Deciding) << i;
        // Hands 3 and 9 hold the low pair, hand 20 keeps only the king (position 4) and the other
        // 22 hold the 4-flush.
        Play(session, i == 3 || i == 9 ? "01001" : i == 20 ? "00010" : "11110");
    }
    EXPECT_EQ(session.State(), PracticeState::ExamOver);
    const ExamScore &score = session.Exam();
    EXPECT_TRUE(score.Over());
    EXPECT_EQ(score.Right, 22);
    // (2 * 0.389084 + 0.745987) / 25 per coin bet.
    EXPECT_EQ(ExamScoreText(score),
        "Exam: 22 of 25 right; given away 0.0610 per hand per coin bet\n"
        "2\u2665 5\u2665 9\u2665 K\u2665 5\u2663: held K\u2665, best 2\u2665 5\u2665 9\u2665 K\u2665 \u2014 costs 0.7460\n"
        "2\u2665 5\u2665 9\u2665 K\u2665 5\u2663: held 5\u2665 5\u2663, best 2\u2665 5\u2665 9\u2665 K\u2665 \u2014 costs 0.3891\n"
        "2\u2665 5\u2665 9\u2665 K\u2665 5\u2663: held 5\u2665 5\u2663, best 2\u2665 5\u2665 9\u2665 K\u2665 \u2014 costs 0.3891");

    // After the exam ends, Advance starts a new exam; the running record keeps all 25 decisions.
    session.Advance();  // a new exam
    EXPECT_EQ(session.State(), PracticeState::Deciding);
    EXPECT_EQ(session.Exam().Played, 0);
    EXPECT_EQ(session.Record().Decisions, 25);
}

TEST(Practice, RefusesBadSettingsAndReplacesBadDeals)
{
    PracticeSession session;
    struct Case {
        int bet, examHands;
        bool emptyGame;
        const char *error;
    };
    // The bet must be 1 to 5 coins and an exam 25, 50 or 100 hands; each refusal gives its own
    // message.
    const Case cases[] = {
        {0, 25, false, "the bet is 1 to 5 coins, not 0"},
        {6, 25, false, "the bet is 1 to 5 coins, not 6"},
        {5, 30, false, "an exam has 25, 50 or 100 hands, not 30"},
    };
    for (const Case &c : cases) {
        PracticeSettings s = Settings(PracticeMode::Exam);
        s.Bet = c.bet;
        s.ExamHands = c.examHands;
        std::string error;
        EXPECT_FALSE(session.Configure(s, error));
        EXPECT_EQ(error, c.error);
    }
    PracticeSettings noLines = Settings(PracticeMode::Practice);
    // A game with no pay lines is refused.
    noLines.Played.Lines.clear();
    std::string error;
    EXPECT_FALSE(session.Configure(noLines, error));
    EXPECT_FALSE(error.empty());
    // None of the refused settings took effect: the session still has the jacks-or-better lines
    // and a five-coin bet.
    EXPECT_EQ(session.Settings().Played.Lines.size(), FindGame("jacks-or-better-9-6")->Lines.size());
    EXPECT_EQ(session.Settings().Bet, 5);

    // A source that deals a card twice gets a random hand in its place.
    session.SetDealSource({"Faulty", [](std::mt19937_64 &) { return THand{{1, 1, 2, 3, 4}}; }});
    session.Deal();
    std::string check;
    THand parsed;
    // A hand that parses back shows the repeated card was not dealt.
    EXPECT_TRUE(ParseHand(Cards(session.Hand()), parsed, check)) << Cards(session.Hand());
    // A Submit and a following Toggle do not both succeed.
    EXPECT_FALSE(session.Submit() && session.Toggle(1));
}

// Any preset: Deuces Wild judged by the best play; four deuces held is best.
TEST(Practice, AnyGame)
{
    PracticeSession session;
    // A one-coin bet, so the best hold's value is the per-coin pay for four deuces, 200 units.
    PracticeSettings s = Settings(PracticeMode::Practice, PracticeJudge{}, 1);
    s.Played = *FindGame("deuces-wild-full-pay");
    Configure(session, s);
    session.SetDealSource(Scripted({"2h 2d 2s 2c 9h"}));
    session.Deal();
    Play(session, "11110");
    EXPECT_TRUE(session.LastDecision().Right());
    EXPECT_EQ(session.BestHolds()[0].Value, 200 * CoinUnits);
    EXPECT_EQ(session.LastDecision().Game, "deuces-wild-full-pay");
}

}  // namespace practice_test

namespace practice_test {

// The speed drill by a clock the test moves: the time runs from the first hand, each hold is
// judged and the next hand dealt at once, and a hold after the time is up is not counted.
TEST(PracticeSpeed, RunsByTheClockAndCountsTheHandsInTime)
{
    // Times are in milliseconds, read from a clock the test controls.
    std::int64_t now = 5'000;
    PracticeSession session;
    session.SetClock([&now] { return now; });
    session.SetDealSource(Scripted({FourFlush}));
    PracticeSettings s = Settings(PracticeMode::Speed);
    s.SpeedSeconds = 90;
    std::string error;
    // A drill of 90 seconds is refused; only 60 or 180 are allowed.
    EXPECT_FALSE(session.Configure(s, error));
    EXPECT_EQ(error, "a speed drill lasts 60 or 180 seconds, not 90");
    s.SpeedSeconds = 60;
    Configure(session, s);
    std::vector<DecisionMode> told;
    session.SetDecisionCallback([&told](const JudgedDecision &d) { told.push_back(d.Mode); });

    // Before the first hand the whole minute remains, even though the clock already reads 5000.
    EXPECT_EQ(session.SpeedLeft(), 60'000);
    now = 10'000;  // waiting before the first hand costs nothing
    EXPECT_FALSE(session.Tick());
    session.Deal();
    now = 30'000;
    // The timer starts at the Deal at 10000: 60000 - (30000 - 10000) = 40000.
    EXPECT_EQ(session.SpeedLeft(), 40'000);
    Play(session, "11110");  // the 4-flush: right
    // In a drill, a judged hold deals the next hand at once, so the state stays Deciding.
    EXPECT_EQ(session.State(), PracticeState::Deciding);
    now = 50'000;
    Play(session, "01001");  // the low pair: 0.389084 per coin away
    now = 69'999;
    EXPECT_FALSE(session.Tick());
    // At 69999 the time left is 70000 - 69999 = 1 ms, and Tick still reports that the drill is
    // running.
    EXPECT_EQ(session.SpeedLeft(), 1);
    now = 70'000;
    // Cards can still be toggled when the time runs out, but the submit is refused and the drill
    // ends.
    ASSERT_TRUE(session.Toggle(1));
    EXPECT_FALSE(session.Submit());  // at the last moment: too late, not counted
    EXPECT_EQ(session.State(), PracticeState::SpeedOver);
    EXPECT_EQ(session.SpeedLeft(), 0);
    EXPECT_FALSE(session.Submit());

    const SpeedScore &score = session.Speed();
    EXPECT_TRUE(score.Over);
    EXPECT_EQ(score.Decisions, 2);
    EXPECT_EQ(score.Right, 1);
    // Two decisions in 60 seconds: the per-minute ratio equals 2.
    EXPECT_EQ(score.PerMinute().Numerator * 60, 2 * score.PerMinute().Denominator * 60);
    EXPECT_EQ(SpeedScoreText(score), "Speed, 60 s: 2 decisions, 2.0 a minute; 1 right (50.0000%); given away "
                                     "0.1945 per coin bet");
    // Holds made in a drill are reported with the Practice decision mode and are added to the
    // running record.
    EXPECT_EQ(told, (std::vector<DecisionMode>{DecisionMode::Practice, DecisionMode::Practice}));
    EXPECT_EQ(session.Record().Decisions, 2);

    // The next key starts a new drill from its own first hand.
    now = 100'000;
    // Advance after the drill ends starts a new drill, and its time counts from the hand dealt
    // now.
    session.Advance();
    EXPECT_EQ(session.State(), PracticeState::Deciding);
    EXPECT_EQ(session.Speed().Decisions, 0);
    EXPECT_FALSE(session.Speed().Over);
    now = 280'000;
    // 280000 - 100000 is far past 60 seconds, so Tick reports that the drill is over. With no
    // decisions, the text leaves out the right and given-away parts.
    EXPECT_TRUE(session.Tick());
    EXPECT_EQ(SpeedScoreText(session.Speed()), "Speed, 60 s: 0 decisions, 0.0 a minute");
}

TEST(PracticeSpeed, FiguresOfALongerDrill)
{
    // 7 decisions in 180 seconds is 7 × 60 / 180 = 2.33 a minute, shown as 2.3; 6 of 7 right is
    // 85.7143%.
    SpeedScore score{180, 5, 7, 6, 0, true};
    EXPECT_EQ(SpeedScoreText(score), "Speed, 180 s: 7 decisions, 2.3 a minute; 6 right (85.7143%); given away "
                                     "0.0000 per coin bet");
    EXPECT_DOUBLE_EQ(score.ShareRight().Value(), 6.0 / 7.0);
}

}  // namespace practice_test
