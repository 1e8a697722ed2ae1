#include "engine/sqlite/sqlite_cursor.h"

#include <sqlite3.h>

#include "engine/database_error.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_error.h"
#include "engine/sqlite/sqlite_value.h"
#include "engine/text_rules.h"

namespace engine::sqlite {
namespace {

FieldType typeFromDeclared(const char* declared) {
    if (!declared) return FieldType::Unknown;
    const std::string d = upperAscii(declared);
    if (d.rfind("DATE", 0) == 0 || d.rfind("TIMESTAMP", 0) == 0) return FieldType::DateTime;
    if (d.find("CLOB") != std::string::npos) return FieldType::Memo;
    if (d.find("BLOB") != std::string::npos) return FieldType::Blob;
    if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos)
        return FieldType::String;
    if (d.find("NUM") != std::string::npos || d.find("INT") != std::string::npos ||
        d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos ||
        d.find("DOUB") != std::string::npos || d.find("DEC") != std::string::npos)
        return FieldType::Float;
    return FieldType::Unknown;
}

FieldType typeFromValue(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return FieldType::Float;
        case SQLITE_BLOB:
            return FieldType::Blob;
        default:
            return FieldType::String;
    }
}

}  // namespace

SqliteCursor::SqliteCursor(SqliteConnection& connection, std::string key, sqlite3_stmt* stmt,
                           std::vector<ColumnInfo> columns, double statementTime)
    : connection_(&connection),
      key_(std::move(key)),
      stmt_(stmt),
      columns_(std::move(columns)),
      statementTime_(statementTime) {
    const int n = sqlite3_column_count(stmt_);
    const bool fromSqlite = columns_.empty();
    if (fromSqlite) {
        columns_.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const char* name = sqlite3_column_name(stmt_, i);
            columns_[static_cast<std::size_t>(i)].name = name ? name : "";
            columns_[static_cast<std::size_t>(i)].type =
                typeFromDeclared(sqlite3_column_decltype(stmt_, i));
        }
    }
    try {
        pending_ = step();
    } catch (...) {
        finish();
        throw;
    }
    if (fromSqlite) {
        for (int i = 0; i < n; ++i) {
            auto& c = columns_[static_cast<std::size_t>(i)];
            if (c.type == FieldType::Unknown)
                c.type =
                    pending_ ? typeFromValue(sqlite3_column_type(stmt_, i)) : FieldType::String;
        }
    }
}

SqliteCursor::~SqliteCursor() { finish(); }

void SqliteCursor::finish() {
    if (stmt_) {
        connection_->release(key_, stmt_);
        stmt_ = nullptr;
    }
    done_ = true;
}

bool SqliteCursor::step() {
    connection_->statementTime_ = statementTime_;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(SqliteError::serverMessage(sqlite3_db_handle(stmt_), key_));
}

bool SqliteCursor::next(Value* row) {
    if (done_) return false;
    if (!pending_) {
        bool got = false;
        try {
            got = step();
        } catch (...) {
            finish();
            throw;
        }
        if (!got) {
            finish();
            return false;
        }
    }
    pending_ = false;
    const int n = static_cast<int>(columns_.size());
    for (int i = 0; i < n; ++i)
        readColumn(stmt_, i, columns_[static_cast<std::size_t>(i)].type, row[i]);
    return true;
}

void SqliteCursor::readColumn(sqlite3_stmt* stmt, int i, FieldType type, Value& out) {
    // The column's value object: its accessors skip the statement's per-call checks. The
    // connection has no mutex and is used from one thread, so the value needs no protection.
    readValue(sqlite3_column_value(stmt, i), type, out);
}

}  // namespace engine::sqlite
