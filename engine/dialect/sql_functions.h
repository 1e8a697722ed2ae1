#pragma once

struct sqlite3;

namespace engine::dialect {

// The SQL functions the translated statements call (ctb_*), and LIKE made case-sensitive as the
// server's. Installed on every connection.
//
// Session settings read from ServerState (when the connection is the embedded driver's):
// "NLS_DATE_FORMAT" (std::string, default DD/MM/YYYY) for dates converted without a format,
// "NLS_NUMERIC_CHARACTERS" (std::string, decimal separator first, default ".,").
class SqlFunctions {
public:
    static void install(sqlite3* db);
};

}  // namespace engine::dialect
