// The search of the chart generator: which candidate lines a chart has, in which order, for the
// most value over every deal within a limit of lines. Private to core/charts.
//
// Its words:
//   atom      a candidate line of the library (one pattern, its conditions), by its index
//   class     a deal class: the deals that play alike, with their number (weight) and hold values
//   entry     an atom that matches some hold of a class, with the value of the hold it takes;
//             the value is Forbidden where it matches holds of different values (never to decide)
//   line      an atom in the chart; its place is its index in the chart's order
//   decides   the first line of the chart that matches a class decides it (its winner); where
//             none does, "discard everything", which stands after the last line
//   score     the chart's value: the weight times the value of the deciding line, over every class
//   gain      what the score would gain with an atom inserted at a place
//   conflict  of a class, the first line below its deciding one that matches it with a hold of
//             another value: the two must not share a printed line; stale when to be found again
//   group     neighbouring lines that share one printed line (no class has a conflict among them)
//   limit     the most printed lines the chart may have, "discard everything" included
//   covers    g covers a: wherever a matches, g matches too, with a hold of the same value (or
//             where g must not decide)
//   mark      the chart at the start of a trial: its order, its score, where the journal stood
//   trial     a change made after a mark, then kept or rolled back to the mark
//   journal   each class's state as it was at the mark, saved before its first change since
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "chart_candidates.h"
#include "chart_gen_match.h"

namespace chart_gen_detail {

// The place of an atom that is not in the chart.
constexpr int NotInChart = std::numeric_limits<int>::max();

// Copies search on their own: the library, the entries and the classes are shared, read only.
class Search {
public:
    Search(const DealClasses &classes, const Library_ &library, const Entries &entries);

    std::int64_t Score() const { return score_; }
    void Limit(int lines) { limit_ = lines; }
    const std::vector<int> &Order() const { return order_; }

    // Inserts the best line while it gains and the chart stays within its limit.
    void Grow();

    // One pass of: take a line out, put the best line in; kept when the chart gains.
    bool Improve();

    // The chart made of these lines, in this order.
    // (What decides each deal depends on the lines and their order alone, so the lines the two
    // charts begin with stay.)
    void Restore(const std::vector<int> &order);

    // Every candidate line, by the mean value of the holds it matches, most first: were every
    // line worth the same on every deal, this order would be best.
    void StartWithAll();

    // Takes out the lines that cost least for each line saved, until the chart is within its
    // limit: one line, or several that a more general line can stand for.
    void Prune();

    // One pass of: put a narrower line in place of a line, and the line itself at its best place
    // (after the narrower one, where the exceptions fall); kept when the chart gains.
    bool Specialise();

    // One pass of: put in place of a line two narrower lines, the first where it stood and the
    // second at its best place ("KT suited, no flush penalty" then "KT suited, no 9 penalty");
    // kept when the chart gains within its limit.
    bool SpecialiseTwice();

    // One pass of: put in place of a line one with the same pattern and other conditions, and a
    // second of them at its best place ("KT suited, no flush penalty" beside "KT suited, no
    // straight penalty", one line); kept when the chart gains within its limit.
    bool ReplaceBySiblings();

    // One pass of: put in place of a general line the plain lines of named cards it stands for
    // ("3 to a royal flush" as AKQ, AKJ, ... suited), refine those, keep it when the chart gains
    // within its limit. This reaches exceptions that a single line moved or replaced cannot.
    bool Split();

    // Neighbouring lines in the library's order wherever that changes no deal's value and the
    // chart's lines are no more: ties in the search leave them in any order.
    void Tidy();

    // Lines that decide no deal.
    void DropDeadLines();

    // The chart's lines: neighbours share a line wherever that changes no deal's hold value (on
    // every deal one of them decides, the others of them that match take holds of the same value).
    std::vector<std::vector<int>> Groups();

    // Lines of the chart, "discard everything" included.
    int LineCount() { return static_cast<int>(Groups().size()) + 1; }
    // Whether they are within the limit; without grouping them when there are few enough anyway.
    bool WithinLimit() { return static_cast<int>(order_.size()) + 1 <= limit_ || LineCount() <= limit_; }

private:
    // An atom outside the chart at a place, and what the chart gains with it there.
    struct Candidate {
        std::int64_t Gain = 0;
        int Atom = -1, Place = 0;
    };

    // The helpers below are defined in chart_search.cpp, which alone calls them, and inline as
    // they were when the class was written in one piece: the hot loops of Insert and Remove and
    // the grouping take them in.

    // The place of the line deciding a class ("discard everything" after the last), its value.
    int WinnerPos(std::size_t c) const { return pos_[state_[c].Atom]; }
    // The atom that stands for no line at all: its place is NotInChart.
    std::uint16_t NoLine() const { return static_cast<std::uint16_t>(library_.Atoms.size() + 1); }
    // Whether a line below the deciding one, matching with this value, must not share its line.
    static bool Differs(std::int64_t value, std::int64_t deciding) { return value != deciding || deciding == Forbidden; }

    // For a scan of the classes in a list, at its k-th: fetches the states of the classes further
    // on and where their entries start, and nearer, their entries, whose values are compared.
    inline void PrefetchClass(const std::vector<std::uint32_t> &list, std::size_t k) const;

    // The first line after the deciding one that matches the class with a hold of another value.
    inline void FindConflict(std::size_t c);
    std::int64_t ClassValue(std::size_t c) const { return state_[c].Value; }
    inline void SetWinner(std::size_t c, std::int32_t entry);
    // The same with the entry's atom and value at hand.
    inline void SetWinner(std::size_t c, std::int32_t entry, std::uint16_t atom, std::int64_t value);

    // Covers(g, a): wherever a matches, g matches too with a hold of the same value, or with
    // holds of different values (where g must not decide; what a replacement costs says so).
    inline bool Covers(int g, int a) const;
    inline void BuildCovers();

    // What replacing the lines at the given places (ascending) by g at its best place costs, and
    // the chart's lines then.
    inline std::int64_t ReplacementCost(int g, const std::vector<int> &places, int &lines);
    // The chart's lines with an atom inserted at a place.
    inline int LinesWith(int atom, int place);

    // The best place for an atom outside the chart, and what it gains there.
    inline Candidate BestPlace(int atom) const;
    inline Candidate BestPlace(std::size_t a, std::vector<std::int64_t> &diff) const;

    // For each atom outside the chart, its best place; the best of those that keep the chart
    // within its limit.
    inline Candidate BestInsertion();

    // The lines outside the chart that a line stands for; only plain named cards if asked.
    inline std::vector<int> Narrower(int general, bool plainNamed) const;
    // Trials for the line at place i: each of the given lines in turn in its place, and the best
    // of the others at its best place; the first trial that gains within the limit is kept (with
    // keepFirstAlone, also one where the first line alone gains). Whether one was kept.
    inline bool TryInPlace(std::size_t i, const std::vector<int> &lines, bool keepFirstAlone);

    // The places of the chart's lines from its order.
    inline void Renumber();
    // A line into the chart at a place, or out of it: the classes it decides, or no longer
    // decides, brought up to date with the score.
    inline void Insert(int atom, int place);
    inline void Remove(std::size_t index);

    // Adds (sign 1) or takes out (-1) what each atom matching the class would gain there over the
    // line deciding it: gains_[atom][line], the line by its atom ("discard everything": the
    // atom count).
    inline void AddGains(std::size_t c, std::uint16_t line, std::int64_t value, std::int64_t sign);

    // Brings gains_ up to date with the classes whose deciding line changed since.
    inline void RefreshGains();

    // The class's deciding line or its conflict changed: counted again in pairs_ when grouping.
    inline void TouchPair(std::size_t c);

    // Trials: Mark() before a change that may not stay; Keep() when it stays, Rollback() to
    // bring back the chart as it was at the mark without looking for the deciding lines again.
    // Marks nest: what a trial inside a trial keeps, the outer one can still take back.
    inline void Mark();
    inline void Keep();
    inline void Rollback();

    // The conflicts of the classes marked stale, found again.
    inline void SettleConflicts();

    // The class's state as it was at the last mark, kept before its first change since.
    inline void Save(std::size_t c);

    // The class's conflict is found again when the lines are next grouped.
    inline void MarkStale(std::size_t c);

    // How many entries ahead Insert and Remove fetch a class's state.
    static constexpr std::uint32_t Ahead = 16, Near = 8;

    const DealClasses &classes_;
    const Library_ &library_;
    const Entries &e_;
    int limit_ = std::numeric_limits<int>::max();
    std::vector<int> order_;
    std::vector<int> pos_;
    // Per class: the line deciding it, with what lines below it may share its line, in one place
    // for the scans over a line's classes.
    struct ClassState {
        std::int64_t Value = 0;     // the deciding line's value
        std::int32_t Winner = -1;   // its entry; -1 for "discard everything"
        std::int32_t Weight = 0;    // deals in the class
        std::uint16_t Atom = 0;     // its atom; the atom count for "discard everything"
        std::uint16_t Conflict = 0; // the first line below it that must not share its line
        std::uint16_t PairAtom = 0, PairConflict = 0;  // Atom and Conflict as counted in pairs_
        std::uint8_t PairListed = 0;                   // in pairList_
        std::uint8_t Stale = 0;     // Conflict is to be found again
        std::uint8_t Changed = 0;   // the deciding line changed since gains_ was brought up to date
    };
    std::vector<ClassState> state_;
    struct Trial {
        std::size_t JournalSize = 0;
        std::vector<int> Order;
        std::int64_t Score = 0;
        std::uint32_t Id = 0;
    };
    struct Saved {
        std::uint32_t Class = 0;
        ClassState State;
    };
    std::vector<Trial> marks_;
    std::uint32_t markId_ = 0;
    std::vector<Saved> journal_;
    std::vector<std::uint32_t> savedAt_;  // per class: the mark it was last saved for
    std::vector<std::uint32_t> staleList_;
    // Classes by their deciding line and its conflict ((atoms + 1) x (atoms + 2)): for grouping.
    std::vector<std::int32_t> pairs_;
    std::vector<std::uint32_t> pairList_;
    // What inserting each atom gains, by the line that decides the classes now: atoms x (atoms + 1),
    // kept as of the deciding lines in applied_ and brought up to date when asked.
    std::vector<std::int64_t> gains_;
    std::vector<std::uint16_t> applied_;
    std::vector<std::int64_t> appliedValue_;
    std::vector<std::uint32_t> changedList_;
    std::int64_t score_ = 0;
    std::vector<std::uint64_t> covers_;
};

}  // namespace chart_gen_detail
