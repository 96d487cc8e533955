/*
 * Sorts every class of deals that differ only by suits by the chart line that decides it, and
 * records which later lines some hold of the class also matches, so that deals of one line, or of
 * one line confused with another, can be drawn by weight. DrillDeals is built once and is then
 * only read; Drill shares it through a shared pointer. Drill picks a target, either the fixed one
 * or a weak spot weighted by what it gave away, and asks DrillDeals for a deal. Judged keeps a
 * streak of right decisions per line, and that streak decides which weak spots stay active.
 */
#include "drill.h"

#include <algorithm>
#include <array>
#include <limits>

#include "analysis.h"
#include "halves.h"

namespace {

// The chart line (0-based, -1 none) that decides a hand, and every line some hold of it matches
// from that one on (the lines before it match nothing, or they would decide).
int Classify(const Chart &chart, const ChartGame &game, const THand &hand, std::uint64_t *matched)
{
    std::array<HoldFacts, 32> holds;
    DescribeHolds(hand, game, holds);
    std::uint32_t holdsMatched = 0;
    // holdsMatched is filled but not read here; only the line index and the later per-hold matches
    // are used.
    const int decided = DecidingLine(chart, holds, game, holdsMatched);
    if (decided < 0)
        return decided;
    // The bits are OR-ed in, so the caller must pass words that start at zero; the constructor's
    // vector does.
    matched[decided / 64] |= std::uint64_t{1} << (decided % 64);
    for (std::size_t l = static_cast<std::size_t>(decided) + 1; l < chart.Lines.size(); ++l) {
        const ChartLine &line = chart.Lines[l];
        for (unsigned bits = 0; bits < 32; ++bits)
            if ((line.HoldSizes >> holds[bits].Count & 1u) && Matches(line, holds[bits], game)) {
                matched[l / 64] |= std::uint64_t{1} << (l % 64);
                break;
            }
    }
    return decided;
}

}  // namespace

DrillDeals::DrillDeals(const Chart &chart, const ChartGame &game, std::stop_token stop)
    : lines_(static_cast<int>(chart.Lines.size())), words_((chart.Lines.size() + 63) / 64)
{
    const std::vector<SuitClass> &classes = SuitClasses();
    const std::size_t size = classes.size();
    std::vector<int> decided(size);
    std::vector<std::uint64_t> matched(size * words_);
    // Each range writes only its own decided[c] and its own words_ slice of matched, so ranges
    // never touch the same entries. The stop request is polled once every 1024 classes to keep the
    // check cheap.
    auto classify = [&](std::size_t, std::size_t from, std::size_t to, const HalfStop &halt) {
        for (std::size_t c = from; c < to; ++c) {
            if ((c - from) % 1024 == 0 && halt.Requested())
                return;
            decided[c] = Classify(chart, game, classes[c].Hand, &matched[c * words_]);
        }
    };
    if (!InHalves(size, stop, classify)) {
        // With lines_ at 0, Deals rejects every target and Deal returns false, so a stopped build
        // deals nothing.
        stopped_ = true;
        lines_ = 0;
        words_ = 0;
        return;
    }

    // Sorted by deciding line, in the classes' order within a line.
    start_.assign(static_cast<std::size_t>(lines_) + 1, 0);
    lineDeals_.assign(static_cast<std::size_t>(lines_), 0);
    for (std::size_t c = 0; c < size; ++c)
        if (decided[c] >= 0) {
            ++start_[static_cast<std::size_t>(decided[c]) + 1];
            lineDeals_[static_cast<std::size_t>(decided[c])] += classes[c].Weight;
        }
    for (std::size_t l = 1; l < start_.size(); ++l)
        start_[l] += start_[l - 1];
    const std::size_t kept = start_.back();
    hands_.resize(kept);
    weights_.resize(kept);
    matched_.resize(kept * words_);
    // next holds each line's next free slot; filling in class order keeps the classes' order
    // within a line.
    std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t c = 0; c < size; ++c) {
        if (decided[c] < 0)
            continue;
        const std::size_t at = next[static_cast<std::size_t>(decided[c])]++;
        hands_[at] = classes[c].Hand;
        weights_[at] = classes[c].Weight;
        std::copy_n(&matched[c * words_], words_, &matched_[at * words_]);
    }
}

bool DrillDeals::Fits(std::size_t entry, const DrillTarget &target) const
{
    // Other 0 asks for any hand of the line, so every entry fits.
    if (target.Other == 0)
        return true;
    const auto other = static_cast<std::size_t>(target.Other - 1);
    return matched_[entry * words_ + other / 64] >> (other % 64) & 1u;
}

std::int64_t DrillDeals::Deals(const DrillTarget &target) const
{
    // Other must name a line after Line; any other target counts as none.
    if (target.Line < 1 || target.Line > lines_ || target.Other < 0 || target.Other > lines_ ||
        (target.Other != 0 && target.Other <= target.Line))
        return 0;
    const auto line = static_cast<std::size_t>(target.Line - 1);
    // The total for the whole line is precomputed; only a confusion target needs the scan below.
    if (target.Other == 0)
        return lineDeals_[line];
    std::int64_t deals = 0;
    for (std::size_t e = start_[line]; e < start_[line + 1]; ++e)
        if (Fits(e, target))
            deals += weights_[e];
    return deals;
}

bool DrillDeals::Deal(const DrillTarget &target, std::mt19937_64 &random, THand &hand) const
{
    const std::int64_t deals = Deals(target);
    if (deals == 0)
        return false;
    // A deal of the kind, each equally likely: a class by its deals, then one of its deals by
    // a random change of suits (every change is equally likely, so every deal of the class is).
    std::int64_t pick = std::uniform_int_distribution<std::int64_t>(0, deals - 1)(random);
    const auto line = static_cast<std::size_t>(target.Line - 1);
    std::size_t entry = start_[line];
    for (;; ++entry) {
        if (!Fits(entry, target))
            continue;
        if (pick < weights_[entry])
            break;
        pick -= weights_[entry];
    }
    std::array<int, 4> suits{0, 1, 2, 3};
    std::shuffle(suits.begin(), suits.end(), random);
    THand dealt = hands_[entry];
    for (std::uint8_t &card : dealt.Card) {
        // Cards are coded 1..52, 13 per suit. For example, card 15 is suit 1, rank 2, and becomes
        // 13 * suits[1] + 2.
        const int suit = (card - 1) / 13, rank = (card - 1) % 13 + 1;
        card = static_cast<std::uint8_t>(13 * suits[static_cast<std::size_t>(suit)] + rank);
    }
    // The stored hand has a fixed card order, so the order is shuffled too.
    std::shuffle(std::begin(dealt.Card), std::end(dealt.Card), random);
    hand = dealt;
    return true;
}

Drill::Drill(std::shared_ptr<const DrillDeals> deals, std::uint64_t seed)
    : deals_(std::move(deals)), random_(seed), streak_(static_cast<std::size_t>(deals_->LineCount()), 0)
{
}

void Drill::SetWeakSpots(const std::vector<WeakSpot> &spots)
{
    oneTarget_ = false;
    spots_.clear();
    // Each weight at most its share of the largest total, so that the total cannot overflow
    // (only a history beyond any real one comes near).
    const std::int64_t most = std::numeric_limits<std::int64_t>::max() / std::max<std::int64_t>(1, std::ssize(spots));
    for (const WeakSpot &spot : spots)
        if (spot.GivenAway > 0 && deals_->Deals(spot.Target) > 0)
            spots_.push_back({spot.Target, std::min(spot.GivenAway, most)});
    // Streaks reset, so every kept spot starts active.
    std::fill(streak_.begin(), streak_.end(), 0);
}

void Drill::SetTarget(const DrillTarget &target)
{
    // The weak spots are kept, but Next ignores them until SetWeakSpots is called again.
    oneTarget_ = true;
    target_ = target;
}

bool Drill::LineActive(int line) const
{
    // Lines outside 1..LineCount are never active.
    return line >= 1 && line <= deals_->LineCount() && streak_[static_cast<std::size_t>(line - 1)] < RightToLeave;
}

int Drill::ActiveSpots() const
{
    return static_cast<int>(std::count_if(
        spots_.begin(), spots_.end(), [this](const WeakSpot &spot) { return LineActive(spot.Target.Line); }));
}

bool Drill::Next(THand &hand, DrillTarget *target)
{
    return Next(random_, hand, target);
}

bool Drill::Next(std::mt19937_64 &random, THand &hand, DrillTarget *target)
{
    DrillTarget chosen = target_;
    if (!oneTarget_) {
        std::int64_t total = 0;
        for (const WeakSpot &spot : spots_)
            if (LineActive(spot.Target.Line))
                total += spot.GivenAway;
        if (total == 0)
            return false;
        // A spot is chosen in proportion to its GivenAway among the active ones. For weights 5 and
        // 2, picks 0..4 choose the first spot and picks 5..6 the second.
        std::int64_t pick = std::uniform_int_distribution<std::int64_t>(0, total - 1)(random);
        for (const WeakSpot &spot : spots_) {
            if (!LineActive(spot.Target.Line))
                continue;
            chosen = spot.Target;
            if (pick < spot.GivenAway)
                break;
            pick -= spot.GivenAway;
        }
    }
    if (!deals_->Deal(chosen, random, hand))
        return false;
    if (target)
        *target = chosen;
    return true;
}

void Drill::Judged(int chartLine, bool right)
{
    if (chartLine < 1 || chartLine > deals_->LineCount())
        return;
    int &streak = streak_[static_cast<std::size_t>(chartLine - 1)];
    // A right decision lengthens the streak, and a miss resets it to 0, which makes the line
    // active again.
    streak = right ? streak + 1 : 0;
}
