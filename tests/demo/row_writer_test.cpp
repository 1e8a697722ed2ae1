// The demo's generic row writer and its catalogue of tables: values reach SQLite with the
// storage class the suite's queries expect, failures name the table, key sequences count per
// table.
#include "demo/row_writer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <set>
#include <string>

#include "demo/demo_tables.h"
#include "engine/database_error.h"
#include "suite_fixture.h"

using namespace demo;
using suite_test::ScratchDir;
using suite_test::SuiteDb;

namespace {

// A private in-memory database with a few plain tables.
class MemoryDb {
public:
    // Column v has no declared type, so SQLite keeps each value in the storage class it was bound
    // with; s.pair's key and NOT NULL give the failure cases something to hit.
    MemoryDb() {
        sqlite3_open(":memory:", &db_);
        exec(db_,
             "CREATE TABLE \"s.any\" (v); "
             "CREATE TABLE \"s.pair\" (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    }
    ~MemoryDb() { sqlite3_close(db_); }
    sqlite3* handle() { return db_; }
    // First column of the first row as text: <no row> when preparing fails or nothing comes back,
    // <null> for a null value.
    std::string text(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string result = "<no row>";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(stmt, 0);
            result = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// Catches only DatabaseError, so any other exception still fails the case; gives <no error> when
// nothing is thrown.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::DatabaseError& e) {
        return e.what();
    }
    return "<no error>";
}

TEST(DemoRowWriter, EachValueKeepsItsStorageClass) {
    struct Case {
        const char* what;
        Value value;
        const char* type;
        const char* quoted;
    };
    // M takes cents, so 12345 becomes 123.45 and -1 becomes -0.01; an empty text and an optional
    // zero both go in as NULL.
    const Case cases[] = {
        {"integer", I(42), "integer", "42"},
        // Beyond a double's 53 bits: bound as an integer, not through a float.
        {"large integer", I(-9007199254740993LL), "integer", "-9007199254740993"},
        {"float", F(2.5), "real", "2.5"},
        {"money from cents", M(12345), "real", "123.45"},
        {"negative cent", M(-1), "real", "-0.01"},
        {"day number", D(45000), "real", "45000.0"},
        {"date and time", Value::fromDateTime(45000.5), "real", "45000.5"},
        {"text with accents", T("DEMONSTRAÇÃO"), "text", "'DEMONSTRAÇÃO'"},
        {"empty text is null", T(""), "null", "NULL"},
        {"null", N(), "null", "NULL"},
        {"optional zero is null", OptI(0), "null", "NULL"},
        {"optional non-zero", OptI(7), "integer", "7"},
        {"blob", Value::fromBlob({0x00, 0x01, 0xff}), "blob", "X'0001FF'"},
    };
    // A fresh database per case, so typeof and quote each see only the one row just written.
    for (const auto& c : cases) {
        MemoryDb db;
        RowWriter(db.handle(), "s.any", {"v"}).add({c.value});
        EXPECT_EQ(db.text("SELECT typeof(v) FROM \"s.any\""), c.type) << c.what;
        EXPECT_EQ(db.text("SELECT quote(v) FROM \"s.any\""), c.quoted) << c.what;
    }
}

TEST(DemoRowWriter, FailuresNameTheTableAndLeaveTheWriterUsable) {
    MemoryDb db;
    struct Case {
        const char* what;
        std::function<void()> action;
        const char* expected;  // the message's start
    };
    // One row goes in before the cases, so key 1 is already taken for the duplicate case.
    RowWriter pair(db.handle(), "s.pair", {"id", "name"});
    pair.add({I(1), T("ONE")});
    const Case cases[] = {
        {"unknown table", [&] { RowWriter(db.handle(), "s.none", {"v"}); },
         "s.none: no such table"},
        {"unknown column",
         [&] {
             RowWriter(db.handle(), "s.pair", {"id", "nome"});
         },
         "s.pair: table s.pair has no column named nome"},
        {"too few values", [&] { pair.add({I(2)}); }, "s.pair: wrong number of values"},
        {"too many values",
         [&] {
             pair.add({I(2), T("TWO"), T("X")});
         },
         "s.pair: wrong number of values"},
        {"duplicate key",
         [&] {
             pair.add({I(1), T("AGAIN")});
         },
         "s.pair: UNIQUE constraint"},
        {"null where not allowed",
         [&] {
             pair.add({I(3), T("")});
         },
         "s.pair: NOT NULL constraint"},
    };
    // The message must start with the expected text; rfind at position 0 is a prefix test.
    for (const auto& c : cases) {
        const std::string message = errorOf(c.action);
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.what << ": " << message;
    }
    // After every failure the statement was reset: the next row goes in with its own values.
    pair.add({I(2), T("TWO")});
    EXPECT_EQ(db.text("SELECT group_concat(id || '=' || name, ',') FROM "
                      "(SELECT * FROM \"s.pair\" ORDER BY id)"),
              "1=ONE,2=TWO");
}

TEST(DemoRowWriter, AddAllWritesEveryRowInOrderAndStopsAtTheFirstBadOne) {
    MemoryDb db;
    RowWriter any(db.handle(), "s.any", {"v"});
    any.addAll({{T("B")}, {T("A")}, {T("C")}});
    EXPECT_EQ(db.text("SELECT group_concat(v, '') FROM (SELECT * FROM \"s.any\" ORDER BY rowid)"),
              "BAC");
    RowWriter pair(db.handle(), "s.pair", {"id", "name"});
    pair.addAll({{I(5), T("A")}, {I(3), T("B")}});
    // Rows go in one by one: 7 C is written, the second 7 fails, and 8 E is never tried, so the
    // earlier rows stay and the table reads 3,5,7.
    EXPECT_EQ(errorOf([&] {
                  pair.addAll({{I(7), T("C")}, {I(7), T("D")}, {I(8), T("E")}});
              }).rfind("s.pair: UNIQUE", 0),
              0u);
    EXPECT_EQ(db.text("SELECT group_concat(id, ',') FROM (SELECT * FROM \"s.pair\" ORDER BY id)"),
              "3,5,7");
}

TEST(DemoRowWriter, KeySequencesCountPerWriterFromOne) {
    MemoryDb db;
    RowWriter a(db.handle(), "s.any", {"v"});
    RowWriter b(db.handle(), "s.pair", {"id", "name"});
    // Each writer keeps its own counter: lastKey is 0 before the first nextKey, and b starts at 1
    // although a is already at 2.
    EXPECT_EQ(a.lastKey(), 0);
    EXPECT_EQ(a.nextKey(), 1);
    EXPECT_EQ(a.nextKey(), 2);
    EXPECT_EQ(b.nextKey(), 1);
    EXPECT_EQ(a.lastKey(), 2);
    EXPECT_EQ(b.lastKey(), 1);
}

TEST(DemoBoundStatement, IntegerQueryGivesTheFirstRowOrTheFallback) {
    MemoryDb db;
    RowWriter(db.handle(), "s.pair", {"id", "name"}).addAll({{I(4), T("X")}, {I(9), T("Y")}});
    BoundStatement byName(db.handle(), "s.pair",
                          "SELECT id FROM \"s.pair\" WHERE name = ? ORDER BY id");
    // integer() gives the first row's first column, here 9, or the fallback when no row comes
    // back.
    EXPECT_EQ(byName.integer({T("Y")}, -1), 9);
    EXPECT_EQ(byName.integer({T("Z")}, -1), -1);
    // The statement is reset after each use.
    EXPECT_EQ(byName.integer({T("X")}, -1), 4);
    EXPECT_EQ(errorOf([&] { byName.integer({}, 0); }), "s.pair: wrong number of values");

    BoundStatement rename(db.handle(), "s.pair", "UPDATE \"s.pair\" SET name = ? WHERE id = ?");
    rename.run({T("W"), I(4)});
    EXPECT_EQ(db.text("SELECT name FROM \"s.pair\" WHERE id = 4"), "W");
    // A failed run names the table, just as the writer's failures do.
    EXPECT_EQ(errorOf([&] { rename.run({N(), I(4)}); }).rfind("s.pair: NOT NULL", 0), 0u);
}

// Every table the days write to exists in the suite's schema with the described columns, once.
TEST(DemoTables, EveryDescribedTableIsInTheSchemaOnce) {
    ScratchDir dir;
    SuiteDb db(dir.file("tables.db"));
    // Building Tables over the suite's full schema must not throw.
    EXPECT_NO_THROW(Tables{db.connection().sqliteHandle()});
    std::set<std::string> names;
    for (std::size_t i = 0; i < kTableCount; ++i) {
        const auto& t = tableColumns()[i];
        // The entry at index i must carry i as its table id, so the enumeration and the catalogue
        // keep the same order.
        EXPECT_EQ(static_cast<std::size_t>(t.table), i) << t.name;
        EXPECT_TRUE(names.insert(t.name).second) << t.name << " is described twice";
        EXPECT_FALSE(t.columns.empty()) << t.name;
    }
}

}  // namespace
