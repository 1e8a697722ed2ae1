#pragma once

#include <string>
#include <vector>

#include "engine/driver.h"

struct sqlite3_stmt;

namespace engine::sqlite {

class SqliteConnection;

// Rows of a prepared SQLite statement, converted to the types the server reports. The first row
// is read on creation so that columns computed by expressions get their type from it.
class SqliteCursor : public Cursor {
public:
    SqliteCursor(SqliteConnection& connection, std::string key, sqlite3_stmt* stmt,
                 std::vector<ColumnInfo> columns, double statementTime);
    ~SqliteCursor() override;

    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool next(Value* row) override;

    // Reads one column of the current SQLite row as a value of the given type.
    static void readColumn(sqlite3_stmt* stmt, int column, FieldType type, Value& out);

private:
    bool step();
    void finish();

    SqliteConnection* connection_;
    std::string key_;
    sqlite3_stmt* stmt_;
    std::vector<ColumnInfo> columns_;
    double statementTime_;
    bool pending_ = false;  // a row has been stepped to and not yet handed out
    bool done_ = false;
};

}  // namespace engine::sqlite
