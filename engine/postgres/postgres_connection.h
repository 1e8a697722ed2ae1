#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver.h"
#include "engine/postgres/result_handle.h"

struct pg_conn;

namespace engine::postgres {

class PostgresCursor;
struct TranslatedStep;

// A connection to a PostgreSQL server.
//
// Statements reach the server through the translator (engine/postgres/statement_translator.h),
// their values as parameters, never in the text. Rows stream in libpq's single-row mode: a query
// holds one row at a time in the client. Several cursors may be open at once: when the connection
// has to run another statement while a cursor still streams, that cursor first reads the rest of
// its rows into itself. A statement that fails inside a transaction block leaves the work before
// it as it was. When the server ends the session the connection says so once
// ("ORA-03113: end-of-file on communication channel") and every later statement fails with
// "ORA-03114: not connected to ORACLE".
class PostgresConnection : public Connection {
public:
    // Opens the connection (libpq URI or key=value string). Throws DatabaseError with the
    // server's message, never with a password in it.
    explicit PostgresConnection(const std::string& uri);
    ~PostgresConnection() override;
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Connection
    std::unique_ptr<Cursor> execute(std::string_view sql,
                                    const std::vector<BoundParam>& params) override;
    long long rowsAffected() const override { return rowsAffected_; }
    std::string userName() const override { return user_; }

    // Runs plain PostgreSQL SQL (no translation, `$N` parameters) and returns its rows, for the
    // translator, the server side and tests.
    std::vector<std::vector<Value>> queryRaw(std::string_view sql,
                                             const std::vector<Value>& params = {});
    void execRaw(std::string_view sql, const std::vector<Value>& params = {});

    // The server process serving this connection.
    int backendPid() const;
    // Whether the server ended the session.
    bool lost() const { return lost_; }
    // Whether a transaction block is open.
    bool inTransaction() const;

private:
    friend class PostgresCursor;
    enum class Unit { None, Transaction, Savepoint };

    // Sends one statement: with parameter values, or (without) a text of one or more statements.
    void send(const std::string& sql, const std::vector<const Value*>* values);
    // Sends one statement with its parameter values; its first result (never null).
    ResultHandle start(const std::string& sql, const std::vector<const Value*>& values,
                       bool singleRow);
    // The next result of the statement in progress; null at its end.
    ResultHandle nextResult();
    // Reads what is left of the statement in progress, after its `result`; the server's message
    // for a failure among them (empty when none). Rows of the last result go to `rows`.
    std::string finishCommand(const pg_result* result, const std::string& sql,
                              std::vector<std::vector<Value>>* rows);
    static void collectRows(const pg_result* result, std::vector<std::vector<Value>>& rows);
    // Reads and drops what is left of the statement in progress.
    void drain();
    // The server's message for a failed result; marks the connection lost when it is.
    std::string failure(const pg_result* result, std::string_view sql);
    std::string lostConnection();
    void checkOpen() const;
    // Lets the streaming cursor read the rest of its rows, so that a new statement can be sent.
    void settle();
    // Before a statement: the connection open, free of streaming cursors.
    void ready();
    // The cursor streaming now has read its last row (ok) or failed.
    void streamEnded(bool ok);
    // The cursor streaming now is released before its last row.
    void abandonStream();
    void beginUnit();
    void endUnit(bool ok);
    std::vector<const Value*> valuesOf(const TranslatedStep& step,
                                       const std::vector<BoundParam>& params) const;

    pg_conn* conn_ = nullptr;
    std::string user_;
    long long rowsAffected_ = 0;
    bool lost_ = false;
    PostgresCursor* streaming_ = nullptr;
    bool streamInTransaction_ = false;  // the stream began inside a transaction block
    Unit unit_ = Unit::None;            // the steps of one statement, all or nothing
};

}  // namespace engine::postgres
