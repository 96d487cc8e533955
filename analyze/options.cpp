#include "options.h"

#include <algorithm>

bool ReadArgument(std::span<const std::string_view> args, std::size_t &i,
    std::initializer_list<std::string_view> valued, Argument &read, std::string &error)
{
    read = {args[i], {}};
    if (!read.Name.starts_with("--"))
        return true;
    if (const std::size_t equals = read.Name.find('='); equals != std::string_view::npos) {
        read.Value = read.Name.substr(equals + 1);
        read.Name = read.Name.substr(0, equals);
        return true;
    }
    if (std::find(valued.begin(), valued.end(), read.Name) == valued.end())
        return true;
    if (i + 1 == args.size()) {
        error = std::string(read.Name) + " needs a value";
        return false;
    }
    read.Value = args[++i];
    return true;
}
