#pragma once

#include <string>
#include <string_view>

#include "engine/field_type.h"
#include "engine/value.h"

namespace engine::postgres {

// The PostgreSQL types the driver tells apart, by their fixed object ids.
namespace pgtype {
constexpr unsigned kBool = 16;
constexpr unsigned kBytea = 17;
constexpr unsigned kChar = 18;
constexpr unsigned kName = 19;
constexpr unsigned kInt8 = 20;
constexpr unsigned kInt2 = 21;
constexpr unsigned kInt4 = 23;
constexpr unsigned kText = 25;
constexpr unsigned kOid = 26;
constexpr unsigned kFloat4 = 700;
constexpr unsigned kFloat8 = 701;
constexpr unsigned kUnknown = 705;
constexpr unsigned kBpchar = 1042;
constexpr unsigned kVarchar = 1043;
constexpr unsigned kDate = 1082;
constexpr unsigned kTime = 1083;
constexpr unsigned kTimestamp = 1114;
constexpr unsigned kTimestampTz = 1184;
constexpr unsigned kNumeric = 1700;
}  // namespace pgtype

// The one conversion between engine values and PostgreSQL's text forms, with the server's rules:
// the empty string is null both ways, a date-time keeps whole seconds (the server's DATE has no
// fraction of a second), and a number keeps its digits.

// The field type a result column of PostgreSQL type `type` reports: every number is the server's
// NUMBER (Float), dates and timestamps are date-times, bytea is a blob, the rest text.
FieldType fieldTypeOf(unsigned type);

// Reads one result value in PostgreSQL's text form (`text` of `length` bytes, of type `type`) as a
// value of the column's field type. Numbers become floats when a double gives back their digits,
// integers beyond 2^53 stay integers, and any other number keeps its digits as text (which reads
// as the nearest float); timestamps are rounded to the second; '' is null.
void readValue(const char* text, std::size_t length, unsigned type, FieldType field, Value& out);

// A value as a statement parameter: its text (or bytes, `binary`), and the type the server takes
// it as (0 lets the server infer it from where the parameter stands). False for null, which
// includes the empty string.
struct ParamText {
    std::string text;
    unsigned type = 0;
    bool binary = false;
};
bool paramOf(const Value& v, ParamText& out);

// A date-time as the server keeps it: rounded to the nearest second.
double toServerSecond(double days);

// PostgreSQL's text of a date-time ("YYYY-MM-DD HH:MM:SS", " BC" for years before 1).
std::string timestampText(double days);

// Parses PostgreSQL's text of a date, timestamp (with or without zone; the zone is dropped: the
// value is the session's local time) or time of day. False when it is none of them.
bool parseTimestamp(std::string_view text, double& days);

}  // namespace engine::postgres
