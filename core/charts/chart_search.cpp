// The search of the chart generator (see chart_search.h for its words).
#include "chart_search.h"

#include <algorithm>

namespace chart_gen_detail {

// pos_ has two slots past the atoms. The first holds the "discard everything" pseudo-line, which
// Renumber always puts just after the last chart line. The second is never set, so it stays
// NotInChart.
Search::Search(const DealClasses &classes, const Library_ &library, const Entries &entries)
    : classes_(classes), library_(library), e_(entries)
{
    const std::size_t atomCount = library.Atoms.size();
    pos_.assign(atomCount + 2, NotInChart);
    pos_[atomCount] = 0;
    state_.resize(classes.Size());
    for (std::size_t c = 0; c < classes.Size(); ++c) {
        ClassState &state = state_[c];
        state.Value = classes.Values[c][0];
        state.Weight = classes.Weights[c];
        state.Atom = static_cast<std::uint16_t>(atomCount);
        state.Conflict = NoLine();
        state.PairAtom = state.Atom;
        state.PairConflict = state.Conflict;
        score_ += classes.Weights[c] * classes.Values[c][0];
    }
    // pairs_ counts classes by deciding line (rows are the atoms plus the pseudo-line) and by
    // conflict (atomCount + 2 columns); Groups reads these counts.
    pairs_.assign((atomCount + 1) * (atomCount + 2), 0);
    pairs_[atomCount * (atomCount + 2) + NoLine()] = static_cast<std::int32_t>(classes.Size());
    // Every class is decided by "discard everything" at first.
    gains_.assign(atomCount * (atomCount + 1), 0);
    applied_.assign(classes.Size(), static_cast<std::uint16_t>(atomCount));
    appliedValue_.resize(classes.Size());
    for (std::size_t c = 0; c < classes.Size(); ++c)
        appliedValue_[c] = state_[c].Value;
    for (std::size_t c = 0; c < classes.Size(); ++c)
        AddGains(c, static_cast<std::uint16_t>(atomCount), state_[c].Value, 1);
    BuildCovers();
    // savedAt_ starts at 0 and mark ids start at 1, so no class counts as saved before the first
    // Mark.
    savedAt_.assign(classes.Size(), 0);
}

void Search::Grow()
{
    // Each pass inserts the single best line at its best place, and the loop stops once nothing
    // gains or nothing fits the line limit.
    while (true) {
        const auto [gain, atom, place] = BestInsertion();
        if (atom < 0 || gain <= 0)
            return;
        Insert(atom, place);
    }
}

bool Search::Improve()
{
    bool improved = false;
    // Each line is taken out in turn and the best insertion of any atom is tried in its stead. A
    // change counts only when it beats the earlier score and is not the same line put back where
    // it was.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::int64_t before = score_;
        const int atom = order_[i];
        Mark();
        Remove(i);
        const auto [gain, best, place] = BestInsertion();
        if (best >= 0 && score_ + gain > before && !(best == atom && place == static_cast<int>(i))) {
            Insert(best, place);
            Keep();
            improved = true;
        } else if (score_ >= before) {
            // The removal is kept, and i steps back because the following line has moved into
            // index i. At i = 0 the unsigned wrap is undone by the loop's increment.
            Keep();
            improved |= score_ > before;
            --i;  // the line gave nothing
        } else {
            // The removal alone lowered the score, so the chart goes back to how it was.
            Rollback();
        }
    }
    // Grow fills any room the removals left.
    Grow();
    return improved;
}

void Search::Restore(const std::vector<int> &order)
{
    // Only what follows the common prefix is redone. For example, current [3, 7, 9] and target [3,
    // 7, 2, 5] keep 3 and 7, remove 9, then insert 2 and 5 at indices 2 and 3. Removal runs from
    // the end so indices stay valid.
    std::size_t same = 0;
    while (same < order.size() && same < order_.size() && order[same] == order_[same])
        ++same;
    while (order_.size() > same)
        Remove(order_.size() - 1);
    for (std::size_t k = same; k < order.size(); ++k)
        Insert(order[k], static_cast<int>(k));
}

void Search::StartWithAll()
{
    const std::size_t atomCount = library_.Atoms.size();
    // These arrays hold each atom's weighted value sum and weight over the classes where its entry
    // is not Forbidden. __int128 leaves headroom for the sums and for the cross products in the
    // sort.
    std::vector<__int128> sum(atomCount, 0);
    std::vector<std::int64_t> weight(atomCount, 0);
    for (std::size_t c = 0; c < classes_.Size(); ++c)
        for (std::uint32_t i = e_.ClassStart[c]; i < e_.ClassStart[c + 1]; ++i)
            if (e_.Value[i] != Forbidden) {
                sum[e_.Atom[i]] += static_cast<__int128>(state_[c].Weight) * e_.Value[i];
                weight[e_.Atom[i]] += state_[c].Weight;
            }
    std::vector<int> atoms;
    for (std::size_t a = 0; a < atomCount; ++a)
        if (weight[a] > 0)
            atoms.push_back(static_cast<int>(a));
    // Atoms are sorted by mean value, highest first, without dividing: x goes before y when
    // sum[x]·weight[y] > sum[y]·weight[x]. For example, x with sum 30 over weight 10 (mean 3) and
    // y with sum 8 over weight 2 (mean 4) give 60 < 80, so y comes first. Ties keep atom index
    // order.
    std::stable_sort(atoms.begin(), atoms.end(), [&](int x, int y) {
        const std::size_t a = static_cast<std::size_t>(x), b = static_cast<std::size_t>(y);
        return sum[a] * weight[b] > sum[b] * weight[a];
    });
    for (int atom : atoms)
        Insert(atom, static_cast<int>(order_.size()));
}

void Search::Prune()
{
    // Each round takes out the line, or swaps in the general line, that loses the least score per
    // chart line saved, until WithinLimit holds.
    while (!order_.empty() && !WithinLimit()) {
        // What taking out each line costs: its classes fall to their next line.
        std::vector<std::int64_t> loss(library_.Atoms.size(), 0);
        for (std::size_t c = 0; c < classes_.Size(); ++c) {
            if (state_[c].Winner < 0)
                continue;
            const int first = WinnerPos(c);
            int next = NotInChart;
            // When no later chart line has an entry for the class, the fallback is the class's
            // first value, as for "discard everything".
            std::int64_t nextValue = classes_.Values[c][0];
            for (std::uint32_t i = e_.ClassStart[c]; i < e_.ClassStart[c + 1]; ++i) {
                const int p = pos_[e_.Atom[i]];
                if (p > first && p < next) {
                    next = p;
                    nextValue = e_.Value[i];
                }
            }
            // The loss is charged to the deciding atom. For example, weight 4 with value 10 now
            // and 7 from the next line gives a loss of 12.
            loss[e_.Atom[static_cast<std::size_t>(state_[c].Winner)]] += state_[c].Weight * (ClassValue(c) - nextValue);
        }
        // A line of its own saves a line; one of several on a line only when it gives nothing.
        const std::vector<std::vector<int>> groups = Groups();
        // The count includes one line for "discard everything".
        const int lines = static_cast<int>(groups.size()) + 1;
        // A single removal saves one line, and general lines below are compared with it per line
        // saved.
        std::int64_t bestCost = std::numeric_limits<std::int64_t>::max(), bestSaved = 1;
        int cheapest = -1, cheapestShared = -1;
        std::int64_t sharedCost = std::numeric_limits<std::int64_t>::max();
        for (const std::vector<int> &group : groups)
            for (int atom : group) {
                const std::int64_t cost = loss[static_cast<std::size_t>(atom)];
                // cheapest holds the position of the least costly qualifying line; cheapestShared
                // holds that of the least costly line of all, for the fallback below.
                if ((group.size() == 1 || cost <= 0) && cost < bestCost) {
                    bestCost = cost;
                    cheapest = pos_[static_cast<std::size_t>(atom)];
                }
                if (cost < sharedCost) {
                    sharedCost = cost;
                    cheapestShared = pos_[static_cast<std::size_t>(atom)];
                }
            }
        // Every line shares its line with others: take out the one that costs least, so
        // that the chart comes within its limit in the end.
        if (cheapest < 0) {
            cheapest = cheapestShared;
            bestCost = sharedCost;
        }
        // Against it, each general line that stands for several of the chart's lines.
        int bestGeneral = -1;
        const std::size_t atomCount = library_.Atoms.size();
        // g is a candidate only when it is outside the chart and covers at least two chart lines;
        // covered gets their positions in chart order.
        for (std::size_t g = 0; g < atomCount; ++g) {
            if (pos_[g] != NotInChart)
                continue;
            std::vector<int> covered;
            for (int atom : order_)
                if (Covers(static_cast<int>(g), atom))
                    covered.push_back(pos_[static_cast<std::size_t>(atom)]);
            if (covered.size() < 2)
                continue;
            int after = 0;
            // ReplacementCost tries the swap and rolls it back; after receives the line count the
            // swap would give.
            const std::int64_t cost = ReplacementCost(static_cast<int>(g), covered, after);
            const std::int64_t saved = lines - after;
            // Cost per saved line is compared without dividing, in __int128 so that a bestCost
            // still at its maximum cannot overflow. For example, a single removal costing 50
            // against a general line saving 2 at cost 120 gives 120·1 < 50·2, which is false, so
            // the single removal stays.
            if (saved > 0 && static_cast<__int128>(cost) * bestSaved < static_cast<__int128>(bestCost) * saved) {
                bestCost = cost;
                bestSaved = saved;
                bestGeneral = static_cast<int>(g);
            }
        }
        if (bestGeneral < 0) {
            if (cheapest < 0)
                return;
            Remove(static_cast<std::size_t>(cheapest));
            continue;
        }
        std::vector<int> covered;
        for (int atom : order_)
            if (Covers(bestGeneral, atom))
                covered.push_back(pos_[static_cast<std::size_t>(atom)]);
        // Positions were collected in increasing order, so removing from the last keeps the
        // earlier ones valid.
        for (std::size_t i = covered.size(); i-- > 0;)
            Remove(static_cast<std::size_t>(covered[i]));
        // The general line goes to its best place in the chart left once the covered lines are
        // gone.
        Insert(bestGeneral, BestPlace(bestGeneral).Place);
    }
}

// For each chart line, each narrower atom it covers is tried in its exact place. The general line
// is then put back at its best place if it still gains anything. The first combination that raises
// the score within the limit is kept.
bool Search::Specialise()
{
    bool improved = false;
    const std::size_t atomCount = library_.Atoms.size();
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const int atom = order_[i];
        for (std::size_t v = 0; v < atomCount; ++v) {
            if (pos_[v] != NotInChart || !Covers(atom, static_cast<int>(v)))
                continue;
            const std::int64_t before = score_;
            const int place = pos_[static_cast<std::size_t>(atom)];
            Mark();
            Insert(static_cast<int>(v), place);
            // v now holds place, which pushed the general line to place + 1.
            Remove(static_cast<std::size_t>(place) + 1);
            const Candidate again = BestPlace(atom);
            if (again.Gain > 0)
                Insert(atom, again.Place);
            if (score_ > before && WithinLimit()) {
                Keep();
                improved = true;
                // After a success the line at i is v, so the search moves on to the next index.
                break;
            }
            Rollback();
        }
    }
    return improved;
}

// Lines with at least two narrower atoms outside the chart are replaced in place by one of them.
// The replacement is kept only with a second narrower line added (keepFirstAlone false).
bool Search::SpecialiseTwice()
{
    bool improved = false;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::vector<int> narrower = Narrower(order_[i], false);
        if (narrower.size() < 2)
            continue;
        improved |= TryInPlace(i, narrower, false);
    }
    return improved;
}

bool Search::ReplaceBySiblings()
{
    bool improved = false;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const int line = order_[i];
        // Siblings are the atoms sharing the line's base. TryInPlace skips the line itself, and
        // here a sibling may replace the line on its own.
        const std::vector<int> &siblings = library_.AtomsOfBase[static_cast<std::size_t>(library_.BaseOf[static_cast<std::size_t>(line)])];
        if (siblings.size() < 2)
            continue;
        improved |= TryInPlace(i, siblings, true);
    }
    return improved;
}

bool Search::Split()
{
    bool improved = false;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const int general = order_[i];
        // With plainNamed, only narrower atoms whose first alternative is a Named pattern without
        // conditions count as parts.
        const std::vector<int> parts = Narrower(general, true);
        if (parts.size() < 2)
            continue;
        const std::int64_t before = score_;
        Mark();
        Remove(i);
        // The parts go in one after another at the general line's place, in atom index order.
        for (std::size_t k = 0; k < parts.size(); ++k)
            Insert(parts[k], static_cast<int>(i + k));
        // Lines deciding nothing are dropped before and after Specialise, which runs only once the
        // chart fits. Its marks nest inside this one, so the Rollback below undoes its changes
        // too.
        DropDeadLines();
        if (WithinLimit()) {
            Specialise();
            DropDeadLines();
        }
        if (score_ > before && WithinLimit()) {
            Keep();
            improved = true;
            continue;
        }
        Rollback();
    }
    return improved;
}

void Search::Tidy()
{
    // These are bubble passes. Where a line has a higher atom index than the next, the two are
    // swapped if the score stays the same and the line count does not rise. Each kept swap removes
    // an inversion, so the passes end, and lines whose order does not matter end up in index
    // order.
    for (bool moved = true; moved;) {
        moved = false;
        for (std::size_t i = 0; i + 1 < order_.size(); ++i) {
            const int atom = order_[i];
            if (atom < order_[i + 1])
                continue;
            const std::int64_t before = score_;
            const int lines = LineCount();
            Mark();
            Remove(i);
            Insert(atom, static_cast<int>(i) + 1);
            if (score_ == before && LineCount() <= lines) {
                Keep();
                moved = true;
                continue;
            }
            Rollback();
        }
    }
}

void Search::DropDeadLines()
{
    // This sums the class weight each atom decides. Lines with none, including lines deciding only
    // zero-weight classes, are removed from the end so indices stay valid.
    std::vector<std::int64_t> decided(library_.Atoms.size(), 0);
    for (std::size_t c = 0; c < classes_.Size(); ++c)
        if (state_[c].Winner >= 0)
            decided[e_.Atom[static_cast<std::size_t>(state_[c].Winner)]] += state_[c].Weight;
    for (std::size_t i = order_.size(); i-- > 0;)
        if (decided[static_cast<std::size_t>(order_[i])] == 0)
            Remove(i);
}

// Splits the chart into runs of consecutive lines that can share one printed line. A run ends
// before the first later line that is the conflict of a class decided in it. For example, with
// order A, B, C and a class decided by A whose conflict is C, mustBreak for A is 2. So A and B
// form a run and C starts another.
std::vector<std::vector<int>> Search::Groups()
{
    const std::size_t lines = order_.size();
    std::vector<int> mustBreak(lines, NotInChart);  // a line from here must end before
    // Conflicts are settled first so the pair updates below count current values.
    SettleConflicts();
    // The classes by their deciding line and its conflict, brought up to date.
    const std::size_t width = library_.Atoms.size() + 2;
    // Each queued class moves its count from the pair last counted to its current one.
    for (std::uint32_t c : pairList_) {
        ClassState &state = state_[c];
        state.PairListed = 0;
        --pairs_[state.PairAtom * width + state.PairConflict];
        ++pairs_[state.Atom * width + state.Conflict];
        state.PairAtom = state.Atom;
        state.PairConflict = state.Conflict;
    }
    pairList_.clear();
    for (std::size_t i = 0; i < lines; ++i) {
        const std::int32_t *row = &pairs_[static_cast<std::size_t>(order_[i]) * width];
        for (std::size_t j = i + 1; j < lines; ++j)
            if (row[order_[j]] > 0) {
                mustBreak[i] = static_cast<int>(j);
                break;
            }
    }
    std::vector<std::vector<int>> groups;
    int limit = NotInChart;
    for (std::size_t i = 0; i < lines; ++i) {
        // limit is the smallest mustBreak of the run so far, and reaching it starts a new run.
        if (groups.empty() || static_cast<int>(i) >= limit) {
            groups.push_back({});
            limit = NotInChart;
        }
        groups.back().push_back(order_[i]);
        limit = std::min(limit, mustBreak[i]);
    }
    return groups;
}

// At Ahead classes ahead, the class state and the start of its entries are fetched. At Near ahead,
// ClassStart is read to fetch the entries' atoms and three blocks of eight values.
void Search::PrefetchClass(const std::vector<std::uint32_t> &list, std::size_t k) const
{
    if (k + Ahead < list.size()) {
        __builtin_prefetch(&state_[list[k + Ahead]], 1);
        __builtin_prefetch(&e_.ClassStart[list[k + Ahead]]);
    }
    if (k + Near < list.size()) {
        const std::uint32_t from = e_.ClassStart[list[k + Near]];
        __builtin_prefetch(&e_.Atom[from]);
        for (int line = 0; line < 3; ++line)
            __builtin_prefetch(&e_.Value[from + 8u * line]);
    }
}

// The conflict is the entry at the smallest chart position after the winner whose value Differs
// from the class's value. A class that "discard everything" decides has none.
void Search::FindConflict(std::size_t c)
{
    // The save comes before the conflict is cleared, so a Rollback restores the old one.
    Save(c);
    state_[c].Conflict = NoLine();
    if (state_[c].Winner < 0)
        return;
    const int first = WinnerPos(c);
    int best = NotInChart;
    for (std::uint32_t i = e_.ClassStart[c]; i < e_.ClassStart[c + 1]; ++i) {
        const int p = pos_[e_.Atom[i]];
        if (p > first && p < best && Differs(e_.Value[i], state_[c].Value)) {
            best = p;
            state_[c].Conflict = e_.Atom[i];
        }
    }
}

void Search::SetWinner(std::size_t c, std::int32_t entry)
{
    // A negative entry means "discard everything": the pseudo-line index and the class's first
    // value.
    SetWinner(c, entry, entry < 0 ? static_cast<std::uint16_t>(library_.Atoms.size()) : e_.Atom[static_cast<std::size_t>(entry)],
        entry < 0 ? classes_.Values[c][0] : e_.Value[static_cast<std::size_t>(entry)]);
}

void Search::SetWinner(std::size_t c, std::int32_t entry, std::uint16_t atom, std::int64_t value)
{
    // Each winner change is journalled for Rollback, queued for the pair counts and queued once
    // per class for RefreshGains.
    Save(c);
    TouchPair(c);
    if (!state_[c].Changed) {
        state_[c].Changed = 1;
        changedList_.push_back(static_cast<std::uint32_t>(c));
    }
    state_[c].Winner = entry;
    state_[c].Atom = atom;
    state_[c].Value = value;
}

bool Search::Covers(int g, int a) const
{
    // Each atom g has a row of 64-bit words, and bit a is set when g covers a.
    const std::size_t words = (library_.Atoms.size() + 63) / 64;
    return covers_[static_cast<std::size_t>(g) * words + static_cast<std::size_t>(a) / 64] >> (a % 64) & 1u;
}

// g covers a when the count of a's entries matched in the same class by an entry of g (equal
// value, or g's value Forbidden) equals a's entry count, and a has at least one entry. An atom
// never covers itself. The count matrix holds atomCount squared counters, and each class costs the
// square of its entry count.
void Search::BuildCovers()
{
    const std::size_t atomCount = library_.Atoms.size();
    const std::size_t words = (atomCount + 63) / 64;
    std::vector<std::int32_t> same(atomCount * atomCount, 0);
    for (std::size_t c = 0; c < classes_.Size(); ++c)
        for (std::uint32_t i = e_.ClassStart[c]; i < e_.ClassStart[c + 1]; ++i)
            for (std::uint32_t j = e_.ClassStart[c]; j < e_.ClassStart[c + 1]; ++j)
                if (i != j && (e_.Value[i] == e_.Value[j] || e_.Value[i] == Forbidden))
                    ++same[e_.Atom[i] * atomCount + e_.Atom[j]];
    covers_.assign(atomCount * words, 0);
    for (std::size_t g = 0; g < atomCount; ++g)
        for (std::size_t a = 0; a < atomCount; ++a) {
            const std::int64_t entries = e_.AtomStart[a + 1] - e_.AtomStart[a];
            if (a != g && entries > 0 && same[g * atomCount + a] == entries)
                covers_[g * words + a / 64] |= std::uint64_t{1} << (a % 64);
        }
}

// Removes the lines at places (increasing positions, taken from the last), inserts g at its best
// place, and records the resulting line count in lines. It returns the score lost and leaves the
// chart unchanged.
std::int64_t Search::ReplacementCost(int g, const std::vector<int> &places, int &lines)
{
    const std::int64_t before = score_;
    Mark();
    for (std::size_t i = places.size(); i-- > 0;)
        Remove(static_cast<std::size_t>(places[i]));
    const Candidate place = BestPlace(g);
    Insert(g, place.Place);
    const std::int64_t after = score_;
    lines = LineCount();
    Rollback();
    return before - after;
}

// A trial insert that is rolled back gives the line count the chart would have with atom at place.
int Search::LinesWith(int atom, int place)
{
    Mark();
    Insert(atom, place);
    const int lines = LineCount();
    Rollback();
    return lines;
}

Search::Candidate Search::BestPlace(int atom) const
{
    std::vector<std::int64_t> diff(order_.size() + 1);
    return BestPlace(static_cast<std::size_t>(atom), diff);
}

// For each class where atom a has an entry, diff[p] adds weight times the change from the class's
// current value to a's value, bucketed by the position p of its deciding line. The pseudo-line
// sits at order_.size(), hence the extra slot. Placing a at k takes over every class decided at k
// or later, so the gain at k is the suffix sum.
Search::Candidate Search::BestPlace(std::size_t a, std::vector<std::int64_t> &diff) const
{
    const int lines = static_cast<int>(order_.size());
    std::fill(diff.begin(), diff.end(), 0);
    const std::uint32_t end = e_.AtomStart[a + 1];
    for (std::uint32_t k = e_.AtomStart[a]; k < end; ++k) {
        const std::size_t c = e_.AtomClass[k];
        diff[static_cast<std::size_t>(pos_[state_[c].Atom])] += state_[c].Weight * (e_.AtomValue[k] - state_[c].Value);
    }
    std::int64_t sum = 0;
    Candidate candidate{std::numeric_limits<std::int64_t>::min(), static_cast<int>(a), 0};
    // The scan runs from the end with a strict comparison, so among equal gains the place furthest
    // down wins. For example, with order [A, B], take a class decided by B (weight 2, value 3, a
    // gives 5) and one by the pseudo-line (weight 1, value 0, a gives -1). diff is [0, 4, -1], and
    // the sums from k = 2 are -1, 3, 3, so a goes at place 1 with gain 3.
    for (int k = lines; k >= 0; --k) {
        sum += diff[static_cast<std::size_t>(k)];
        if (sum > candidate.Gain) {
            candidate.Gain = sum;
            candidate.Place = k;
        }
    }
    return candidate;
}

// Computes the same suffix sums as BestPlace, for every atom outside the chart, but reads them
// from gains_ by the deciding line's atom rather than by position. That is why RefreshGains must
// run first.
Search::Candidate Search::BestInsertion()
{
    const std::size_t atomCount = library_.Atoms.size();
    RefreshGains();
    std::vector<Candidate> best(atomCount);
    for (std::size_t a = 0; a < atomCount; ++a) {
        if (pos_[a] != NotInChart || e_.AtomStart[a + 1] == e_.AtomStart[a])
            continue;
        // Places from "discard everything" up: the gains of the classes each line decides.
        const std::int64_t *row = &gains_[a * (atomCount + 1)];
        // Starting from the pseudo-line column gives the gain of appending at the end.
        std::int64_t sum = row[atomCount];
        Candidate &candidate = best[a];
        candidate = {sum, static_cast<int>(a), static_cast<int>(order_.size())};
        for (std::size_t k = order_.size(); k-- > 0;) {
            sum += row[static_cast<std::size_t>(order_[k])];
            if (sum > candidate.Gain) {
                candidate.Gain = sum;
                candidate.Place = static_cast<int>(k);
            }
        }
    }
    std::vector<int> ranked;
    for (std::size_t a = 0; a < atomCount; ++a)
        if (best[a].Atom >= 0 && best[a].Gain > 0)
            ranked.push_back(static_cast<int>(a));
    // Candidates are ranked by highest gain, with ties going to the lower atom index, so the
    // choice does not hang on sort stability.
    std::sort(ranked.begin(), ranked.end(), [&](int x, int y) {
        return best[static_cast<std::size_t>(x)].Gain != best[static_cast<std::size_t>(y)].Gain
            ? best[static_cast<std::size_t>(x)].Gain > best[static_cast<std::size_t>(y)].Gain
            : x < y;
    });
    // When the chart has two lines to spare under limit_, the candidate is taken without the trial
    // count of LinesWith.
    for (int a : ranked)
        if (static_cast<int>(order_.size()) + 2 <= limit_ || LinesWith(a, best[static_cast<std::size_t>(a)].Place) <= limit_)
            return best[static_cast<std::size_t>(a)];
    return {};
}

std::vector<int> Search::Narrower(int general, bool plainNamed) const
{
    std::vector<int> atoms;
    for (std::size_t v = 0; v < library_.Atoms.size(); ++v) {
        const Alternative &alternative = library_.Atoms[v].Alternatives[0];
        if (pos_[v] == NotInChart && Covers(general, static_cast<int>(v))
            && (!plainNamed || (alternative.What.Kind == PatternKind::Named && alternative.Conditions.empty())))
            atoms.push_back(static_cast<int>(v));
    }
    return atoms;
}

// Each candidate from lines, other than the line itself and those already in the chart, is put in
// place of line i. The best second candidate is then sought at its best place. With
// keepFirstAlone, the replacement alone is kept if it raises the score within the limit. The first
// kept change returns, and every failed try is rolled back.
bool Search::TryInPlace(std::size_t i, const std::vector<int> &lines, bool keepFirstAlone)
{
    const int line = order_[i];
    const std::int64_t before = score_;
    for (int first : lines) {
        if (first == line || pos_[static_cast<std::size_t>(first)] != NotInChart)
            continue;
        Mark();
        Insert(first, static_cast<int>(i));
        // The inserted line pushed the old one to i + 1.
        Remove(i + 1);
        Candidate best;
        for (int second : lines)
            if (second != first && pos_[static_cast<std::size_t>(second)] == NotInChart) {
                const Candidate c = BestPlace(second);
                if (c.Gain > best.Gain)
                    best = c;
            }
        if (keepFirstAlone && score_ > before && WithinLimit()) {
            Keep();
            return true;
        }
        // best.Gain is measured against the current score, so this sum tells whether the pair
        // beats the earlier score.
        if (best.Atom >= 0 && score_ + best.Gain > before) {
            Insert(best.Atom, best.Place);
            if (WithinLimit()) {
                Keep();
                return true;
            }
        }
        Rollback();
    }
    return false;
}

// Every Insert and Remove pays one pass over the chart here.
void Search::Renumber()
{
    for (std::size_t i = 0; i < order_.size(); ++i)
        pos_[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
    pos_[library_.Atoms.size()] = static_cast<int>(order_.size());
}

// Only the classes where atom has an entry are touched. Positions here are still those from before
// the insertion: any line at place or below moves down one, so the new line goes ahead of it.
void Search::Insert(int atom, int place)
{
    const std::uint16_t line = static_cast<std::uint16_t>(atom);
    const std::uint32_t end = e_.AtomStart[static_cast<std::size_t>(atom) + 1];
    for (std::uint32_t k = e_.AtomStart[static_cast<std::size_t>(atom)]; k < end; ++k) {
        // The classes come in no order: their states are fetched well ahead of their turn.
        if (k + Ahead < end)
            __builtin_prefetch(&state_[e_.AtomClass[k + Ahead]], 1);
        const std::uint32_t entry = e_.AtomEntries[k];
        const std::size_t c = e_.AtomClass[k];
        const std::int64_t value = e_.AtomValue[k];
        // A stale class gets its conflict recomputed later, so only its winner and score change
        // here.
        if (state_[c].Stale) {
            if (WinnerPos(c) >= place) {
                score_ += state_[c].Weight * (value - ClassValue(c));
                SetWinner(c, static_cast<std::int32_t>(entry), line, value);
            }
        } else if (WinnerPos(c) >= place) {
            // The line decides now; the one that did comes next, and with it what followed.
            Save(c);
            // If the old winner agreed with the new value, the old conflict is still the first
            // differing later line and stays. A class that fell to "discard everything" gets no
            // conflict, as FindConflict gives.
            if (state_[c].Winner < 0)
                state_[c].Conflict = NoLine();
            else if (Differs(ClassValue(c), value))
                state_[c].Conflict = state_[c].Atom;
            score_ += state_[c].Weight * (value - ClassValue(c));
            SetWinner(c, static_cast<std::int32_t>(entry), line, value);
        } else if (Differs(value, ClassValue(c)) && pos_[state_[c].Conflict] >= place) {
            Save(c);
            state_[c].Conflict = line;
            TouchPair(c);
        }
    }
    order_.insert(order_.begin() + place, atom);
    Renumber();
}

// The chart is renumbered first, so the removed atom is NotInChart and the scan for the next line
// skips it.
void Search::Remove(std::size_t index)
{
    const int atom = order_[index];
    order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(index));
    pos_[static_cast<std::size_t>(atom)] = NotInChart;
    Renumber();
    const std::uint32_t end = e_.AtomStart[static_cast<std::size_t>(atom) + 1];
    for (std::uint32_t k = e_.AtomStart[static_cast<std::size_t>(atom)]; k < end; ++k) {
        // Fetched ahead: the states of the classes and where their entries start; nearer,
        // the entries of those this line decides, where the next line is looked for.
        if (k + Ahead < end) {
            __builtin_prefetch(&state_[e_.AtomClass[k + Ahead]], 1);
            __builtin_prefetch(&e_.ClassStart[e_.AtomClass[k + Ahead]]);
        }
        if (k + Near < end) {
            const std::size_t soon = e_.AtomClass[k + Near];
            if (state_[soon].Winner == static_cast<std::int32_t>(e_.AtomEntries[k + Near])) {
                const std::uint32_t from = e_.ClassStart[soon];
                __builtin_prefetch(&e_.Atom[from]);
                for (int line = 0; line < 3; ++line)
                    __builtin_prefetch(&e_.Value[from + 8u * line]);
                __builtin_prefetch(&classes_.Values[soon][0]);  // when no line is left
            }
        }
        const std::uint32_t entry = e_.AtomEntries[k];
        const std::size_t c = e_.AtomClass[k];
        if (state_[c].Winner != static_cast<std::int32_t>(entry)) {
            // A class this line did not decide changes only if the line was its conflict, which is
            // then found again lazily.
            if (state_[c].Conflict == atom)
                MarkStale(c);
            continue;
        }
        score_ -= state_[c].Weight * e_.AtomValue[k];
        // The next winner is the class's entry at the smallest chart position, and with none, -1
        // selects "discard everything".
        std::int32_t next = -1;
        int best = NotInChart;
        for (std::uint32_t i = e_.ClassStart[c]; i < e_.ClassStart[c + 1]; ++i) {
            const int p = pos_[e_.Atom[i]];
            if (p < best) {
                best = p;
                next = static_cast<std::int32_t>(i);
            }
        }
        SetWinner(c, next);
        score_ += state_[c].Weight * ClassValue(c);
        // The class's conflict lay after the removed line and must be found again.
        MarkStale(c);
    }
}

// sign is +1 to add the contribution of class c as decided by line at value, and -1 to take back
// one added before.
void Search::AddGains(std::size_t c, std::uint16_t line, std::int64_t value, std::int64_t sign)
{
    const std::size_t stride = library_.Atoms.size() + 1;
    const std::int64_t weight = sign * state_[c].Weight;
    for (std::uint32_t i = e_.ClassStart[c]; i < e_.ClassStart[c + 1]; ++i)
        gains_[e_.Atom[i] * stride + line] += weight * (e_.Value[i] - value);
}

void Search::RefreshGains()
{
    // applied_ and appliedValue_ hold what gains_ last counted for each class. The old
    // contribution is taken back and the current one added. Classes whose changes were undone, for
    // example by Rollback, are skipped.
    for (std::uint32_t c : changedList_) {
        state_[c].Changed = 0;
        if (applied_[c] == state_[c].Atom && appliedValue_[c] == state_[c].Value)
            continue;
        AddGains(c, applied_[c], appliedValue_[c], -1);
        AddGains(c, state_[c].Atom, state_[c].Value, 1);
        applied_[c] = state_[c].Atom;
        appliedValue_[c] = state_[c].Value;
    }
    changedList_.clear();
}

void Search::TouchPair(std::size_t c)
{
    if (!state_[c].PairListed) {
        state_[c].PairListed = 1;
        pairList_.push_back(static_cast<std::uint32_t>(c));
    }
}

// Saves the order and score; class states are journalled lazily by Save as they change.
void Search::Mark()
{
    SettleConflicts();  // what the journal keeps is then never stale
    marks_.push_back({journal_.size(), order_, score_, ++markId_});
}

// The journal is cleared only when no outer mark remains, as an outer Rollback still needs its
// entries.
void Search::Keep()
{
    marks_.pop_back();
    if (marks_.empty())
        journal_.clear();
}

void Search::Rollback()
{
    Trial &trial = marks_.back();
    // Entries are replayed from the newest, so a class saved under several nested marks ends with
    // its oldest state.
    for (std::size_t k = journal_.size(); k-- > trial.JournalSize;) {
        const std::uint32_t c = journal_[k].Class;
        const ClassState &old = journal_[k].State;
        ClassState &state = state_[c];
        state.Value = old.Value;
        state.Winner = old.Winner;
        state.Atom = old.Atom;
        state.Conflict = old.Conflict;
        // Mark settled all conflicts, so the restored states are current, and the pair and gains
        // queues pick up the restored values.
        state.Stale = 0;
        TouchPair(c);
        if (!state.Changed) {
            state.Changed = 1;
            changedList_.push_back(c);
        }
    }
    journal_.resize(trial.JournalSize);
    // pos_ of the current lines is cleared before the saved order is renumbered, so atoms inserted
    // during the trial leave the chart.
    for (int atom : order_)
        pos_[static_cast<std::size_t>(atom)] = NotInChart;
    order_ = std::move(trial.Order);
    Renumber();
    score_ = trial.Score;
    Keep();  // the mark itself goes
}

void Search::SettleConflicts()
{
    // Classes marked stale and then restored by Rollback have Stale cleared and are skipped.
    for (std::size_t k = 0; k < staleList_.size(); ++k) {
        PrefetchClass(staleList_, k);
        const std::uint32_t c = staleList_[k];
        if (state_[c].Stale) {
            FindConflict(c);
            state_[c].Stale = 0;
        }
    }
    staleList_.clear();
}

void Search::Save(std::size_t c)
{
    // Each class is journalled once per mark, and without a mark nothing is journalled.
    if (marks_.empty() || savedAt_[c] == marks_.back().Id)
        return;
    savedAt_[c] = marks_.back().Id;
    journal_.push_back({static_cast<std::uint32_t>(c), state_[c]});
}

void Search::MarkStale(std::size_t c)
{
    // The pair is queued now so Groups recounts it after the conflict is settled.
    TouchPair(c);
    if (!state_[c].Stale) {
        state_[c].Stale = 1;
        staleList_.push_back(static_cast<std::uint32_t>(c));
    }
}

}  // namespace chart_gen_detail
