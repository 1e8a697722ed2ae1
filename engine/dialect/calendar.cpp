#include "engine/dialect/calendar.h"

#include <cmath>

#include "engine/date_time.h"

namespace engine::dialect {

namespace {

// Whole day numbers (since 1899-12-30) to and from the calendar: the engine's conversion.
long long dayNumber(int year, int month, int day) {
    return static_cast<long long>(engine::DateTime::fromDate(year, month, day));
}

void civilFromDayNumber(long long dayNumber, int& y, int& m, int& d) {
    const engine::CivilDateTime c = engine::DateTime::toCivil(static_cast<double>(dayNumber));
    y = c.year;
    m = c.month;
    d = c.day;
}

}  // namespace

bool Calendar::isValid(int year, int month, int day) {
    return year >= -4712 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month);
}

int Calendar::daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[(month - 1) % 12];
}

double Calendar::fromParts(const Parts& p) {
    const long long day = dayNumber(p.year, p.month, p.day);
    return static_cast<double>(day) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

Calendar::Parts Calendar::toParts(double days) {
    Parts p;
    if (!std::isfinite(days) || std::fabs(days) > 4e6) days = 0;
    long long whole = static_cast<long long>(std::floor(days));
    long long secs = std::llround((days - static_cast<double>(whole)) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        ++whole;
    }
    civilFromDayNumber(whole, p.year, p.month, p.day);
    p.hour = static_cast<int>(secs / 3600);
    p.minute = static_cast<int>(secs / 60 % 60);
    p.second = static_cast<int>(secs % 60);
    return p;
}

double Calendar::nowLocal() {
    // The server's clock is the engine's (test hooks included), to the whole second.
    return fromParts(toParts(engine::DateTime::nowLocal()));
}

}  // namespace engine::dialect
