#include "suite/statement_cache.h"

#include <sqlite3.h>

#include <memory>

#include "engine/database_error.h"
#include "engine/routine_registry.h"
#include "engine/server_state.h"

namespace suite {

namespace {
const char* const kStateKey = "suite.statement_cache";
}

StatementCache::~StatementCache() {
    for (auto& [sql, entry] : entries_) sqlite3_finalize(entry.stmt);
}

StatementCache& StatementCache::of(engine::RoutineContext& ctx) {
    auto& state = ctx.state();
    auto* cache = state.get<std::shared_ptr<StatementCache>>(kStateKey);
    if (cache && *cache && (*cache)->db() == ctx.sqliteHandle()) return **cache;
    auto created = std::make_shared<StatementCache>(ctx.sqliteHandle());
    state.set(kStateKey, created);
    return *created;
}

sqlite3_stmt* StatementCache::acquire(const std::string& sql) {
    auto it = entries_.find(sql);
    if (it != entries_.end() && !it->second.inUse) {
        it->second.inUse = true;
        return it->second.stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        throw engine::DatabaseError(message);
    }
    if (it == entries_.end()) entries_.emplace(sql, Entry{stmt, true});
    return stmt;
}

void StatementCache::release(const std::string& sql, sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    auto it = entries_.find(sql);
    if (it != entries_.end() && it->second.stmt == stmt) {
        it->second.inUse = false;
    } else {
        sqlite3_finalize(stmt);  // a re-entrant copy
    }
}

}  // namespace suite
