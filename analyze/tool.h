// zintra-analyze: the exact value of every hold of a dealt hand, and the exact return of a whole
// strategy. All but the process itself lives here, so that tests run the tool in memory.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string_view>

// Runs the tool on its arguments (without the program's name): the result goes to out, a
// problem with the input to err as one line. Returns the exit status: 0, 1 when out cannot be
// written (said on err) or 2 for bad input.
int RunAnalyzeTool(std::span<const std::string_view> args, std::ostream &out, std::ostream &err);
// The same with the input that hold reads hands from (the other commands read none).
int RunAnalyzeTool(std::span<const std::string_view> args, std::istream &in, std::ostream &out, std::ostream &err);

// What --help prints.
extern const std::string_view AnalyzeUsage;
