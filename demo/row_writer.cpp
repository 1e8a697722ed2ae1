/*
 * Wraps SQLite prepared statements so the demo can insert rows and run queries with bound values,
 * turning each failure into engine::DatabaseError. RowWriter builds an INSERT with one `?` per
 * column and hands it to a BoundStatement. That statement is prepared once in its constructor and
 * reused: each call binds, steps, then resets and clears bindings before checking the result. exec
 * covers SQL without parameters.
 */
#include "demo/row_writer.h"

#include "engine/database_error.h"
#include "engine/sqlite/sqlite_value.h"

namespace demo {

namespace {

// For example, table "t" with columns {"a", "b"} gives INSERT INTO "t" (a, b) VALUES (?, ?). Only
// the table name is quoted; column names go in as given.
std::string insertSql(const std::string& table, const std::vector<std::string>& columns) {
    std::string sql = "INSERT INTO \"" + table + "\" (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? ", " : "") + columns[i];
        marks += i ? ", ?" : "?";
    }
    return sql + ") VALUES (" + marks + ")";
}

}  // namespace

BoundStatement::BoundStatement(sqlite3* db, std::string what, const std::string& sql)
    : db_(db), what_(std::move(what)) {
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
        fail(sqlite3_errmsg(db_));
    }
    parameters_ = sqlite3_bind_parameter_count(stmt_);
}

BoundStatement::~BoundStatement() { sqlite3_finalize(stmt_); }

void BoundStatement::run(const Value* values, std::size_t count) {
    const int rc = step(values, count);
    // Resetting and clearing before the error check leaves the statement reusable even when this
    // run throws.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (rc != SQLITE_DONE) fail(sqlite3_errmsg(db_));
}

std::int64_t BoundStatement::integer(std::initializer_list<Value> values, std::int64_t otherwise) {
    const int rc = step(values.begin(), values.size());
    // The column is read before the reset below, because the reset discards the current row.
    const std::int64_t result = rc == SQLITE_ROW ? sqlite3_column_int64(stmt_, 0) : otherwise;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(sqlite3_errmsg(db_));
    return result;
}

int BoundStatement::step(const Value* values, std::size_t count) {
    if (count != static_cast<std::size_t>(parameters_)) fail("wrong number of values");
    for (std::size_t i = 0; i < count; ++i) bind(static_cast<int>(i) + 1, values[i]);
    return sqlite3_step(stmt_);
}

void BoundStatement::bind(int index, const Value& v) {
    if (engine::sqlite::bindValue(stmt_, index, v) != SQLITE_OK) fail(sqlite3_errmsg(db_));
}

void BoundStatement::fail(const std::string& message) const {
    throw engine::DatabaseError(what_ + ": " + message);
}

RowWriter::RowWriter(sqlite3* db, const std::string& table, const std::vector<std::string>& columns)
    : insert_(db, table, insertSql(table, columns)) {}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw engine::DatabaseError(message);
    }
}

}  // namespace demo
