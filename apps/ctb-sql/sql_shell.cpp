#include "sql_shell.h"

#include <istream>
#include <ostream>

#include "engine/name_compare.h"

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

void SqlShell::run(const std::string& statement) {
    auto cursor = connection_.execute(statement, params_);
    if (!cursor) return;
    const auto& columns = cursor->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) out_ << (i ? "\t" : "") << columns[i].name;
    out_ << '\n';
    std::vector<engine::Value> row(columns.size());
    while (cursor->next(row.data())) {
        for (std::size_t i = 0; i < row.size(); ++i) out_ << (i ? "\t" : "") << formatValue(row[i]);
        out_ << '\n';
    }
    out_.flush();
}

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool startsBlock(const std::string& statement) {
    std::string first;
    for (char c : statement) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            first += c;
        else if (!first.empty())
            break;
        else if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            break;
    }
    return engine::sameNameIgnoringCase(first, "BEGIN") ||
           engine::sameNameIgnoringCase(first, "DECLARE");
}

}  // namespace

std::vector<std::string> SqlShell::splitScript(std::istream& in) {
    std::vector<std::string> statements;
    std::string current;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trim(line);
        if (current.empty() && t.empty()) continue;
        if (startsBlock(current.empty() ? t : current)) {
            if (t == "/") {
                statements.push_back(trim(current));
                current.clear();
            } else {
                current += line;
                current += '\n';
            }
            continue;
        }
        current += line;
        current += '\n';
        if (!t.empty() && t.back() == ';') {
            std::string s = trim(current);
            s.pop_back();  // the terminator is the shell's, not the server's
            statements.push_back(trim(s));
            current.clear();
        }
    }
    if (!trim(current).empty()) {
        std::string s = trim(current);
        if (!startsBlock(s) && s.back() == ';') s.pop_back();
        statements.push_back(s);
    }
    return statements;
}
