#pragma once

#include <cmath>

#include "engine/decimal.h"

namespace report {

__extension__ typedef __int128 Int128;

// A running total kept in millionths, so that adding many values with binary fractions
// (0.1, 0.01, ...) gives the exact decimal sum that an accountant expects.
class DecimalSum {
public:
    void add(double v) {
        units_ += static_cast<Int128>(std::llround(engine::roundDecimal(v, places) * scale));
    }
    void reset() { units_ = 0; }
    double value() const { return static_cast<double>(units_) / scale; }
    bool isZero() const { return units_ == 0; }

private:
    static constexpr int places = 6;
    static constexpr double scale = 1e6;
    Int128 units_ = 0;
};

}  // namespace report
