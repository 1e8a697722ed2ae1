#include "report/decimal_sum.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Totals are exact in millionths, each value rounded to the millionth as amounts are rounded
// everywhere else (half away from zero on the decimal value).
TEST(DecimalSum, TotalsAreExactDecimalSums) {
    struct Case {
        std::vector<double> values;
        double expected;
    };
    const Case cases[] = {
        {{}, 0.0},
        {std::vector<double>(10, 0.1), 1.0},  // 10 x 0.1, not 0.9999999999999999
        {{0.1, 0.2, -0.3}, 0.0},              // 0.1 + 0.2 - 0.3
        {{1234.56, 7890.12, -0.68}, 9124.0},  // 1234.56 + 7890.12 - 0.68
        {{1.0000025}, 1.000003},              // stored as 1.00000249999999...
        {{-1.0000025}, -1.000003},
        {{1.0000025, -1.0000025}, 0.0},
        {{0.0000004, 0.0000004, 0.0000004}, 0.0},  // each rounds to 0 millionths
    };
    for (const auto& c : cases) {
        report::DecimalSum sum;
        for (double v : c.values) sum.add(v);
        EXPECT_EQ(sum.value(), c.expected) << c.values.size() << " values";
        EXPECT_EQ(sum.isZero(), c.expected == 0.0);
    }
}

}  // namespace
