// The charts made for the preset games, checked in under data/charts/ and embedded at build time.
#pragma once

#include <string_view>

// The chart made for a preset game (at 5 coins) of a tier: "beginner", "intermediate",
// "expert"; "basic" for jacks-or-better-9-6 only (BasicChartText). False when there is none.
bool PresetChartText(std::string_view gameId, std::string_view tier, std::string_view &text);
