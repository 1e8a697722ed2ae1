#pragma once

#include <cmath>

namespace suite {

// Rounding as the server does it: half away from zero, on the decimal value the double stands
// for (so 2.675 rounds to 2.68, not to 2.67 as its binary neighbour would).
class Rounding {
public:
    static double round(double value, int places) {
        if (!std::isfinite(value)) return value;
        const double scale = std::pow(10.0, places);
        const double scaled = value * scale;
        // A few hundred units in the last place: the noise of sums of stored cents, far below
        // any real fraction of the last decimal.
        const double tolerance = 1e-13 * std::fmax(1.0, std::fabs(scaled));
        const double whole = std::trunc(scaled);
        const double fraction = std::fabs(scaled - whole);
        double rounded;
        if (std::fabs(fraction - 0.5) <= tolerance) {
            rounded = whole + std::copysign(1.0, scaled);
        } else {
            rounded = std::round(scaled);
        }
        const double result = rounded / scale;
        return result == 0.0 ? 0.0 : result;  // no negative zero
    }
    static double cents(double value) { return round(value, 2); }
};

}  // namespace suite
