#pragma once

#include <string_view>

#include "engine/field_type.h"
#include "engine/value.h"

struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace engine::sqlite {

// The one conversion between engine values and SQLite, with the server's rules on the way in:
// the empty string is null, and a date-time keeps whole seconds (the server's DATE has no
// fraction of a second). Dates are stored as REAL day counts, so a date read back without a
// declared type is a number.

// A value as SQLite holds it: integers stay integers, reals become floats, '' is null.
Value valueOf(sqlite3_value* v);

// A value as a result column of `type`: numbers read as floats (integers beyond 2^53 stay
// integers, exact), dates as date-times, text columns give numbers as text; '' is null.
void readValue(sqlite3_value* v, FieldType type, Value& out);

// Binds `v` to parameter `index` (from 1); SQLite's result code. Exported: clients that write
// through the connection's handle (the demo generator) bind with the same rules.
int bindValue(sqlite3_stmt* stmt, int index, const Value& v);

// Sets the result of a SQL function or a virtual table's column.
void resultValue(sqlite3_context* ctx, const Value& v);

// Sets a text result: the empty string is null.
void resultText(sqlite3_context* ctx, std::string_view text);

// A date-time as the server keeps it: rounded to the nearest second.
double toServerSecond(double days);

}  // namespace engine::sqlite
