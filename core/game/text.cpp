#include "text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::string separator = ".";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

void SetDecimalSeparator(std::string_view s)
{
    separator = s;
}

double Percent(std::int64_t numerator, std::int64_t divisor)
{
    return divisor == 0 ? 0.0 : static_cast<double>(numerator) * 100.0 / static_cast<double>(divisor);
}

namespace {

// The value rounded to the decimals as a whole number of units (value * 10^decimals), when that
// is unambiguous: the scaled value's fraction lies clearly away from one half, so its shortest
// decimal form and the double itself round the same way. False for the close calls.
bool RoundsPlainly(double value, int decimals, std::int64_t &units)
{
    if (decimals > 9)
        return false;
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double scaled = std::fabs(value) * scale;
    if (!(scaled < 1e15))
        return false;
    // The shortest form lies within half a unit in the last place of the value, and the product
    // is rounded once more: together less than scaled * 2^-52 away from the scaled shortest form.
    // Four times that keeps every call that either could tip over the half off this path, large
    // values included (a unit in the last place of 3.7e14 is 0.06).
    const double tolerance = scaled * 0x1p-50;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= tolerance)
        return false;
    units = static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

// Sign, whole digits, separator and decimals as given, then zeros up to the decimals: sized
// once and written in place.
void AppendParts(
    std::string &out, bool negative, std::string_view whole, std::string_view fraction, int decimals)
{
    const std::size_t size = (negative ? 1 : 0) + whole.size()
        + (decimals > 0 ? separator.size() + static_cast<std::size_t>(decimals) : 0);
    const std::size_t start = out.size();
    out.resize(start + size);
    char *text = out.data() + start;
    if (negative)
        *text++ = '-';
    text = std::copy(whole.begin(), whole.end(), text);
    if (decimals > 0) {
        text = std::copy(separator.begin(), separator.end(), text);
        text = std::copy(fraction.begin(), fraction.end(), text);
        std::fill_n(text, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    }
}

// The long way: round the digits of the shortest form as text.
void AppendByDigits(std::string &out, double value, int decimals)
{
    // The shortest decimal form that reads back as the same double, so that a value written
    // as 0.125 or 2.675 rounds as its decimal digits say, not as its binary neighbour does.
    // One place is kept free in front for a carry out of the leading digit.
    char digits[400];
    char *const first = digits + 1;
    char *const end =
        std::to_chars(first, digits + sizeof digits, std::fabs(value), std::chars_format::fixed).ptr;
    char *point = first;
    while (point < end && *point != '.')
        ++point;
    char *whole = first;
    const int places = point < end ? static_cast<int>(end - point - 1) : 0;
    if (places > decimals) {
        const bool roundUp = point[1 + decimals] >= '5';  // a half goes away from zero
        char *last = point + decimals;                    // the last digit kept (the point itself for none)
        for (char *d = last; roundUp && d >= first; --d) {
            if (*d == '.')
                continue;
            if (*d != '9') {
                ++*d;
                break;
            }
            *d = '0';
            if (d == first)
                *(whole = digits) = '1';
        }
    }
    const std::string_view wholeDigits(whole, point - whole);
    const std::string_view fraction(point < end ? point + 1 : end, std::min(places, decimals));
    const auto isZero = [](std::string_view s) { return s.find_first_not_of('0') == std::string_view::npos; };
    AppendParts(
        out, value < 0 && !(isZero(wholeDigits) && isZero(fraction)), wholeDigits, fraction, decimals);
}

}  // namespace

void AppendFixed(std::string &out, double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    if (decimals < 0)
        decimals = 0;
    std::int64_t units;
    if (!RoundsPlainly(value, decimals, units)) {
        AppendByDigits(out, value, decimals);
        return;
    }
    // units holds the whole digits and then the decimals; "0" in front when they are all decimals.
    char digits[40];
    char *const first = digits + 16;  // room in front for the zeros
    char *const end = std::to_chars(first, digits + sizeof digits, units).ptr;
    char *start = first;
    while (end - start < decimals + 1)
        *--start = '0';
    const int wholeCount = static_cast<int>(end - start) - decimals;
    AppendParts(out, value < 0 && units != 0, std::string_view(start, wholeCount),
        std::string_view(start + wholeCount, decimals), decimals);
}

std::string FormatFixed(double value, int decimals)
{
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

std::string FormatFixedByDigits(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    std::string text;
    AppendByDigits(text, value, decimals < 0 ? 0 : decimals);
    return text;
}

bool ParseInt32(std::string_view text, std::int32_t &value)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 2147483648LL)
            return false;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > 2147483647LL)
        return false;
    value = static_cast<std::int32_t>(result);
    return true;
}
