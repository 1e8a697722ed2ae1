#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/postgres/result_handle.h"

namespace engine::postgres {

class PostgresConnection;

// Rows of a statement, read one at a time as libpq's single-row mode hands them over, converted
// to the types the server reports. Made from the statement's first result (its first row, or the
// end of none).
class PostgresCursor : public Cursor {
public:
    PostgresCursor(PostgresConnection& connection, ResultHandle first,
                   const std::vector<ColumnInfo>& declared, std::string sql);
    ~PostgresCursor() override;
    PostgresCursor(const PostgresCursor&) = delete;
    PostgresCursor& operator=(const PostgresCursor&) = delete;

    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool next(Value* row) override;

    // Rows this cursor holds in the client now (read from the server, not yet handed out).
    std::size_t rowsHeld() const { return parked_.size() + (pending_ ? 1 : 0); }

private:
    friend class PostgresConnection;
    // Reads the rest of the rows into the cursor, so that the connection can run another
    // statement; a failure among them is raised when the rows before it have been handed out.
    void park();
    void read(const pg_result* result, Value* row) const;
    // The statement's end after its last row (`last`: its final result, null when there is
    // none): the server's message for a failure, empty when it ended well.
    std::string finish(ResultHandle last);

    PostgresConnection* connection_;
    std::vector<ColumnInfo> columns_;
    std::vector<unsigned> types_;  // PostgreSQL's type of each column
    std::string sql_;
    ResultHandle pending_;  // a row read and not yet handed out
    std::deque<std::vector<Value>> parked_;
    std::string parkedFailure_;
    bool streaming_ = false;  // the connection's rows are this cursor's
};

}  // namespace engine::postgres
