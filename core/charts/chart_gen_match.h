// The candidate lines of a generated chart matched to every deal class once, before the search:
// per class the candidates that match a hold of it, and the value each takes there. Private to
// core/charts.
#pragma once

#include <cstdint>
#include <vector>

#include "chart_candidates.h"
#include "chart_eval.h"

namespace chart_gen_detail {

// A hold that a line matches along with others of different value: the search never lets such
// a line decide, so that a made chart is never ambiguous.
constexpr std::int64_t Forbidden = -100'000'000'000;

// Per class, the atoms that match some hold of it and the value they take there (the class's
// entries), and per atom the entries where it appears.
struct Entries {
    std::vector<std::uint32_t> ClassStart;  // entries of class c: ClassStart[c] .. ClassStart[c + 1]
    std::vector<std::uint16_t> Atom;
    std::vector<std::int64_t> Value;
    std::vector<std::uint32_t> AtomStart;  // entries of atom a: AtomEntries[AtomStart[a] ..]
    std::vector<std::uint32_t> AtomEntries;
    std::vector<std::uint32_t> ClassOf;  // by entry
    // By atom, as AtomEntries: the class and value of each entry, in a row for the search's scans.
    std::vector<std::uint32_t> AtomClass;
    std::vector<std::int64_t> AtomValue;
};

// The entries of every class, the classes matched in two halves on two threads.
Entries MatchAll(const ChartGame &game, const DealClasses &classes, const Library_ &library);

}  // namespace chart_gen_detail
