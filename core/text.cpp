#include "text.h"

static std::string separator = ".";
void SetDecimalSeparator(std::string_view s) { separator = s; }
const std::string &DecimalSeparator() { return separator; }
double Percent(std::int64_t n, std::int64_t d) { return d == 0 ? 0.0 : double(n) * 100.0 / double(d); }
std::string FormatFixed(double, int) { return {}; }
bool ParseInt32(std::string_view, std::int32_t &) { return false; }
