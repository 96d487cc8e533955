/*
 * Runs a practice session: deal a hand, let the player toggle held positions, judge the submitted
 * hold by a chart or by the best play, count it, then draw the replacement cards. Advance moves
 * between dealing and submitting. Lesson mode keeps a wrong hand open and gives stronger hints.
 * Exam mode deals its hands one after another until the set length is reached. Speed mode starts a
 * steady clock on its first deal and keeps dealing until the time runs out. The functions before
 * the session format its verdicts and scores.
 */
#include "practice.h"

#include <algorithm>
#include <bit>
#include <chrono>

#include "chart_eval.h"
#include "chart_fingerprint.h"
#include "records.h"
#include "trainer.h"

namespace {

unsigned Below(std::mt19937_64 &random, unsigned n)
{
    // Gives a value in 0..n-1; n must not be 0.
    return static_cast<unsigned>(random() % n);
}

bool FiveDifferentCards(const THand &hand)
{
    std::uint64_t seen = 0;
    for (int p = 1; p <= 5; ++p) {
        const int code = hand[p];
        // Each code must lie in 1..52 and appear once; bit `code` of `seen` marks a card already
        // met.
        if (code < 1 || code > 52 || (seen >> code & 1u))
            return false;
        seen |= std::uint64_t{1} << code;
    }
    return true;
}

// The next card of a partial shuffle: the cards not yet taken are deck[taken..51].
std::uint8_t TakeFrom(std::array<std::uint8_t, 52> &deck, int &taken, std::mt19937_64 &random)
{
    // A step of a partial Fisher–Yates shuffle: one of the untaken cards is swapped to position
    // `taken` and returned.
    const unsigned pick = static_cast<unsigned>(taken) + Below(random, 52u - static_cast<unsigned>(taken));
    std::swap(deck[static_cast<std::size_t>(taken)], deck[pick]);
    return deck[static_cast<std::size_t>(taken++)];
}

std::array<std::uint8_t, 52> FullDeck()
{
    std::array<std::uint8_t, 52> deck{};
    for (int c = 0; c < 52; ++c)
        deck[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c + 1);
    return deck;
}

bool ExamHandBefore(const ExamHand &a, const ExamHand &b)
{
    // Costliest first, so the exam keeps the largest costs at the front.
    return a.Cost > b.Cost;
}

}  // namespace

THand RandomHand(std::mt19937_64 &random)
{
    std::array<std::uint8_t, 52> deck = FullDeck();
    int taken = 0;
    THand hand;
    for (int p = 1; p <= 5; ++p)
        hand[p] = TakeFrom(deck, taken, random);
    return hand;
}

DealSource RandomDeals()
{
    return {"Random", RandomHand};
}

DecisionMode DecisionModeOf(PracticeMode mode)
{
    switch (mode) {
    case PracticeMode::Lesson: return DecisionMode::Lesson;
    case PracticeMode::Practice: break;
    case PracticeMode::Exam: return DecisionMode::Exam;
    // Speed decisions are stored as practice decisions.
    case PracticeMode::Speed: break;  // kept as practice; its best apart (history.h)
    }
    return DecisionMode::Practice;
}

std::string_view DecisionWord(const JudgedDecision &d)
{
    if (d.ByChart)
        return DistanceWord(d.Kind);
    return d.Right() ? "Best play" : "Not the best";
}

std::string DecisionText(const JudgedDecision &j)
{
    if (j.ByChart)
        return ChartVerdictText(j);
    if (j.Right())
        return "Best play: " + j.HeldRule + ".";
    return "Best: " + j.ChartRule + " (" + HeldCardsText(j.Hand, j.BestHeld) + "). You held: " + j.HeldRule + " ("
        + HeldCardsText(j.Hand, j.Held) + ") \u2014 costs " + PerCoinText(j.CostAgainstBest(), j.Bet)
        + " against the best.";
}

std::string ExamScoreText(const ExamScore &s)
{
    std::string text = "Exam: " + std::to_string(s.Right) + " of " + std::to_string(s.Played) + " right; given away "
        + (s.Played > 0 ? PerCoinText(s.GivenAway, s.Bet * s.Played) : PerCoinText(0, 1))
        + " per hand per coin bet";
    for (const ExamHand &h : s.Costliest) {
        std::string cards;
        for (int p = 1; p <= 5; ++p) {
            if (p > 1)
                cards += ' ';
            cards += CardSymbols(h.Hand[p]);
        }
        text += "\n" + cards + ": held " + HeldCardsText(h.Hand, h.Held) + ", best " + HeldCardsText(h.Hand, h.BestHeld)
            + " \u2014 costs " + PerCoinText(h.Cost, s.Bet);
    }
    return text;
}

std::string PracticeRecordText(const PracticeRecord &r)
{
    if (r.Decisions == 0)
        return "Practice: no decisions yet";
    // Value and BestValue are in coin units, so the bet is scaled into the same units before
    // taking percentages.
    const std::int64_t bet = r.CoinsBet * CoinUnits;
    return "Practice: " + std::to_string(r.Decisions) + (r.Decisions == 1 ? " decision, " : " decisions, ")
        + std::to_string(r.Right) + " right (" + PercentOf(r.Right, r.Decisions) + "), given away "
        + PerCoinAverageText(r.GivenAwayPerCoinSum, r.Decisions) + " per coin bet; return "
        + PercentOf(r.Value, bet) + " against " + PercentOf(r.BestValue, bet) + " for the best play";
}

std::string SpeedScoreText(const SpeedScore &s)
{
    // Decisions per minute in tenths, rounded to nearest: (d * 1200 + s) / (2s). For example, 7
    // decisions in 180 s gives 8580 / 360 = 23, shown as "2.3".
    const std::int64_t tenths = s.Seconds > 0 ? (s.Decisions * 600 * 2 + s.Seconds) / (2 * s.Seconds) : 0;
    std::string text = "Speed, " + std::to_string(s.Seconds) + " s: " + std::to_string(s.Decisions)
        + (s.Decisions == 1 ? " decision, " : " decisions, ") + std::to_string(tenths / 10) + "."
        + std::to_string(tenths % 10) + " a minute";
    if (s.Decisions == 0)
        return text;
    return text + "; " + std::to_string(s.Right) + " right (" + PercentOf(s.Right, s.Decisions) + "); given away "
        + PerCoinAverageText(s.GivenAwayPerCoinSum, s.Decisions) + " per coin bet";
}

PracticeSession::PracticeSession(std::uint64_t seed) : source_(RandomDeals()), random_(seed)
{
    // The default clock is the steady clock.
    SetClock(nullptr);
    // By default the session plays the 9/6 Jacks or Better preset.
    settings_.Played = *FindGame("jacks-or-better-9-6");
    chartGame_ = ChartGameOf(settings_.Played);
    exam_.Hands = settings_.ExamHands;
    exam_.Bet = settings_.Bet;
}

bool PracticeSession::Configure(const PracticeSettings &settings, std::string &error)
{
    // Every check comes before any change, so a rejected configuration leaves the session as it
    // was.
    if (settings.Bet < 1 || settings.Bet > 5) {
        error = "the bet is 1 to 5 coins, not " + std::to_string(settings.Bet);
        return false;
    }
    if (settings.ExamHands != 25 && settings.ExamHands != 50 && settings.ExamHands != 100) {
        error = "an exam has 25, 50 or 100 hands, not " + std::to_string(settings.ExamHands);
        return false;
    }
    if (settings.SpeedSeconds != 60 && settings.SpeedSeconds != 180) {
        error = "a speed drill lasts 60 or 180 seconds, not " + std::to_string(settings.SpeedSeconds);
        return false;
    }
    if (const std::string fault = CheckGame(settings.Played); !fault.empty()) {
        error = fault;
        return false;
    }
    settings_ = settings;
    chartGame_ = ChartGameOf(settings_.Played);
    // The fingerprint is empty when there is no chart and decisions are judged by the best play.
    chartId_ = settings_.Judge.Rules ? ChartFingerprint(*settings_.Judge.Rules) : std::string();
    state_ = PracticeState::Idle;
    held_ = 0;
    hint_ = LessonHint::None;
    hasDecision_ = false;
    exam_ = {};
    exam_.Hands = settings_.ExamHands;
    exam_.Bet = settings_.Bet;
    speed_ = {};
    speed_.Seconds = settings_.SpeedSeconds;
    speed_.Bet = settings_.Bet;
    speedRunning_ = false;
    return true;
}

void PracticeSession::SetClock(std::function<std::int64_t()> clock)
{
    clock_ = clock ? std::move(clock) : [] {
        using namespace std::chrono;
        // A steady clock, so changing the wall clock does not change how long a speed drill lasts.
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    };
}

std::int64_t PracticeSession::SpeedLeft() const
{
    const std::int64_t length = std::int64_t{settings_.SpeedSeconds} * 1000;
    if (speed_.Over)
        return 0;
    if (!speedRunning_)
        return length;
    return std::clamp<std::int64_t>(length - (clock_() - speedStart_), 0, length);
}

bool PracticeSession::Tick()
{
    // Returns true only on the call that ends the drill, so callers can react once.
    if (settings_.Mode != PracticeMode::Speed || !speedRunning_ || speed_.Over || SpeedLeft() > 0)
        return false;
    speed_.Over = true;
    speedRunning_ = false;
    state_ = PracticeState::SpeedOver;
    return true;
}

void PracticeSession::SetDealSource(DealSource source)
{
    source_ = source.Deal ? std::move(source) : RandomDeals();
}

void PracticeSession::SetDecisionCallback(std::function<void(const JudgedDecision &)> callback)
{
    callback_ = std::move(callback);
}

void PracticeSession::Deal()
{
    // A new exam tally starts after a finished exam, or on the first deal after Configure left the
    // session idle.
    if (settings_.Mode == PracticeMode::Exam && (exam_.Over() || state_ == PracticeState::Idle)) {
        exam_ = {};
        exam_.Hands = settings_.ExamHands;
        exam_.Bet = settings_.Bet;
    }
    if (settings_.Mode == PracticeMode::Speed && !speedRunning_) {
        speed_ = {};
        speed_.Seconds = settings_.SpeedSeconds;
        speed_.Bet = settings_.Bet;
        speedRunning_ = true;
        speedStart_ = clock_();
    }
    hand_ = source_.Deal(random_);
    // A source that gives duplicate or invalid cards is replaced by a random hand for this deal.
    if (!FiveDifferentCards(hand_))
        hand_ = RandomHand(random_);
    values_ = HoldValuesOf(settings_.Played, hand_, settings_.Bet);
    held_ = 0;
    hint_ = LessonHint::None;
    // counted_ is cleared so that the first submission on this hand is counted.
    counted_ = false;
    state_ = PracticeState::Deciding;
}

bool PracticeSession::Toggle(int position)
{
    if (state_ != PracticeState::Deciding || position < 1 || position > 5)
        return false;
    held_ ^= 1u << (position - 1);
    return true;
}

void PracticeSession::Advance()
{
    if (state_ == PracticeState::Deciding)
        Submit();
    else
        Deal();
}

bool PracticeSession::Submit()
{
    // Tick runs first, so a submission after time has run out is refused and ends the speed drill.
    if (state_ != PracticeState::Deciding || Tick())
        return false;
    const bool byChart = settings_.Judge.Rules != nullptr;
    JudgedDecision d = byChart ? JudgeByChart(*settings_.Judge.Rules, chartGame_, hand_, values_, settings_.Bet, held_)
                               : JudgeByBestPlay(chartGame_, hand_, values_, settings_.Bet, held_);
    d.Mode = DecisionModeOf(settings_.Mode);
    d.Game = settings_.Played.Id;
    if (byChart) {
        d.Chart = StoredChartName(settings_.Judge.Name, settings_.Played.Id);
        d.ChartId = chartId_;
    }
    // Only the first try on a hand is counted, so lesson retries do not add decisions.
    if (!counted_) {
        counted_ = true;
        Count(d);
    }
    if (settings_.Mode == PracticeMode::Lesson && !d.Right()) {
        tried_ = d;
        // The hint steps from Try again to Look for to Show hold and then stays at Show hold. The
        // state stays Deciding so the player can try again.
        hint_ = hint_ == LessonHint::None ? LessonHint::TryAgain
            : hint_ == LessonHint::TryAgain ? LessonHint::LookFor
                                            : LessonHint::ShowHold;
        return true;
    }
    last_ = d;
    hasDecision_ = true;
    hint_ = LessonHint::None;
    Judge();
    if (settings_.Mode == PracticeMode::Exam) {
        if (exam_.Over())
            state_ = PracticeState::ExamOver;
        else
            Deal();
    }
    if (settings_.Mode == PracticeMode::Speed && !Tick())
        Deal();
    return true;
}

void PracticeSession::Count(const JudgedDecision &j)
{
    ++record_.Decisions;
    record_.Right += j.Right();
    record_.BestPlays += j.Value == j.BestValue;
    record_.CoinsBet += j.Bet;
    record_.Value += j.Value;
    record_.JudgeValue += j.ChartValue;
    record_.BestValue += j.BestValue;
    record_.GivenAwayPerCoinSum += PerCoinPartsOf(j.CostAgainstBest(), j.Bet);
    if (settings_.Mode == PracticeMode::Exam) {
        ++exam_.Played;
        exam_.Right += j.Right();
        exam_.GivenAway += j.CostAgainstBest();
        if (j.CostAgainstBest() > 0) {
            exam_.Costliest.push_back({j.Hand, j.Held, j.BestHeld, j.CostAgainstBest()});
            // The new cost is appended, sorted and the fourth is dropped, which keeps the three
            // largest. On ties, the stable sort keeps the earlier hand ahead.
            std::stable_sort(exam_.Costliest.begin(), exam_.Costliest.end(), ExamHandBefore);
            if (exam_.Costliest.size() > 3)
                exam_.Costliest.pop_back();
        }
    }
    if (settings_.Mode == PracticeMode::Speed) {
        ++speed_.Decisions;
        speed_.Right += j.Right();
        speed_.GivenAwayPerCoinSum += PerCoinPartsOf(j.CostAgainstBest(), j.Bet);
    }
    if (callback_)
        callback_(j);
}

void PracticeSession::Judge()
{
    std::array<HoldAndValue, 32> all;
    for (unsigned bits = 0; bits < 32; ++bits)
        all[bits] = {bits, values_[bits]};
    // Holds are sorted by value, highest first. The sort is stable, so equal values stay in
    // ascending hold bits, and the first best_.size() holds are kept.
    std::stable_sort(all.begin(), all.end(),
        [](const HoldAndValue &a, const HoldAndValue &b) { return a.Value > b.Value; });
    std::copy_n(all.begin(), best_.size(), best_.begin());
    Draw();
    state_ = PracticeState::Judged;
}

void PracticeSession::Draw()
{
    std::array<std::uint8_t, 52> deck = FullDeck();
    int taken = 0;
    // The dealt cards leave the deck first, so that the draw comes from the other 47.
    for (int p = 1; p <= 5; ++p) {
        // The dealt cards are moved to the front as taken, so the draw comes only from the other
        // 47 cards.
        const auto at = std::find(deck.begin() + taken, deck.end(), hand_[p]);
        std::iter_swap(deck.begin() + taken, at);
        ++taken;
    }
    drawn_ = hand_;
    for (int p = 1; p <= 5; ++p)
        if (!(held_ >> (p - 1) & 1u))
            drawn_[p] = TakeFrom(deck, taken, random_);
}

std::string PracticeSession::HintText() const
{
    // The hints describe the last wrong try, which Submit stored.
    const JudgedDecision &j = tried_;
    switch (hint_) {
    case LessonHint::None: return {};
    case LessonHint::TryAgain: return "Try again";
    case LessonHint::LookFor:
        return "Look for: " + j.ChartRule + (j.ChartLine > 0 ? " (line " + std::to_string(j.ChartLine) + ")" : "");
    case LessonHint::ShowHold: break;
    }
    // A chart hold of 0 means the chart discards all five cards.
    return j.ChartHeld == 0 ? "Hold: nothing (discard everything)" : "Hold: " + HeldCardsText(hand_, j.ChartHeld);
}
