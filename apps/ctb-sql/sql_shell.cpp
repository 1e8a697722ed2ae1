/*
 * Executes one statement with the stored parameters and writes a header of column names and one
 * tab-separated line per row to out_. The stream is checked after the header, after each row and
 * after the final flush, so a failed write raises OutputError and stops fetching. formatValue
 * gives null an empty field, date-time and float their own formats, and asText for the rest.
 */
#include "sql_shell.h"

#include <cerrno>
#include <cstring>
#include <ostream>

SqlShell::SqlShell(engine::Connection& connection, std::vector<engine::BoundParam> params,
                   std::ostream& out)
    : connection_(connection), params_(std::move(params)), out_(out) {}

std::string SqlShell::formatValue(const engine::Value& v) {
    switch (v.kind()) {
        case engine::Value::Kind::Null:
            return {};
        case engine::Value::Kind::DateTime:
            return engine::Value::formatDateTime(v.dateTimeValue());
        case engine::Value::Kind::Float:
            return engine::Value::formatNumber(v.floatValue());
        default:
            return v.asText();
    }
}

void SqlShell::checkOutput() {
    if (out_) return;
    // errno is read right after the failure; it is cleared before each row, so a leftover value
    // from elsewhere is not reported.
    const int error = errno;
    throw OutputError(std::string("cannot write the output") +
                      (error ? std::string(": ") + std::strerror(error) : std::string()));
}

void SqlShell::run(const std::string& statement) {
    auto cursor = connection_.execute(statement, params_);
    // A statement without a cursor prints nothing, not even a header.
    if (!cursor) return;
    const auto& columns = cursor->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) out_ << (i ? "\t" : "") << columns[i].name;
    out_ << '\n';
    checkOutput();
    // One buffer sized to the column count is reused; cursor->next fills it for each row.
    std::vector<engine::Value> row(columns.size());
    // A row that cannot be written stops the reading: nobody would see the rest.
    while (cursor->next(row.data())) {
        errno = 0;
        for (std::size_t i = 0; i < row.size(); ++i) out_ << (i ? "\t" : "") << formatValue(row[i]);
        out_ << '\n';
        checkOutput();
    }
    out_.flush();
    checkOutput();
}
