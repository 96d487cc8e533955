#include "strategy.h"

Advice AdviseHold() { return {}; }
bool AllSameSuit(const CardMask &) { return true; }
void AddFirstMarked(const CardMask &, CardMask &) {}
