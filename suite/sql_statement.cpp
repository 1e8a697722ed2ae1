#include "suite/sql_statement.h"

#include <sqlite3.h>

#include "engine/database_error.h"
#include "engine/sqlite/sqlite_value.h"
#include "suite/statement_cache.h"

namespace suite {

SqlStatement::SqlStatement(engine::RoutineContext& ctx, std::string sql)
    : cache_(StatementCache::of(ctx)), sql_(std::move(sql)), stmt_(cache_.acquire(sql_)) {}

SqlStatement::~SqlStatement() { cache_.release(sql_, stmt_); }

SqlStatement& SqlStatement::bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const std::string& value) {
    if (value.empty()) return bindNull(index);
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const engine::Value& value) {
    engine::sqlite::bindValue(stmt_, index, value);
    return *this;
}

SqlStatement& SqlStatement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
    return *this;
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw engine::DatabaseError(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
}

void SqlStatement::exec() {
    while (step()) {
    }
}

bool SqlStatement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

double SqlStatement::getDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::int64_t SqlStatement::getInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqlStatement::getText(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<double> SqlStatement::getOptionalDouble(int column) const {
    if (isNull(column)) return std::nullopt;
    return getDouble(column);
}

engine::Value SqlStatement::getValue(int column) const {
    return engine::sqlite::valueOf(sqlite3_column_value(stmt_, column));
}

}  // namespace suite
