#include "engine/date_time.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr long long kEpochOffset = 25569;  // 1899-12-30 to 1970-01-01

std::atomic<bool> frozen{false};
std::atomic<double> frozenAt{0};

}  // namespace

double DateTime::fromDate(int year, int month, int day) {
    return static_cast<double>(
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        kEpochOffset);
}

double DateTime::fromCivil(const CivilDateTime& c) {
    const double day = fromDate(c.year, c.month, c.day);
    const double ms = ((c.hour * 60.0 + c.minute) * 60.0 + c.second) * 1000.0 + c.millisecond;
    // Before the epoch the fraction still counts forward within the day's own sign convention.
    return day >= 0 ? day + ms / 86400000.0 : day - ms / 86400000.0;
}

CivilDateTime DateTime::toCivil(double days) {
    CivilDateTime c;
    const double whole = std::trunc(days);
    long long ms = std::llround(std::fabs(days - whole) * 86400000.0);
    long long dayNumber = static_cast<long long>(whole);
    if (ms >= 86400000LL) {
        ms -= 86400000LL;
        dayNumber += days >= 0 ? 1 : -1;
    }
    civilFromDays(dayNumber - kEpochOffset, c.year, c.month, c.day);
    c.millisecond = static_cast<int>(ms % 1000);
    ms /= 1000;
    c.second = static_cast<int>(ms % 60);
    ms /= 60;
    c.minute = static_cast<int>(ms % 60);
    c.hour = static_cast<int>(ms / 60);
    return c;
}

void DateTime::freezeNow(std::optional<double> days) {
    if (days) frozenAt.store(*days);
    frozen.store(days.has_value());
}

double DateTime::nowLocal() {
    if (frozen.load()) return frozenAt.load();
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    CivilDateTime c{local.tm_year + 1900,
                    local.tm_mon + 1,
                    local.tm_mday,
                    local.tm_hour,
                    local.tm_min,
                    local.tm_sec,
                    static_cast<int>(ms.count())};
    return fromCivil(c);
}

int DateTime::daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

bool DateTime::isValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

}  // namespace engine
