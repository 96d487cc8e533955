#include "simul.h"
