// The whole table: the 134,459 classes of deals that every whole-table figure works through,
// and exact fractions.
#include "analysis_tally.h"

using namespace analysis_detail;

double Fraction::Value() const
{
    return static_cast<double>(Numerator) / static_cast<double>(Denominator);
}

Fraction analysis_detail::Reduced(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t divisor = std::gcd(numerator, denominator);
    return divisor ? Fraction{numerator / divisor, denominator / divisor} : Fraction{0, 1};
}

namespace {

// Lists one deal of each class of deals that differ only by a change of suits, with the number
// of deals in the class. A class is a multiset of four rank sets (one a suit) with five ranks in
// all; listing the sets largest first, and sets of one size in descending order, names each
// class once.
std::vector<SuitClass> ListSuitClasses()
{
    std::vector<SuitClass> classes;
    classes.reserve(134459);
    std::array<std::vector<unsigned>, 6> bySize;  // rank sets of 0..5 ranks, descending
    for (unsigned ranks = 8192; ranks-- > 0;)
        if (std::popcount(ranks) <= 5)
            bySize[std::popcount(ranks)].push_back(ranks);
    unsigned sets[4];
    auto deal = [&] {
        THand hand;
        int p = 1, equalRun = 1, permutations = 24;
        for (int s = 0; s < 4; ++s) {
            if (s > 0 && sets[s] == sets[s - 1])
                permutations /= ++equalRun;
            else
                equalRun = 1;
            for (unsigned ranks = sets[s]; ranks; ranks &= ranks - 1)
                hand[p++] = static_cast<std::uint8_t>(13 * s + std::countr_zero(ranks) + 1);
        }
        classes.push_back({hand, permutations});
    };
    // The sets of `size` ranks that may follow `previous` of `previousSize` ranks.
    auto after = [&](int size, int previousSize, unsigned previous) {
        const std::vector<unsigned> &list = bySize[size];
        return size < previousSize ? list.begin()
                                   : std::lower_bound(list.begin(), list.end(), previous, std::greater<>());
    };
    auto fill = [&](auto &self, int s, int left, int previousSize) -> void {
        if (s == 4) {
            if (left == 0)
                deal();
            return;
        }
        const int smallest = (left + (4 - s) - 1) / (4 - s);  // the largest remaining set holds its share
        for (int size = std::min(left, previousSize); size >= smallest; --size)
            for (auto set = after(size, previousSize, s ? sets[s - 1] : 8192u); set != bySize[size].end();
                 ++set) {
                sets[s] = *set;
                self(self, s + 1, left - size, size);
            }
    };
    fill(fill, 0, 5, 5);
    return classes;
}

}  // namespace

const std::vector<SuitClass> &SuitClasses()
{
    static const std::vector<SuitClass> classes = ListSuitClasses();
    return classes;
}
