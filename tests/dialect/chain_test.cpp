// Chains of one operator level (a + b - c, a * b / c, a || b, a AND b, UNION ALL): written as
// calls over the whole chain, they still compute step by step from the left as the pairwise
// operations did, and chains longer than SQLite's limits on arguments and nesting still run.

#include <gtest/gtest.h>

#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

std::string repeated(const std::string& item, const std::string& separator, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += (i ? separator : "") + item;
    return r;
}

struct ChainCase {
    const char* name;
    std::string sql;
    std::vector<std::vector<std::string>> rows;
    const char* error = nullptr;  // the start of the server's message, when it fails
};

const ChainCase kChains[] = {
    // 1 - 2 = -1; -1 - 3 = -4
    {"difference_from_the_left", "select 1 - 2 - 3 from dual", {{"-4"}}},
    // 0.1 + 0.2 = 0.3 (decimal), 0.3 - 0.3 = 0
    {"decimal_sum_cancels", "select 0.1 + 0.2 - 0.3 from dual", {{"0"}}},
    // 10 / 4 = 2.5; 2.5 * 2 = 5
    {"quotient_then_product", "select 10 / 4 * 2 from dual", {{"5"}}},
    // 2 * 3 = 6; 6 / 0 fails
    {"division_by_zero_in_a_chain", "select 2 * 3 / 0 from dual", {}, "ORA-01476"},
    // 1 - null is null, and so is what follows
    {"null_makes_the_chain_null", "select 1 - null - 2 from dual", {{"null"}}},
    // a text operand is converted whatever the other operands hold
    {"text_converted_even_beside_a_null", "select null - 1 - 'abc' from dual", {}, "ORA-01722"},
    // 1 + 2 = 3; 3 + 3 = 6 (the text '2' read as a number)
    {"text_operand_converted", "select 1 + '2' + 3 from dual", {{"6"}}},
    // same level, from the left: ('a' || 1) + 2 = 'a1' + 2 fails
    {"concatenation_then_sum", "select 'a' || 1 + 2 from dual", {}, "ORA-01722"},
    // (1 + 2) || 'x' = '3x'
    {"sum_then_concatenation", "select 1 + 2 || 'x' from dual", {{"3x"}}},
    // 31/01/2024 + 1 - 1 + 2 = 02/02/2024
    {"date_arithmetic_chain", "select date '2024-01-31' + 1 - 1 + 2 from dual", {{"2024-02-02"}}},
    // 150 times 0.1, in two groups: 15
    {"sum_longer_than_a_call", "select " + repeated("0.1", " + ", 150) + " from dual", {{"15"}}},
    // 1 - 1 - ... (250 terms): 1 - 249 = -248
    {"difference_longer_than_a_call",
     "select " + repeated("1", " - ", 250) + " from dual",
     {{"-248"}}},
    // 2 * 1 * 1 ... (250 factors) / 4: 0.5
    {"product_longer_than_a_call",
     "select 2 * " + repeated("1", " * ", 249) + " / 4 from dual",
     {{"0.5"}}},
    // 300 times 'ab': 600 characters
    {"concatenation_longer_than_a_call",
     "select length(" + repeated("'ab'", " || ", 300) + ") from dual",
     {{"600"}}},
    // only the last of 500 conditions holds
    {"long_or",
     "select 1 from dual where " + repeated("1 = 2", " or ", 499) + " or 1 = 1",
     {{"1"}}},
    // 300 conditions hold, one does not
    {"long_and", "select 1 from dual where " + repeated("1 = 1", " and ", 300) + " and 1 = 2", {}},
    // 400 branches of one row each
    {"long_union_all",
     "select count(*) from (" + repeated("select 1 x from dual", " union all ", 400) + ")",
     {{"400"}}},
    // the server does not chain comparisons
    {"comparison_chain_refused", "select 1 from dual where 1 = 1 = 1", {}, "ORA-00933"},
};

class ChainCaseTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainCaseTest, ComputesFromTheLeft) {
    const ChainCase& c = GetParam();
    Db db;
    if (c.error) {
        try {
            db.run(c.sql);
            FAIL() << "no error";
        } catch (const engine::DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()).find(c.error), 0u) << e.what();
        }
        return;
    }
    EXPECT_EQ(db.run(c.sql).rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Dialect, ChainCaseTest, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
