// Number texts shown to the player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The user's decimal separator (from the regional settings); "." until the window layer sets it.
void SetDecimalSeparator(std::string_view separator);

// numerator * 100 / divisor in floating point, 0 when the divisor is 0.
double Percent(std::int64_t numerator, std::int64_t divisor);

// Fixed-point text with the given number of decimals, halves rounded away from zero on the
// shortest decimal form of the value (0.125 -> "0.13"), no grouping, the user's decimal
// separator. Independent of the C library's locale. Not finite values are written as 0.
// decimals must not be negative; a negative count is taken as 0.
std::string FormatFixed(double value, int decimals);

// The same text appended to out: no allocation while out has the room for it.
void AppendFixed(std::string &out, double value, int decimals);

// The same, always the long way: the digits of the shortest form rounded as text. FormatFixed
// takes a quicker path only where the result cannot differ.
std::string FormatFixedByDigits(double value, int decimals);

// A signed 32-bit decimal number. Blanks around it are ignored, a sign may lead; anything
// else (empty, other characters, out of range) fails and leaves value alone.
bool ParseInt32(std::string_view text, std::int32_t &value);
