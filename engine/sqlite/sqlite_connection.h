#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/driver.h"
#include "engine/routine_registry.h"
#include "engine/server_state.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

struct TranslatedStep;

// A connection to a suite database file, the embedded server.
//
// Storage conventions that the translator and the server side share:
// - a table `schema.table` is the SQLite table named "schema.table" in lower case (one quoted
//   identifier); columns are lower case;
// - DATE values are REAL day counts since 30 December 1899 (time of day as the fraction);
// - NUMBER values are REAL or INTEGER; VARCHAR2/CHAR are TEXT; CLOB is TEXT; BLOB is BLOB;
// - the empty string is null: bound empty texts arrive as NULL.
class SqliteConnection : public Connection, public RoutineContext {
public:
    // Opens (creating when `create` is true) the database file. Throws DatabaseError.
    SqliteConnection(const std::string& path, bool create);
    ~SqliteConnection() override;

    // Connection
    std::unique_ptr<Cursor> execute(std::string_view sql,
                                    const std::vector<BoundParam>& params) override;
    long long rowsAffected() const override { return rowsAffected_; }
    std::string userName() const override { return state_.user; }

    // RoutineContext
    std::vector<std::vector<Value>> query(std::string_view sql,
                                          const std::vector<BoundParam>& params = {}) override;
    void run(std::string_view sql, const std::vector<BoundParam>& params = {}) override;
    sqlite3* sqliteHandle() override { return db_; }
    ServerState& state() override { return state_; }
    double now() override;

    // Runs plain SQLite SQL (no translation), for the server side and tests.
    void execRaw(const std::string& sql);

    // The SQLite statements `sql` runs as, in order, for looking at their query plans.
    // Throws DatabaseError for what the dialect cannot translate.
    std::vector<std::string> translatedSql(std::string_view sql);

    // The server clock's offset from the machine's clock, in days, for every connection
    // (a test hook for clock-skew behaviour).
    static void setClockOffsetDays(double days);
    static double clockOffsetDays();

private:
    friend class SqliteCursor;
    // A savepoint around the steps of one statement: released when they all ran, rolled back
    // when the statement fails.
    class StatementSavepoint {
    public:
        StatementSavepoint(SqliteConnection& connection, bool open);
        ~StatementSavepoint();
        StatementSavepoint(const StatementSavepoint&) = delete;
        StatementSavepoint& operator=(const StatementSavepoint&) = delete;
        void release();

    private:
        SqliteConnection& connection_;
        bool open_;
    };

    sqlite3_stmt* acquire(const std::string& sql);
    void release(const std::string& sql, sqlite3_stmt* stmt);
    void bind(sqlite3_stmt* stmt, const TranslatedStep& step,
              const std::vector<BoundParam>& params);
    // The server's message naming the foreign key that `step` broke; empty when not found.
    std::string brokenForeignKey(const TranslatedStep& step, const std::vector<BoundParam>& params);

    sqlite3* db_ = nullptr;
    ServerState state_;
    long long rowsAffected_ = 0;
    bool inRoutine_ = false;  // statements run by routines share the calling statement's clock
    double statementTime_ = 0;
    std::unordered_multimap<std::string, sqlite3_stmt*> idle_;  // prepared, not in use
};

}  // namespace engine::sqlite
