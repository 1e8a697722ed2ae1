#pragma once

#include <string>
#include <string_view>

namespace engine::dialect {

// The server's date format models: YYYY YYY YY Y RRRR RR MM MON MONTH DD DDD D DY DAY HH HH12
// HH24 MI SS SSSSS AM PM Q WW W IW IYYY IYY IY I CC J, FM (each FM toggles fill mode for what
// follows), punctuation and "quoted text". Month and day names in English.
class DateText {
public:
    static std::string format(double days, std::string_view fmt);
    // Reads `text` with `fmt` as the server does: missing separators are tolerated, numeric
    // fields take at most their width, a missing year or month is the current one (`now`), a
    // missing day is the 1st. Throws DatabaseError with the server's ORA-018xx texts.
    static double parse(std::string_view text, std::string_view fmt, double now);
    // Truncation / rounding of a date to the unit a format model names: century (CC), year,
    // ISO year (IYYY), quarter (Q), month, week (WW from 1 January's weekday, IW from Monday, W
    // from the month's first day), day, week start (D/DY/DAY), hour, minute. Throws ORA-01898
    // for another one.
    static double trunc(double days, std::string_view unit);
    static double round(double days, std::string_view unit);
};

}  // namespace engine::dialect
