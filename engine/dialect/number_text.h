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
    // The server's text of a number without a format: 12, 1.5, .5, -.25 (with `decimal` as the
    // decimal character: 1,5 ,5 -,25).
    static std::string toText(double v, char decimal = '.');
    // TO_CHAR(v, format) with the format elements 9 0 , . G D S MI FM; G and D are the session's
    // `group` and `decimal` characters, ',' and '.' themselves. Throws DatabaseError ORA-01481
    // for a format it does not know. Too many digits give '#' characters.
    static std::string format(double v, std::string_view fmt, char decimal = '.', char group = ',');
    // The server's reading of a number in text without a format (blanks around allowed): digits
    // with `decimal` as the only decimal character, an exponent; nothing when invalid, infinity
    // when well formed but past a double's range.
    static std::optional<double> parse(std::string_view text, char decimal = '.');
    // TO_NUMBER(text, format): the text as the format model lays it out (group characters where
    // the model has group elements, at most as many digits as it has places); nothing when the
    // text does not fit it, infinity when it fits but is past a double's range. Throws ORA-01481 for a format it does not know.
    static std::optional<double> parse(std::string_view text, std::string_view fmt, char decimal,
                                       char group);
};

}  // namespace engine::dialect
