/*
 * Shared helpers for the suite tests: a temporary folder that holds suite databases, a SuiteDb
 * that creates the schema and gives raw SQLite access for seeding and reading, helpers that call
 * registered routines by name, and short builders for Values. Tests usually make a ScratchDir,
 * open a SuiteDb on one of its files, seed rows with exec, and then connect through the driver.
 * day and dayText give the numeric date form that seeded SQL embeds.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/database_error.h"
#include "tests/common/error_of.h"
#include "engine/date_time.h"
#include "engine/routine_registry.h"
#include "engine/sqlite/sqlite_connection.h"
#include "suite/schema.h"

namespace suite_test {

// A private temporary folder, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the six X characters in place and creates the folder with owner-only
        // access. The result is copied into dir_ before the local array goes out of scope.
        char pattern[] = "/tmp/ctb-suite-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    ~ScratchDir() {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& path() const { return dir_; }

private:
    std::string dir_;
};

// A fresh suite database (schema only) on one connection.
class SuiteDb {
public:
    explicit SuiteDb(const std::string& path) : path_(path) {
        connection_ = std::make_unique<engine::sqlite::SqliteConnection>(path, true);
        // Runs right after opening, so every SuiteDb starts with the suite tables and no rows.
        suite::Schema::create(*connection_);
    }
    engine::sqlite::SqliteConnection& connection() { return *connection_; }
    const std::string& path() const { return path_; }

    // Plain SQLite on the physical tables.
    void exec(const std::string& sql) { connection_->execRaw(sql); }
    // Returns the first column of the first row as a double, or 0 when the statement yields no
    // row. A failed prepare throws DatabaseError carrying SQLite's message.
    double scalar(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(connection_->sqliteHandle(), sql.c_str(), -1, &stmt, nullptr) !=
            SQLITE_OK) {
            throw engine::DatabaseError(sqlite3_errmsg(connection_->sqliteHandle()));
        }
        double value = 0;
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_double(stmt, 0);
        sqlite3_finalize(stmt);
        return value;
    }

private:
    std::string path_;
    std::unique_ptr<engine::sqlite::SqliteConnection> connection_;
};

inline double day(int year, int month, int dayOfMonth) {
    return engine::DateTime::fromDate(year, month, dayOfMonth);
}

inline std::string dayText(int year, int month, int dayOfMonth) {
    char text[32];
    // Printed with one decimal so the day can be spliced into SQL as a numeric literal.
    std::snprintf(text, sizeof text, "%.1f", day(year, month, dayOfMonth));
    return text;
}

// Calls a registered routine by name, as the dialect would.
inline engine::Value call(engine::RoutineContext& ctx, const std::string& name,
                          std::vector<engine::Value> args) {
    // Looks the routine up in the global registry and rejects an argument count outside
    // minArgs..maxArgs before calling it. For example, three arguments to a routine declared for
    // one or two arguments throw runtime_error.
    const auto* def = engine::RoutineRegistry::global().find(name);
    if (!def) throw std::runtime_error("routine not registered: " + name);
    if (static_cast<int>(args.size()) < def->minArgs ||
        static_cast<int>(args.size()) > def->maxArgs) {
        throw std::runtime_error("wrong argument count for " + name);
    }
    return def->call(ctx, args);
}

inline std::vector<std::vector<engine::Value>> callTable(engine::RoutineContext& ctx,
                                                         const std::string& name,
                                                         std::vector<engine::Value> args) {
    // Uses the same lookup as call, but returns the rows the routine produces as a table.
    const auto* def = engine::RoutineRegistry::global().find(name);
    if (!def) throw std::runtime_error("routine not registered: " + name);
    return def->rows(ctx, args);
}

inline engine::Value num(double v) { return engine::Value::fromFloat(v); }
inline engine::Value date(int y, int m, int d) { return engine::Value::fromDateTime(day(y, m, d)); }
inline engine::Value text(std::string s) { return engine::Value::fromText(std::move(s)); }

}  // namespace suite_test
