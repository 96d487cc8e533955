// Running zintra-analyze in memory: its exit status and what it wrote to each stream.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tool.h"

struct Outcome {
    int status;
    std::string out, err;
};

inline Outcome RunTool(std::vector<std::string_view> args)
{
    std::ostringstream out, err;
    const int status = RunAnalyzeTool(args, out, err);
    return {status, out.str(), err.str()};
}
