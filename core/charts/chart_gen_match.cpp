// The candidate lines of a generated chart matched to every deal class.
#include "chart_gen_match.h"

#include <algorithm>
#include <thread>

namespace {

using chart_gen_detail::Forbidden;
using chart_gen_detail::Library_;

// Processes classes from (inclusive) to to (exclusive). For each class it appends to counts the
// number of atoms that match some hold of it. It then appends those atoms in ascending order to
// atoms, and the value each takes to values, so the three outputs stay aligned.
void MatchClasses(const ChartGame &game, const DealClasses &classes, const Library_ &library, std::size_t from,
    std::size_t to, std::vector<std::uint32_t> &counts, std::vector<std::uint16_t> &atoms, std::vector<std::int64_t> &values)
{
    const std::size_t atomCount = library.Atoms.size();
    std::vector<std::int64_t> value(atomCount);
    // Per atom, the stamp of the last class that touched it. The scratch vectors are then never
    // cleared between classes, and an atom whose stamp differs from the current one is treated as
    // fresh.
    std::vector<std::uint32_t> seen(atomCount, 0);
    std::vector<std::uint32_t> matched(atomCount, 0);  // for lines that take the lowest hold
    std::vector<std::uint16_t> touched;
    std::array<HoldFacts, 32> holds;
    for (std::size_t c = from; c < to; ++c) {
        DescribeHolds(classes.Hands[c], game, holds);
        const auto &holdValues = classes.Values[c];
        touched.clear();
        // The stamp is c + 1 rather than c, so that the initial 0 in seen never equals a real
        // class's stamp. If it were c, class 0 would find every atom already seen.
        const std::uint32_t stamp = static_cast<std::uint32_t>(c + 1);
        auto tryBase = [&](int base, const HoldFacts &hold) {
            if (!Matches(library.Bases[static_cast<std::size_t>(base)], hold, game))
                return;
            // Only the atoms of a base that matched the hold are examined. An atom's own
            // conditions, which come from its first alternative, are tested only when it has some;
            // with none, the base's match is enough.
            for (int atom : library.AtomsOfBase[static_cast<std::size_t>(base)]) {
                const Alternative &alternative = library.Atoms[static_cast<std::size_t>(atom)].Alternatives[0];
                if (!alternative.Conditions.empty() && !Matches(alternative, hold, game))
                    continue;
                const std::int64_t v = holdValues[hold.Bits];
                // Lines that take the lowest hold do not compare values here. They collect a mask
                // with one bit per matched hold, and the value is settled after every hold has
                // been seen.
                if (library.Atoms[static_cast<std::size_t>(atom)].TakesLowest) {
                    if (seen[static_cast<std::size_t>(atom)] != stamp) {
                        seen[static_cast<std::size_t>(atom)] = stamp;
                        matched[static_cast<std::size_t>(atom)] = 0;
                        touched.push_back(static_cast<std::uint16_t>(atom));
                    }
                    matched[static_cast<std::size_t>(atom)] |= 1u << hold.Bits;
                    continue;
                }
                // The first matching hold sets the value. A later hold of equal value leaves it
                // alone, and a later hold of a different value makes it Forbidden, which then
                // stays because Forbidden differs from any real value. For example, values 10 and
                // 10 keep 10, while 10 and 12 give Forbidden.
                if (seen[static_cast<std::size_t>(atom)] != stamp) {
                    seen[static_cast<std::size_t>(atom)] = stamp;
                    value[static_cast<std::size_t>(atom)] = v;
                    touched.push_back(static_cast<std::uint16_t>(atom));
                } else if (value[static_cast<std::size_t>(atom)] != v) {
                    value[static_cast<std::size_t>(atom)] = Forbidden;
                }
            }
        };
        // The loop starts at 1, so the empty hold (discard everything) is never matched here.
        // Bases are tried by the hold's card count, and named bases by the exact RankCounts key.
        for (unsigned bits = 1; bits < 32; ++bits) {
            const HoldFacts &hold = holds[bits];
            for (int base : library.BasesBySize[hold.Count])
                tryBase(base, hold);
            const auto named = library.NamedBases.find(hold.RankCounts);
            if (named != library.NamedBases.end())
                for (int base : named->second)
                    tryBase(base, hold);
        }
        // A line that takes the lowest of the holds it matches takes that one's value.
        for (std::uint16_t atom : touched)
            if (library.Atoms[atom].TakesLowest)
                value[atom] = holdValues[TakenHold(library.Atoms[atom], holds, matched[atom])];
        // Atoms are sorted so that a class's entries come out in ascending atom order, whatever
        // order the holds touched them in. This keeps the result deterministic.
        std::sort(touched.begin(), touched.end());
        counts.push_back(static_cast<std::uint32_t>(touched.size()));
        for (std::uint16_t atom : touched) {
            atoms.push_back(atom);
            values.push_back(value[atom]);
        }
    }
}

}  // namespace

namespace chart_gen_detail {

// The first half of the classes is matched on this thread and the second half on a helper thread,
// each writing only its own output vectors. The halves are then joined in class order, and the
// entries are re-indexed by atom with a counting sort.
Entries MatchAll(const ChartGame &game, const DealClasses &classes, const Library_ &library)
{
    const std::size_t size = classes.Size();
    std::vector<std::uint32_t> counts[2];
    std::vector<std::uint16_t> atoms[2];
    std::vector<std::int64_t> values[2];
    std::jthread helper([&] { MatchClasses(game, classes, library, size / 2, size, counts[1], atoms[1], values[1]); });
    MatchClasses(game, classes, library, 0, size / 2, counts[0], atoms[0], values[0]);
    // The join must come before the merge reads counts[1], atoms[1] and values[1].
    helper.join();

    Entries e;
    e.ClassStart.reserve(size + 1);
    e.ClassStart.push_back(0);
    // Part 0 holds classes 0 to size/2 and part 1 the rest, so appending part 0 first keeps the
    // entries in class order. ClassStart is a running sum of the counts.
    for (int part = 0; part < 2; ++part) {
        for (std::uint32_t count : counts[part])
            e.ClassStart.push_back(e.ClassStart.back() + count);
        e.Atom.insert(e.Atom.end(), atoms[part].begin(), atoms[part].end());
        e.Value.insert(e.Value.end(), values[part].begin(), values[part].end());
    }
    e.ClassOf.resize(e.Atom.size());
    for (std::size_t c = 0; c < size; ++c)
        for (std::uint32_t i = e.ClassStart[c]; i < e.ClassStart[c + 1]; ++i)
            e.ClassOf[i] = static_cast<std::uint32_t>(c);
    const std::size_t atomCount = library.Atoms.size();
    // Counting sort: each atom's count goes in slot atom + 1, and prefix sums then turn the counts
    // into starts. For example, with 3 atoms and entries for atoms [2, 0, 2], the counts [0, 1, 0,
    // 2] become AtomStart [0, 1, 1, 3].
    e.AtomStart.assign(atomCount + 1, 0);
    for (std::uint16_t atom : e.Atom)
        ++e.AtomStart[atom + 1u];
    for (std::size_t a = 0; a < atomCount; ++a)
        e.AtomStart[a + 1] += e.AtomStart[a];
    e.AtomEntries.resize(e.Atom.size());
    // Each atom has a write cursor starting at its AtomStart. Entries are placed in ascending
    // entry index, so within an atom its classes come in ascending order.
    std::vector<std::uint32_t> fill(e.AtomStart.begin(), e.AtomStart.end() - 1);
    for (std::uint32_t i = 0; i < e.Atom.size(); ++i)
        e.AtomEntries[fill[e.Atom[i]]++] = i;
    e.AtomClass.resize(e.Atom.size());
    e.AtomValue.resize(e.Atom.size());
    // The class and value are copied into atom order so that a scan over one atom reads contiguous
    // memory.
    for (std::size_t k = 0; k < e.AtomEntries.size(); ++k) {
        e.AtomClass[k] = e.ClassOf[e.AtomEntries[k]];
        e.AtomValue[k] = e.Value[e.AtomEntries[k]];
    }
    return e;
}

}  // namespace chart_gen_detail
