#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/driver.h"

// Runs statements of the server's dialect on a connection and prints their rows: column names,
// then one line per row, fields separated by tabs.
class SqlShell {
public:
    SqlShell(engine::Connection& connection, std::vector<engine::BoundParam> params,
             std::ostream& out);

    // Runs one statement; throws engine::DatabaseError.
    void run(const std::string& statement);

    // Splits a script: a statement ends with ';' at the end of a line, a BEGIN ... END; (or
    // DECLARE ...) block with a line holding only '/'.
    static std::vector<std::string> splitScript(std::istream& in);

    static std::string formatValue(const engine::Value& v);

private:
    engine::Connection& connection_;
    std::vector<engine::BoundParam> params_;
    std::ostream& out_;
};
