#include "engine/decimal.h"

#include <cmath>

namespace engine {

double roundDecimal(double value, int places) {
    if (!std::isfinite(value) || value == 0.0) return value == 0.0 ? 0.0 : value;
    const double scale = std::pow(10.0, places);
    if (scale == 0.0) return 0.0;  // rounding to more than the largest double
    const double scaled = value * scale;
    // From 2^52 on a double holds no fraction: nothing to round at this scale, and scaling back
    // would only add error (or overflow).
    if (!(std::fabs(scaled) < 0x1p52)) return value;
    // A few hundred units in the last place: the noise of sums of stored cents, far below any
    // real fraction of the last decimal. Never more than a thousandth of that decimal: on large
    // amounts a relative margin alone would take a real fraction (0.001 of 50,000,000,000.001)
    // for a half.
    const double tolerance = std::fmin(1e-13 * std::fmax(1.0, std::fabs(scaled)), 1e-3);
    const double whole = std::trunc(scaled);
    const double fraction = std::fabs(scaled - whole);
    const double rounded = std::fabs(fraction - 0.5) <= tolerance
                               ? whole + std::copysign(1.0, scaled)
                               : std::round(scaled);
    const double result = rounded / scale;
    return result == 0.0 ? 0.0 : result;
}

}  // namespace engine
