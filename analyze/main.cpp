#include <iostream>
#include <string_view>
#include <vector>

#include "tool.h"

int main(int argc, char **argv)
{
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::ios::sync_with_stdio(false);
    return RunAnalyzeTool(args, std::cin, std::cout, std::cerr);
}
