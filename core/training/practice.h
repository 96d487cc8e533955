// A practice session: hands of any game dealt one after another, the player's holds judged by a
// chart (or by the best play) at once, without the table's cards falling or its sounds.
//
// Modes:
// - Lesson: a hold that is not right does not go through. The first time "Try again", the
//   second time the chart's line to look for, the third time the hold itself, which the player
//   then enters. The decision counted (in the record and by the callback) is the first one.
// - Practice: every hold goes through, with its verdict.
// - Exam: 25, 50 or 100 hands without verdicts, the next hand dealt at once; then the score.
// - Speed: as many hands as the player can in 60 or 180 seconds, without verdicts, the next hand
//   dealt at once; the time runs from the first hand, by the session's clock. A hold submitted
//   after the time is up is not counted. Then the figures: decisions per minute, share right
//   and what was given away.
//
// A hold is right when it is worth at least as much as the judge's hold (see chart_judge.h).
// Values are in coin units (coins for the coins bet, units of 1 / CommonDraws coin); texts show
// them per coin bet. Deals come from the session's own seeded generator through a replaceable
// deal source; the table's deck and generator are never touched.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chart.h"
#include "chart_judge.h"
#include "games.h"

enum class PracticeMode : std::uint8_t { Lesson, Practice, Exam, Speed };

// Where the hands come from. Deal gets the session's generator, so that a seed repeats a
// session; a hand that is not five different cards is replaced by a random one.
struct DealSource {
    std::string Name;
    std::function<THand(std::mt19937_64 &)> Deal;
};
// "Random": five cards from a shuffled deck.
DealSource RandomDeals();
// Five different cards, uniformly, from the generator.
THand RandomHand(std::mt19937_64 &random);

// What decisions are judged by: a chart of the game, or the best play (no chart).
struct PracticeJudge {
    std::string Name = "Best play";    // "Expert chart", "Basic strategy", ...
    std::shared_ptr<const Chart> Rules;  // null: the best play
};

struct PracticeSettings {
    Game Played;  // any preset, or a table of the player's (CheckGame must pass)
    int Bet = 5;  // 1..5
    PracticeJudge Judge;
    PracticeMode Mode = PracticeMode::Practice;
    int ExamHands = 25;  // 25, 50 or 100
    int SpeedSeconds = 60;  // 60 or 180
};

// Where a decision of the mode is judged, as the record keeps it.
DecisionMode DecisionModeOf(PracticeMode mode);

// "Chart play", ... (chart_judge.h) by a chart; "Best play" or "Not the best" by the best play.
std::string_view DecisionWord(const JudgedDecision &decision);
// The chart's verdict text (chart_judge.h); by the best play "Best play: 4 to a flush." or
// "Best: 4 to a flush (K♥ 9♥ 5♥ 2♥). You held: low pair (5♥ 5♣) — costs 0.3891 against the best."
std::string DecisionText(const JudgedDecision &decision);

// The decisions of a session, in coin units (sums over bets are coins for the coins bet).
struct PracticeRecord {
    std::int64_t Decisions = 0, Right = 0, BestPlays = 0, CoinsBet = 0;
    std::int64_t Value = 0, JudgeValue = 0, BestValue = 0;
    // The decisions' costs against the best per coin bet, added up: 1/PerCoinParts coin units.
    std::int64_t GivenAwayPerCoinSum = 0;

    std::int64_t GivenAway() const { return BestValue - Value; }
};
// "Practice: 2 decisions, 1 right (50.0000%), given away 0.1946 per coin bet; return 103.0000% against
// 121.2766% for the best play" (given away: the decisions' average); "Practice: no decisions yet".
std::string PracticeRecordText(const PracticeRecord &record);

struct ExamHand {
    THand Hand;
    unsigned Held = 0, BestHeld = 0;
    std::int64_t Cost = 0;  // against the best, coin units at the exam's bet
};

// An exam so far: the hands played, and once all are, its score.
struct ExamScore {
    int Hands = 0, Played = 0, Right = 0;
    int Bet = 0;
    std::int64_t GivenAway = 0;         // against the best, coin units at the bet, all hands
    std::vector<ExamHand> Costliest;    // up to three, costliest first (equal costs: earliest first)

    bool Over() const { return Hands > 0 && Played == Hands; }
};
// "Exam: 23 of 25 right; given away 0.0123 per hand per coin bet" and the costliest hands, a line
// each: "K♥ Q♣ J♦ 7♠ 3♣: held K♥ Q♣, best Q♣ J♦ — costs 0.0123".
std::string ExamScoreText(const ExamScore &score);

// A speed drill so far, and once the time is up its figures.
struct SpeedScore {
    int Seconds = 0, Bet = 0;
    std::int64_t Decisions = 0, Right = 0;
    std::int64_t GivenAwayPerCoinSum = 0;  // against the best, 1/PerCoinParts coin units
    bool Over = false;

    Fraction PerMinute() const { return {Decisions * 60, Seconds > 0 ? Seconds : 1}; }
    Fraction ShareRight() const { return {Right, Decisions > 0 ? Decisions : 1}; }
};
// "Speed, 60 s: 24 decisions, 24.0 a minute; 22 right (91.6667%); given away 0.0123 per coin bet"
std::string SpeedScoreText(const SpeedScore &score);

enum class PracticeState : std::uint8_t {
    Idle,      // no hand yet
    Deciding,  // a hand awaits the player's hold
    Judged,    // the verdict is out; the next key deals
    ExamOver,  // the exam's score is out; the next key starts a new exam
    SpeedOver,  // the speed drill's time is up; the next key starts a new one
};

enum class LessonHint : std::uint8_t { None, TryAgain, LookFor, ShowHold };

struct HoldAndValue {
    unsigned Held = 0;
    std::int64_t Value = 0;  // coin units
};

class PracticeSession {
public:
    explicit PracticeSession(std::uint64_t seed = 1);

    // Checks and takes the settings (false, with the fault in one line, leaves everything as it
    // was). The hand in play is dropped, an exam starts again, the record stays.
    bool Configure(const PracticeSettings &settings, std::string &error);
    const PracticeSettings &Settings() const { return settings_; }
    // The fingerprint of the chart judged by; "" by the best play.
    const std::string &ChartId() const { return chartId_; }
    void SetDealSource(DealSource source);
    const DealSource &Source() const { return source_; }
    // Called once for each decision counted, after the record took it. Empty: nobody is told.
    void SetDecisionCallback(std::function<void(const JudgedDecision &)> callback);
    // The clock the speed drill runs by, in milliseconds (any start); a steady clock unless set.
    void SetClock(std::function<std::int64_t()> clock);

    // Deals a new hand (from any state; an exam that is over starts again).
    void Deal();
    // Holds or releases card 1..5 while a hand awaits its hold; false otherwise.
    bool Toggle(int position);
    // Judges the hold while a hand awaits it; false otherwise. In an exam the next hand is dealt
    // at once (or the score is out).
    bool Submit();
    // What a key does: toggles or submits while deciding; deals in any other state.
    void Advance();

    PracticeState State() const { return state_; }
    const THand &Hand() const { return hand_; }
    unsigned Held() const { return held_; }
    const HoldValues &Values() const { return values_; }

    LessonHint Hint() const { return hint_; }
    // "Try again", "Look for: 4 to a flush (line 13)", "Hold: K♥ 9♥ 5♥ 2♥"; "" for none.
    std::string HintText() const;

    // The last decision that went through (meaningful in Judged, and after an exam's last hand).
    bool HasDecision() const { return hasDecision_; }
    const JudgedDecision &LastDecision() const { return last_; }
    // The five best holds of the judged hand, best first (equal values: ascending bits).
    const std::array<HoldAndValue, 5> &BestHolds() const { return best_; }
    // The cards the judged hold would have drawn: held cards stay, the others are replaced.
    const THand &Drawn() const { return drawn_; }

    const PracticeRecord &Record() const { return record_; }
    void ResetRecord() { record_ = {}; }
    const ExamScore &Exam() const { return exam_; }

    // The speed drill: its figures so far; the time left in milliseconds (the whole length
    // before the first hand, 0 once up). Tick ends a drill whose time is up (true when it did).
    const SpeedScore &Speed() const { return speed_; }
    std::int64_t SpeedLeft() const;
    bool Tick();

private:
    void Judge();
    void Count(const JudgedDecision &decision);
    void Draw();

    PracticeSettings settings_;
    ChartGame chartGame_;
    std::string chartId_;  // the fingerprint of the chart judged by
    DealSource source_;
    std::function<void(const JudgedDecision &)> callback_;
    std::mt19937_64 random_;

    PracticeState state_ = PracticeState::Idle;
    THand hand_{}, drawn_{};
    unsigned held_ = 0;
    HoldValues values_{};
    LessonHint hint_ = LessonHint::None;
    bool counted_ = false;  // the hand's decision is in the record (a lesson's first try)
    bool hasDecision_ = false;
    JudgedDecision last_, tried_;
    std::array<HoldAndValue, 5> best_{};
    PracticeRecord record_;
    ExamScore exam_;
    SpeedScore speed_;
    std::function<std::int64_t()> clock_;
    std::int64_t speedStart_ = 0;
    bool speedRunning_ = false;
};
