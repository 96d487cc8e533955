/*
 * Hashes the chart's text byte by byte with FNV-1a, xor then multiply. The 64-bit digest is
 * written as sixteen lower-case hexadecimal digits, filled from the last digit back, so leading
 * zeros remain.
 */
#include "chart_fingerprint.h"

#include <cstdint>

std::string ChartFingerprint(const Chart &chart)
{
    std::uint64_t digest = 0xcbf29ce484222325u;
    for (const unsigned char c : ChartText(chart)) {
        digest ^= c;
        digest *= 0x100000001b3u;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, digest >>= 4)
        text[static_cast<std::size_t>(i)] = Digits[digest & 15];
    return text;
}
