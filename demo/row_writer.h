#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/value.h"

namespace demo {

using engine::Value;
using Cents = std::int64_t;

// Values as the demo writes them: integers, floats, money in cents, day numbers, text (the
// driver's binding stores empty text as null, as the suite does), null, and an integer that is
// null when zero.
inline Value I(std::int64_t v) { return Value::fromInteger(v); }
inline Value F(double v) { return Value::fromFloat(v); }
inline Value M(Cents cents) { return Value::fromFloat(static_cast<double>(cents) / 100.0); }
inline Value D(double day) { return Value::fromFloat(day); }
inline Value T(std::string s) { return Value::fromText(std::move(s)); }
inline Value N() { return {}; }
inline Value OptI(std::int64_t v) { return v ? I(v) : N(); }

// One prepared statement with `?` marks, run with bound values; every failure (preparing,
// running, a wrong number of values) throws engine::DatabaseError naming `what`.
class BoundStatement {
public:
    BoundStatement(sqlite3* db, std::string what, const std::string& sql);
    ~BoundStatement();
    BoundStatement(const BoundStatement&) = delete;
    BoundStatement& operator=(const BoundStatement&) = delete;

    // Runs a statement that returns no rows.
    void run(std::initializer_list<Value> values) { run(values.begin(), values.size()); }
    void run(const std::vector<Value>& values) { run(values.data(), values.size()); }
    // Runs a query and returns the first column of its first row as an integer; `otherwise`
    // when there is no row.
    std::int64_t integer(std::initializer_list<Value> values, std::int64_t otherwise);

private:
    void run(const Value* values, std::size_t count);
    int step(const Value* values, std::size_t count);
    void bind(int index, const Value& v);
    [[noreturn]] void fail(const std::string& message) const;

    sqlite3* db_;
    std::string what_;
    sqlite3_stmt* stmt_ = nullptr;
    int parameters_ = 0;
};

// The prepared INSERT of one table (by its physical name) over the given columns, and the
// table's key sequence for the rows that number themselves.
class RowWriter {
public:
    RowWriter(sqlite3* db, const std::string& table, const std::vector<std::string>& columns);

    // One row: a value per column, in the columns' order.
    void add(std::initializer_list<Value> values) { insert_.run(values); }
    void add(const std::vector<Value>& values) { insert_.run(values); }
    // Several rows, in order.
    void addAll(std::initializer_list<std::vector<Value>> rows) {
        for (const auto& row : rows) insert_.run(row);
    }

    // The next key of the table's sequence (1, 2, ...), and the last one handed out (0 before).
    std::int64_t nextKey() { return ++lastKey_; }
    std::int64_t lastKey() const { return lastKey_; }

private:
    BoundStatement insert_;
    std::int64_t lastKey_ = 0;
};

// Runs SQL without parameters; throws engine::DatabaseError.
void exec(sqlite3* db, const char* sql);

}  // namespace demo
