// zintra-analyze on any game: choosing the game (--game, --pays, --set), and the games command.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "games.h"

struct GameOptions {
    std::string Id;                 // --game; the default table when empty
    std::string PaysFile;           // --pays
    std::vector<std::string> Sets;  // --set LINE=N, in order

    bool Given() const { return !Id.empty() || !PaysFile.empty() || !Sets.empty(); }
};

// The game the options name: a preset, or a game of the pays file (its only one, or the one
// --game names), with the --set pays on top. On a fault, false and the fault in one line.
bool ResolveGame(const GameOptions &options, Game &game, std::string &error);

// Whether a game is the table the basic strategy was made for: 9/6 Jacks or Better as preset.
bool IsNineSixJacks(const Game &game);


// The presets (or the games of --pays) with their figures at a bet.
int RunGamesCommand(const GameOptions &options, int bet, bool json, std::ostream &out, std::ostream &err);
