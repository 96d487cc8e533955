#include "text.h"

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
    if (decimals < 0 || decimals > 9)
        return false;
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const double scaled = std::fabs(value) * scale;
    if (!(scaled < 1e15))
        return false;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6)
        return false;
    units = static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    return true;
}

}  // namespace

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    if (std::int64_t units; RoundsPlainly(value, decimals, units)) {
        char digits[32];
        char *end = std::to_chars(digits, digits + sizeof digits, units).ptr;
        std::string_view all(digits, end - digits);
        std::string text = value < 0 && units != 0 ? "-" : "";
        if (static_cast<int>(all.size()) <= decimals) {
            text += '0';
            if (decimals > 0)
                text += separator;
            text.append(decimals - all.size(), '0');
            text += all;
        } else {
            text += all.substr(0, all.size() - decimals);
            if (decimals > 0) {
                text += separator;
                text += all.substr(all.size() - decimals);
            }
        }
        return text;
    }
    return FormatFixedByDigits(value, decimals);
}

std::string FormatFixedByDigits(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    // The shortest decimal form that reads back as the same double, so that a value written
    // as 0.125 or 2.675 rounds as its decimal digits say, not as its binary neighbour does.
    char digits[400];
    const char *end =
        std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed).ptr;
    std::string whole, fraction;
    const char *p = digits;
    for (; p < end && *p != '.'; ++p)
        whole += *p;
    if (p < end)
        fraction.assign(p + 1, end);

    if (static_cast<int>(fraction.size()) > decimals) {
        const bool roundUp = fraction[decimals] >= '5';  // a half goes away from zero
        fraction.resize(decimals);
        if (roundUp) {
            int i = decimals - 1;
            for (; i >= 0 && fraction[i] == '9'; --i)
                fraction[i] = '0';
            if (i >= 0) {
                ++fraction[i];
            } else {
                int j = static_cast<int>(whole.size()) - 1;
                for (; j >= 0 && whole[j] == '9'; --j)
                    whole[j] = '0';
                if (j >= 0)
                    ++whole[j];
                else
                    whole.insert(whole.begin(), '1');
            }
        }
    }
    fraction.append(decimals - fraction.size(), '0');

    const bool zero = whole.find_first_not_of('0') == std::string::npos
        && fraction.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !zero) ? "-" : "";
    text += whole;
    if (decimals > 0)
        text += separator + fraction;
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
