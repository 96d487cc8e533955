// The four suit symbols, shared by the card faces and the icon.
#pragma once

#include "raster.h"

// suit 1..4 (diamonds, hearts, spades, clubs), one unit high, centred on the origin, y downwards.
Shape SuitShape(int suit);
