#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"

struct sqlite3_stmt;

namespace engine {
class RoutineContext;
}

namespace suite {

class StatementCache;

// One plain SQLite statement run by a server routine over its connection: physical names
// ("tavro_fin.titulo_receber"), `?` placeholders. Reset and handed back to the cache when it
// goes out of scope. Failures throw engine::DatabaseError with SQLite's message.
class SqlStatement {
public:
    SqlStatement(engine::RoutineContext& ctx, std::string sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& bind(int index, double value);
    SqlStatement& bind(int index, std::int64_t value);
    SqlStatement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
    SqlStatement& bind(int index, const std::string& value);  // empty binds null
    SqlStatement& bind(int index, const engine::Value& value);
    SqlStatement& bindNull(int index);

    // Next row; false at the end. Statements without rows run to the end on the first call.
    bool step();
    // Runs a statement that returns no rows.
    void exec();

    bool isNull(int column) const;
    double getDouble(int column) const;
    std::int64_t getInt(int column) const;
    std::string getText(int column) const;
    std::optional<double> getOptionalDouble(int column) const;
    engine::Value getValue(int column) const;

private:
    StatementCache& cache_;
    std::string sql_;
    sqlite3_stmt* stmt_;
};

}  // namespace suite
