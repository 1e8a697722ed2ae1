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

// ---- Format elements.
// SQL Language Reference, Format Models: Datetime Format Elements (IW, IYYY, IY, SSSSS, Q, W,
// CC), Format Model Modifiers (FM: "each subsequent occurrence toggles the effects of the
// modifier"), Number Format Elements (MI: "Returns negative value with a trailing minus sign (-).
// Returns positive value with a trailing blank."); ROUND and TRUNC Date Functions (the table of
// units: quarters round up on the sixteenth day of their second month, months on the sixteenth
// day, years on 1 July; WW from 1 January's weekday, IW from Monday, W from the month's first
// day). 1 January 2024 is a Monday; 1 January 2025 a Wednesday.
const RuleCase kFormatElements[] = {
    {"iso_week_and_year_at_the_turn_of_the_year",
     {},
     "select to_char(to_date('31/12/2024', 'DD/MM/YYYY'), 'IW IYYY IY') from dual",
     {{"01 2025 25"}}},
    {"iso_week_53_of_the_year_before",
     {},
     "select to_char(to_date('01/01/2021', 'DD/MM/YYYY'), 'IW-IYYY') from dual",
     {{"53-2020"}}},
    {"seconds_past_midnight",
     {},
     "select to_char(d, 'SSSSS'), to_char(trunc(d) + 9 / 86400, 'SSSSS') from n where id = 1",
     {{"37800", "00009"}}},  // 10 * 3600 + 30 * 60
    {"quarter_week_of_month_and_century",
     {},
     "select to_char(to_date('15/08/2024', 'DD/MM/YYYY'), 'Q W CC'), "
     "to_char(to_date('01/01/2000', 'DD/MM/YYYY'), 'CC') from dual",
     {{"3 3 21", "20"}}},
    {"fm_toggles_each_time",
     {},
     "select to_char(to_date('05/03/2024 08:07', 'DD/MM/YYYY HH24:MI'), 'FMDD/MM FMHH24:MI') "
     "from dual",
     {{"5/3 08:07"}}},
    {"fm_removes_the_padding_of_names",
     {},
     "select '[' || to_char(d, 'MONTH') || '][' || to_char(d, 'FMMONTH') || ']' from n where id "
     "= 1",
     {{"[MARCH    ][MARCH]"}}},
    {"mi_trailing_sign",
     {},
     "select to_char(-5, '99MI'), to_char(5, '99MI'), to_char(-5, 'FM99MI') from dual",
     {{" 5-", " 5 ", "5-"}}},
    {"mi_with_g_and_d", {}, "select to_char(-1234.5, '9G999D99MI') from dual", {{"1.234,50-"}}},
    {"to_number_with_trailing_sign", {}, "select to_number('5-', '99MI') from dual", {{"-5"}}},
    {"mi_only_at_the_end",
     {},
     "select to_char(5, 'MI99') from dual",
     {},
     "ORA-01481: invalid number format model"},
    {"fm_twice_in_a_number_model_is_off_again",
     {},
     "select to_char(5, 'FMFM99') from dual",
     {{"  5"}}},
    {"trunc_to_iso_week_and_iso_year",
     {},
     "select trunc(to_date('15/03/2024', 'DD/MM/YYYY'), 'IW'), "
     "trunc(to_date('15/03/2021', 'DD/MM/YYYY'), 'IYYY') from dual",
     {{"2024-03-11", "2021-01-04"}}},
    {"trunc_to_week_of_year_and_of_month",
     {},
     "select trunc(to_date('14/03/2025', 'DD/MM/YYYY'), 'WW'), "
     "trunc(to_date('14/03/2025', 'DD/MM/YYYY'), 'W') from dual",
     {{"2025-03-12", "2025-03-08"}}},  // 1 Jan + 10 weeks; 1 Mar + 1 week
    {"trunc_to_quarter_and_century",
     {},
     "select trunc(to_date('20/05/2024', 'DD/MM/YYYY'), 'Q'), "
     "trunc(to_date('20/05/2024', 'DD/MM/YYYY'), 'CC') from dual",
     {{"2024-04-01", "2001-01-01"}}},
    {"round_quarter_before_and_on_the_sixteenth_of_its_second_month",
     {},
     "select round(to_date('15/02/2024 23:59', 'DD/MM/YYYY HH24:MI'), 'Q'), "
     "round(to_date('16/02/2024', 'DD/MM/YYYY'), 'Q'), "
     "round(to_date('16/11/2024', 'DD/MM/YYYY'), 'Q') from dual",
     {{"2024-01-01", "2024-04-01", "2025-01-01"}}},
    {"round_month_on_the_sixteenth",
     {},
     "select round(to_date('15/03/2024', 'DD/MM/YYYY'), 'MM'), "
     "round(to_date('16/03/2024', 'DD/MM/YYYY'), 'MONTH') from dual",
     {{"2024-03-01", "2024-04-01"}}},
    {"round_year_on_the_first_of_july",
     {},
     "select round(to_date('30/06/2024', 'DD/MM/YYYY'), 'YYYY'), "
     "round(to_date('01/07/2024', 'DD/MM/YYYY'), 'YEAR') from dual",
     {{"2024-01-01", "2025-01-01"}}},
    {"unknown_unit",
     {},
     "select trunc(sysdate, 'XX') from dual",
     {},
     "ORA-01898: too many precision specifiers"},
    {"write_only_elements_refused_in_to_date",
     {},
     "select to_date('2024 11', 'YYYY IW') from dual",
     {},
     "ORA-01820: format code cannot appear in date input format"},
    {"seconds_past_midnight_read_by_to_date",
     {},
     "select to_char(to_date('01/02/2024 37805', 'DD/MM/YYYY SSSSS'), 'HH24:MI:SS') from dual",
     {{"10:30:05"}}},
};

class FormatElements : public ::testing::TestWithParam<RuleCase> {};
TEST_P(FormatElements, AsTheServerAnswers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rules, FormatElements, ::testing::ValuesIn(kFormatElements), caseName);

// ---- Date errors.
// Database Error Messages: ORA-01839 "date not valid for month specified" (a day the month does
// not have), ORA-01847 "day of month must be between 1 and last day of month" (a day no month
// has); SQL Language Reference, Datetime Literals (a DATE literal is read as TO_DATE does).
const RuleCase kDateErrors[] = {
    {"february_29_of_a_common_year",
     {},
     "select to_date('29/02/2023', 'DD/MM/YYYY') from dual",
     {},
     "ORA-01839: date not valid for month specified"},
    {"february_29_of_a_leap_year",
     {},
     "select to_date('29/02/2024', 'DD/MM/YYYY') from dual",
     {{"2024-02-29"}}},
    {"february_29_of_1900",
     {},
     "select to_date('29/02/1900', 'DD/MM/YYYY') from dual",
     {},
     "ORA-01839: date not valid for month specified"},
    {"april_31",
     {},
     "select to_date('31/04/2024', 'DD/MM/YYYY') from dual",
     {},
     "ORA-01839: date not valid for month specified"},
    {"day_32",
     {},
     "select to_date('32/01/2024', 'DD/MM/YYYY') from dual",
     {},
     "ORA-01847: day of month must be between 1 and last day of month"},
    {"day_0",
     {},
     "select to_date('00/01/2024', 'DD/MM/YYYY') from dual",
     {},
     "ORA-01847: day of month must be between 1 and last day of month"},
    {"date_literal",
     {},
     "select date '2023-02-29' from dual",
     {},
     "ORA-01839: date not valid for month specified"},
    {"implicit_conversion_on_insert",
     {},
     "insert into n (id, d) values (3, '30/02/2024')",
     {},
     "ORA-01839: date not valid for month specified"},
    {"implicit_conversion_in_comparison",
     {},
     "select count(*) from n where d < '31/06/2024'",
     {},
     "ORA-01839: date not valid for month specified"},
};

class DateErrors : public ::testing::TestWithParam<RuleCase> {};
TEST_P(DateErrors, AsTheServerAnswers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rules, DateErrors, ::testing::ValuesIn(kDateErrors), caseName);

// ---- Result types.
// SQL Language Reference: GREATEST and LEAST ("each expr after the first is implicitly converted
// to the data type of the first expr before the comparison"; "SELECT GREATEST ('HARRY',
// 'HARRIOT', 'HAROLD')" is HARRY), DECODE ("Oracle automatically converts the return value to
// the same data type as the first result. If the first result has the data type CHAR or if the
// first result is null, then Oracle converts the return value to the data type VARCHAR2"), CASE
// Expressions ("all of the return_exprs must either have the same data type ... or must all have
// a numeric data type"; so must a simple CASE's expr and comparison_exprs), and Data Conversion
// (no implicit conversion between NUMBER and DATE: ORA-00932). A result concatenated with 'x'
// shows its type: a number loses its leading zero and writes the session's decimal character.
const RuleCase kResultTypes[] = {
    {"greatest_of_strings",
     {},
     "select greatest('HARRY', 'HARRIOT', 'HAROLD') from dual",
     {{"HARRY"}}},
    {"greatest_converts_to_the_first_type_number",
     {},
     "select greatest(1, '3,5', '2,25'), least(4, '10') from dual",
     {{"3.5", "4"}}},
    {"greatest_converts_to_the_first_type_text",
     {},
     "select greatest('10', 9), least('10', 9) from dual",
     {{"9", "10"}}},
    {"least_converts_to_the_first_type_date",
     {},
     "select least(d, '01/01/2024'), greatest(d, '01/01/2024') from n where id = 1",
     {{"2024-01-01", "2024-03-15 10:30:00"}}},
    {"greatest_with_text_that_is_no_number",
     {},
     "select greatest(1, 'x') from dual",
     {},
     "ORA-01722: invalid number"},
    {"greatest_of_number_and_date",
     {},
     "select greatest(1, sysdate) from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
    {"greatest_with_null", {}, "select greatest(1, null, 3) from dual", {{"null"}}},
    {"decode_returns_the_first_result_type_number",
     {},
     "select decode(2, 1, 1, '01') || 'x', decode(2, 1, 1, '2,5') * 2 from dual",
     {{"1x", "5"}}},
    {"decode_returns_the_first_result_type_text",
     {},
     "select decode(2, 1, 'a', 0.5) || 'x' from dual",
     {{",5x"}}},
    {"decode_with_a_null_first_result_returns_text",
     {},
     "select decode(2, 1, null, 0.5) || 'x', decode(2, 1, null, 0.5) from dual",
     {{",5x", ",5"}}},
    {"decode_result_that_is_no_number",
     {},
     "select decode(2, 1, 1, 'x') from dual",
     {},
     "ORA-01722: invalid number"},
    {"decode_number_and_date_results",
     {},
     "select decode(2, 1, 1, sysdate) from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected NUMBER got DATE"},
    {"case_numeric_results",
     {},
     "select case when id = 1 then 1 else 2.5 end, case when id = 2 then null else 3 end from n "
     "where id = 2",
     {{"2.5", "null"}}},
    {"case_number_then_text",
     {},
     "select case when 1 = 1 then 1 else 'a' end from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
    {"case_text_then_number",
     {},
     "select case when 1 = 2 then t else 2 end from n",
     {},
     "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER"},
    {"case_date_then_text",
     {},
     "select case when 1 = 2 then sysdate else 'a' end from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected DATE got CHAR"},
    {"simple_case_compares_one_type",
     {},
     "select case 1 when '1' then 'x' end from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
};

class ResultTypes : public ::testing::TestWithParam<RuleCase> {};
TEST_P(ResultTypes, AsTheServerAnswers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rules, ResultTypes, ::testing::ValuesIn(kResultTypes), caseName);

// ---- TRIM.
// SQL Language Reference, TRIM: LEADING, TRAILING, BOTH (or none) with trim_character, which
// defaults to a blank; "SELECT TRIM (0 FROM 0009872348900)" is 98723489; a null source or
// character gives null. Database Error Messages: ORA-30001 (a trim set of more or less than one
// character), ORA-30000 (FROM with neither a side nor a character).
const RuleCase kTrim[] = {
    {"both_sides_of_blanks", {}, "select '[' || trim('  x  ') || ']' from dual", {{"[x]"}}},
    {"leading_blanks",
     {},
     "select '[' || trim(leading from '  x  ') || ']' from dual",
     {{"[x  ]"}}},
    {"trailing_blanks",
     {},
     "select '[' || trim(trailing from '  x  ') || ']' from dual",
     {{"[  x]"}}},
    {"both_with_a_character", {}, "select trim(both 'x' from 'xxaxx') from dual", {{"a"}}},
    {"character_without_side", {}, "select trim('x' from 'xxaxx') from dual", {{"a"}}},
    {"leading_zeros", {}, "select trim(leading '0' from '00120') from dual", {{"120"}}},
    {"trailing_zeros_of_a_number", {}, "select trim(trailing 0 from 1200) from dual", {{"12"}}},
    {"the_manual_example", {}, "select trim(0 from 0009872348900) from dual", {{"98723489"}}},
    {"column_source", {}, "select trim(leading '0' from t) from n where id = 2", {{"7"}}},
    {"everything_trimmed_is_null", {}, "select trim('   ') from dual", {{"null"}}},
    {"null_character", {}, "select trim(null from 'x') from dual", {{"null"}}},
    {"null_source", {}, "select trim(leading 'a' from null) from dual", {{"null"}}},
    {"two_characters",
     {},
     "select trim('xy' from 'xyaxy') from dual",
     {},
     "ORA-30001: trim set should have only one character"},
    {"from_alone",
     {},
     "select trim(from 'x') from dual",
     {},
     "ORA-30000: missing either trim specification or char expression in TRIM"},
};

class Trim : public ::testing::TestWithParam<RuleCase> {};
TEST_P(Trim, AsTheServerAnswers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rules, Trim, ::testing::ValuesIn(kTrim), caseName);

// ---- CHAR(n).
// SQL Language Reference, Data Types (CHAR: a shorter value is blank-padded to the column length,
// a longer one is refused with ORA-12899; CHAR alone is CHAR(1)) and Data Type Comparison Rules
// ("Oracle uses blank-padded comparison semantics only when both values in the comparison are
// either expressions of data type CHAR, NCHAR, text literals, or values returned by the USER
// function"; nonpadded as soon as one of them is VARCHAR2).
const char* const kCharTable =
    "create table tavro.c (id number(10), k char(5), v varchar2(5), k2 char(3), f char)";
const char* const kCharRow = "insert into c (id, k, v, k2) values (1, 'ab', 'ab', 'ab')";

const RuleCase kCharColumns[] = {
    {"padded_on_write_and_read_back_padded",
     {kCharTable, kCharRow},
     "select '[' || k || ']', length(k), '[' || v || ']' from c",
     {{"[ab   ]", "5", "[ab]"}}},
    {"padded_on_update",
     {kCharTable, kCharRow, "update c set k = 'x'"},
     "select '[' || k || ']' from c",
     {{"[x    ]"}}},
    {"char_and_literal_compare_padded",
     {kCharTable, kCharRow},
     "select count(*) from c where k = 'ab' and k = 'ab   ' and k <> 'abc' and not k > 'ab'",
     {{"1"}}},
    {"char_and_varchar2_compare_unpadded",
     {kCharTable, kCharRow},
     "select count(*) from c where k = v",
     {{"0"}}},
    {"two_char_columns_compare_padded",
     {kCharTable, kCharRow},
     "select count(*) from c where k = k2",
     {{"1"}}},
    {"varchar2_and_literal_compare_unpadded",
     {kCharTable, kCharRow},
     "select count(*) from c where v = 'ab '",
     {{"0"}}},
    {"two_literals_compare_padded", {}, "select count(*) from dual where 'a ' = 'a'", {{"1"}}},
    {"in_list_of_literals",
     {kCharTable, kCharRow},
     "select count(*) from c where k in ('x', 'ab') and k not in ('ab ', 'y')",
     {{"0"}}},
    {"in_list_of_literals_matches",
     {kCharTable, kCharRow},
     "select count(*) from c where k in ('x', 'ab')",
     {{"1"}}},
    {"char_column_from_an_inline_view",
     {kCharTable, kCharRow},
     "select count(*) from (select k from c) x where x.k = 'ab'",
     {{"1"}}},
    {"char_subquery_in",
     {kCharTable, kCharRow},
     "select count(*) from c where 'ab' in (select k from c)",
     {{"1"}}},
    {"rtrim_makes_varchar2",
     {kCharTable, kCharRow},
     "select count(*) from c where rtrim(k) = v",
     {{"1"}}},
    {"longer_value_refused",
     {kCharTable},
     "insert into c (id, k) values (2, 'abcdef')",
     {},
     "ORA-12899: value too large for column \"TAVRO\".\"C\".\"K\" (actual: 6, maximum: 5)"},
    {"char_alone_holds_one_character",
     {kCharTable},
     "insert into c (id, f) values (2, 'ab')",
     {},
     "ORA-12899: value too large for column \"TAVRO\".\"C\".\"F\" (actual: 2, maximum: 1)"},
    {"empty_string_stays_null",
     {kCharTable, "insert into c (id, k) values (2, '')"},
     "select count(*) from c where k is null",
     {{"1"}}},
};

class CharColumns : public ::testing::TestWithParam<RuleCase> {};
TEST_P(CharColumns, AsTheServerAnswers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rules, CharColumns, ::testing::ValuesIn(kCharColumns), caseName);

// ---- Grouping and ROWNUM.
// SQL Language Reference: SELECT (group_by_clause: select-list expressions are GROUP BY
// expressions, aggregates or constants), Aggregate Functions ("You can nest aggregate functions"
// one level: AVG(MAX(salary)) ... GROUP BY), Analytic Functions ("analytic functions can appear
// only in the select list or ORDER BY clause"), ROWNUM Pseudocolumn ("Conditions testing for
// ROWNUM values greater than a positive integer are always false"; ROWNUM is assigned to a row as
// it passes the WHERE clause, before grouping and sorting). Database Error Messages: ORA-00934,
// ORA-00935, ORA-00937, ORA-00978, ORA-00979, ORA-30483. Rows of g: a 10, a 20, b 5, c 7, c 1,
// c 2 (ids 1 to 6, read in that order).
const char* const kGroupTable = "create table tavro.g (id number(10), g varchar2(1), v number)";
const char* const kGroupRows =
    "begin insert into g values (1, 'a', 10); insert into g values (2, 'a', 20); "
    "insert into g values (3, 'b', 5); insert into g values (4, 'c', 7); "
    "insert into g values (5, 'c', 1); insert into g values (6, 'c', 2); end;";

const RuleCase kGrouping[] = {
    {"column_beside_an_aggregate_without_group_by",
     {kGroupTable, kGroupRows},
     "select g, count(*) from g",
     {},
     "ORA-00937: not a single-group group function"},
    {"column_not_in_the_group_by",
     {kGroupTable, kGroupRows},
     "select g, v, count(*) from g group by g",
     {},
     "ORA-00979: not a GROUP BY expression"},
    {"order_by_column_not_in_the_group_by",
     {kGroupTable, kGroupRows},
     "select g, count(*) from g group by g order by v",
     {},
     "ORA-00979: not a GROUP BY expression"},
    {"having_column_not_in_the_group_by",
     {kGroupTable, kGroupRows},
     "select g, count(*) from g group by g having v > 1",
     {},
     "ORA-00979: not a GROUP BY expression"},
    {"correlated_subquery_reading_an_ungrouped_column",
     {kGroupTable, kGroupRows},
     "select g, (select count(*) from dual where x.v > 1) from g x group by g",
     {},
     "ORA-00979: not a GROUP BY expression"},
    {"aggregate_in_where",
     {kGroupTable, kGroupRows},
     "select count(*) from g where count(*) > 1",
     {},
     "ORA-00934: group function is not allowed here"},
    {"aggregate_in_group_by",
     {kGroupTable, kGroupRows},
     "select 1 from g group by count(*)",
     {},
     "ORA-00934: group function is not allowed here"},
    {"analytic_function_in_where",
     {kGroupTable, kGroupRows},
     "select id from g where row_number() over (order by id) = 1",
     {},
     "ORA-30483: window  functions are not allowed here"},
    {"expressions_built_from_group_by_expressions",
     {kGroupTable, kGroupRows},
     "select upper(g), g || '-' || count(*) from g group by g order by g",
     {{"A", "a-2"}, {"B", "b-1"}, {"C", "c-3"}}},
    {"group_by_an_expression",
     {kGroupTable, kGroupRows},
     "select mod(id, 2), count(*) from g group by mod(id, 2) order by 1",
     {{"0", "3"}, {"1", "3"}}},
    {"aggregate_and_constant_without_group_by",
     {kGroupTable, kGroupRows},
     "select 'total', count(*), sum(v) from g",
     {{"total", "6", "45"}}},
    {"nested_aggregates_with_group_by",
     {kGroupTable, kGroupRows},
     "select max(count(*)), min(count(*)), sum(count(*)), max(sum(v)) from g group by g",
     {{"3", "1", "6", "30"}}},  // counts 2, 1, 3; sums 30, 5, 10
    {"nested_aggregate_in_an_expression",
     {kGroupTable, kGroupRows},
     "select max(count(*)) * 10 + 1 from g group by g",
     {{"31"}}},
    {"nested_aggregate_without_group_by",
     {kGroupTable, kGroupRows},
     "select max(count(*)) from g",
     {},
     "ORA-00978: nested group function without GROUP BY"},
    {"nested_aggregate_beside_a_column",
     {kGroupTable, kGroupRows},
     "select g, max(count(*)) from g group by g",
     {},
     "ORA-00937: not a single-group group function"},
    {"aggregates_nested_twice",
     {kGroupTable, kGroupRows},
     "select max(max(count(*))) from g group by g",
     {},
     "ORA-00935: group function is nested too deeply"},
    {"nested_aggregate_in_having",
     {kGroupTable, kGroupRows},
     "select avg(max(v)) from g group by g having avg(max(v)) > 3",
     {},
     "ORA-00935: group function is nested too deeply"},
    {"rownum_greater_than_one_keeps_no_row",
     {kGroupTable, kGroupRows},
     "select id from g where rownum > 1",
     {}},
    {"rownum_equal_two_keeps_no_row",
     {kGroupTable, kGroupRows},
     "select id from g where rownum = 2",
     {}},
    {"rownum_from_two_keeps_no_row",
     {kGroupTable, kGroupRows},
     "select id from g where rownum >= 2",
     {}},
    {"rownum_greater_than_zero_keeps_every_row",
     {kGroupTable, kGroupRows},
     "select count(*) from (select id from g where rownum > 0)",
     {{"6"}}},
    {"rownum_other_than_three",
     {kGroupTable, kGroupRows},
     "select id from g where rownum <> 3",
     {{"1"}, {"2"}}},
    {"rownum_between",
     {kGroupTable, kGroupRows},
     "select count(*) from (select id from g where rownum between 1 and 4)",
     {{"4"}}},
    {"existence_idiom",
     {kGroupTable, kGroupRows},
     "select count(*) from g where rownum = 1",
     {{"1"}}},
    {"existence_idiom_without_rows",
     {kGroupTable, kGroupRows},
     "select count(*) from g where g = 'z' and rownum = 1",
     {{"0"}}},
    {"rownum_before_the_aggregate",
     {kGroupTable, kGroupRows},
     "select sum(v) from g where rownum < 4",
     {{"35"}}},  // 10 + 20 + 5
    {"rownum_before_the_groups",
     {kGroupTable, kGroupRows},
     "select g, count(*) from g where rownum <= 4 group by g order by g",
     {{"a", "2"}, {"b", "1"}, {"c", "1"}}},
    {"rownum_before_distinct",
     {kGroupTable, kGroupRows},
     "select distinct g from g where rownum <= 3 order by g",
     {{"a"}, {"b"}}},
    {"rownum_before_sorting_by_an_expression",
     {kGroupTable, kGroupRows},
     "select id from g where rownum <= 3 order by v * -1",
     {{"2"}, {"1"}, {"3"}}},
    {"rownum_before_nested_aggregates",
     {kGroupTable, kGroupRows},
     "select max(count(*)) from g where rownum <= 3 group by g",
     {{"2"}}},
};

class Grouping : public ::testing::TestWithParam<RuleCase> {};
TEST_P(Grouping, AsTheServerAnswers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rules, Grouping, ::testing::ValuesIn(kGrouping), caseName);

// ---- Statements the server refuses: refused with the server's message, never SQLite's.
// Database Error Messages for each code; SQL Language Reference: Analytic Functions (the
// windowing clause needs an order_by_clause, its bounds run from UNBOUNDED PRECEDING to
// UNBOUNDED FOLLOWING, RANGE with an offset takes one ORDER BY expression, DISTINCT takes no
// ORDER BY), CREATE TABLE (columns named once, one primary key, constraints on its own columns,
// no subquery in DEFAULT, AS SELECT names every expression), INSERT and UPDATE (a column once),
// SELECT (DISTINCT sorts by selected expressions), GROUP BY of a constant, Data Type Comparison
// Rules and Implicit Data Conversion (no NUMBER to DATE), NVL, COALESCE and NULLIF.
const RuleCase kRefusals[] = {
    {"list_of_values_outside_in",
     {},
     "select (1, 2) from dual",
     {},
     "ORA-00907: missing right parenthesis"},
    {"list_of_values_compared",
     {},
     "select * from n where (id, t) = (1, 'abc')",
     {},
     "ORA-00920: invalid relational operator"},
    {"list_of_values_in_lists",
     {},
     "select count(*) from n where (id, t) in ((1, 'abc'), (2, '07'), (3, 'x'))",
     {{"2"}}},
    {"list_of_values_of_another_size",
     {},
     "select count(*) from n where (id, t) in ((1, 2, 3))",
     {},
     "ORA-00920: invalid relational operator"},
    {"distinct_analytic_with_order_by",
     {},
     "select count(distinct id) over (order by id) from n",
     {},
     "ORA-30487: ORDER BY not allowed here"},
    {"analytic_inside_analytic",
     {},
     "select sum(row_number() over (order by id)) over () from n",
     {},
     "ORA-30483: window  functions are not allowed here"},
    {"analytic_inside_aggregate",
     {},
     "select sum(row_number() over (order by id)) from n",
     {},
     "ORA-30483: window  functions are not allowed here"},
    {"group_by_a_constant", {}, "select count(*) from n group by 1", {{"2"}}},
    {"inline_view_naming_a_column_twice",
     {},
     "select * from (select id, id from n)",
     {},
     "ORA-00918: column ambiguously defined"},
    {"table_with_a_column_twice",
     {},
     "create table tavro.t (x number, x number)",
     {},
     "ORA-00957: duplicate column name"},
    {"insert_naming_a_column_twice",
     {},
     "insert into n (id, id) values (1, 2)",
     {},
     "ORA-00957: duplicate column name"},
    {"update_setting_a_column_twice",
     {},
     "update n set id = 1, id = 2",
     {},
     "ORA-00957: duplicate column name"},
    {"index_on_a_column_twice",
     {},
     "create index tavro.ix_n on n (id, id)",
     {},
     "ORA-00957: duplicate column name"},
    {"two_primary_keys",
     {},
     "create table tavro.t (x number primary key, y number primary key)",
     {},
     "ORA-02260: table can have only one primary key"},
    {"constraint_on_an_unknown_column",
     {},
     "create table tavro.t (x number, constraint c1 unique (y))",
     {},
     "ORA-00904: \"Y\": invalid identifier"},
    {"subquery_as_default",
     {},
     "create table tavro.t (x number default (select 1 from dual))",
     {},
     "ORA-22818: subquery expressions not allowed here"},
    {"table_as_select_of_an_unnamed_expression",
     {},
     "create table tavro.t as select count(*) from n",
     {},
     "ORA-00998: must name this expression with a column alias"},
    {"table_as_select_of_named_expressions",
     {"create table tavro.t as select count(*) c from n"},
     "select c from t",
     {{"2"}}},
    {"window_ending_before_unbounded_preceding",
     {},
     "select first_value(id) over (order by id rows between 1 preceding and unbounded preceding) "
     "from n",
     {},
     "ORA-00905: missing keyword"},
    {"window_of_rows_following_alone",
     {},
     "select sum(id) over (order by id rows 2 following) from n",
     {},
     "ORA-00905: missing keyword"},
    {"range_offset_with_two_sort_keys",
     {},
     "select sum(id) over (order by id, t range between 1 preceding and current row) from n",
     {},
     "ORA-30486: invalid window aggregation group in the window specification"},
    {"window_without_order_by",
     {},
     "select sum(id) over (rows 1 preceding) from n",
     {},
     "ORA-00907: missing right parenthesis"},
    {"window_ending_before_it_starts_is_empty",
     {},
     "select count(id) over (order by id rows between current row and 1 preceding) from n",
     {{"0"}, {"0"}}},
    {"ntile_of_no_bucket",
     {},
     "select ntile(0) over (order by id) from n",
     {},
     "ORA-01428: argument '0' is out of range"},
    {"window_of_a_fraction_of_rows",
     {},
     "select sum(id) over (order by id rows 1.5 preceding) from n",
     {{"1"}, {"3"}}},
    {"distinct_sorted_by_what_it_does_not_select",
     {},
     "select distinct id from n order by v",
     {},
     "ORA-01791: not a SELECTed expression"},
    {"date_compared_with_number",
     {},
     "select * from dual where sysdate = 1",
     {},
     "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
    {"date_in_a_list_of_numbers",
     {},
     "select count(*) from n where d in (1, 2)",
     {},
     "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
    {"nvl_of_a_date_and_a_number",
     {},
     "select nvl(sysdate, 1) from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
    {"coalesce_of_a_number_and_text",
     {},
     "select coalesce(1, 'a') from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
    {"nullif_of_a_number_and_text",
     {},
     "select nullif(1, 'a') from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"},
    {"number_into_a_date_column",
     {},
     "insert into n (id, d) values (3, 1)",
     {},
     "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
    {"number_set_into_a_date_column",
     {},
     "update n set d = 5",
     {},
     "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
    {"add_months_of_a_number",
     {},
     "select add_months(1, 1) from dual",
     {},
     "ORA-00932: inconsistent datatypes: expected DATE got NUMBER"},
};

class Refusals : public ::testing::TestWithParam<RuleCase> {};
TEST_P(Refusals, AsTheServerAnswers) { check(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Rules, Refusals, ::testing::ValuesIn(kRefusals), caseName);

// The net under the binder: what SQLite still refuses reaches the caller in the server's words.
// SQLite's messages below are those it gave for translations of the statements in kRefusals
// before the binder refused them.
TEST(SqliteRefusals, InTheServersWords) {
    using engine::dialect::OracleTranslator;
    const std::pair<const char*, const char*> cases[] = {
        {"row value misused", "ORA-00920: invalid relational operator"},
        {"misuse of window function row_number()",
         "ORA-30483: window  functions are not allowed here"},
        {"aggregate functions are not allowed in the GROUP BY clause",
         "ORA-00934: group function is not allowed here"},
        {"duplicate column name: x", "ORA-00957: duplicate column name"},
        {"table \"tavro.t3\" has more than one primary key",
         "ORA-02260: table can have only one primary key"},
        {"unsupported frame specification",
         "ORA-30486: invalid window aggregation group in the window specification"},
        {"no such column: t1.nada", "ORA-00904: \"NADA\": invalid identifier"},
        {"near \"PRECEDING\": syntax error", "ORA-00900: invalid SQL statement"},
    };
    for (const auto& [sqlite, server] : cases)
        EXPECT_EQ(OracleTranslator::serverMessage(sqlite), server) << sqlite;
}

// A refusal that reaches SQLite's prepare is answered by the translation, in the server's words:
// here a connection that lacks the dialect's functions.
TEST(SqliteRefusals, TranslationPreparesEachStep) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    try {
        engine::dialect::OracleTranslator::translateUncached("select 'a' || 'b' from dual", db);
        ADD_FAILURE() << "no error";
    } catch (const engine::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-00904: \"CTB_CONCAT\": invalid identifier");
    }
    sqlite3_close(db);
}

}  // namespace
