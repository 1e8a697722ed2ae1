#pragma once

#include <string_view>
#include <vector>

#include "engine/dialect/token.h"

namespace engine::dialect {

// Splits a statement of the server's dialect into tokens. Comments (`--` to the end of the line,
// `/* ... */`) are skipped. Throws DatabaseError with the server's text on an unterminated string
// or quoted name, or on a character the dialect does not know.
class Lexer {
public:
    static std::vector<Token> tokenize(std::string_view sql);
};

}  // namespace engine::dialect
