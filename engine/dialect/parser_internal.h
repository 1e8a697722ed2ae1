#pragma once

// What the parser's parts share besides the class itself.

#include <string>

namespace engine::dialect {

// How deep statements, expressions and joins may nest before the parser refuses the text.
constexpr int kMaxParseDepth = 200;

// A word the server reserves: never an alias or a bare column name.
bool isReserved(const std::string& word);

}  // namespace engine::dialect
