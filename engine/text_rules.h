#pragma once

#include <string>
#include <string_view>

namespace engine {

// Case conversion of ASCII letters only: every other byte, UTF-8 sequences included, is kept as
// it is. Names, keywords and format models are ASCII, and their case must not depend on the
// process's locale (a Turkish locale turns 'i' into a dotted capital).
constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);

// `text` without leading and trailing blanks (space, tab, carriage return, line feed).
std::string trim(std::string_view text);

// `name` as a double-quoted SQL identifier, inner double quotes doubled, so that no name can end
// the identifier early. A NUL byte becomes a blank: SQLite reads names as C strings.
std::string quoteIdentifier(std::string_view name);

}  // namespace engine
