#include "chart_gen.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <thread>

namespace {

// A hold that a line matches along with others of different value: the search never lets such
// a line decide, so that a made chart is never ambiguous.
constexpr std::int64_t Forbidden = -100'000'000'000;
constexpr int NotInChart = std::numeric_limits<int>::max();

const char *const RankNames = "23456789TJQKA";

std::string Ranks(std::initializer_list<int> ranks)
{
    std::string text;
    for (int r : ranks)
        text += RankNames[r - 1];
    return text;
}

std::string RankWord(int rank)
{
    return rank == 9 ? "10" : std::string(1, RankNames[rank - 1]);
}


// The straights a set of ranks (bit r - 1) can still make: the ranks of the other cards in them.
std::uint16_t StraightRanks(unsigned held)
{
    static constexpr std::uint16_t windows[10] = {0x100f, 0x1f, 0x3e, 0x7c, 0xf8, 0x1f0, 0x3e0, 0x7c0, 0xf80, 0x1f00};
    unsigned out = 0;
    for (std::uint16_t w : windows)
        if ((held & ~w) == 0u)
            out |= w;
    return static_cast<std::uint16_t>(out & ~held);
}

// Deuces wild: the candidate lines, by the number of deuces first as players learn them, and the
// general lines that stand for several numbers ("three of a kind"); of the natural cards, suited
// pairs are named where a general line would match two holds of one hand ("2 deuces with 76
// suited", "no deuces with KQ suited").
template <typename Add>
void WildLibrary(QualifierUse use, std::vector<std::string> &lines, const Add &add)
{
    const std::vector<std::string> sections[] = {
        // no deuces
        {"natural royal flush", "4 to a natural royal", "straight flush", "four of a kind", "full house", "flush",
            "straight", "three of a kind", "two pairs", "a pair", "4 to a straight flush", "4 to an outside straight flush",
            "4 to an inside straight flush", "3 to a royal flush", "4 to a flush", "4 to an outside straight",
            "4 to an inside straight", "3 to a straight flush", "3 to a straight flush with no gaps",
            "3 to a straight flush with 1 gap", "3 to a straight flush with 2 gaps", "2 to a royal flush"},
        // 1 deuce
        {"a wild royal flush", "five of a kind", "a straight flush", "four of a kind", "a full house", "a flush",
            "a straight", "three of a kind", "4 to a royal flush", "4 to a straight flush",
            "4 to an outside straight flush", "4 to an inside straight flush", "4 to a straight flush with no gaps",
            "3 to a royal flush", "3 to a straight flush", "3 to a straight flush with no gaps",
            "3 to a straight flush with 1 gap", "3 to a straight flush with 2 gaps", "4 to a flush",
            "4 to an outside straight", "4 to an inside straight"},
        // 2 deuces
        {"a wild royal flush", "five of a kind", "a straight flush", "four of a kind", "a flush", "a straight",
            "three of a kind", "4 to a royal flush", "4 to a straight flush", "4 to a straight flush with no gaps",
            "4 to a straight flush with 1 gap", "4 to a straight flush with 2 gaps", "3 to a royal flush"},
        // 3 deuces
        {"a wild royal flush", "five of a kind", "a straight flush", "four of a kind"},
    };
    const std::string general[] = {"wild royal flush", "five of a kind", "straight flush", "four of a kind",
        "full house", "flush", "straight", "three of a kind", "4 to a royal flush", "3 to a royal flush",
        "4 to a straight flush", "3 to a straight flush", "4 to a flush", "4 to an outside straight",
        "4 to an inside straight"};
    const auto prefix = [](int deuces) {
        return deuces == 0 ? std::string("no deuces with ")
                           : std::to_string(deuces) + (deuces == 1 ? " deuce with " : " deuces with ");
    };
    // Penalties for the draws; "the lowest" for the draws that a hand can have twice.
    const auto addLine = [&](const std::string &text) {
        const bool draw = text.find(" to a") != std::string::npos;
        const bool suited = draw && text.find("flush") != std::string::npos;
        add(text, suited, draw && text.find("straight") != std::string::npos, 0);
        if (draw && (text.find("inside straight") != std::string::npos || text.find("3 to a") != std::string::npos
                        || text.find("2 to a") != std::string::npos))
            lines.push_back(text + ", the lowest");
    };
    lines.push_back("four deuces");
    for (int d = 3; d >= 1; --d)
        lines.push_back(std::to_string(d) + (d == 1 ? " deuce" : " deuces"));
    for (const std::string &text : general)
        addLine(text);
    lines.push_back("a pair");
    for (int d = 3; d >= 0; --d)
        for (const std::string &text : sections[d]) {
            const bool natural = text.find("natural") != std::string::npos || text == "a pair" || text == "two pairs";
            addLine(natural ? text : prefix(d) + text);
        }
    const char *const names = "23456789TJQKA";
    const bool all = use == QualifierUse::All;
    for (int d = 0; d <= 2; ++d)
        for (int a = 12; a >= 1; --a)
            for (int b = a - 1; b >= 1 && b >= a - 4; --b)
                if (d > 0 || b >= 8) {
                    const std::string named = prefix(d) + names[a] + names[b] + " suited";
                    add(named, true, true, 0);
                    if (all)
                        lines.push_back(named + ", no flush penalty, no straight penalty");
                }
    // Finer lines for one deuce: three natural cards in a row to a straight (5-6-7 with a deuce,
    // not 4-5-7), and 5-4-3 suited to a straight flush.
    if (all) {
        addLine(prefix(1) + "4 to a straight with no gaps");
        add(prefix(1) + "543 suited", true, true, 0);
    }
    // Three deuces and a pair: five of a kind, worth keeping for some ranks only.
    for (int a = 12; a >= 1; --a)
        lines.push_back(prefix(3) + names[a] + names[a]);
    // The straight flush draws to the wheel, which count no straight (its 2 is a deuce).
    for (int d = 0; d <= 2; ++d)
        for (const char *wheel : {"A543", "A54", "A53", "A43", "A5", "A4", "A3"})
            if (d + static_cast<int>(std::string_view(wheel).size()) == 4 || (d == 0 && std::string_view(wheel).size() == 3))
                add(prefix(d) + wheel + " suited", true, false, 0);
    if (!all)
        return;
    // Where one discarded card tips the balance: low suited cards without deuces, held only when
    // nothing spoils them; one deuce with low suited connectors or three cards in a row, without
    // a discard of a given rank (threes up: the deuces are wild).
    for (int a = 11; a >= 4; --a)
        for (int b = std::min(a - 1, 7); b >= 3 && b >= a - 4; --b)
            lines.push_back(prefix(0) + names[a] + names[b] + " suited, no flush penalty, no straight penalty");
    for (int a = 8; a >= 2; --a)
        for (int r = 2; r <= 13; ++r)
            if (StraightRanks(3u << (a - 1)) >> (r - 1) & 1u)
                lines.push_back(prefix(1) + names[a] + names[a - 1] + " suited, no flush penalty, no " + RankWord(r) + " penalty");
    for (int r = 2; r <= 13; ++r)
        lines.push_back(prefix(1) + "4 to a straight with no gaps, no " + RankWord(r) + " penalty");
}

// Lines for tables that pay four of a kind by rank: the four with a kicker that raises the pay,
// the four and three of each group ("three aces" can beat a full house); and the draws that the
// richer flushes and straights of these tables make worth holding.
template <typename Add>
void BonusLines(const ChartGame &game, QualifierUse use, std::vector<std::string> &lines, Add add)
{
    if (game.Quads.empty())
        return;
    for (const ChartQuads &quads : game.Quads)
        for (std::uint16_t kicker : quads.Kickers)
            lines.push_back("four " + RankGroupText(quads.Ranks) + " with " + KickerText(kicker));
    for (const ChartQuads &quads : game.Quads)
        lines.push_back("four " + RankGroupText(quads.Ranks));
    for (const ChartQuads &quads : game.Quads)
        lines.push_back("three " + RankGroupText(quads.Ranks));
    for (int h = 0; h <= 1; ++h)
        add("3 to a flush with " + std::to_string(h) + " high card" + (h == 1 ? "" : "s"), true, false, 0);
    for (int a = 13; a > game.LowestHighRank && game.LowestHighRank > 9; --a)
        for (int b = a - 1; b >= game.LowestHighRank; --b)
            add(Ranks({a, b, 9}) + " unsuited", false, true, 0);
    // An ace alone beats an unsuited ace and king, queen or jack unless a discard has its suit.
    if (use != QualifierUse::None)
        for (int a = 13; a >= game.LowestHighRank; --a)
            for (const char *condition : {", no flush penalty", ", with a flush penalty"})
                lines.push_back(Ranks({a}) + condition);
    // Finer: a discarded ten of another suit costs the ace and king, queen or jack more than the
    // ace alone; and these beside a discarded high card, which leaves the hand to the lines for
    // two high cards.
    if (use == QualifierUse::All)
        for (int a = 13; a >= game.LowestHighRank; --a) {
            lines.push_back(Ranks({a}) + ", with an unsuited 10");
            for (int r = 13; r >= game.LowestHighRank; --r)
                if (r != a)
                    for (const char *condition : {", no flush penalty", ", with an unsuited 10"})
                        lines.push_back(Ranks({a}) + condition + ", no " + RankWord(r) + " penalty");
        }
    // The ace and a king, queen or jack of other suits beat the ace alone when a discard has the
    // ace's suit, unless a ten of another suit is discarded.
    if (use == QualifierUse::All)
        for (int b = 12; b >= game.LowestHighRank; --b) {
            const std::string base = Ranks({13, b}) + " unsuited, with a flush penalty on the A, no unsuited 10 to the A";
            lines.push_back(base);
            for (int r = 12; r >= game.LowestHighRank; --r)
                if (r != b)
                    lines.push_back(base + ", no " + RankWord(r) + " penalty");
        }
}

// The candidate lines, best kinds first (the order breaks ties in the search).
std::vector<std::string> Library(const ChartGame &game, QualifierUse use)
{
    std::vector<std::string> lines;
    const bool penalties = use != QualifierUse::None, all = use == QualifierUse::All;
    auto add = [&](const std::string &base, bool suited, bool straight, std::uint16_t penaltyRanks,
                   std::uint16_t pairedRanks = 0) {
        penaltyRanks = static_cast<std::uint16_t>(penaltyRanks | pairedRanks);
        lines.push_back(base);
        if (!penalties)
            return;
        std::vector<std::string> conditions;
        if (suited)
            conditions.insert(conditions.end(), {"no flush penalty", "with a flush penalty"});
        if (straight)
            conditions.insert(conditions.end(), {"no straight penalty", "with a straight penalty"});
        for (int r = 1; r <= 13; ++r)
            if (penaltyRanks >> (r - 1) & 1u) {
                conditions.push_back("no " + RankWord(r) + " penalty");
                if (all && suited)
                    conditions.push_back("no unsuited " + RankWord(r));
            }
        for (const std::string &condition : conditions)
            lines.push_back(base + ", " + condition);
        if (all && suited && straight)
            for (int r = 1; r <= 13; ++r)
                if (penaltyRanks >> (r - 1) & 1u)
                    lines.push_back(base + ", no flush penalty, no " + RankWord(r) + " penalty");
        if (all && straight)
            for (int r = 1; r <= 13; ++r)
                if (pairedRanks >> (r - 1) & 1u)
                    lines.push_back(base + ", no straight penalty, no " + RankWord(r) + " penalty");
    };
    if (game.DeucesWild) {
        WildLibrary(use, lines, add);
        return lines;
    }
    for (const char *made : {"royal flush", "straight flush", "four of a kind", "full house", "flush", "straight",
             "three of a kind", "two pairs", "high pair", "low pair"})
        lines.push_back(made);
    for (int r = 13; r >= 1; --r)
        lines.push_back(Ranks({r, r}));
    BonusLines(game, use, lines, add);
    lines.push_back("4 to a royal flush");
    add("3 to a royal flush", true, false, 0);
    const int high = game.LowestHighRank;
    auto around = [](std::initializer_list<int> ranks) {
        unsigned held = 0;
        for (int r : ranks)
            held |= 1u << (r - 1);
        return StraightRanks(held);
    };
    // A discarded card that pairs a held one below the paying pairs (the ten of "AKT suited" with
    // a pair of tens) counts against the draw too.
    auto paired = [&](std::initializer_list<int> ranks) {
        std::uint16_t out = 0;
        for (int r : ranks)
            if (r < game.LowestHighRank)
                out = static_cast<std::uint16_t>(out | 1u << (r - 1));
        return out;
    };
    for (int a = 13; a >= 9; --a)
        for (int b = a - 1; b >= 9; --b)
            for (int c = b - 1; c >= 9; --c)
                add(Ranks({a, b, c}) + " suited", true, true, around({a, b, c}), paired({a, b, c}));
    add("4 to a straight flush", true, false, 0);
    lines.push_back("4 to an outside straight flush");
    lines.push_back("4 to an inside straight flush");
    for (int h = 0; h <= 2; ++h)
        for (int g = 0; g <= 2; ++g) {
            const std::string base = "3 to a straight flush with " + std::to_string(h) + " high card"
                + (h == 1 ? "" : "s") + " and " + std::to_string(g) + " gap" + (g == 1 ? "" : "s");
            add(base, true, false, 0);
            // Where a high card alone is worth much (four aces in the bonus tables), a discard
            // that fills a gap tips the balance.
            if (all && !game.Quads.empty())
                for (const char *conditions : {", no straight penalty", ", no flush penalty, no straight penalty"})
                    lines.push_back(base + conditions);
        }
    if (!penalties)
        lines.push_back("3 to a straight flush");
    add("4 to a flush", true, false, 0);
    for (int h = 0; h <= 3; ++h)
        add("4 to a flush with " + std::to_string(h) + " high card" + (h == 1 ? "" : "s"), true, false, 0);
    add("3 to a flush with 2 high cards", true, false, 0);
    lines.push_back("4 to an outside straight");
    for (int h = 0; h <= 3; ++h)
        add("4 to an outside straight with " + std::to_string(h) + " high card" + (h == 1 ? "" : "s"), false, false, 0);
    lines.push_back("4 to an inside straight");
    for (int h = 0; h <= 4; ++h)
        add("4 to an inside straight with " + std::to_string(h) + " high card" + (h == 1 ? "" : "s"), false, false, 0);
    // Named cards: ten and up, two or three of them, suited and not; one high card.
    for (int a = 13; a >= 9; --a)
        for (int b = a - 1; b >= 9; --b) {
            if (b < high && a < high)
                continue;
            add(Ranks({a, b}) + " suited", true, true, around({a, b}));
            if (b >= high)
                add(Ranks({a, b}) + " unsuited", false, true, around({a, b}));
        }
    for (int a = 13; a >= high; --a)
        for (int b = a - 1; b >= high; --b)
            for (int c = b - 1; c >= high; --c)
                add(Ranks({a, b, c}) + " unsuited", false, true, around({a, b, c}));
    if (high <= 10)
        lines.push_back("AKQJ unsuited");
    // Without qualifiers, high cards by their number, the lowest of several: one line where the
    // named cards would take several. (With penalties the search does better with named cards.)
    if (!penalties)
        for (const char *cards : {"2 suited high cards", "2 unsuited high cards", "2 high cards",
                 "3 unsuited high cards", "1 high card"})
            lines.push_back(std::string(cards) + ", the lowest");
    for (int a = 13; a >= high; --a)
        add(Ranks({a}), false, true, around({a}));
    return lines;
}

struct Library_ {
    std::vector<ChartLine> Atoms;
    std::vector<int> BaseOf;                     // per atom
    std::vector<Alternative> Bases;              // the pattern of each base, no conditions
    std::vector<std::vector<int>> AtomsOfBase;
    std::array<std::vector<int>, 6> BasesBySize;        // bases other than named ranks
    std::map<std::uint64_t, std::vector<int>> NamedBases;  // by rank counts
};

bool BuildLibrary(const ChartGame &game, QualifierUse use, Library_ &library, std::string &error)
{
    std::map<std::string, int> baseIndex;
    for (const std::string &text : Library(game, use)) {
        ChartLine line;
        ChartError parseError;
        if (!ParseChartLine(text, game, line, parseError)) {
            error = "candidate line \"" + text + "\": " + parseError.Message;
            return false;
        }
        const std::string base = text.substr(0, text.find(','));
        auto [at, added] = baseIndex.emplace(base, static_cast<int>(library.Bases.size()));
        if (added) {
            Alternative alternative;
            alternative.What = line.Alternatives[0].What;
            library.Bases.push_back(alternative);
            library.AtomsOfBase.emplace_back();
            const Pattern &p = alternative.What;
            if (p.Kind == PatternKind::Named)
                library.NamedBases[p.Ranks[0]].push_back(at->second);
            else
                library.BasesBySize[static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(line.HoldSizes)))]
                    .push_back(at->second);
        }
        library.AtomsOfBase[static_cast<std::size_t>(at->second)].push_back(static_cast<int>(library.Atoms.size()));
        library.BaseOf.push_back(at->second);
        library.Atoms.push_back(std::move(line));
    }
    return true;
}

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

void MatchClasses(const ChartGame &game, const DealClasses &classes, const Library_ &library, std::size_t from,
    std::size_t to, std::vector<std::uint32_t> &counts, std::vector<std::uint16_t> &atoms, std::vector<std::int64_t> &values)
{
    const std::size_t atomCount = library.Atoms.size();
    std::vector<std::int64_t> value(atomCount);
    std::vector<std::uint32_t> seen(atomCount, 0);
    std::vector<std::uint32_t> matched(atomCount, 0);  // for lines that take the lowest hold
    std::vector<std::uint16_t> touched;
    std::array<HoldFacts, 32> holds;
    for (std::size_t c = from; c < to; ++c) {
        DescribeHolds(classes.Hands[c], game, holds);
        const auto &holdValues = classes.Values[c];
        touched.clear();
        const std::uint32_t stamp = static_cast<std::uint32_t>(c + 1);
        auto tryBase = [&](int base, const HoldFacts &hold) {
            if (!Matches(library.Bases[static_cast<std::size_t>(base)], hold, game))
                return;
            for (int atom : library.AtomsOfBase[static_cast<std::size_t>(base)]) {
                const Alternative &alternative = library.Atoms[static_cast<std::size_t>(atom)].Alternatives[0];
                if (!alternative.Conditions.empty() && !Matches(alternative, hold, game))
                    continue;
                const std::int64_t v = holdValues[hold.Bits];
                if (library.Atoms[static_cast<std::size_t>(atom)].TakesLowest) {
                    if (seen[static_cast<std::size_t>(atom)] != stamp) {
                        seen[static_cast<std::size_t>(atom)] = stamp;
                        matched[static_cast<std::size_t>(atom)] = 0;
                        touched.push_back(static_cast<std::uint16_t>(atom));
                    }
                    matched[static_cast<std::size_t>(atom)] |= 1u << hold.Bits;
                    continue;
                }
                if (seen[static_cast<std::size_t>(atom)] != stamp) {
                    seen[static_cast<std::size_t>(atom)] = stamp;
                    value[static_cast<std::size_t>(atom)] = v;
                    touched.push_back(static_cast<std::uint16_t>(atom));
                } else if (value[static_cast<std::size_t>(atom)] != v) {
                    value[static_cast<std::size_t>(atom)] = Forbidden;
                }
            }
        };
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
        std::sort(touched.begin(), touched.end());
        counts.push_back(static_cast<std::uint32_t>(touched.size()));
        for (std::uint16_t atom : touched) {
            atoms.push_back(atom);
            values.push_back(value[atom]);
        }
    }
}

Entries MatchAll(const ChartGame &game, const DealClasses &classes, const Library_ &library)
{
    const std::size_t size = classes.Size();
    std::vector<std::uint32_t> counts[2];
    std::vector<std::uint16_t> atoms[2];
    std::vector<std::int64_t> values[2];
    std::thread helper([&] { MatchClasses(game, classes, library, size / 2, size, counts[1], atoms[1], values[1]); });
    MatchClasses(game, classes, library, 0, size / 2, counts[0], atoms[0], values[0]);
    helper.join();

    Entries e;
    e.ClassStart.reserve(size + 1);
    e.ClassStart.push_back(0);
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
    e.AtomStart.assign(atomCount + 1, 0);
    for (std::uint16_t atom : e.Atom)
        ++e.AtomStart[atom + 1u];
    for (std::size_t a = 0; a < atomCount; ++a)
        e.AtomStart[a + 1] += e.AtomStart[a];
    e.AtomEntries.resize(e.Atom.size());
    std::vector<std::uint32_t> fill(e.AtomStart.begin(), e.AtomStart.end() - 1);
    for (std::uint32_t i = 0; i < e.Atom.size(); ++i)
        e.AtomEntries[fill[e.Atom[i]]++] = i;
    e.AtomClass.resize(e.Atom.size());
    e.AtomValue.resize(e.Atom.size());
    for (std::size_t k = 0; k < e.AtomEntries.size(); ++k) {
        e.AtomClass[k] = e.ClassOf[e.AtomEntries[k]];
        e.AtomValue[k] = e.Value[e.AtomEntries[k]];
    }
    return e;
}

std::string Plural(int count, const char *word)
{
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// "3 to a straight flush" lines by high cards (index) and gaps (bits): the gaps of one count of
// high cards in ranges ("with 1 high card and 0-1 gaps"), or the whole pattern when all are in.
std::string StraightFlushText(const std::array<unsigned, 3> &gaps)
{
    if (gaps[0] == 7u && gaps[1] == 7u && gaps[2] == 7u)
        return "3 to a straight flush";
    std::string text;
    for (int high = 0; high <= 2; ++high)
        for (int g = 0; g <= 2; ++g) {
            if (!(gaps[static_cast<std::size_t>(high)] >> g & 1u) || (g > 0 && gaps[static_cast<std::size_t>(high)] >> (g - 1) & 1u))
                continue;
            int last = g;
            while (last < 2 && gaps[static_cast<std::size_t>(high)] >> (last + 1) & 1u)
                ++last;
            text += (text.empty() ? "" : " or ") + std::string("3 to a straight flush with ") + Plural(high, "high card")
                + " and " + (last == g ? Plural(g, "gap") : std::to_string(g) + "-" + std::to_string(last) + " gaps");
        }
    return text;
}

// The text of a line of a made chart: its candidate lines in the library's order (made hands
// first, higher ranks first), named ranks of one kind together ("KQ/KJ/QJ suited"), and named
// ranks that make up a whole kind as that kind ("AA/KK/QQ/JJ" is "high pair"). The candidate
// lines of a group never decide differently, so their order within it changes nothing.
std::string GroupText(std::vector<int> group, const Library_ &library, const ChartGame &game)
{
    std::string highPairs, lowPairs, highCards, royals;
    const auto add = [](std::string &list, const std::string &ranks) {
        if (!list.empty())
            list += '/';
        list += ranks;
    };
    for (int r = 13; r >= 1; --r) {
        add(r >= game.LowestHighRank ? highPairs : lowPairs, Ranks({r, r}));
        if (r >= game.LowestHighRank)
            add(highCards, Ranks({r}));
    }
    for (int a = 13; a >= 9; --a)
        for (int b = a - 1; b >= 9; --b)
            for (int c = b - 1; c >= 9; --c)
                add(royals, Ranks({a, b, c}));
    const std::map<std::string, std::string> kinds = {{highPairs, "high pair"}, {lowPairs, "low pair"},
        {highCards, "1 high card"}, {royals + " suited", "3 to a royal flush"}};

    std::sort(group.begin(), group.end());
    struct Piece {
        std::string Lead, Ranks, Rest;  // the deuces ("1 deuce with "), the named ranks (empty: not named), the rest
    };
    std::vector<Piece> pieces;
    std::array<unsigned, 3> straightFlushGaps{};
    for (int atom : group) {
        const ChartLine &line = library.Atoms[static_cast<std::size_t>(atom)];
        const Alternative &alternative = line.Alternatives[0];
        const Pattern &what = alternative.What;
        if (what.Kind == PatternKind::ToStraightFlush && what.Cards == 3 && alternative.Conditions.empty()
            && what.HighCards.Given() && what.Gaps.Given()) {
            if (straightFlushGaps == std::array<unsigned, 3>{})
                pieces.push_back({});  // its place
            straightFlushGaps[static_cast<std::size_t>(what.HighCards.Low)] |= 1u << what.Gaps.Low;
            continue;
        }
        if (what.Kind != PatternKind::Named) {
            pieces.push_back({"", "", line.Text});
            continue;
        }
        // Named cards with the same words before and after them share them: "KQ/KJ suited, no 10
        // penalty", "1 deuce with KQ/KJ suited" (a wild game's named cards follow their deuces).
        const std::size_t with = game.DeucesWild ? line.Text.find(" with ") : std::string::npos;
        const std::size_t start = with == std::string::npos ? 0 : with + 6;
        const std::size_t space = line.Text.find_first_of(" ,", start);
        Piece piece{line.Text.substr(0, start), line.Text.substr(start, space - start),
            space == std::string::npos ? "" : line.Text.substr(space)};
        auto same = std::find_if(pieces.begin(), pieces.end(), [&](const Piece &other) {
            return !other.Ranks.empty() && other.Lead == piece.Lead && other.Rest == piece.Rest;
        });
        if (same == pieces.end())
            pieces.push_back(std::move(piece));
        else
            same->Ranks += "/" + piece.Ranks;
    }
    std::string text;
    for (const Piece &piece : pieces) {
        const auto kind = kinds.find(piece.Ranks + piece.Rest);
        text += (text.empty() ? "" : " or ")
            + (piece.Ranks.empty() && piece.Rest.empty() ? StraightFlushText(straightFlushGaps)
                   : kind != kinds.end() && piece.Lead.empty() ? kind->second
                                                              : piece.Lead + piece.Ranks + piece.Rest);
    }
    return text;
}

class Search {
public:
    Search(const DealClasses &classes, const Library_ &library, const Entries &entries)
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
        savedAt_.assign(classes.Size(), 0);
    }

    std::int64_t Score() const { return score_; }
    void Limit(int lines) { limit_ = lines; }
    const std::vector<int> &Order() const { return order_; }

    // Inserts the best line while it gains and the chart stays within its limit.
    void Grow()
    {
        while (true) {
            const auto [gain, atom, place] = BestInsertion();
            if (atom < 0 || gain <= 0)
                return;
            Insert(atom, place);
        }
    }

    // One pass of: take a line out, put the best line in; kept when the chart gains.
    bool Improve()
    {
        bool improved = false;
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
                Keep();
                improved |= score_ > before;
                --i;  // the line gave nothing
            } else {
                Rollback();
            }
        }
        Grow();
        return improved;
    }

    // The chart made of these lines, in this order.
    // (What decides each deal depends on the lines and their order alone, so the lines the two
    // charts begin with stay.)
    void Restore(const std::vector<int> &order)
    {
        std::size_t same = 0;
        while (same < order.size() && same < order_.size() && order[same] == order_[same])
            ++same;
        while (order_.size() > same)
            Remove(order_.size() - 1);
        for (std::size_t k = same; k < order.size(); ++k)
            Insert(order[k], static_cast<int>(k));
    }

    // Every candidate line, by the mean value of the holds it matches, most first: were every
    // line worth the same on every deal, this order would be best.
    void StartWithAll()
    {
        const std::size_t atomCount = library_.Atoms.size();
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
        std::stable_sort(atoms.begin(), atoms.end(), [&](int x, int y) {
            const std::size_t a = static_cast<std::size_t>(x), b = static_cast<std::size_t>(y);
            return sum[a] * weight[b] > sum[b] * weight[a];
        });
        for (int atom : atoms)
            Insert(atom, static_cast<int>(order_.size()));
    }

    // Takes out the lines that cost least for each line saved, until the chart is within its
    // limit: one line, or several that a more general line can stand for.
    void Prune()
    {
        while (!order_.empty() && !WithinLimit()) {
            // What taking out each line costs: its classes fall to their next line.
            std::vector<std::int64_t> loss(library_.Atoms.size(), 0);
            for (std::size_t c = 0; c < classes_.Size(); ++c) {
                if (state_[c].Winner < 0)
                    continue;
                const int first = WinnerPos(c);
                int next = NotInChart;
                std::int64_t nextValue = classes_.Values[c][0];
                for (std::uint32_t i = e_.ClassStart[c]; i < e_.ClassStart[c + 1]; ++i) {
                    const int p = pos_[e_.Atom[i]];
                    if (p > first && p < next) {
                        next = p;
                        nextValue = e_.Value[i];
                    }
                }
                loss[e_.Atom[static_cast<std::size_t>(state_[c].Winner)]] += state_[c].Weight * (ClassValue(c) - nextValue);
            }
            // A line of its own saves a line; one of several on a line only when it gives nothing.
            const std::vector<std::vector<int>> groups = Groups();
            const int lines = static_cast<int>(groups.size()) + 1;
            std::int64_t bestCost = std::numeric_limits<std::int64_t>::max(), bestSaved = 1;
            int cheapest = -1, cheapestShared = -1;
            std::int64_t sharedCost = std::numeric_limits<std::int64_t>::max();
            for (const std::vector<int> &group : groups)
                for (int atom : group) {
                    const std::int64_t cost = loss[static_cast<std::size_t>(atom)];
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
                const std::int64_t cost = ReplacementCost(static_cast<int>(g), covered, after);
                const std::int64_t saved = lines - after;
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
            for (std::size_t i = covered.size(); i-- > 0;)
                Remove(static_cast<std::size_t>(covered[i]));
            Insert(bestGeneral, BestPlace(bestGeneral).Place);
        }
    }

    // One pass of: put a narrower line in place of a line, and the line itself at its best place
    // (after the narrower one, where the exceptions fall); kept when the chart gains.
    bool Specialise()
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
                Remove(static_cast<std::size_t>(place) + 1);
                const Candidate again = BestPlace(atom);
                if (again.Gain > 0)
                    Insert(atom, again.Place);
                if (score_ > before && WithinLimit()) {
                    Keep();
                    improved = true;
                    break;
                }
                Rollback();
            }
        }
        return improved;
    }

    // One pass of: put in place of a line two narrower lines, the first where it stood and the
    // second at its best place ("KT suited, no flush penalty" then "KT suited, no 9 penalty");
    // kept when the chart gains within its limit.
    bool SpecialiseTwice()
    {
        bool improved = false;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const int general = order_[i];
            const std::vector<int> narrower = Narrower(general, false);
            if (narrower.size() < 2)
                continue;
            const std::int64_t before = score_;
            bool kept = false;
            for (int first : narrower) {
                Mark();
                Insert(first, static_cast<int>(i));
                Remove(i + 1);
                Candidate best;
                for (int second : narrower)
                    if (second != first) {
                        const Candidate c = BestPlace(second);
                        if (c.Gain > best.Gain)
                            best = c;
                    }
                if (best.Atom >= 0 && score_ + best.Gain > before) {
                    Insert(best.Atom, best.Place);
                    if (WithinLimit()) {
                        Keep();
                        kept = true;
                        break;
                    }
                }
                Rollback();
            }
            improved |= kept;
        }
        return improved;
    }

    // One pass of: put in place of a line one with the same pattern and other conditions, and a
    // second of them at its best place ("KT suited, no flush penalty" beside "KT suited, no
    // straight penalty", one line); kept when the chart gains within its limit.
    bool ReplaceBySiblings()
    {
        bool improved = false;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const int line = order_[i];
            const std::vector<int> &siblings = library_.AtomsOfBase[static_cast<std::size_t>(library_.BaseOf[static_cast<std::size_t>(line)])];
            if (siblings.size() < 2)
                continue;
            const std::int64_t before = score_;
            bool kept = false;
            for (int first : siblings) {
                if (first == line || pos_[static_cast<std::size_t>(first)] != NotInChart)
                    continue;
                Mark();
                Insert(first, static_cast<int>(i));
                Remove(i + 1);
                Candidate best;
                for (int second : siblings)
                    if (second != first && pos_[static_cast<std::size_t>(second)] == NotInChart) {
                        const Candidate c = BestPlace(second);
                        if (c.Gain > best.Gain)
                            best = c;
                    }
                if (score_ > before && WithinLimit()) {
                    Keep();
                    kept = true;
                    break;
                }
                if (best.Atom >= 0 && score_ + best.Gain > before) {
                    Insert(best.Atom, best.Place);
                    if (WithinLimit()) {
                        Keep();
                        kept = true;
                        break;
                    }
                }
                Rollback();
            }
            improved |= kept;
        }
        return improved;
    }

    // One pass of: put in place of a general line the plain lines of named cards it stands for
    // ("3 to a royal flush" as AKQ, AKJ, ... suited), refine those, keep it when the chart gains
    // within its limit. This reaches exceptions that a single line moved or replaced cannot.
    bool Split()
    {
        bool improved = false;
        for (std::size_t i = 0; i < order_.size(); ++i) {
            const int general = order_[i];
            const std::vector<int> parts = Narrower(general, true);
            if (parts.size() < 2)
                continue;
            const std::int64_t before = score_;
            Mark();
            Remove(i);
            for (std::size_t k = 0; k < parts.size(); ++k)
                Insert(parts[k], static_cast<int>(i + k));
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

    // Neighbouring lines in the library's order wherever that changes no deal's value and the
    // chart's lines are no more: ties in the search leave them in any order.
    void Tidy()
    {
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

    // Lines that decide no deal.
    void DropDeadLines()
    {
        std::vector<std::int64_t> decided(library_.Atoms.size(), 0);
        for (std::size_t c = 0; c < classes_.Size(); ++c)
            if (state_[c].Winner >= 0)
                decided[e_.Atom[static_cast<std::size_t>(state_[c].Winner)]] += state_[c].Weight;
        for (std::size_t i = order_.size(); i-- > 0;)
            if (decided[static_cast<std::size_t>(order_[i])] == 0)
                Remove(i);
    }

    // The chart's lines: neighbours share a line wherever that changes no deal's hold value (on
    // every deal one of them decides, the others of them that match take holds of the same value).
    std::vector<std::vector<int>> Groups() const
    {
        const std::size_t lines = order_.size();
        std::vector<int> mustBreak(lines, NotInChart);  // a line from here must end before
        SettleConflicts();
        // The classes by their deciding line and its conflict, brought up to date.
        const std::size_t width = library_.Atoms.size() + 2;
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
            if (groups.empty() || static_cast<int>(i) >= limit) {
                groups.push_back({});
                limit = NotInChart;
            }
            groups.back().push_back(order_[i]);
            limit = std::min(limit, mustBreak[i]);
        }
        return groups;
    }

    // Lines of the chart, "discard everything" included.
    int LineCount() const { return static_cast<int>(Groups().size()) + 1; }
    // Whether they are within the limit; without grouping them when there are few enough anyway.
    bool WithinLimit() const { return static_cast<int>(order_.size()) + 1 <= limit_ || LineCount() <= limit_; }

private:
    // The place of the line deciding a class ("discard everything" after the last), its value.
    int WinnerPos(std::size_t c) const { return pos_[state_[c].Atom]; }
    // The atom that stands for no line at all: its place is NotInChart.
    std::uint16_t NoLine() const { return static_cast<std::uint16_t>(library_.Atoms.size() + 1); }
    // Whether a line below the deciding one, matching with this value, must not share its line.
    static bool Differs(std::int64_t value, std::int64_t deciding) { return value != deciding || deciding == Forbidden; }

    // For a scan of the classes in a list, at its k-th: fetches the states of the classes further
    // on and where their entries start, and nearer, their entries, whose values are compared.
    void PrefetchClass(const std::vector<std::uint32_t> &list, std::size_t k) const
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

    // The first line after the deciding one that matches the class with a hold of another value.
    void FindConflict(std::size_t c) const
    {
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
    std::int64_t ClassValue(std::size_t c) const { return state_[c].Value; }
    void SetWinner(std::size_t c, std::int32_t entry)
    {
        SetWinner(c, entry, entry < 0 ? static_cast<std::uint16_t>(library_.Atoms.size()) : e_.Atom[static_cast<std::size_t>(entry)],
            entry < 0 ? classes_.Values[c][0] : e_.Value[static_cast<std::size_t>(entry)]);
    }
    // The same with the entry's atom and value at hand.
    void SetWinner(std::size_t c, std::int32_t entry, std::uint16_t atom, std::int64_t value)
    {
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

    // Covers(g, a): wherever a matches, g matches too with a hold of the same value, or with
    // holds of different values (where g must not decide; what a replacement costs says so).
    bool Covers(int g, int a) const
    {
        const std::size_t words = (library_.Atoms.size() + 63) / 64;
        return covers_[static_cast<std::size_t>(g) * words + static_cast<std::size_t>(a) / 64] >> (a % 64) & 1u;
    }

    void BuildCovers()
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

    // What replacing the lines at the given places (ascending) by g at its best place costs, and
    // the chart's lines then.
    std::int64_t ReplacementCost(int g, const std::vector<int> &places, int &lines)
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
    int LinesWith(int atom, int place)
    {
        Mark();
        Insert(atom, place);
        const int lines = LineCount();
        Rollback();
        return lines;
    }

    struct Candidate {
        std::int64_t Gain = 0;
        int Atom = -1, Place = 0;
    };

    // The best place for an atom outside the chart, and what it gains there.
    Candidate BestPlace(int atom) const
    {
        std::vector<std::int64_t> diff(order_.size() + 1);
        return BestPlace(static_cast<std::size_t>(atom), diff);
    }

    Candidate BestPlace(std::size_t a, std::vector<std::int64_t> &diff) const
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
        for (int k = lines; k >= 0; --k) {
            sum += diff[static_cast<std::size_t>(k)];
            if (sum > candidate.Gain) {
                candidate.Gain = sum;
                candidate.Place = k;
            }
        }
        return candidate;
    }

    // For each atom outside the chart, its best place; the best of those that keep the chart
    // within its limit.
    Candidate BestInsertion()
    {
        const std::size_t atomCount = library_.Atoms.size();
        RefreshGains();
        std::vector<Candidate> best(atomCount);
        for (std::size_t a = 0; a < atomCount; ++a) {
            if (pos_[a] != NotInChart || e_.AtomStart[a + 1] == e_.AtomStart[a])
                continue;
            // Places from "discard everything" up: the gains of the classes each line decides.
            const std::int64_t *row = &gains_[a * (atomCount + 1)];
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
        std::sort(ranked.begin(), ranked.end(), [&](int x, int y) {
            return best[static_cast<std::size_t>(x)].Gain != best[static_cast<std::size_t>(y)].Gain
                ? best[static_cast<std::size_t>(x)].Gain > best[static_cast<std::size_t>(y)].Gain
                : x < y;
        });
        for (int a : ranked)
            if (static_cast<int>(order_.size()) + 2 <= limit_ || LinesWith(a, best[static_cast<std::size_t>(a)].Place) <= limit_)
                return best[static_cast<std::size_t>(a)];
        return {};
    }

    // The lines outside the chart that a line stands for; only plain named cards if asked.
    std::vector<int> Narrower(int general, bool plainNamed) const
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

    void Renumber()
    {
        for (std::size_t i = 0; i < order_.size(); ++i)
            pos_[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
        pos_[library_.Atoms.size()] = static_cast<int>(order_.size());
    }

    void Insert(int atom, int place)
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
            if (state_[c].Stale) {
                if (WinnerPos(c) >= place) {
                    score_ += state_[c].Weight * (value - ClassValue(c));
                    SetWinner(c, static_cast<std::int32_t>(entry), line, value);
                }
            } else if (WinnerPos(c) >= place) {
                // The line decides now; the one that did comes next, and with it what followed.
                Save(c);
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

    void Remove(std::size_t index)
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
                if (state_[c].Conflict == atom)
                    MarkStale(c);
                continue;
            }
            score_ -= state_[c].Weight * e_.AtomValue[k];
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
            MarkStale(c);
        }
    }

    // Adds (sign 1) or takes out (-1) what each atom matching the class would gain there over the
    // line deciding it: gains_[atom][line], the line by its atom ("discard everything": the
    // atom count).
    void AddGains(std::size_t c, std::uint16_t line, std::int64_t value, std::int64_t sign)
    {
        const std::size_t stride = library_.Atoms.size() + 1;
        const std::int64_t weight = sign * state_[c].Weight;
        for (std::uint32_t i = e_.ClassStart[c]; i < e_.ClassStart[c + 1]; ++i)
            gains_[e_.Atom[i] * stride + line] += weight * (e_.Value[i] - value);
    }

    // Brings gains_ up to date with the classes whose deciding line changed since.
    void RefreshGains()
    {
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

    // The class's conflict is found again when the lines are next grouped.
    // The class's deciding line or its conflict changed: counted again in pairs_ when grouping.
    void TouchPair(std::size_t c)
    {
        if (!state_[c].PairListed) {
            state_[c].PairListed = 1;
            pairList_.push_back(static_cast<std::uint32_t>(c));
        }
    }

    // Trials: Mark() before a change that may not stay; Keep() when it stays, Rollback() to
    // bring back the chart as it was at the mark without looking for the deciding lines again.
    // Marks nest: what a trial inside a trial keeps, the outer one can still take back.
    void Mark()
    {
        SettleConflicts();  // what the journal keeps is then never stale
        marks_.push_back({journal_.size(), order_, score_, ++markId_});
    }

    void Keep()
    {
        marks_.pop_back();
        if (marks_.empty())
            journal_.clear();
    }

    void Rollback()
    {
        Trial &trial = marks_.back();
        for (std::size_t k = journal_.size(); k-- > trial.JournalSize;) {
            const std::uint32_t c = journal_[k].Class;
            const ClassState &old = journal_[k].State;
            ClassState &state = state_[c];
            state.Value = old.Value;
            state.Winner = old.Winner;
            state.Atom = old.Atom;
            state.Conflict = old.Conflict;
            state.Stale = 0;
            TouchPair(c);
            if (!state.Changed) {
                state.Changed = 1;
                changedList_.push_back(c);
            }
        }
        journal_.resize(trial.JournalSize);
        for (int atom : order_)
            pos_[static_cast<std::size_t>(atom)] = NotInChart;
        order_ = std::move(trial.Order);
        Renumber();
        score_ = trial.Score;
        Keep();  // the mark itself goes
    }

    // The conflicts of the classes marked stale, found again.
    void SettleConflicts() const
    {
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

    // The class's state as it was at the last mark, kept before its first change since.
    void Save(std::size_t c) const
    {
        if (marks_.empty() || savedAt_[c] == marks_.back().Id)
            return;
        savedAt_[c] = marks_.back().Id;
        journal_.push_back({static_cast<std::uint32_t>(c), state_[c]});
    }

    void MarkStale(std::size_t c)
    {
        TouchPair(c);
        if (!state_[c].Stale) {
            state_[c].Stale = 1;
            staleList_.push_back(static_cast<std::uint32_t>(c));
        }
    }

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
    mutable std::vector<ClassState> state_;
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
    mutable std::vector<Saved> journal_;
    mutable std::vector<std::uint32_t> savedAt_;  // per class: the mark it was last saved for
    mutable std::vector<std::uint32_t> staleList_;
    // Classes by their deciding line and its conflict ((atoms + 1) x (atoms + 2)): for grouping.
    mutable std::vector<std::int32_t> pairs_;
    mutable std::vector<std::uint32_t> pairList_;
    // What inserting each atom gains, by the line that decides the classes now: atoms x (atoms + 1),
    // kept as of the deciding lines in applied_ and brought up to date when asked.
    std::vector<std::int64_t> gains_;
    std::vector<std::uint16_t> applied_;
    std::vector<std::int64_t> appliedValue_;
    std::vector<std::uint32_t> changedList_;
    std::int64_t score_ = 0;
    std::vector<std::uint64_t> covers_;
};

}  // namespace

bool TierLimits(std::string_view tier, ChartLimits &limits)
{
    if (tier == "beginner")
        limits = {20, QualifierUse::None};
    else if (tier == "intermediate")
        limits = {25, QualifierUse::Penalties};
    else if (tier == "expert")
        limits = {40, QualifierUse::All};
    else
        return false;
    return true;
}

bool GenerateChart(const ChartGame &game, const DealClasses &classes, const ChartLimits &limits, Chart &chart,
    std::string &error, const ChartProgress &progress, std::stop_token stop)
{
    if (limits.Lines < 1) {
        error = "a chart has at least one line";
        return false;
    }
    // Looked at after each step: the progress told, and whether to go on.
    const auto stopped = [&] {
        if (!stop.stop_requested())
            return false;
        error = GenerationStopped;
        return true;
    };
    Library_ library;
    if (!BuildLibrary(game, limits.Qualifiers, library, error))
        return false;
    if (progress)
        progress("matching " + std::to_string(library.Atoms.size()) + " candidate lines to every deal");
    if (stopped())
        return false;
    const Entries entries = MatchAll(game, classes, library);
    Search search(classes, library, entries);
    if (progress)
        progress("building a chart without a limit");
    if (stopped())
        return false;
    search.StartWithAll();
    search.Grow();
    search.DropDeadLines();
    // Down to the limit in steps, the chart improved at each: the lines left then fit together
    // better than after one long cut. Two ways down, one on each core, the better chart kept
    // (the first when they tie).
    // Passes of improvement while they gain; the chart when the last changed nothing (else empty,
    // also when halted).
    auto improve = [](Search &way, const ChartProgress &report, const auto &halted) {
        for (int pass = 1; pass <= 8; ++pass) {
            if (report)
                report("improving, pass " + std::to_string(pass));
            if (halted())
                return std::vector<int>{};
            const std::vector<int> before = way.Order();
            const bool specialised = way.Specialise();
            const bool split = way.Split();
            const bool twice = !specialised && !split && way.SpecialiseTwice();
            const bool siblings = !specialised && !split && !twice && way.ReplaceBySiblings();
            if (!way.Improve() && !specialised && !split && !twice && !siblings)
                return way.Order() == before ? before : std::vector<int>{};
        }
        return std::vector<int>{};
    };
    // A chart that a whole pass left as it was at a wider limit is left as it is at a narrower
    // one that it meets: a change kept within the narrower limit is within the wider one (but
    // for the refinements tried inside a split, which seldom differ).
    auto comeDown = [&](Search &way, const std::vector<int> &steps, const ChartProgress &report,
                        const auto &halted) {
        std::vector<int> settled;
        for (const int step : steps) {
            if (halted())
                return;
            way.Limit(limits.Lines + step);
            if (report)
                report("taking out the least useful lines, down to " + std::to_string(limits.Lines + step));
            if (halted())
                return;
            way.Prune();
            way.Grow();
            if (!settled.empty() && way.Order() == settled)
                continue;
            std::vector<int> unchanged = improve(way, report, halted);
            if (!unchanged.empty())
                settled = std::move(unchanged);
        }
        way.DropDeadLines();
        way.Prune();  // nothing to do unless a step above left the chart over its limit
    };
    // The second way stops when asked to, and when the first fails (its thread's destructor asks
    // it then); a failure of its own stops the first and is thrown here once both are done.
    Search other = search;
    std::stop_source failed;
    std::exception_ptr fault;
    {
        std::jthread second([&](std::stop_token own) {
            try {
                comeDown(other, {6, 3, 0}, {}, [&] { return own.stop_requested() || stop.stop_requested(); });
            } catch (...) {
                fault = std::current_exception();
                failed.request_stop();
            }
        });
        comeDown(search, {3, 0}, progress, [&] { return failed.stop_requested() || stop.stop_requested(); });
        second.join();  // to the end: leaving the block would ask it to stop
    }
    if (fault)
        std::rethrow_exception(fault);
    if (stopped())
        return false;
    const std::vector<int> best = other.Score() > search.Score() ? other.Order() : search.Order();
    search.Restore(best);
    // Put in order, lines that never decide differently come together: where the limit held the
    // chart back, it grows into the lines so freed and is improved again, while that gains.
    const bool full = search.LineCount() >= limits.Lines;
    search.Tidy();
    for (int round = 0; full && round < 4 && search.LineCount() < limits.Lines; ++round) {
        if (progress)
            progress("using the lines that putting them in order freed");
        if (stopped())
            return false;
        const std::int64_t before = search.Score();
        const std::vector<int> kept = search.Order();
        search.Grow();
        improve(search, progress, [&] { return stop.stop_requested(); });
        if (stopped())
            return false;
        search.DropDeadLines();
        search.Prune();
        search.Tidy();
        if (search.Score() <= before) {
            search.Restore(kept);
            break;
        }
    }
    chart = {};
    for (const std::vector<int> &group : search.Groups()) {
        const std::string text = GroupText(group, library, game);
        ChartLine line;
        ChartError parseError;
        if (!ParseChartLine(text, game, line, parseError)) {
            error = "made line \"" + text + "\": " + parseError.Message;
            return false;
        }
        chart.Lines.push_back(std::move(line));
    }
    ChartLine discard;
    ChartError parseError;
    ParseChartLine("discard everything", game, discard, parseError);
    chart.Lines.push_back(std::move(discard));
    for (std::size_t i = 0; i < chart.Lines.size(); ++i)
        chart.Lines[i].SourceLine = static_cast<int>(i) + 1;
    return true;
}
