// The game controller and the simulation runner.
#pragma once

#include <cstdint>
#include <functional>

#include "cards.h"

struct TGameState {
    std::int32_t Credits = 0;
    std::int32_t Bet = 0;  // coins on the current hand, 0..5
    // Statistics since the last reset. 64-bit: a long five-coin simulation passes 2^31 coins.
    std::int64_t CoinsInserted = 0;
    std::int64_t Runs = 0;
    std::int64_t CoinsWon = 0;
    std::int32_t HandInPlay = 0;   // 1 from the deal until the draw is finished
    std::int32_t CardsDealt = 0;   // 1 while the draw is pending
    std::int32_t RevealDelay = 0;  // ms after each card placed
    std::int32_t SoundEnabled = 0;
    std::int32_t RestartPending = 0;
    std::int32_t SimulationRuns = 0;
    std::int32_t SimulationStrategy = 0;  // 0 none, 1 no strategy, 2 basic strategy
    std::int32_t SimulationState = 0;     // 0 idle, 1 requested, 2 running
};

extern TGameState GameState;

extern const char *const VersionText;  // "1.0.1"

void InitialiseGame();
void BetOne();
void DealOrDraw();
void DealToDiscards();
void ToggleHold(int position);
void ResetHolds();

// "Reset Statistics" of the new game window: counters, hit counts and the return display.
void ResetStatistics();

void RunSimulation(std::int32_t runs);
void ApplyAdvisedHolds();

// What the hint (the bottom lights and the Hint button) holds: the basic strategy, unless an
// adviser is set. An adviser gets the five cards and the coins bet and gives the hold as position
// bits (bit p - 1 for position p). Simulated hands always light the basic strategy's hold, and the
// simulation plays it. Setting one changes no light: RelightHint does, for a hand that awaits its
// draw.
using HintAdviser = std::function<unsigned(const THand &hand, int bet)>;
void SetHintAdviser(HintAdviser adviser);  // empty: the basic strategy again
void RelightHint();
// The hint's hold for the cards in Hand at the current bet.
CardMask HintHold();

// The cards and the pay table on the main window (the display).
// Fills CardTable, loads the 52 faces and HoldImage, and gives HoldImage to the window.
void LoadCardImages();
// Sets Name and Payout of every PayTable row (every Count keeps its value) and fills the pay
// table grid.
void InitPayTable();
// The message line: the name of the hand made (after the deal), and the payout sentence
// (WinText) for the coins bet on the hand, Bet (after the draw).
void ShowMadeHand(HandCategory category);
void ShowWinText(HandCategory category);
