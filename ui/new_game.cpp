#include "new_game.h"
