#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::dialect {

// Decimal behaviour of the server's numbers over binary doubles. Amounts are kept to 15
// significant digits, the precision a double carries exactly, so that sums and differences of
// money compare as the server's decimal numbers do (0.1 + 0.2 is 0.3, a balance that cancels is 0).
class NumberText {
public:
    // Rounds to 15 significant digits (integers and non-finite values unchanged).
    static double normalize(double v);
    // ROUND(v, places) in decimal, half away from zero; places may be negative.
    static double roundDecimal(double v, int places);
    // TRUNC(v, places) in decimal.
    static double truncDecimal(double v, int places);
    // The server's text of a number without a format: 12, 1.5, .5, -.25
    static std::string toText(double v);
    // TO_CHAR(v, format) with the format elements 9 0 , . G D S MI FM. Throws DatabaseError
    // ORA-01481 for a format it does not know. Too many digits give '#' characters.
    static std::string format(double v, std::string_view fmt);
    // The server's reading of a number in text (blanks around allowed); nothing when invalid.
    static std::optional<double> parse(std::string_view text, char decimalSeparator = '.');
};

}  // namespace engine::dialect
