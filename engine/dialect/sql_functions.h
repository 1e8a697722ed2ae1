#pragma once

struct sqlite3;

namespace engine::dialect {

// The SQL functions the translated statements call (ctb_*), and LIKE made case-sensitive as the
// server's. Installed on every connection.
//
// Session settings read from ServerState (when the connection is the embedded driver's):
// "NLS_DATE_FORMAT" (std::string, default DD/MM/YYYY) for dates converted without a format,
// "NLS_NUMERIC_CHARACTERS" (std::string, the decimal then the group character, default ".,"):
// numbers written without a format and read from text use them, as do the G and D elements.
class SqlFunctions {
public:
    static void install(sqlite3* db);
};

}  // namespace engine::dialect
