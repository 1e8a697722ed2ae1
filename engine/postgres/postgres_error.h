#pragma once

#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace engine::postgres {

// What PostgreSQL reported about a failed statement, in its own terms.
struct ServerReport {
    std::string sqlstate;
    std::string message;  // the primary message
    std::string schema;
    std::string table;
    std::string column;
    std::string constraint;
    std::string sourceFunction;  // the server's C function that raised it (never translated)
};

// The one place where PostgreSQL's failures become the server's messages: each SQLSTATE (or case
// of one) has the server's code and text, filled with the names the report carries. Texts that
// already are the server's (raised as such by server functions) pass unchanged; what has no
// counterpart is the server's internal error, PostgreSQL's text kept.
class PostgresError {
public:
    static constexpr const char* kConnectionLost =
        "ORA-03113: end-of-file on communication channel";
    static constexpr const char* kNotConnected = "ORA-03114: not connected to ORACLE";

    static ServerReport reportOf(const pg_result* result);
    // The server's message for a failure of `statement` (PostgreSQL SQL as it was sent; its verb
    // tells an insert from an update).
    static std::string serverMessage(const ServerReport& report, std::string_view statement);
    static std::string serverMessage(const pg_result* result, std::string_view statement);

    // The server's message for a connection that could not be opened. `secrets` are the
    // passwords the attempt may have used: libpq's own explanation is added only when it holds
    // none of them.
    static std::string connectFailure(pg_conn* connection, const std::vector<std::string>& secrets);

    // Whether a SQLSTATE says that the connection is gone (the server ended the session).
    static bool endsConnection(std::string_view sqlstate);
};

}  // namespace engine::postgres
