#pragma once

// What the binder's parts share besides the class itself (binder.cpp).

#include <string>
#include <string_view>
#include <vector>

#include "engine/dialect/ast.h"

namespace engine::dialect::binding {

std::string lower(std::string_view s);
std::string upper(std::string_view s);
std::string joined(const std::vector<Name>& names);
// The server's name of an expression without alias: its text in capitals without blanks
// (quoted literals kept as written).
std::string defaultColumnName(const std::string& text);
SqlType firstKnown(const std::vector<ExprPtr>& args, std::size_t from, std::size_t step);
SqlType typeOfTypeName(const std::string& typeName);
bool sameName(const Name& a, const Name& b);
// The server's name of a type in its messages.
const char* typeName(SqlType t);
// ORA-00904 for a name as the server quotes it ("A"."B").
[[noreturn]] void invalidIdentifier(const std::vector<Name>& name);
bool sameFamily(SqlType a, SqlType b);
// A name given twice in a list of columns (ORA-00957).
void refuseDuplicates(const std::vector<std::string>& names);
[[noreturn]] void inconsistent(SqlType expected, SqlType got);
// A value of type `from` that the server converts to `to` by itself: text to and from numbers
// and dates; a number never becomes a date nor a date a number.
void checkConvertible(SqlType from, SqlType to);
// A check constraint must give the same answer in every session: no clock, no user, no
// conversion that follows the session's formats (ORA-02436).
void refuseSessionDependence(const Expr& check);
// The type of a binary operation from its operands' types.
void typeBinary(Expr& e);

}  // namespace engine::dialect::binding
