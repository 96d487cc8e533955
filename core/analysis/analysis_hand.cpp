// The holds of the 9/6 table as values, and the sort that ranks the 32 holds of any game.
#include <cstring>

#include "analysis_tally.h"

using namespace analysis_detail;

std::array<std::int32_t, 10> PayPerCoin(int bet)
{
    std::array<std::int32_t, 10> pay{};
    for (HandCategory category = Nothing; category <= RoyalFlush; ++category)
        pay[category] = TablePayout(category, bet) / bet;
    return pay;
}

double HoldValue::ValuePerCoin(int bet) const
{
    return static_cast<double>(TotalPay) / static_cast<double>(Draws) / bet;
}

std::int64_t ScaledValue(const HoldValue &value)
{
    // The largest: every draw a royal flush with five coins, 4000 * CommonDraws, far inside 63
    // bits; so values compare exactly as they are.
    static_assert(std::int64_t{4000} * CommonDraws < std::int64_t{1} << 62);
    return value.Draws > 0 ? value.TotalPay * (CommonDraws / value.Draws) : 0;
}

int CompareValue(const HoldValue &a, const HoldValue &b)
{
    const std::int64_t left = ScaledValue(a), right = ScaledValue(b);
    return left < right ? -1 : left > right ? 1 : 0;
}

const HoldValue &HandAnalysis::ForBits(unsigned bits) const
{
    return HoldOfBits(Ranked, bits);
}

bool HandAnalysis::IsBest(unsigned bits) const
{
    return CompareValue(ForBits(bits), Ranked[0]) == 0;
}

double HandAnalysis::LossPerCoin(unsigned bits) const
{
    return LossOf(Ranked[0], ForBits(bits), Bet);
}

namespace {

typedef std::int32_t Int8 __attribute__((vector_size(32)));

// SortThirtyTwo with vectors of Int: each key's place counts the digests below its own, one
// digest against all 32 at a time, the 32 counts kept in vectors.
template <class Int> [[gnu::always_inline]] inline void SortWith(std::array<std::uint64_t, 32> &keys, int shift)
{
    constexpr int Width = sizeof(Int) / 4, Vectors = 32 / Width;
    alignas(32) std::int32_t digest[32];
    for (int i = 0; i < 32; ++i)
        digest[i] = static_cast<std::int32_t>((keys[i] >> shift) << 5 | (keys[i] & 31u));
    Int all[Vectors], place[Vectors];
    std::memcpy(all, digest, sizeof all);
    for (int v = 0; v < Vectors; ++v)
        place[v] = Int{};
    for (int j = 0; j < 32; ++j) {
        const Int other = Int{} + digest[j];
        for (int v = 0; v < Vectors; ++v)
            place[v] -= other < all[v];  // true is -1
    }
    alignas(32) std::int32_t at[32];
    std::memcpy(at, place, sizeof at);
    std::array<std::uint64_t, 32> sorted;
    for (int i = 0; i < 32; ++i)
        sorted[at[i]] = keys[i];

    // Neighbours out of order, put right by insertion: rare.
    bool wrong = false;
    for (int i = 1; i < 32; ++i)
        wrong |= sorted[i - 1] > sorted[i];
    if (wrong)
        for (int i = 1; i < 32; ++i) {
            const std::uint64_t key = sorted[i];
            int j = i;
            for (; j > 0 && sorted[j - 1] > key; --j)
                sorted[j] = sorted[j - 1];
            sorted[j] = key;
        }
    keys = sorted;
}

__attribute__((target("avx2"))) void SortWide(std::array<std::uint64_t, 32> &keys, int shift)
{
    SortWith<Int8>(keys, shift);
}

void SortNarrow(std::array<std::uint64_t, 32> &keys, int shift)
{
    SortWith<Int4>(keys, shift);
}

}  // namespace

void analysis_detail::SortThirtyTwo(std::array<std::uint64_t, 32> &keys, int shift)
{
    // With 256-bit vectors where the processor has them, chosen on the first call (which may
    // come before the program's other start-up code has run).
    static void (*const sort)(std::array<std::uint64_t, 32> &, int) = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? SortWide : SortNarrow;
    }();
    sort(keys, shift);
}

void analysis_detail::SortThirtyTwoNarrow(std::array<std::uint64_t, 32> &keys, int shift)
{
    SortNarrow(keys, shift);
}
