#include "engine/dialect/oracle_translator.h"

#include <sqlite3.h>

#include <functional>

#include "engine/database_error.h"
#include "engine/dialect/binder.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/parser.h"
#include "engine/dialect/printer.h"
#include "engine/dialect/routine_bridge.h"
#include "engine/dialect/sql_functions.h"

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
        throw DatabaseError(
            "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    return v;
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
        Printer printer(db);
        return printer.statement(*st);
    } catch (const DatabaseError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw DatabaseError("ORA-04030: out of process memory");
    } catch (const std::exception&) {
        throw DatabaseError("ORA-00900: invalid SQL statement");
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

void OracleTranslator::install(sqlite3* db) {
    SqlFunctions::install(db);
    RoutineBridge::install(db);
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
