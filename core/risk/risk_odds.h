// The odds of one hand under a way of playing, for the bankroll figures of risk.h: the exact
// frequency of each pay line over all 2,598,960 deals, by optimal play, by a strategy chart, or
// by the basic strategy of 9/6 Jacks or Better.
#pragma once

#include <stop_token>

#include "chart.h"
#include "games.h"
#include "risk.h"

// A best hold on every deal.
HandOdds OptimalOdds(const Game &game, int bet);

// The chart's hold on every deal, counted as EvaluateChart counts it (on a line that matches
// holds of different values without saying which, the least of them). Each class of deals that
// differ only by suits is analysed once, on two threads. False when stopped.
bool ChartOdds(const Game &game, int bet, const Chart &chart, HandOdds &odds, std::stop_token stop = {});

// The hint's hold (AdviseHold) on every deal of 9/6 Jacks or Better (the preset's lines).
HandOdds BasicOdds(int bet);
