#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace engine {
class RoutineContext;
}

namespace suite {

// What a database file is to the suite.
struct SchemaInfo {
    enum class Kind { NotSuite, Suite };
    Kind kind = Kind::NotSuite;
    int version = 0;  // of a suite database
};

// The suite's tables in the server's own DDL, the schema version they make, and the steps that
// bring a database of an older build up to date.
class Schema {
public:
    static constexpr int kVersion = 3;

    // The DDL statements, in order (tables, indexes, the version row, the fixed rows every suite
    // database carries: the one-row table and the error messages).
    static std::vector<std::string> statements();

    // Creates every object through the connection's dialect. The database must be empty.
    // Without `withIndexes` the secondary indexes are left to createIndexes: a bulk load goes
    // faster when they are built once, after the rows.
    static void create(engine::RoutineContext& ctx, bool withIndexes = true);
    static void createIndexes(engine::RoutineContext& ctx);

    // Suite databases run in write-ahead-log mode, so that a report reading does not hold off a
    // writer. Switches a database that is not; throws engine::DatabaseError when it cannot.
    static void useWriteAheadLog(sqlite3* db);

    // Looks at an open database: no versions table means not a suite database.
    static SchemaInfo inspect(sqlite3* db);
    // Opens the file read-only to look at it. Throws engine::DatabaseError when it cannot.
    static SchemaInfo inspectFile(const std::string& path);

    // Brings an older suite database up to date, refuses a newer one (engine::DatabaseError with
    // a message for the user). Does nothing for a current one or a file that is not a suite
    // database.
    static void ensureCurrent(engine::RoutineContext& ctx);

private:
    static void createObjects(engine::RoutineContext& ctx, bool withIndexes);
};

}  // namespace suite
