#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/sqlite/statement_translator.h"

namespace engine::dialect {

// The translator of the server's dialect to SQLite: tokenizer, parser, binder (names, types,
// rewrites) and printer. Translations are cached by statement text per connection and dropped
// when the catalog changes (PRAGMA schema_version); statements holding a secret are never kept.
class OracleTranslator : public sqlite::StatementTranslator {
public:
    std::shared_ptr<const sqlite::TranslatedStatement> translate(std::string_view sql,
                                                                 sqlite3* db) override;
    void install(sqlite3* db, RoutineContext* session = nullptr) override;

    // Translation without the cache (benchmarks, tools).
    static sqlite::TranslatedStatement translateUncached(std::string_view sql, sqlite3* db);

    // SQLite's refusal of a translated statement in the server's words. The binder refuses what
    // the server refuses before SQLite sees it; translation prepares each step and throws this
    // for what SQLite still refuses, so that no SQLite message reaches a user.
    static std::string serverMessage(std::string_view sqliteMessage);

    std::size_t cacheSize() const;
    void clearCache();

private:
    struct Key {
        sqlite3* db;
        int schemaVersion;
        std::string sql;
        bool operator==(const Key& o) const {
            return db == o.db && schemaVersion == o.schemaVersion && sql == o.sql;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static constexpr std::size_t kCapacity = 2000;

    mutable std::mutex mutex_;
    std::unordered_map<Key, std::shared_ptr<const sqlite::TranslatedStatement>, KeyHash> cache_;
};

}  // namespace engine::dialect
