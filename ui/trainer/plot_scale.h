// What the trainer's plots share in their scales.
#pragma once

#include <cmath>

// The least of 1, 2, 5 times a power of ten that is at least value (1 for nothing): the top of
// an axis or a step between its marks.
inline double NiceCeiling(double value)
{
    if (!(value > 0))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= value * (1 - 1e-12))
            return step * power;
    return 10 * power;
}
