#pragma once

#include <string>
#include <string_view>

namespace engine::dialect {

// The server's date format models: YYYY YYY YY Y RRRR RR MM MON MONTH DD DDD D DY DAY HH HH12
// HH24 MI SS AM PM Q WW, FM, punctuation and "quoted text". Month and day names in English.
class DateText {
public:
    static std::string format(double days, std::string_view fmt);
    // Reads `text` with `fmt` as the server does: missing separators are tolerated, numeric
    // fields take at most their width, a missing year or month is the current one (`now`), a
    // missing day is the 1st. Throws DatabaseError with the server's ORA-018xx texts.
    static double parse(std::string_view text, std::string_view fmt, double now);
    // Truncation / rounding of a date to a format unit: YYYY/YEAR, Q, MM/MON/MONTH, DD/DDD/J,
    // D/DY/DAY (week start), HH/HH24, MI. Throws ORA-01898 for another one.
    static double trunc(double days, std::string_view unit);
    static double round(double days, std::string_view unit);
};

}  // namespace engine::dialect
