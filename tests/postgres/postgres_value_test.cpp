// The driver's one value conversion and the pass-through's parameters, without a server.
#include "engine/postgres/postgres_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/date_time.h"
#include "engine/postgres/postgres_driver.h"
#include "engine/postgres/statement_translator.h"

using engine::FieldType;
using engine::Value;
namespace pg = engine::postgres;
namespace pgtype = engine::postgres::pgtype;

namespace {

Value read(const char* text, unsigned type, FieldType field) {
    Value v;
    pg::readValue(text, std::strlen(text), type, field, v);
    return v;
}

TEST(PostgresValue, NumbersKeepTheirDigits) {
    struct Case {
        const char* text;
        unsigned type;
        Value expected;
    } cases[] = {
        // what a double gives back at the text's scale is a float
        {"12345678901234.56", pgtype::kNumeric, Value::fromFloat(12345678901234.56)},
        {"-0.50", pgtype::kNumeric, Value::fromFloat(-0.5)},
        {"1234.5", pgtype::kNumeric, Value::fromFloat(1234.5)},
        {"70000000000000.01", pgtype::kNumeric, Value::fromFloat(70000000000000.01)},
        {"0.30000000000000004", pgtype::kFloat8, Value::fromFloat(0.30000000000000004)},
        {"NaN", pgtype::kNumeric, Value::fromFloat(std::nan(""))},
        {"42", pgtype::kInt4, Value::fromFloat(42)},
        {"9007199254740992", pgtype::kInt8, Value::fromFloat(9007199254740992.0)},
        // beyond what a double holds: an exact integer, or the digits themselves
        {"9007199254740993", pgtype::kInt8, Value::fromInteger(9007199254740993LL)},
        {"99999999999999.99", pgtype::kNumeric, Value::fromText("99999999999999.99")},
        {"0.12345678901234567891", pgtype::kNumeric, Value::fromText("0.12345678901234567891")},
        {"t", pgtype::kBool, Value::fromFloat(1)},
    };
    for (const auto& c : cases) {
        const Value v = read(c.text, c.type, pg::fieldTypeOf(c.type));
        if (c.expected.kind() == Value::Kind::Float && std::isnan(c.expected.floatValue())) {
            ASSERT_EQ(v.kind(), Value::Kind::Float) << c.text;
            EXPECT_TRUE(std::isnan(v.floatValue())) << c.text;
            continue;
        }
        EXPECT_EQ(v, c.expected) << c.text;
        EXPECT_EQ(pg::fieldTypeOf(c.type), FieldType::Float) << c.text;
    }
    // the digits kept as text still read as the nearest number
    EXPECT_DOUBLE_EQ(read("99999999999999.99", pgtype::kNumeric, FieldType::Float).asFloat(),
                     99999999999999.99);
    EXPECT_EQ(read("99999999999999.99", pgtype::kNumeric, FieldType::Float).asText(),
              "99999999999999.99");
}

TEST(PostgresValue, DatesAndTimestampsToTheSecond) {
    const double may31 = engine::DateTime::fromDate(2024, 5, 31);
    struct Case {
        const char* text;
        unsigned type;
        double days;
    } cases[] = {
        {"2024-05-31", pgtype::kDate, may31},
        {"2024-05-31 23:59:59", pgtype::kTimestamp, may31 + 86399.0 / 86400},
        {"2024-05-31 10:00:00.6", pgtype::kTimestamp, may31 + 36001.0 / 86400},
        {"2024-05-31 10:00:00.4-03", pgtype::kTimestampTz, may31 + 36000.0 / 86400},
        {"2024-05-31 10:00:00+05:30", pgtype::kTimestampTz, may31 + 36000.0 / 86400},
        {"0001-01-01 BC", pgtype::kDate, engine::DateTime::fromDate(0, 1, 1)},
        {"12:00:00", pgtype::kTime, 0.5},
    };
    for (const auto& c : cases) {
        const Value v = read(c.text, c.type, pg::fieldTypeOf(c.type));
        ASSERT_EQ(v.kind(), Value::Kind::DateTime) << c.text;
        EXPECT_NEAR(v.dateTimeValue(), c.days, 1e-9) << c.text;
        EXPECT_EQ(pg::fieldTypeOf(c.type), FieldType::DateTime);
    }
    // a value the engine cannot hold as a date stays as the server wrote it
    EXPECT_EQ(read("infinity", pgtype::kTimestamp, FieldType::DateTime),
              Value::fromText("infinity"));
}

TEST(PostgresValue, EmptyTextIsNullAndBytesDecode) {
    EXPECT_TRUE(read("", pgtype::kText, FieldType::String).isNull());
    EXPECT_TRUE(read("", pgtype::kVarchar, FieldType::String).isNull());
    EXPECT_EQ(read("ação", pgtype::kText, FieldType::String), Value::fromText("ação"));
    EXPECT_EQ(read("\\x00ff41", pgtype::kBytea, FieldType::Blob),
              Value::fromBlob({0x00, 0xff, 0x41}));
    // a text column that the translator declares gives numbers as their text
    EXPECT_EQ(read("1.50", pgtype::kNumeric, FieldType::String), Value::fromText("1.50"));
}

TEST(PostgresValue, ParametersAsTheServerTakesThem) {
    struct Case {
        Value value;
        bool isNull;
        const char* text;
        unsigned type;
    } cases[] = {
        {Value(), true, "", 0},
        {Value::fromText(""), true, "", 0},  // the server's empty string is null
        {Value::fromText("O'Brien"), false, "O'Brien", 0},
        {Value::fromFloat(12345678901234.56), false, "12345678901234.56", pgtype::kNumeric},
        {Value::fromFloat(0.1), false, "0.1", pgtype::kNumeric},
        {Value::fromInteger(-7), false, "-7", pgtype::kNumeric},
        // to the second, rounded
        {Value::fromDateTime(engine::DateTime::fromDate(2024, 2, 29) + 43200.6 / 86400), false,
         "2024-02-29 12:00:01", pgtype::kTimestamp},
        {Value::fromDateTime(engine::DateTime::fromDate(-9, 3, 1)), false, "0010-03-01 00:00:00 BC",
         pgtype::kTimestamp},
    };
    for (const auto& c : cases) {
        pg::ParamText p;
        const bool given = pg::paramOf(c.value, p);
        EXPECT_EQ(given, !c.isNull) << c.text;
        if (!given) continue;
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.type, c.type) << c.text;
        EXPECT_FALSE(p.binary) << c.text;
    }
    pg::ParamText bytes;
    ASSERT_TRUE(pg::paramOf(Value::fromBlob({0, 1, 2}), bytes));
    EXPECT_TRUE(bytes.binary);
    EXPECT_EQ(bytes.text, std::string("\0\1\2", 3));
}

TEST(PostgresPassThrough, NamedParametersBecomeNumberedOnesOutsideQuotesAndComments) {
    struct Case {
        const char* sql;
        const char* expected;
        std::vector<std::string> names;
    } cases[] = {
        {"select :a, :B, :a from t where x = :b",
         "select $1, $2, $1 from t where x = $2",
         {"A", "B"}},
        {"select ':no', \"x:no\", 'it''s :no' || :yes",
         "select ':no', \"x:no\", 'it''s :no' || $1",
         {"YES"}},
        {"select 1::numeric, x::text from t where y = :v",
         "select 1::numeric, x::text from t "
         "where y = $1",
         {"V"}},
        {"select 1 -- :no\n, /* :no */ :p1", "select 1 -- :no\n, /* :no */ $1", {"P1"}},
        {"do $$ begin x := :no; end $$; select $tag$ :no $tag$, :yes",
         "do $$ begin x := :no; end $$; select $tag$ :no $tag$, $1",
         {"YES"}},
        {"select E'\\' :no', :yes", "select E'\\' :no', $1", {"YES"}},
        {"select $1 from t", "select $1 from t", {}},
    };
    for (const auto& c : cases) {
        const pg::TranslatedStep step = pg::passThroughStep(c.sql);
        EXPECT_EQ(step.sql, c.expected) << c.sql;
        std::vector<std::string> names;
        for (const auto& b : step.bindings) names.push_back(b.paramName);
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

TEST(PostgresDriverName, ShowsTheServerNeverThePassword) {
    struct Case {
        const char* uri;
        const char* shown;
    } cases[] = {
        {"postgresql://admin:S3cret@db.example:5433/tavro?sslmode=require",
         "postgresql://admin@db.example:5433/tavro"},
        {"postgresql:///tavro?host=/run/postgresql&password=S3cret",
         "postgresql:///tavro?host=/run/postgresql"},
        {"host=db user=admin password=S3cret dbname=tavro", "postgresql://admin@db/tavro"},
        {"postgresql://admin:S3%zzcret@db/tavro", "(a connection string that cannot be read)"},
    };
    for (const auto& c : cases) EXPECT_EQ(pg::PostgresDriver::displayName(c.uri), c.shown);
}

}  // namespace
