#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/driver.h"

// Runs statements of the server's dialect on a connection and prints their rows: column names,
// then one line per row, fields separated by tabs.
class SqlShell {
public:
    // The output could not be written (a full disk, a closed pipe): the rows stop there.
    class OutputError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    SqlShell(engine::Connection& connection, std::vector<engine::BoundParam> params,
             std::ostream& out);

    // Runs one statement; throws engine::DatabaseError, or OutputError.
    void run(const std::string& statement);

    static std::string formatValue(const engine::Value& v);

private:
    void checkOutput();

    engine::Connection& connection_;
    std::vector<engine::BoundParam> params_;
    std::ostream& out_;
};
