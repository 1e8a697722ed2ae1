#pragma once

#include "engine/decimal.h"

namespace suite {

// Rounding of the server's routines: amounts and quantities to a number of decimals.
class Rounding {
public:
    static double round(double value, int places) { return engine::roundDecimal(value, places); }
    static double cents(double value) { return round(value, 2); }
};

}  // namespace suite
