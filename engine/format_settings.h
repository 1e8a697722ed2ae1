#pragma once

#include <string>

namespace engine {

// Separators and formats the engine and the module use when they turn values into display text;
// the module sets them at start-up.
class FormatSettings {
public:
    static char decimalSeparator();
    static void setDecimalSeparator(char c);

    // Short date format: "d"/"dd" day, "m"/"mm" month, "yy"/"yyyy" year; other characters are
    // copied as they are. "dd/mm/yyyy" unless set.
    static std::string shortDateFormat();
    static void setShortDateFormat(std::string format);
    // A day count (see DateTime) written with the short date format.
    static std::string formatShortDate(double days);
};

}  // namespace engine
