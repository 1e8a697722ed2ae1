#include "engine/dialect/oracle_translator.h"

#include <sqlite3.h>

#include <functional>
#include <optional>

#include "engine/database_error.h"
#include "engine/dialect/binder.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/parser.h"
#include "engine/dialect/routine_bridge.h"
#include "engine/dialect/sql_functions.h"
#include "engine/dialect/sqlite_printer.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

int schemaVersion(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int v = -1;
    int rc = sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    // another program holds the database: its lock, not a statement to translate blindly
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        ServerErrors::raise(ServerError::ResourceBusy);
    return v;
}

}  // namespace

std::string OracleTranslator::serverMessage(std::string_view sqlite) {
    auto has = [&](const char* part) { return sqlite.find(part) != std::string_view::npos; };
    if (has("no such column") || has("no such function")) {
        std::string name = upperAscii(sqlite.substr(sqlite.rfind(' ') + 1));
        if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(0, dot + 1);
        return ServerErrors::message(ServerError::InvalidIdentifier, {"\"" + name + "\""});
    }
    // SQLite's words, and the server's error for them (nullopt: past the embedded limits)
    struct Refusal {
        const char* part;
        std::optional<ServerError> error;
    };
    static const Refusal kRefusals[] = {
        {"misuse of aggregate", ServerError::GroupFunctionNotAllowed},
        {"aggregate functions are not allowed", ServerError::GroupFunctionNotAllowed},
        {"misuse of window function", ServerError::WindowFunctionNotAllowed},
        {"row value misused", ServerError::InvalidRelationalOperator},
        {"ambiguous column name", ServerError::AmbiguousColumn},
        {"wrong number of arguments", ServerError::InvalidArgumentCount},
        {"duplicate column name", ServerError::DuplicateColumn},
        {"more than one primary key", ServerError::OnePrimaryKey},
        {"no such table", ServerError::TableNotFound},
        {"sub-select returns", ServerError::TooManyValues},
        {"frame", ServerError::InvalidWindowGroup},
        {"ORDER BY term out of range", ServerError::OrderByItemNumber},
        {"too many columns", ServerError::TooManyColumns},
        {"too many", std::nullopt},
        {"too large", std::nullopt},
        {"stack overflow", std::nullopt},
    };
    for (const auto& r : kRefusals)
        if (has(r.part))
            return r.error ? ServerErrors::text(*r.error)
                           : ServerErrors::message(ServerError::InternalError,
                                                   {"beyond the embedded limits"});
    return ServerErrors::text(ServerError::InvalidStatement);
}

namespace {

// Prepares each step as the driver will, up to the first that changes the catalog (later steps
// may read what it creates), and throws the server's message for what SQLite refuses. Failures
// that are no refusal of the statement (a busy or damaged database) are left to the driver.
void refuseWhatSqliteRefuses(const sqlite::TranslatedStatement& t, sqlite3* db) {
    for (const auto& step : t.steps) {
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v2(db, step.sql.c_str(), static_cast<int>(step.sql.size()),
                                          &st, nullptr);
        sqlite3_finalize(st);
        if (rc == SQLITE_ERROR)
            throw DatabaseError(OracleTranslator::serverMessage(sqlite3_errmsg(db)));
        if (rc != SQLITE_OK) return;
        if (step.sql.rfind("CREATE", 0) == 0 || step.sql.rfind("DROP", 0) == 0) return;
    }
}

}  // namespace

std::size_t OracleTranslator::KeyHash::operator()(const Key& k) const {
    return std::hash<std::string>()(k.sql) ^ (std::hash<const void*>()(k.db) * 31) ^
           static_cast<std::size_t>(k.schemaVersion);
}

sqlite::TranslatedStatement OracleTranslator::translateUncached(std::string_view sql, sqlite3* db) {
    try {
        Parser parser(sql);
        auto st = parser.parseStatement();
        Catalog catalog(db);
        Binder binder(catalog);
        binder.bindStatement(*st);
        SqlitePrinter printer(db);
        sqlite::TranslatedStatement result = printer.statement(*st);
        refuseWhatSqliteRefuses(result, db);
        return result;
    } catch (const DatabaseError&) {
        throw;
    } catch (const std::bad_alloc&) {
        ServerErrors::raise(ServerError::OutOfMemory);
    } catch (const std::exception&) {
        ServerErrors::raise(ServerError::InvalidStatement);
    }
}

std::shared_ptr<const sqlite::TranslatedStatement> OracleTranslator::translate(std::string_view sql,
                                                                               sqlite3* db) {
    Key key{db, schemaVersion(db), std::string(sql)};
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
    }
    RoutineBridge::refresh(db);
    auto result = std::make_shared<const sqlite::TranslatedStatement>(translateUncached(sql, db));
    if (result->cacheable) {
        std::lock_guard lock(mutex_);
        if (cache_.size() >= kCapacity) cache_.clear();
        cache_.emplace(std::move(key), result);
    }
    return result;
}

void OracleTranslator::install(sqlite3* db, RoutineContext* session) {
    SqlFunctions::install(db);
    RoutineBridge::install(db, session);
}

std::size_t OracleTranslator::cacheSize() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

void OracleTranslator::clearCache() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

}  // namespace engine::dialect
