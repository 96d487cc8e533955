// A chart's identity in the trainer's record: a short digest of its lines' text, so that two
// charts that share a name (a preset made again, two files of the player's called the same) are
// told apart, and the same chart is known again in a later run.
#pragma once

#include <string>

#include "chart.h"

// 16 lower-case hexadecimal digits: the 64-bit FNV-1a digest of ChartText(chart). Charts with the
// same lines in the same order have the same fingerprint.
std::string ChartFingerprint(const Chart &chart);
