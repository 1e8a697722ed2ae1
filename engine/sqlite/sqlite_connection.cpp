#include "engine/sqlite/sqlite_connection.h"

#include <sqlite3.h>

#include <atomic>

#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/name_compare.h"
#include "engine/server_errors.h"
#include "engine/sqlite/sqlite_cursor.h"
#include "engine/sqlite/sqlite_error.h"
#include "engine/sqlite/sqlite_value.h"
#include "engine/sqlite/statement_translator.h"

namespace engine::sqlite {
namespace {

std::atomic<double> clockOffset{0.0};

void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DatabaseError(SqliteError::serverMessage(db));
}

const Value* findParam(const std::vector<BoundParam>& params, std::string_view name) {
    for (const auto& p : params)
        if (sameNameIgnoringCase(p.name, name)) return &p.value;
    return nullptr;
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, bool create) {
    const int flags =
        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string reason =
            db_ ? SqliteError::serverMessage(db_) : ServerErrors::text(ServerError::OutOfMemory);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (rc == SQLITE_CANTOPEN) ServerErrors::raise(ServerError::UnknownConnectIdentifier);
        throw DatabaseError(reason);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 5000);
    try {
        execRaw("PRAGMA foreign_keys = ON");
        // a page cache that holds a company's statements' tables (SQLite's default is 2 MB):
        // the statements read the same pages again and again
        execRaw("PRAGMA cache_size = -65536");
        // A file that is not a database at all is refused here rather than at the first query.
        execRaw("SELECT count(*) FROM sqlite_master");
        statementTranslator()->install(db_, this);
    } catch (...) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, stmt] : idle_) sqlite3_finalize(stmt);
    idle_.clear();
    sqlite3_close_v2(db_);
}

void SqliteConnection::setClockOffsetDays(double days) { clockOffset.store(days); }
double SqliteConnection::clockOffsetDays() { return clockOffset.load(); }

double SqliteConnection::now() {
    if (statementTime_ == 0) return DateTime::nowLocal() + clockOffset.load();
    return statementTime_;
}

void SqliteConnection::execRaw(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        sqlite3_free(error);
        const std::string message = SqliteError::serverMessage(db_, sql);
        throw DatabaseError(message);
    }
}

sqlite3_stmt* SqliteConnection::acquire(const std::string& sql) {
    auto it = idle_.find(sql);
    if (it != idle_.end()) {
        sqlite3_stmt* stmt = it->second;
        idle_.erase(it);
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = SqliteError::serverMessage(db_, sql);
        sqlite3_finalize(stmt);
        throw DatabaseError(message);
    }
    if (!stmt) ServerErrors::raise(ServerError::InvalidStatement);
    return stmt;
}

void SqliteConnection::release(const std::string& sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Keep a bounded number of prepared statements around.
    if (idle_.size() >= 256) {
        sqlite3_finalize(stmt);
        return;
    }
    idle_.emplace(sql, stmt);
}

void SqliteConnection::bind(sqlite3_stmt* stmt, const TranslatedStep& step,
                            const std::vector<BoundParam>& params) {
    const int count = sqlite3_bind_parameter_count(stmt);
    if (step.bindByName) {
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(stmt, i);
            if (!raw) ServerErrors::raise(ServerError::VariablesNotBound);
            const Value* v = findParam(params, raw + 1);
            if (!v) ServerErrors::raise(ServerError::VariablesNotBound);
            check(db_, bindValue(stmt, i, *v));
        }
        return;
    }
    // ?N takes bindings[N - 1]; a binding whose placeholder the statement did not keep is unused
    if (static_cast<int>(step.bindings.size()) < count)
        ServerErrors::raise(ServerError::VariablesNotBound);
    for (int i = 1; i <= count; ++i) {
        const Binding& b = step.bindings[static_cast<std::size_t>(i - 1)];
        if (b.paramName.empty()) {
            check(db_, bindValue(stmt, i, b.literal));
            continue;
        }
        const Value* v = findParam(params, b.paramName);
        if (!v) ServerErrors::raise(ServerError::VariablesNotBound);
        check(db_, bindValue(stmt, i, *v));
    }
}

std::vector<std::string> SqliteConnection::translatedSql(std::string_view sql) {
    std::vector<std::string> result;
    if (auto translated = statementTranslator()->translate(sql, db_))
        for (const auto& step : translated->steps) result.push_back(step.sql);
    return result;
}

std::unique_ptr<Cursor> SqliteConnection::execute(std::string_view sql,
                                                  const std::vector<BoundParam>& params) {
    const double statementTime = DateTime::nowLocal() + clockOffset.load();
    const double outerTime = statementTime_;
    // A statement run from inside a routine shares the calling statement's clock.
    statementTime_ = outerTime != 0 && inRoutine_ ? outerTime : statementTime;
    const double myTime = statementTime_;
    auto translated = statementTranslator()->translate(sql, db_);
    if (!translated || translated->steps.empty())
        ServerErrors::raise(ServerError::InvalidStatement);
    const auto& steps = translated->steps;
    // What the server runs as one statement is all or nothing: several steps run inside a
    // savepoint, undone when one of them fails.
    StatementSavepoint savepoint(*this, steps.size() > 1);
    long long changed = 0;
    bool anyChange = false;
    for (std::size_t s = 0; s < steps.size(); ++s) {
        const TranslatedStep& step = steps[s];
        sqlite3_stmt* stmt = acquire(step.sql);
        try {
            bind(stmt, step, params);
        } catch (...) {
            release(step.sql, stmt);
            throw;
        }
        const bool last = s + 1 == steps.size();
        if (last && sqlite3_column_count(stmt) > 0) {
            rowsAffected_ = anyChange ? changed : rowsAffected_;
            std::vector<ColumnInfo> columns = step.columns;
            for (auto& c : columns) {
                // A bound date comes back a date, not the number the file keeps it as.
                const Value* v = c.param.empty() ? nullptr : findParam(params, c.param);
                if (c.type == FieldType::Unknown && v && v->kind() == Value::Kind::DateTime)
                    c.type = FieldType::DateTime;
            }
            savepoint.release();
            return std::make_unique<SqliteCursor>(*this, step.sql, stmt, std::move(columns),
                                                  myTime);
        }
        int rc;
        do {
            statementTime_ = myTime;
            rc = sqlite3_step(stmt);
        } while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE) {
            std::string message = SqliteError::serverMessage(db_, step.sql);
            const bool foreignKey = sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_FOREIGNKEY;
            release(step.sql, stmt);
            if (foreignKey) {
                const std::string named = brokenForeignKey(step, params);
                if (!named.empty()) message = named;
            }
            throw DatabaseError(message);
        }
        if (!sqlite3_stmt_readonly(stmt)) {
            changed += sqlite3_changes64(db_);
            anyChange = true;
        }
        release(step.sql, stmt);
    }
    savepoint.release();
    if (anyChange) rowsAffected_ = changed;
    return nullptr;
}

// SQLite does not tell which foreign key a statement broke: the statement runs again with the
// checks deferred, the keys are looked at, and everything it did is undone.
std::string SqliteConnection::brokenForeignKey(const TranslatedStep& step,
                                               const std::vector<BoundParam>& params) {
    if (sqlite3_exec(db_, "SAVEPOINT ctb_diagnosis; PRAGMA defer_foreign_keys = ON", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        return {};
    std::string message;
    sqlite3_stmt* stmt = nullptr;
    try {
        stmt = acquire(step.sql);
        bind(stmt, step, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) message = SqliteError::brokenForeignKey(db_, step.sql);
    } catch (...) {
        message.clear();
    }
    if (stmt) release(step.sql, stmt);
    sqlite3_exec(db_,
                 "PRAGMA defer_foreign_keys = OFF; ROLLBACK TO ctb_diagnosis; "
                 "RELEASE ctb_diagnosis",
                 nullptr, nullptr, nullptr);
    return message;
}

SqliteConnection::StatementSavepoint::StatementSavepoint(SqliteConnection& connection, bool open)
    : connection_(connection), open_(open) {
    if (open_) connection_.execRaw("SAVEPOINT ctb_statement");
}

SqliteConnection::StatementSavepoint::~StatementSavepoint() {
    if (!open_) return;
    // A step failed: undo the steps before it. The savepoint is gone already when a step ended
    // the transaction itself.
    if (sqlite3_get_autocommit(connection_.db_)) return;
    sqlite3_exec(connection_.db_, "ROLLBACK TO ctb_statement; RELEASE ctb_statement", nullptr,
                 nullptr, nullptr);
}

void SqliteConnection::StatementSavepoint::release() {
    if (!open_) return;
    open_ = false;
    if (!sqlite3_get_autocommit(connection_.db_)) connection_.execRaw("RELEASE ctb_statement");
}

std::vector<std::vector<Value>> SqliteConnection::query(std::string_view sql,
                                                        const std::vector<BoundParam>& params) {
    const bool wasInRoutine = inRoutine_;
    const double time = statementTime_;
    inRoutine_ = true;
    std::vector<std::vector<Value>> rows;
    try {
        auto cursor = execute(sql, params);
        if (cursor) {
            std::vector<Value> row(cursor->columns().size());
            while (cursor->next(row.data())) rows.push_back(row);
        }
    } catch (...) {
        inRoutine_ = wasInRoutine;
        statementTime_ = time;
        throw;
    }
    inRoutine_ = wasInRoutine;
    statementTime_ = time;
    return rows;
}

void SqliteConnection::run(std::string_view sql, const std::vector<BoundParam>& params) {
    (void)query(sql, params);
}

}  // namespace engine::sqlite
