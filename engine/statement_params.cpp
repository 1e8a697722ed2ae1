#include "engine/statement_params.h"

#include <cctype>

#include "engine/name_compare.h"

namespace engine {
namespace {

bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

}  // namespace

std::vector<std::string> StatementParams::names(std::string_view sql) {
    std::vector<std::string> out;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {  // literal or quoted identifier; doubled quote escapes
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == ':' && i + 1 < n && isNameChar(sql[i + 1])) {
            std::size_t j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            std::string name(sql.substr(i + 1, j - i - 1));
            bool seen = false;
            for (const auto& existing : out) seen = seen || sameNameIgnoringCase(existing, name);
            if (!seen) out.push_back(std::move(name));
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace engine
