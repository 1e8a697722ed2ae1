#pragma once

#include <string>

struct sqlite3;

namespace engine::sqlite {

// The one place where SQLite's failures become the server's messages: whatever SQLite says
// reaches the user as the server would word it. Texts that already are the server's (the
// dialect's functions and routines raise those) pass unchanged.
class SqliteError {
public:
    // The server's message for the last failure on `db` (its extended result code and text).
    static std::string serverMessage(sqlite3* db);
    // The same from a result code and SQLite's text.
    static std::string serverMessage(int extendedCode, const std::string& text);
};

}  // namespace engine::sqlite
