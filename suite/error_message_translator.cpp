#include "suite/error_message_translator.h"

#include <cctype>
#include <vector>

#include "engine/text_rules.h"

namespace suite {

namespace {

// "ORA-nnnnn: " at the start: the code, and the rest after the colon.
bool splitCode(std::string_view line, std::string& code, std::string& rest) {
    if (line.size() < 10 || line.substr(0, 4) != "ORA-") return false;
    for (std::size_t i = 4; i < 9; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    }
    if (line[9] != ':') return false;
    code = std::string(line.substr(0, 9));
    rest = engine::trim(line.substr(10));
    return true;
}

bool isStackLine(std::string_view line) {
    // Where the error passed (a line of a routine, a trigger), not what went wrong.
    return line.starts_with("ORA-06512") || line.starts_with("ORA-04088") ||
           line.starts_with("ORA-06510");
}

// The constraint of "... violated (SCHEMA.NAME) ..." or "... (SCHEMA.NAME) violated".
std::optional<std::string> constraintName(std::string_view text) {
    const auto open = text.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    const auto close = text.find(')', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string inside(text.substr(open + 1, close - open - 1));
    std::string name;
    for (char c : inside) {
        if (c != '"') name += c;
    }
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name = name.substr(dot + 1);
    if (name.empty()) return std::nullopt;
    return engine::upperAscii(name);
}

// The column of "cannot insert NULL into ("S"."T"."C")" or "NOT NULL constraint failed: t.c".
std::string lastNamePart(std::string_view text) {
    std::string clean;
    for (char c : text) {
        if (c != '"' && c != '(' && c != ')') clean += c;
    }
    clean = engine::trim(clean);
    const auto dot = clean.rfind('.');
    return engine::upperAscii(dot == std::string::npos ? clean : clean.substr(dot + 1));
}

// SQLite's own texts for constraint failures, mapped to the server's codes.
bool sqliteConstraint(std::string_view line, std::string& code, std::string& detail) {
    struct Map {
        std::string_view prefix;
        const char* code;
    };
    static const Map maps[] = {
        {"UNIQUE constraint failed", "ORA-00001"},
        {"PRIMARY KEY constraint failed", "ORA-00001"},
        {"FOREIGN KEY constraint failed", "ORA-02291"},
        {"NOT NULL constraint failed", "ORA-01400"},
        {"CHECK constraint failed", "ORA-02290"},
    };
    for (const auto& map : maps) {
        const auto at = line.find(map.prefix);
        if (at == std::string_view::npos) continue;
        code = map.code;
        auto tail = line.substr(at + map.prefix.size());
        if (!tail.empty() && tail.front() == ':') tail.remove_prefix(1);
        detail = engine::trim(tail);
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> ErrorMessageTranslator::translate(std::string_view raw,
                                                             const Lookup& lookup) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= raw.size()) {
        const auto end = raw.find('\n', start);
        const std::string line =
            engine::trim(raw.substr(start, end == std::string_view::npos ? raw.npos : end - start));
        if (!line.empty() && !isStackLine(line)) lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (lines.empty()) return std::nullopt;

    const std::string& first = lines.front();
    std::string code;
    std::string rest;
    if (splitCode(first, code, rest)) {
        const int number = std::stoi(code.substr(4));
        if (number >= 20000 && number <= 20999) {
            // The suite's own error: its text is already meant for the user. Re-raised errors
            // repeat the code in front of the text.
            std::string nestedCode;
            std::string nestedRest;
            while (splitCode(rest, nestedCode, nestedRest)) rest = nestedRest;
            return rest;
        }
        if (number == 1 || number == 2290 || number == 2291 || number == 2292) {
            if (auto name = constraintName(rest)) {
                if (auto message = lookup(*name)) return message;
            }
        }
        if (auto message = lookup(code)) {
            if (number == 1400 || number == 1407) {
                const auto open = rest.find('(');
                return *message + " (" +
                       lastNamePart(rest.substr(open == std::string::npos ? 0 : open)) + ")";
            }
            return message;
        }
        std::string result = rest;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            std::string lineCode;
            std::string lineRest;
            result += '\n';
            result += splitCode(lines[i], lineCode, lineRest) ? lineRest : lines[i];
        }
        return result;
    }

    std::string detail;
    if (sqliteConstraint(first, code, detail)) {
        if (auto message = lookup(code)) {
            if (code == "ORA-01400" && !detail.empty()) {
                return *message + " (" + lastNamePart(detail) + ")";
            }
            return message;
        }
    }
    std::string result = lines.front();
    for (std::size_t i = 1; i < lines.size(); ++i) result += '\n' + lines[i];
    return result;
}

}  // namespace suite
