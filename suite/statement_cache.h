#pragma once

#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {
class RoutineContext;
}

namespace suite {

// Prepared statements of the server routines, kept per connection: the routines run once per
// row of the statements that call them, so preparing each time would dominate.
class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : db_(db) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The cache of the calling connection, created on first use.
    static StatementCache& of(engine::RoutineContext& ctx);

    sqlite3* db() const { return db_; }
    // A statement ready to bind; give it back with release(). A statement still in use (a
    // routine re-entered while it steps) gets a fresh copy.
    sqlite3_stmt* acquire(const std::string& sql);
    void release(const std::string& sql, sqlite3_stmt* stmt);

private:
    struct Entry {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3* db_;
    std::map<std::string, Entry> entries_;
};

}  // namespace suite
