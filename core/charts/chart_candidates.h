// The candidate lines of a generated chart (atoms), from which the search picks and orders its
// lines, and the text of a chart line made of several of them. Private to core/charts.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "chart.h"
#include "chart_gen.h"

namespace chart_gen_detail {

// The candidate lines parsed (atoms), in the library's order, grouped by their pattern without
// conditions (bases): a hold is matched against a base first, then against its atoms.
struct Library_ {
    std::vector<ChartLine> Atoms;
    std::vector<int> BaseOf;                     // per atom
    std::vector<Alternative> Bases;              // the pattern of each base, no conditions
    std::vector<std::vector<int>> AtomsOfBase;
    std::array<std::vector<int>, 6> BasesBySize;        // bases other than named ranks
    std::map<std::uint64_t, std::vector<int>> NamedBases;  // by rank counts
};

// The library of candidate lines for a game and a use of qualifiers. False, with the reason,
// when a candidate does not parse.
bool BuildLibrary(const ChartGame &game, QualifierUse use, Library_ &library, std::string &error);

// The text of a line of a made chart: its candidate lines in the library's order (made hands
// first, higher ranks first), named ranks of one kind together ("KQ/KJ/QJ suited"), and named
// ranks that make up a whole kind as that kind ("AA/KK/QQ/JJ" is "high pair"). The candidate
// lines of a group never decide differently, so their order within it changes nothing.
std::string GroupText(std::vector<int> group, const Library_ &library, const ChartGame &game);

}  // namespace chart_gen_detail
