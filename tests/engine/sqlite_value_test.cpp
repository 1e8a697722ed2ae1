// The driver's one conversion between values and SQLite, both ways: a value bound to a statement
// parameter and the same value set as a SQL function's result read back alike, as stored and as
// a result column of a given type.
#include "engine/sqlite/sqlite_value.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace {

using engine::FieldType;
using engine::Value;

// A function whose result is the value its user data points to.
void returnValue(sqlite3_context* ctx, int, sqlite3_value**) {
    engine::sqlite::resultValue(ctx, *static_cast<const Value*>(sqlite3_user_data(ctx)));
}

class MemoryDatabase {
public:
    MemoryDatabase() { sqlite3_open(":memory:", &db_); }
    ~MemoryDatabase() { sqlite3_close(db_); }
    MemoryDatabase(const MemoryDatabase&) = delete;
    MemoryDatabase& operator=(const MemoryDatabase&) = delete;

    struct Read {
        Value stored;  // as SQLite holds it
        Value column;  // as a result column of the asked type
        int storage;   // SQLite's storage class
    };

    // `select ?1` with the value bound.
    Read bound(const Value& v, FieldType type) {
        sqlite3_stmt* st = prepare("SELECT ?1");
        EXPECT_EQ(engine::sqlite::bindValue(st, 1, v), SQLITE_OK);
        return readAndFinalize(st, type);
    }

    // `select f()` with f returning the value.
    Read returned(const Value& v, FieldType type) {
        sqlite3_create_function_v2(db_, "ctb_test_value", 0, SQLITE_UTF8, const_cast<Value*>(&v),
                                   returnValue, nullptr, nullptr, nullptr);
        return readAndFinalize(prepare("SELECT ctb_test_value()"), type);
    }

private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr), SQLITE_OK);
        return st;
    }
    static Read readAndFinalize(sqlite3_stmt* st, FieldType type) {
        Read r;
        EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
        r.storage = sqlite3_column_type(st, 0);
        r.stored = engine::sqlite::valueOf(sqlite3_column_value(st, 0));
        // a row buffer is reused from row to row: what it held before must not show through
        r.column = Value::fromText("left over");
        engine::sqlite::readValue(sqlite3_column_value(st, 0), type, r.column);
        sqlite3_finalize(st);
        return r;
    }

    sqlite3* db_ = nullptr;
};

TEST(SqliteValue, EveryKindGoesInAndComesBackByTheServersRules) {
    // 2024-12-31 06:00:00 is day 45657.25; 45657.25 * 86400 = 3944786400 seconds
    const double day = 45657.25;
    const double second = 1.0 / 86400;
    const double nextSecond = (3944786400.0 + 1) / 86400;
    const std::int64_t beyondDouble = (std::int64_t{1} << 60) + 1;
    const engine::Blob bytes{0x00, 0x01, 0xff, 0x00};
    struct Case {
        const char* name;
        Value in;
        FieldType type;
        int storage;
        Value stored;
        Value column;
    };
    const Case cases[] = {
        {"null", Value::null(), FieldType::Float, SQLITE_NULL, Value::null(), Value::null()},
        {"empty text is null", Value::fromText(""), FieldType::String, SQLITE_NULL, Value::null(),
         Value::null()},
        {"text", Value::fromText("ação"), FieldType::String, SQLITE_TEXT, Value::fromText("ação"),
         Value::fromText("ação")},
        {"text in a number column stays text", Value::fromText("12a"), FieldType::Float,
         SQLITE_TEXT, Value::fromText("12a"), Value::fromText("12a")},
        {"integer reads as a number", Value::fromInteger(42), FieldType::Float, SQLITE_INTEGER,
         Value::fromInteger(42), Value::fromFloat(42)},
        {"integer of an integer column", Value::fromInteger(-7), FieldType::Integer, SQLITE_INTEGER,
         Value::fromInteger(-7), Value::fromInteger(-7)},
        {"integer beyond a double's digits stays exact", Value::fromInteger(beyondDouble),
         FieldType::Float, SQLITE_INTEGER, Value::fromInteger(beyondDouble),
         Value::fromInteger(beyondDouble)},
        {"integer in a text column", Value::fromInteger(42), FieldType::String, SQLITE_INTEGER,
         Value::fromInteger(42), Value::fromText("42")},
        {"real", Value::fromFloat(-0.3), FieldType::Float, SQLITE_FLOAT, Value::fromFloat(-0.3),
         Value::fromFloat(-0.3)},
        {"real in a text column prints shortest", Value::fromFloat(-0.3), FieldType::String,
         SQLITE_FLOAT, Value::fromFloat(-0.3), Value::fromText("-0.3")},
        {"date-time with 400 ms keeps its second", Value::fromDateTime(day + 0.4 * second),
         FieldType::DateTime, SQLITE_FLOAT, Value::fromFloat(day), Value::fromDateTime(day)},
        {"date-time with 600 ms goes to the next second", Value::fromDateTime(day + 0.6 * second),
         FieldType::DateTime, SQLITE_FLOAT, Value::fromFloat(nextSecond),
         Value::fromDateTime(nextSecond)},
        {"number in a date column", Value::fromFloat(day), FieldType::DateTime, SQLITE_FLOAT,
         Value::fromFloat(day), Value::fromDateTime(day)},
        {"whole date in a date column", Value::fromInteger(45657), FieldType::Date, SQLITE_INTEGER,
         Value::fromInteger(45657), Value::fromDateTime(45657)},
        {"blob with zero bytes inside", Value::fromBlob(bytes), FieldType::Blob, SQLITE_BLOB,
         Value::fromBlob(bytes), Value::fromBlob(bytes)},
        {"blob in an untyped column", Value::fromBlob(bytes), FieldType::Unknown, SQLITE_BLOB,
         Value::fromBlob(bytes), Value::fromBlob(bytes)},
    };
    MemoryDatabase db;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool asResult : {false, true}) {
            SCOPED_TRACE(asResult ? "function result" : "bound parameter");
            const auto r = asResult ? db.returned(c.in, c.type) : db.bound(c.in, c.type);
            EXPECT_EQ(r.storage, c.storage);
            EXPECT_EQ(r.stored, c.stored);
            EXPECT_EQ(r.column, c.column);
        }
    }
}

TEST(SqliteValue, ServerSecondRoundsToTheNearest) {
    // 0.5 day is 43200 s; the 500 ms case rounds half away from zero
    struct Case {
        double in;
        double out;
    };
    const Case cases[] = {
        {0.5, 0.5},
        {0.5 + 0.499 / 86400, 0.5},
        {0.5 + 0.5 / 86400, 43201.0 / 86400},
        {-1.25 - 0.7 / 86400, -108001.0 / 86400},  // before the epoch: -1.25 day is -108000 s
    };
    for (const auto& c : cases) EXPECT_EQ(engine::sqlite::toServerSecond(c.in), c.out) << c.in;
}

}  // namespace
