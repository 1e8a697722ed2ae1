#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::dialect {

// Characters of UTF-8 text, and the case mapping of the server: every letter, accented ones
// included (Latin-1, Latin Extended-A, Greek and Cyrillic).
class TextUtf8 {
public:
    static std::vector<char32_t> decode(std::string_view s);
    static std::string encode(const std::vector<char32_t>& cps, std::size_t from = 0,
                              std::size_t count = std::string::npos);
    static void append(std::string& out, char32_t cp);
    static char32_t toUpper(char32_t c);
    static char32_t toLower(char32_t c);
};

}  // namespace engine::dialect
