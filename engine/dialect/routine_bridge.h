#pragma once

struct sqlite3;

namespace engine {
class RoutineContext;
}

namespace engine::dialect {

// Makes the server routines of RoutineRegistry::global() callable from SQLite: functions and
// procedures as SQL functions, table functions as eponymous virtual tables (table-valued
// functions), each under its qualified name in lower case. Routines are looked up when a
// connection is set up, so the server side registers them before connections open.
class RoutineBridge {
public:
    static void install(sqlite3* db);
    // What a routine sees of the connection: the embedded driver's connection, or, for a plain
    // SQLite handle (tests, tools), a context of its own with an empty session.
    static RoutineContext& contextOf(sqlite3* db);
};

}  // namespace engine::dialect
