// Table-driven cases: a statement of the server's dialect over a small fixture, and the rows the
// server returns for it (or the server's error).

#include <gtest/gtest.h>

#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

const char* const kFixture[] = {
    "create table tavro.a (id number(10) primary key, val varchar2(10))",
    "create table tavro.b (id number(10) primary key, a_id number(10), val varchar2(10))",
    "create table tavro.c (id number(10) primary key, b_id number(10) references tavro.b (id), val "
    "varchar2(10))",
    "create table tavro.m (id number(10), valor number(15,2), txt varchar2(10), d date, memo clob, "
    "bin blob)",
    "insert into tavro.a values (1, 'a1')",
    "insert into tavro.a values (2, 'a2')",
    "insert into tavro.a values (3, 'a3')",
    "insert into tavro.b values (10, 1, 'b10')",
    "insert into tavro.b values (11, 1, 'b11')",
    "insert into tavro.b values (12, 2, '')",
    "insert into tavro.b values (13, 9, 'b13')",
    "insert into tavro.c values (100, 10, 'c100')",
    "insert into tavro.c values (101, 12, 'c101')",
    "insert into tavro.m (id, valor, txt, d) values (1, 0.1, '05', to_date('15/03/2024 "
    "10:30:00','DD/MM/YYYY HH24:MI:SS'))",
    "insert into tavro.m (id, valor, txt, d) values (2, 0.2, 'Ação', "
    "to_date('31/01/2024','DD/MM/YYYY'))",
    "insert into tavro.m (id, valor, txt, d) values (3, -0.3, null, null)",
    "insert into tavro.m (id, valor) values (9, 0.125)",
};

using Rows = std::vector<std::vector<std::string>>;

struct Case {
    const char* name;
    std::string sql;
    Rows rows;
    const char* error = nullptr;  // the start of the server's message, when the statement fails
    std::vector<engine::BoundParam> params = {};
};

const Case kCases[] = {
    // ---- (+) outer joins
    {"outer_simple",
     "select a.id, b.id from tavro.a a, tavro.b b where b.a_id(+) = a.id order by a.id, b.id",
     {{"1", "10"}, {"1", "11"}, {"2", "12"}, {"3", "null"}}},
    {"outer_reversed_from_order",
     "select a.id, b.id from tavro.b b, tavro.a a where a.id = b.a_id(+) order by 1, 2",
     {{"1", "10"}, {"1", "11"}, {"2", "12"}, {"3", "null"}}},
    {"outer_chain_any_order",
     "select a.id, b.id, c.id from c, b, a where c.b_id(+) = b.id and b.a_id(+) = a.id order by 1, "
     "2, 3",
     {{"1", "10", "100"}, {"1", "11", "null"}, {"2", "12", "101"}, {"3", "null", "null"}}},
    {"outer_chain_written_backwards",
     "select a.id, b.id, c.id from a, b, c where b.id = c.b_id(+) and a.id = b.a_id(+) order by 1, "
     "2, 3",
     {{"1", "10", "100"}, {"1", "11", "null"}, {"2", "12", "101"}, {"3", "null", "null"}}},
    {"outer_with_constant_on_outer_table",
     "select a.id, b.id from a, b where b.a_id(+) = a.id and b.val(+) = 'b10' order by 1",
     {{"1", "10"}, {"2", "null"}, {"3", "null"}}},
    {"unmarked_condition_filters_after_join",
     "select a.id, b.id from a, b where b.a_id(+) = a.id and b.val = 'b10'",
     {{"1", "10"}}},
    {"anti_join_idiom", "select a.id from a, b where b.a_id(+) = a.id and b.id is null", {{"3"}}},
    {"nvl_on_outer_column_filters_after_join",
     "select a.id, b.id from a, b where b.a_id(+) = a.id and nvl(b.val, 'x') = 'x' order by 1",
     {{"2", "12"}, {"3", "null"}}},
    {"outer_table_joined_to_two_preserved",
     "select a.id, c.id, b.id from a, c, b where b.a_id(+) = a.id and b.id(+) = c.b_id order by 1, "
     "2",
     {{"1", "100", "10"},
      {"1", "101", "null"},
      {"2", "100", "null"},
      {"2", "101", "12"},
      {"3", "100", "null"},
      {"3", "101", "null"}}},
    {"outer_compared_with_expression",
     "select a.id, b.id from a, b where b.id(+) = a.id + 9 order by 1",
     {{"1", "10"}, {"2", "11"}, {"3", "12"}}},
    {"outer_several_conditions_one_table",
     "select a.id, b.id from a, b where b.a_id(+) = a.id and b.id(+) > 10 order by 1, 2",
     {{"1", "11"}, {"2", "12"}, {"3", "null"}}},
    {"outer_with_bind",
     "select a.id, b.id from a, b where b.a_id(+) = a.id and b.id(+) = :x order by 1",
     {{"1", "11"}, {"2", "null"}, {"3", "null"}},
     nullptr,
     {param("X", num(11))}},
    {"outer_refused_on_both_sides",
     "select 1 from a, b where b.a_id(+) = a.id(+)",
     {},
     "ORA-01468: a predicate may reference only one outer-joined table"},
    {"outer_refused_under_or",
     "select 1 from a, b where b.a_id(+) = a.id or b.id = 1",
     {},
     "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
    {"outer_refused_in_in",
     "select 1 from a, b where b.a_id(+) in (1, 2) and b.id = a.id",
     {},
     "ORA-01719: outer join operator (+) not allowed in operand of OR or IN"},
    {"outer_refused_both_ways",
     "select 1 from a, b where b.a_id(+) = a.id and a.id(+) = b.a_id",
     {},
     "ORA-01416: two tables cannot be outer-joined to each other"},
    {"outer_refused_with_ansi",
     "select 1 from a join b on b.a_id = a.id, c where c.b_id(+) = b.id",
     {},
     "ORA-25156: old style outer join (+) cannot be used with ANSI joins"},
    {"outer_refused_in_select_list",
     "select b.id(+) from a, b",
     {},
     "ORA-30563: outer join operator (+) is not allowed here"},
    {"outer_join_to_an_inline_view",
     "select a.id, x.n from a, (select a_id, count(*) n from b group by a_id) x where x.a_id(+) = "
     "a.id order by 1",
     {{"1", "2"}, {"2", "1"}, {"3", "null"}}},
    {"outer_join_inside_an_inline_view",
     "select count(*), count(v.bid) from (select a.id aid, b.id bid from a, b where b.a_id(+) = "
     "a.id) v",
     {{"4", "3"}}},
    {"outer_join_in_a_correlated_subquery",
     "select a.id, (select count(c.id) from b, c where b.a_id = a.id and c.b_id(+) = b.id) n from "
     "a order by 1",
     {{"1", "1"}, {"2", "1"}, {"3", "0"}}},
    {"ansi_right_and_full_joins",
     "select count(*) from a right join b on b.a_id = a.id full join c on c.b_id = b.id",
     {{"4"}}},
    {"ansi_left_join",
     "select a.id, b.id from a left join b on b.a_id = a.id and b.id > 10 order by 1, 2",
     {{"1", "11"}, {"2", "12"}, {"3", "null"}}},
    // ---- null rules
    {"empty_literal_is_null",
     "select nvl('', 'x') v, case when '' is null then 1 else 0 end n from dual",
     {{"x", "1"}}},
    {"empty_never_equals", "select count(*) from a where '' = ''", {{"0"}}},
    {"concat_ignores_nulls", "select 'a' || null || 'b', null || null from dual", {{"ab", "null"}}},
    {"stored_empty_string_is_null", "select count(*) from b where val is null", {{"1"}}},
    {"bound_empty_text_is_null",
     "select nvl(:p, 'vazio') from dual",
     {{"vazio"}},
     nullptr,
     {param("P", txt(""))}},
    {"decode_matches_null",
     "select decode(null, null, 'match', 'no'), decode(1, 2, 'two', 'other') from dual",
     {{"match", "other"}}},
    {"decode_converts_to_the_first_search_type",
     "select decode('05', 5, 'num', 'txt'), decode(5, '5', 'a', 'b'), decode(:c, 0, 'todas', "
     "'uma') from dual",
     {{"num", "a", "todas"}},
     nullptr,
     {param("C", txt("0"))}},
    {"nvl2_coalesce",
     "select nvl2(val, 'has', 'none'), coalesce(val, 'x', 'y') from b where id = 12",
     {{"none", "x"}}},
    // ---- operators
    {"plus_and_concat_same_level", "select 1 + 2 || 3 from dual", {{"33"}}},
    {"concat_then_plus_converts_text",
     "select 'a' || 1 + 2 from dual",
     {},
     "ORA-01722: invalid number"},
    {"multiplication_binds_tighter", "select 2 + 3 * 4 - 1 from dual", {{"13"}}},
    {"integer_division_is_exact", "select 7 / 2 from dual", {{"3.5"}}},
    {"division_by_zero", "select 1 / 0 from dual", {}, "ORA-01476: divisor is equal to zero"},
    {"text_compared_with_number", "select 1 from dual where '05' = 5 and 5.0 = '5'", {{"1"}}},
    {"text_not_a_number_in_comparison",
     "select id from m where txt = 5",
     {},
     "ORA-01722: invalid number"},
    {"like_is_case_sensitive", "select count(*) from a where val like 'A%'", {{"0"}}},
    {"like_matches", "select count(*) from a where val like 'a_'", {{"3"}}},
    {"like_escape", "select count(*) from dual where 'a_b' like 'a\\_b' escape '\\'", {{"1"}}},
    {"like_many_wildcards",
     "select count(*) from dual where 'abcabcabd' like '%a%b%c%d' and 'ab' not like '%a%b%c'",
     {{"1"}}},
    {"like_percent_escaped",
     "select count(*) from dual where '50%' like '50!%' escape '!' and '501' not like '50!%' "
     "escape '!'",
     {{"1"}}},
    {"between_in_exists",
     "select id from a where id between 1 and 2 and id in (1, 3) and exists (select 1 from b where "
     "b.a_id = a.id)",
     {{"1"}}},
    {"not_in_subquery",
     "select id from a where id not in (select a_id from b) order by 1",
     {{"3"}}},
    {"case_simple_and_searched",
     "select case id when 1 then 'um' else 'outro' end, case when id > 2 then 'big' end from a "
     "order by id",
     {{"um", "null"}, {"outro", "null"}, {"outro", "big"}}},
    {"binds_keep_their_order",
     "select :a || '-' || :b, :b - :a, decode(:a, 1, :b, :a) from dual",
     {{"1-5", "4", "5"}},
     nullptr,
     {param("A", num(1)), param("B", num(5))}},
    // ---- storing into declared sizes
    {"number_scale_rounds_on_insert", "select valor from m where id = 9", {{"0.13"}}},
    // ---- numbers
    {"round_is_decimal",
     "select round(1.005, 2), round(2.5), round(-2.5), round(1234.5678, -2) from dual",
     {{"1.01", "3", "-3", "1200"}}},
    {"trunc_numbers", "select trunc(-2.7), trunc(1.999, 2) from dual", {{"-2", "1.99"}}},
    {"sum_of_binary_fractions",
     "select sum(valor), sum(valor) - 0.3 from m where id in (1, 2)",
     {{"0.3", "0"}}},
    {"analytic_sum_cancels", "select sum(valor) over () from m where id = 3", {{"-0.3"}}},
    {"balance_cancels_to_zero",
     "select count(*) from dual where (select sum(valor) from m where id < 9) <> 0",
     {{"0"}}},
    {"difference_cancels", "select 0.1 + 0.2 - 0.3 from dual", {{"0"}}},
    {"sum_over_stored_amounts", "select sum(valor) from m where id <> 9", {{"0"}}},
    {"number_literals", "select 1. + .5 + 1e1, 2E-1 from dual", {{"11.5", "0.2"}}},
    {"insert_select_and_update_with_subquery",
     "select (select count(*) from b where b.a_id = a.id) n from a where id = 1",
     {{"2"}}},
    {"to_number", "select to_number('12.5') + 1 from dual", {{"13.5"}}},
    {"to_number_invalid", "select to_number('abc') from dual", {}, "ORA-01722: invalid number"},
    {"mod_abs_sign",
     "select mod(7, 3), abs(-2), sign(-5), floor(2.5), ceil(2.1) from dual",
     {{"1", "2", "-1", "2", "3"}}},
    // ---- texts
    {"to_char_numbers",
     "select to_char(1, '00'), to_char(-1, '00'), to_char(1234.5, '9,999.99'), to_char(0.5) from "
     "dual",
     {{" 01", "-01", " 1,234.50", ".5"}}},
    {"substr_positions",
     "select substr('ABCDEF', 0, 2), substr('ABCDEF', -3), substr('ABC', 5), substr('ABC', 2, 0) "
     "from dual",
     {{"AB", "DEF", "null", "null"}}},
    {"substr_far_positions",
     "select substr('ABC', 777777777777777777770, 2), substr('ABC', -99999999999999999999) from "
     "dual",
     {{"null", "null"}}},
    {"replace_with_null_removes",
     "select replace('01.02.2024', '.', null), replace('abc', 'b') from dual",
     {{"01022024", "ac"}}},
    {"upper_lower_accents",
     "select upper(txt), lower('ÉÇÃO') from m where id = 2",
     {{"AÇÃO", "éção"}}},
    {"instr_length_pad_trim",
     "select instr('abcabc', 'c', 1, 2), length('ação'), lpad('7', 3, '0'), rtrim('ab  '), trim('  "
     "x  ') from dual",
     {{"6", "4", "007", "ab", "x"}}},
    // ---- dates
    {"trunc_dates",
     "select trunc(d, 'MM'), trunc(d, 'YYYY'), trunc(d), trunc(d, 'DD') from m where id = 1",
     {{"2024-03-01", "2024-01-01", "2024-03-15", "2024-03-15"}}},
    {"round_dates",
     "select round(d, 'MM'), round(d + 1, 'MM') from m where id = 1",
     {{"2024-03-01", "2024-04-01"}}},
    {"date_plus_minus_number",
     "select d + 1, d - 31, to_date('01/03/2024', 'DD/MM/YYYY') - d from m where id = 2",
     {{"2024-02-01", "2023-12-31", "30"}}},
    {"to_date_of_a_date_uses_session_format",
     "select to_date(:d) from dual",
     {{"2024-03-15"}},
     nullptr,
     {param("D", day(45366.75))}},
    {"to_date_without_separators",
     "select to_date('01022024', 'DD/MM/YYYY') from dual",
     {{"2024-02-01"}}},
    {"to_date_invalid_month",
     "select to_date('01/13/2024', 'DD/MM/YYYY') from dual",
     {},
     "ORA-01843: not a valid month"},
    {"to_char_dates",
     "select to_char(d, 'DD/MM/YYYY HH24:MI'), to_char(d, 'YYYYMM') from m where id = 1",
     {{"15/03/2024 10:30", "202403"}}},
    {"add_months_last_day",
     "select add_months(d, 1), last_day(to_date('15/02/2023', 'DD/MM/YYYY')) from m where id = 2",
     {{"2024-02-29", "2023-02-28"}}},
    {"months_between",
     "select months_between(to_date('31/03/2024','DD/MM/YYYY'), "
     "to_date('29/02/2024','DD/MM/YYYY')) from dual",
     {{"1"}}},
    {"period_between_trunc_of_bind",
     "select id from m where d between trunc(:data_base, 'MM') and :data_base",
     {{"1"}},
     nullptr,
     {param("DATA_BASE", day(45366.9))}},
    // ---- aggregates, analytics, sets, rownum, order
    {"group_having",
     "select a_id, count(*) from b group by a_id having count(*) > 1",
     {{"1", "2"}}},
    {"analytic_over",
     "select id, sum(id) over () total, row_number() over (partition by a_id order by id desc) rn, "
     "count(*) over (partition by a_id) cnt from b order by id",
     {{"10", "46", "2", "2"},
      {"11", "46", "1", "2"},
      {"12", "46", "1", "1"},
      {"13", "46", "1", "1"}}},
    {"union_minus_intersect",
     "select id from a union select a_id from b minus select 9 from dual intersect select 1 from "
     "dual order by 1",
     {{"1"}}},
    {"union_all_order_by_name",
     "select id x from a union all select id from b where id < 12 order by x desc",
     {{"11"}, {"10"}, {"3"}, {"2"}, {"1"}}},
    {"intersect_alone", "select a_id from b intersect select id from a order by 1", {{"1"}, {"2"}}},
    {"group_by_expression_having_unselected_aggregate",
     "select mod(id, 2) par from b group by mod(id, 2) having max(id) > 12 order by 1",
     {{"1"}}},
    {"rowid_reads_and_filters",
     "select val from a where rowid = (select max(rowid) from a)",
     {{"a3"}}},
    {"rownum_in_select_list",
     "select rownum, id from a where id > 1 order by id",
     {{"1", "2"}, {"2", "3"}}},
    {"top_n_idiom",
     "select id from (select id from b order by id desc) where rownum <= 2",
     {{"13"}, {"12"}}},
    {"rownum_then_order_by",
     "select id from b where rownum <= 9 order by id desc",
     {{"13"}, {"12"}, {"11"}, {"10"}}},
    {"rownum_then_order_by_count",
     "select count(*) from (select id from b where rownum <= 2 order by id desc)",
     {{"2"}}},
    {"rownum_limits", "select id from a where rownum <= 2 and id > 0", {{"1"}, {"2"}}},
    {"rownum_equal_one", "select id from a where rownum = 1", {{"1"}}},
    {"rownum_less_than_one", "select id from a where rownum < 1", {}},
    {"nulls_sort_last_ascending",
     "select val from b order by val",
     {{"b10"}, {"b11"}, {"b13"}, {"null"}}},
    {"nulls_sort_first_descending",
     "select val from b order by val desc",
     {{"null"}, {"b13"}, {"b11"}, {"b10"}}},
    {"nulls_first_explicit",
     "select val from b order by val nulls first",
     {{"null"}, {"b10"}, {"b11"}, {"b13"}}},
    {"star_and_qualified_star",
     "select a.*, b.id from a, b where b.a_id = a.id and b.id = 10",
     {{"1", "a1", "10"}}},
    {"scalar_subquery_one_row", "select (select val from a where id = 2) from dual", {{"a2"}}},
    {"scalar_subquery_no_row_is_null",
     "select (select val from a where id = 7) from dual",
     {{"null"}}},
    {"scalar_subquery_two_rows",
     "select (select val from a) from dual",
     {},
     "ORA-01427: single-row subquery returns more than one row"},
    // ---- names
    {"schema_dual", "select 1 from tavro.dual", {{"1"}}},
    {"names_ignore_case", "select A.Val from TAVRO.A a where A.ID = 1", {{"a1"}}},
    {"unqualified_name_found_in_tavro", "select count(*) from a", {{"3"}}},
    {"unknown_table", "select * from tavro.nada", {}, "ORA-00942: table or view does not exist"},
    {"unknown_column", "select nada from a", {}, "ORA-00904: \"NADA\": invalid identifier"},
    {"unknown_qualified_column",
     "select a.nada from a",
     {},
     "ORA-00904: \"A\".\"NADA\": invalid identifier"},
    {"unknown_routine",
     "select tavro.pkg_nada.f(1) from dual",
     {},
     "ORA-00904: \"TAVRO\".\"PKG_NADA\".\"F\": invalid identifier"},
    {"ambiguous_column", "select id from a, b", {}, "ORA-00918: column ambiguously defined"},
    {"count_without_argument",
     "select count() from dual",
     {},
     "ORA-00909: invalid number of arguments"},
    {"nul_inside_a_literal", std::string("select length('a") + '\0' + "b') from dual", {{"3"}}},
    {"syntax_error", "select from a", {}, "ORA-00936: missing expression"},
    {"trailing_garbage",
     "select 1 from dual dual2 dual3",
     {},
     "ORA-00933: SQL command not properly ended"},
    {"comment_markers",
     "select * from (select id from a) /* Clausula WHERE */ where id = 2 /* Clausula ORDER BY */ "
     "-- end",
     {{"2"}}},
    {"quoted_names_and_binds",
     "SELECT * FROM (select id \"Id\", val from a) WHERE Upper(\"VAL\") LIKE :WordSearch ORDER BY "
     "\"Id\"",
     {{"2", "a2"}},
     nullptr,
     {param("WORDSEARCH", txt("%2%"))}},
};

class TranslationCase : public ::testing::TestWithParam<Case> {};

TEST_P(TranslationCase, GivesTheServersRows) {
    const Case& c = GetParam();
    Db db;
    for (const char* ddl : kFixture) db.run(ddl);
    if (c.error) {
        try {
            db.run(c.sql, c.params);
            FAIL() << "no error for " << c.sql;
        } catch (const engine::DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
        return;
    }
    Result r;
    try {
        r = db.run(c.sql, c.params);
    } catch (const engine::DatabaseError& e) {
        FAIL() << e.what() << "\n"
               << engine::dialect::OracleTranslator::translateUncached(c.sql, db.handle())
                      .steps.back()
                      .sql;
    }
    EXPECT_EQ(r.rows, c.rows) << c.sql << "\n"
                              << engine::dialect::OracleTranslator::translateUncached(c.sql,
                                                                                      db.handle())
                                     .steps.back()
                                     .sql;
}

INSTANTIATE_TEST_SUITE_P(Dialect, TranslationCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
