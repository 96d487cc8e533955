// A chart the test needs to parse: a parse error fails the test, with its place.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "chart.h"

inline Chart ParsedChart(std::string_view text, const ChartGame &game)
{
    Chart chart;
    ChartError error;
    EXPECT_TRUE(ParseChart(text, game, chart, error)) << error.Text();
    return chart;
}
