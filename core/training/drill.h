// Drills: deals chosen so that a learner meets one chart line again and again. A deal for a line
// is a random deal that the line decides (the chart's play comes from that line); a deal for a
// confusion is one the line decides while another, lower line also matches some hold of it (the
// mistake the learner tends to make). Every deal of the wanted kind is equally likely: random
// cards and suits within it.
//
// Lines are numbered from 1 as in a chart's text order (JudgedDecision's numbering).
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <stop_token>
#include <vector>

#include "cards.h"
#include "chart.h"

// What to deal: hands that line Line decides; with Other (> Line) also matching some hold.
struct DrillTarget {
    int Line = 0;
    int Other = 0;  // 0: any hand the line decides
    bool operator==(const DrillTarget &) const = default;
};

// Every class of deals that differ only by suits, sorted by the chart line that decides it, with
// the lines that some hold of it matches. Built once per chart (a fraction of a second); the
// deals themselves then take well under a millisecond and allocate nothing.
class DrillDeals {
public:
    // When stop is requested before the deals are sorted, Stopped() says so and nothing else
    // counts.
    DrillDeals(const Chart &chart, const ChartGame &game, std::stop_token stop = {});

    bool Stopped() const { return stopped_; }
    int LineCount() const { return lines_; }
    // Deals (of 2,598,960) of the target's kind; 0 for a target out of range.
    std::int64_t Deals(const DrillTarget &target) const;
    // A random deal of the target's kind: each such deal equally likely, in random card order.
    // False (hand unchanged) when there is none.
    bool Deal(const DrillTarget &target, std::mt19937_64 &random, THand &hand) const;

private:
    bool Fits(std::size_t entry, const DrillTarget &target) const;

    bool stopped_ = false;
    int lines_ = 0;
    std::size_t words_ = 0;  // 64-bit words of line bits per class
    // By deciding line (index 0 for line 1): where its classes start in the lists below.
    std::vector<std::size_t> start_;
    std::vector<std::int64_t> lineDeals_;
    std::vector<THand> hands_;
    std::vector<std::int32_t> weights_;
    std::vector<std::uint64_t> matched_;  // words_ per class: bit l - 1 for line l matched
};

// A place where the learner gives value away, and how much (any unit; only the ratios count).
struct WeakSpot {
    DrillTarget Target;
    std::int64_t GivenAway = 0;
    bool operator==(const WeakSpot &) const = default;
};

// A drill session: "One line" deals for one target until told otherwise; "My weak spots" deals
// for the weak spots at random, weighted by what each gave away. A line leaves the weak spots
// after three right decisions in a row where the chart played it (in the drill or elsewhere),
// and comes back when it is missed again. Deterministic for a seed.
class Drill {
public:
    static constexpr int RightToLeave = 3;

    Drill(std::shared_ptr<const DrillDeals> deals, std::uint64_t seed);
    const DrillDeals &Deals() const { return *deals_; }

    // Spots of no deals or nothing given away are left out; the streaks start again.
    void SetWeakSpots(const std::vector<WeakSpot> &spots);
    void SetTarget(const DrillTarget &target);  // "One line"
    // The next hand; false when nothing is left to drill (every weak spot left, or the target
    // decides no deal): the caller deals at random. From the drill's own generator, or from the
    // one given (a practice session's, so that its seed repeats the session).
    bool Next(THand &hand, DrillTarget *target = nullptr);
    bool Next(std::mt19937_64 &random, THand &hand, DrillTarget *target = nullptr);
    // A decision where the chart played chartLine (1-based; 0: none), right or not.
    void Judged(int chartLine, bool right);
    // The weak spots still drilled.
    int ActiveSpots() const;
    bool LineActive(int line) const;

private:
    std::shared_ptr<const DrillDeals> deals_;
    std::mt19937_64 random_;
    bool oneTarget_ = false;
    DrillTarget target_;
    std::vector<WeakSpot> spots_;
    std::vector<int> streak_;  // by line - 1: right decisions in a row
};
