#pragma once

struct sqlite3;

namespace engine {
class RoutineContext;
}

namespace engine::dialect {

// Makes the server routines of RoutineRegistry::global() callable from SQLite: functions and
// procedures as SQL functions, table functions as eponymous virtual tables (table-valued
// functions), each under its qualified name in lower case. Routines are looked up when a
// connection is set up and again when the registry has grown; routines must not be removed or
// replaced by a routine of another kind while connections are open.
class RoutineBridge {
public:
    // `session` is what routines see of the connection that owns `db`; null for a plain handle
    // (tests, tools), which gets a session of its own, empty, that cannot run statements.
    static void install(sqlite3* db, RoutineContext* session = nullptr);
    // Installs the routines registered since the connection was set up.
    static void refresh(sqlite3* db);
    // What a routine sees of the connection: the session `db` was installed with.
    static RoutineContext& contextOf(sqlite3* db);

private:
    static void installRoutines(sqlite3* db);
};

}  // namespace engine::dialect
