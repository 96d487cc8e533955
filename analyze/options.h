// The command line of zintra-analyze, one argument at a time, the same for every command.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// One argument as a command reads it: an option with its value ("--bet 5", "--bet=5"), an
// option without one ("--json"), or anything else (Name the argument as it is, Value empty).
struct Argument {
    std::string_view Name;
    std::string_view Value;
};

// Reads args[i]: an option named in `valued` takes its value after "=" or from the next argument
// (i then moves on to it); any option may carry one after "=". False, with "--bet needs a value"
// in error, for a valued option that comes last.
bool ReadArgument(std::span<const std::string_view> args, std::size_t &i,
    std::initializer_list<std::string_view> valued, Argument &read, std::string &error);
