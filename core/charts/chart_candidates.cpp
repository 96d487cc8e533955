// The candidate lines of a generated chart: the library by game and qualifiers, parsed once,
// and the text of a made line from the candidates it groups.
#include "chart_candidates.h"

#include <algorithm>
#include <bit>

namespace {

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
    // (Only as many as the game has high ranks: kings or better has two, aces one.)
    if (!penalties)
        for (const char *cards : {"2 suited high cards", "2 unsuited high cards", "2 high cards",
                 "3 unsuited high cards", "1 high card"})
            if (cards[0] - '0' <= 14 - game.LowestHighRank)
                lines.push_back(std::string(cards) + ", the lowest");
    for (int a = 13; a >= high; --a)
        add(Ranks({a}), false, true, around({a}));
    return lines;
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

}  // namespace

namespace chart_gen_detail {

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

}  // namespace chart_gen_detail
