// What zintra-analyze prints: a table for people or JSON for programs. Numbers are written the
// same whatever the locale.
#pragma once

#include <string>
#include <vector>

#include "analysis.h"
#include "strategy.h"

std::string HandText(const THand &hand, const HandAnalysis &analysis, const Advice &advice);
std::string HandJson(const THand &hand, const HandAnalysis &analysis, const Advice &advice);

// The text has the figures alone, so that two runs compare equal; the JSON also has how long the
// strategy took, tables included, in seconds.
std::string StrategyText(const StrategyReturn &result);
std::string StrategyJson(const StrategyReturn &result, double seconds);

// Numbers as the reports write them, whatever the locale: fixed decimals, the shortest form that
// reads back the same, a whole number; and text padded to a width.
std::string Fixed(double value, int decimals);
std::string Shortest(double value);
std::string Whole(std::int64_t value);
std::string PadLeft(const std::string &text, std::size_t width);
std::string PadRight(const std::string &text, std::size_t width);

// Any game (games.h): the holds of a hand, the figures of a way of playing, and every game of a
// list with its figures at one bet.
struct Game;
struct GameAnalysis;
struct GameFigures;
std::string GameHandText(const Game &game, const THand &hand, const GameAnalysis &analysis);
std::string GameHandJson(const Game &game, const THand &hand, const GameAnalysis &analysis);
std::string GameStrategyText(const Game &game, Strategy strategy, const GameFigures &figures);
std::string GameStrategyJson(const Game &game, Strategy strategy, const GameFigures &figures);
std::string GamesText(const std::vector<Game> &games, const std::vector<GameFigures> &figures);
std::string GamesJson(const std::vector<Game> &games, const std::vector<GameFigures> &figures);
