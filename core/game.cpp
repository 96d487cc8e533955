#include "game.h"

#include "display.h"

TGameState GameState;
const char *const VersionText = "1.0.1";

static GameDisplay *display = nullptr;
void AttachDisplay(GameDisplay &d) { display = &d; }
GameDisplay &TheDisplay() { return *display; }

void InitialiseGame() {}
void BetOne() {}
void DealOrDraw() {}
void DealToDiscards() {}
void ToggleHold(int) {}
void ResetHolds() {}
void ResetStatistics() {}
void RunSimulation(std::int32_t) {}
void ApplyAdvisedHolds() {}
