#include "engine/value.h"

#include <gtest/gtest.h>

#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/param_list.h"
#include "engine/statement_params.h"

using engine::DateTime;
using engine::Value;

TEST(DateTimeTest, DayCountsMatchTheCalendar) {
    struct Case {
        engine::CivilDateTime civil;
        double days;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0},       {{1900, 1, 1, 0, 0, 0, 0}, 2},
        {{1900, 3, 1, 0, 0, 0, 0}, 61},  // 1900 is not a leap year
        {{2000, 2, 29, 12, 0, 0, 0}, 36585.5}, {{2024, 12, 31, 6, 0, 0, 0}, 45657.25},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // before the epoch the fraction still counts up
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DateTime::fromCivil(c.civil), c.days) << c.days;
        const auto back = DateTime::toCivil(c.days);
        EXPECT_EQ(back.year, c.civil.year);
        EXPECT_EQ(back.month, c.civil.month);
        EXPECT_EQ(back.day, c.civil.day);
        EXPECT_EQ(back.hour, c.civil.hour);
    }
    // A value a hair below midnight rounds to the next day rather than to 23:59:59.999...
    const auto r = DateTime::toCivil(45657.0 - 1e-10);
    EXPECT_EQ(r.day, 31);
    EXPECT_EQ(r.hour, 0);
    EXPECT_FALSE(DateTime::isValidDate(2023, 2, 29));
    EXPECT_TRUE(DateTime::isValidDate(2024, 2, 29));
}

TEST(ValueTest, NumbersPrintInTheirShortestExactForm) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {3, "3"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1234567.89, "1234567.89"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e20, "100000000000000000000"},
        {1e-7, "1e-07"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(Value::formatNumber(v), text);
}

TEST(ValueTest, ConversionsBetweenKinds) {
    EXPECT_DOUBLE_EQ(Value::fromText(" 12.5 ").asFloat(), 12.5);
    EXPECT_EQ(Value::fromText("42").asInteger(), 42);
    EXPECT_THROW((void)Value::fromText("1,5").asFloat(), engine::DatabaseError);
    EXPECT_THROW((void)Value::fromText("4.5").asInteger(), engine::DatabaseError);
    EXPECT_DOUBLE_EQ(Value::fromText("2023-03-15 18:00:00").asDateTime(), 45000.75);
    EXPECT_DOUBLE_EQ(Value::fromText("15/03/2023").asDateTime(), 45000);
    EXPECT_THROW((void)Value::fromText("31/02/2023").asDateTime(), engine::DatabaseError);
    EXPECT_EQ(Value::fromDateTime(45000.75).asText(), "2023-03-15 18:00:00");
    EXPECT_EQ(Value::fromInteger(-3).asText(), "-3");
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value().asText(), "");
}

TEST(ParamListTest, LookupIgnoresCaseAndTakesTheFirstLine) {
    const auto list = engine::ParamList::fromText(
        "LANGUAGE=3\r\nSERVER NAME=X\r\nlanguage=2\r\nEMPTY=\r\nPASSWORD=a=b\r\n");
    EXPECT_EQ(list.lines().size(), 5u);
    EXPECT_EQ(list.valueOr("Language", "?"), "3");
    EXPECT_EQ(list.valueOr("server name", "?"), "X");
    EXPECT_EQ(list.valueOr("EMPTY", "?"), "");
    EXPECT_EQ(list.valueOr("PASSWORD", "?"), "a=b");
    EXPECT_FALSE(list.value("MISSING").has_value());
    EXPECT_EQ(list.text(),
              "LANGUAGE=3\r\nSERVER NAME=X\r\nlanguage=2\r\nEMPTY=\r\nPASSWORD=a=b\r\n");
    EXPECT_TRUE(engine::ParamList::fromText("").empty());
}

TEST(StatementParamsTest, FindsNamesOutsideQuotesAndComments) {
    struct Case {
        const char* sql;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"select :a, :B, :A from dual", {"a", "B"}},
        {"select ':x', \":y\" from t where c = :z", {"z"}},
        {"select 1 -- :x\n, :y /* :w */ from t", {"y"}},
        {"begin x := :1; end;", {"1"}},
        {"select 'it''s :not' from t where a = :p", {"p"}},
        {"select to_char(d, 'HH24:MI') from t", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::StatementParams::names(c.sql), c.names) << c.sql;
}
