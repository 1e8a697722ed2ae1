#include "engine/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(RoundDecimal, HalfAwayFromZeroOnTheDecimalValue) {
    struct Case {
        double value;
        int places;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},  // stored as 2.67499999999999982...
        {-2.675, 2, -2.68},
        {0.125, 2, 0.13},  // an exact half in binary: away from zero, not to even
        {-0.125, 2, -0.13},
        {2.665, 2, 2.67},
        {1.005, 2, 1.01},
        {1.0049999999999997, 2, 1.01},  // a sum's noise just below the half still counts as half
        {1.00499999, 2, 1.0},           // a real fraction below the half does not
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {0.49999, 0, 0.0},
        {1234.5678, -2, 1200.0},
        {1250.0, -2, 1300.0},
        {11.6470588235, 6, 11.647059},
        {0.1 + 0.2, 2, 0.3},
        {123456789012.345, 2, 123456789012.35},
        {50000000000.001, 2, 50000000000.0},  // a real fraction of a large amount is no noise
        {5000000.0000001, 6, 5000000.0},
        {1e300, 10, 1e300},  // nothing left to round; no overflow to infinity
        {0.1, 20, 0.1},
        {123.0, -400, 0.0},
        {1e-300, 2, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::roundDecimal(c.value, c.places), c.expected)
            << c.value << " to " << c.places;
}

TEST(RoundDecimal, NeverGivesNegativeZero) {
    struct Case {
        double value;
        int places;
    };
    const Case cases[] = {{-0.0, 2},  {-0.004, 2}, {0.1 + 0.2 - 0.3, 2}, {-1e-20, 0},
                          {-0.0, -3}, {-12.0, -5}, {-1e-300, 2}};
    for (const auto& c : cases) {
        const double r = engine::roundDecimal(c.value, c.places);
        EXPECT_EQ(r, 0.0) << c.value;
        EXPECT_FALSE(std::signbit(r)) << "negative zero for " << c.value << " to " << c.places;
    }
}

TEST(RoundDecimal, NonFiniteValuesComeBackAsTheyAre) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(engine::roundDecimal(inf, 2), inf);
    EXPECT_EQ(engine::roundDecimal(-inf, 2), -inf);
    EXPECT_TRUE(std::isnan(engine::roundDecimal(std::nan(""), 2)));
}

}  // namespace
