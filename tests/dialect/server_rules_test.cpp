// The server's documented rules, case by case, in the session the suite sets up (decimal
// character ',' and group character '.', dates as DD/MM/YYYY). Each table names the manual page
// its expected answers come from.

#include <gtest/gtest.h>

#include "engine/dialect/routine_bridge.h"
#include "engine/server_state.h"
#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct RuleCase {
    const char* name;
    std::vector<std::string> setup;  // statements run first (their own errors fail the case)
    std::string sql;
    Rows rows;
    const char* error = nullptr;  // the start of the server's message, when the statement fails
};

const char* const kFixture[] = {
    "create table tavro.n (id number(10), v number(15,2), t varchar2(20), d date)",
    "insert into tavro.n (id, v, t, d) values (1, 1234.5, 'abc', "
    "to_date('15/03/2024 10:30:00', 'DD/MM/YYYY HH24:MI:SS'))",
    "insert into tavro.n (id, v, t) values (2, -0.25, '07')",
};

// The session after the suite's NLS set-up.
void brazilianSession(Db& db) {
    auto& state = engine::dialect::RoutineBridge::contextOf(db.handle()).state();
    state.set("NLS_DATE_FORMAT", std::string("DD/MM/YYYY"));
    state.set("NLS_NUMERIC_CHARACTERS", std::string(",."));
}

std::string translation(const std::string& sql, Db& db) {
    try {
        return engine::dialect::OracleTranslator::translateUncached(sql, db.handle())
            .steps.back()
            .sql;
    } catch (const engine::DatabaseError& e) {
        return e.what();
    }
}

void check(const RuleCase& c) {
    Db db;
    brazilianSession(db);
    for (const char* ddl : kFixture) db.run(ddl);
    for (const auto& s : c.setup) db.run(s);
    if (c.error) {
        try {
            const Result r = db.run(c.sql);
            ADD_FAILURE() << "no error for " << c.sql << " (" << r.rows.size() << " rows)";
        } catch (const engine::DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what() << "\n"
                                                                   << translation(c.sql, db);
        }
        return;
    }
    try {
        const Result r = db.run(c.sql);
        EXPECT_EQ(r.rows, c.rows) << c.sql << "\n" << translation(c.sql, db);
    } catch (const engine::DatabaseError& e) {
        ADD_FAILURE() << e.what() << "\n" << translation(c.sql, db);
    }
}

std::string caseName(const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; }

// ---- The session's number characters.
// Oracle Database Reference, NLS_NUMERIC_CHARACTERS; SQL Language Reference, Format Models
// (number format elements D and G), TO_CHAR (number), TO_NUMBER, and Data Type Comparison Rules
// (implicit conversion of text to a number).
const RuleCase kNumberCharacters[] = {
    {"to_char_without_mask_uses_the_decimal_character",
     {},
     "select to_char(1.5) from dual",
     {{"1,5"}}},
    {"to_char_of_a_fraction",
     {},
     "select to_char(0.5), to_char(-0.25) from dual",
     {{",5", "-,25"}}},
    {"to_char_of_a_whole_number", {}, "select to_char(1234) from dual", {{"1234"}}},
    {"g_and_d_elements_are_the_session_characters",
     {},
     "select to_char(1234.5, '9G999D99') from dual",
     {{" 1.234,50"}}},
    {"comma_and_period_elements_stay_themselves",
     {},
     "select to_char(1234.5, '9,999.99') from dual",
     {{" 1,234.50"}}},
    {"fm_with_g_and_d",
     {},
     "select to_char(-1234567.891, 'FM9G999G999D00') from dual",
     {{"-1.234.567,89"}}},
    {"number_concatenated_to_text",
     {},
     "select 'v=' || 1.5 || ';' || v from n where id = 2",
     {{"v=1,5;-,25"}}},
    {"number_stored_into_text_column",
     {"update n set t = v where id = 1"},
     "select t from n where id = 1",
     {{"1234,5"}}},
    {"to_number_reads_the_decimal_character",
     {},
     "select to_number('1,5') + 1 from dual",
     {{"2.5"}}},
    {"to_number_refuses_the_period",
     {},
     "select to_number('1.5') from dual",
     {},
     "ORA-01722: invalid number"},
    {"to_number_with_g_and_d",
     {},
     "select to_number('-1.234.567,8', '9G999G999D9') from dual",
     {{"-1234567.8"}}},
    {"to_number_with_comma_and_period_elements",
     {},
     "select to_number('1,234.50', '9,999.99') from dual",
     {{"1234.5"}}},
    {"to_number_more_digits_than_the_mask",
     {},
     "select to_number('12345', '999') from dual",
     {},
     "ORA-01722: invalid number"},
    {"insert_of_text_into_number_column",
     {"insert into n (id, v) values (3, '1,5')"},
     "select v from n where id = 3",
     {{"1.5"}}},
    {"insert_of_text_with_period_into_number_column",
     {},
     "insert into n (id, v) values (3, '1.5')",
     {},
     "ORA-01722: invalid number"},
    {"text_compared_with_number", {}, "select count(*) from dual where '1,5' = 1.5", {{"1"}}},
    {"text_with_period_compared_with_number",
     {},
     "select count(*) from dual where '1.5' = 1.5",
     {},
     "ORA-01722: invalid number"},
    {"arithmetic_on_text", {}, "select '2,5' * 2 from dual", {{"5"}}},
};

class NumberCharacters : public ::testing::TestWithParam<RuleCase> {};
TEST_P(NumberCharacters, AsTheServerAnswers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rules, NumberCharacters, ::testing::ValuesIn(kNumberCharacters), caseName);

}  // namespace
