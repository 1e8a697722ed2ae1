/*
 * Calendar arithmetic on whole day numbers, each function converting through engine::DateTime's
 * civil year, month and day.
 */
#include "demo/calendar.h"

#include <algorithm>
#include <cstdio>

#include "engine/date_time.h"

namespace demo {

int monthOf(double day) { return engine::DateTime::toCivil(day).month; }
double monthStart(double day) {
    const auto c = engine::DateTime::toCivil(day);
    return engine::DateTime::fromDate(c.year, c.month, 1);
}
double addMonths(double day, int months) {
    auto c = engine::DateTime::toCivil(day);
    // Counts months from year zero, so carries across years fall out of the division: 31 Jan 2024
    // plus 1 gives index 24289, so year 2024, month 2, day clamped to 29.
    int index = c.year * 12 + (c.month - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const int dayOfMonth = std::min(c.day, engine::DateTime::daysInMonth(year, month));
    return engine::DateTime::fromDate(year, month, dayOfMonth);
}
// The day is the month's last when the next day falls in a different month.
bool isMonthEnd(double day) { return monthOf(day + 1) != monthOf(day); }

std::string dateText(double day, char separator) {
    const auto c = engine::DateTime::toCivil(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", c.day, separator, c.month, separator,
                  c.year);
    return text;
}

}  // namespace demo
