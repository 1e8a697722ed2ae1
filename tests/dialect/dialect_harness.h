#pragma once

// Runs statements of the server's dialect on a SQLite database (in memory, or a suite database
// with its schema and routines) through the translator, the way the embedded driver does:
// translate, prepare each step, bind, step.

#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database_error.h"
#include "engine/dialect/date_text.h"
#include "engine/dialect/oracle_translator.h"
#include "engine/driver.h"
#include "engine/routine_registry.h"
#include "engine/server_state.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_value.h"
#include "engine/value.h"
#include "suite/schema.h"

namespace dialect_test {

struct Result {
    std::vector<engine::ColumnInfo> columns;
    std::vector<std::vector<std::string>> rows;  // values as text: null, numbers, texts, dates
};

inline engine::BoundParam param(std::string name, engine::Value v) {
    return {std::move(name), std::move(v)};
}
inline engine::Value num(double v) { return engine::Value::fromFloat(v); }
inline engine::Value txt(std::string v) { return engine::Value::fromText(std::move(v)); }
inline engine::Value day(double v) { return engine::Value::fromDateTime(v); }

class Db {
public:
    // A plain in-memory database: no tables, the registered routines without a server session.
    Db() {
        sqlite3_open(":memory:", &db_);
        translator_.install(db_);
    }
    // A suite database as the embedded driver opens one: the suite's schema and its server
    // routines on a real connection, in a private temporary file.
    struct Suite {};
    explicit Db(Suite) {
        char pattern[] = "/tmp/ctb-dialect-XXXXXX";
        if (!mkdtemp(pattern)) throw engine::DatabaseError("no temporary folder");
        dir_ = pattern;
        connection_ =
            std::make_unique<engine::sqlite::SqliteConnection>((dir_ / "suite.db").string(), true);
        suite::Schema::create(*connection_);
        db_ = connection_->sqliteHandle();
        translator_.install(db_);
    }
    ~Db() {
        if (connection_) {
            connection_.reset();
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        } else {
            sqlite3_close(db_);
        }
    }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    sqlite3* handle() { return db_; }
    engine::dialect::OracleTranslator& translator() { return translator_; }

    Result run(const std::string& sql, const std::vector<engine::BoundParam>& params = {}) {
        auto t = translator_.translate(sql, db_);
        Result result;
        for (std::size_t s = 0; s < t->steps.size(); ++s) {
            const auto& step = t->steps[s];
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, step.sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                throw engine::DatabaseError(std::string("SQLite refused: ") + sqlite3_errmsg(db_) +
                                            "\n" + step.sql);
            for (std::size_t i = 0; i < step.bindings.size(); ++i) {
                const auto& b = step.bindings[i];
                engine::Value v = b.literal;
                if (!b.paramName.empty()) {
                    bool found = false;
                    for (const auto& p : params)
                        if (p.name == b.paramName) {
                            v = p.value;
                            found = true;
                        }
                    if (!found) {
                        sqlite3_finalize(st);
                        throw engine::DatabaseError("missing parameter " + b.paramName);
                    }
                }
                bind(st, static_cast<int>(i) + 1, v);
            }
            const bool last = s + 1 == t->steps.size();
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                if (!last) continue;
                std::vector<std::string> row;
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const bool isDate = static_cast<std::size_t>(c) < step.columns.size() &&
                                        step.columns[static_cast<std::size_t>(c)].type ==
                                            engine::FieldType::DateTime;
                    row.push_back(render(st, c, isDate));
                }
                result.rows.push_back(std::move(row));
            }
            if (rc != SQLITE_DONE) {
                std::string msg = sqlite3_errmsg(db_);
                sqlite3_finalize(st);
                throw engine::DatabaseError(msg);
            }
            sqlite3_finalize(st);
            if (last) result.columns = step.columns;
        }
        return result;
    }

    // as the embedded driver binds: the empty string is null, dates keep whole seconds
    static void bind(sqlite3_stmt* st, int i, const engine::Value& v) {
        engine::sqlite::bindValue(st, i, v);
    }

    static std::string render(sqlite3_stmt* st, int c, bool isDate) {
        switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                return "null";
            case SQLITE_INTEGER:
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(st, c);
                if (isDate) {
                    const bool whole = v == std::floor(v);
                    return engine::dialect::DateText::format(
                        v, whole ? "YYYY-MM-DD" : "YYYY-MM-DD HH24:MI:SS");
                }
                if (sqlite3_column_type(st, c) == SQLITE_INTEGER)
                    return std::to_string(sqlite3_column_int64(st, c));
                return engine::Value::formatNumber(v);  // as the server prints it
            }
            case SQLITE_BLOB:
                return "<blob " + std::to_string(sqlite3_column_bytes(st, c)) + ">";
            default:
                return reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        }
    }

    // The suite database's connection (the server session its routines run in).
    engine::sqlite::SqliteConnection& connection() { return *connection_; }

private:
    sqlite3* db_ = nullptr;
    std::filesystem::path dir_;
    std::unique_ptr<engine::sqlite::SqliteConnection> connection_;
    engine::dialect::OracleTranslator translator_;
};

}  // namespace dialect_test
