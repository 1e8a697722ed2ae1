#include "engine/sqlite/sqlite_error.h"

#include <sqlite3.h>

namespace engine::sqlite {
namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

std::string SqliteError::serverMessage(sqlite3* db) {
    return serverMessage(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

std::string SqliteError::serverMessage(int extendedCode, const std::string& text) {
    (void)extendedCode;
    if (startsWith(text, "ORA-")) return text;
    // Limits of the embedded engine that the server does not have in the same place: a
    // statement nested or chained beyond them is refused as too complex.
    if (contains(text, "parser stack overflow") || contains(text, "Expression tree is too large") ||
        contains(text, "too many terms in compound SELECT") ||
        contains(text, "at most 64 tables in a join") ||
        contains(text, "too many FROM clause terms") || contains(text, "no query solution"))
        return "ORA-00600: internal error code, arguments: [statement too complex]";
    if (contains(text, "too many arguments on function"))
        return "ORA-00939: too many arguments for function";
    return text;
}

}  // namespace engine::sqlite
