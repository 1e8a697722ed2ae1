#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/param_list.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_driver.h"
#include "suite/settings_file.h"

namespace bench {

// Ends the run on an SQLite error: a benchmark over missing rows measures nothing.
inline void must(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Makes a table in the SQLite file `path` with the C API, in one transaction: `create` makes it
// and `insert` (three placeholders) receives id, nameOf(id) and id * 0.25 for `rows` ids from
// `firstId` on.
inline void fillTable(const std::string& path, const char* create, const char* insert, int firstId,
                      int rows, const std::function<std::string(int)>& nameOf) {
    sqlite3* db = nullptr;
    must(sqlite3_open(path.c_str(), &db), db);
    must(sqlite3_exec(db, create, nullptr, nullptr, nullptr), db);
    must(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* ins = nullptr;
    must(sqlite3_prepare_v2(db, insert, -1, &ins, nullptr), db);
    for (int i = firstId; i < firstId + rows; ++i) {
        sqlite3_bind_int(ins, 1, i);
        const std::string name = nameOf(i);
        sqlite3_bind_text(ins, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 3, i * 0.25);
        must(sqlite3_step(ins), db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    must(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// A connection to the demo database at `path`, logged in with the login of its settings file.
inline std::unique_ptr<engine::sqlite::SqliteConnection> connectToDemo(const std::string& path) {
    const auto settings = suite::readSettingsFor(path);
    engine::ParamList params;
    params.add("SERVER NAME", path);
    params.add("USER NAME", settings->valueOr("USER NAME", ""));
    params.add("PASSWORD", settings->valueOr("PASSWORD", ""));
    engine::sqlite::SqliteDriver driver;
    std::unique_ptr<engine::Connection> connection = driver.connect(params);
    auto& sqlite = dynamic_cast<engine::sqlite::SqliteConnection&>(*connection);
    connection.release();
    return std::unique_ptr<engine::sqlite::SqliteConnection>(&sqlite);
}

}  // namespace bench
