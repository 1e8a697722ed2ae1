#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// Dates and times travel as day counts since 30 December 1899, the time of day as the fraction
// (one hour is 1/24), as the platform and the database driver count them.
struct CivilDateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class DateTime {
public:
    // Day number of a calendar date (proleptic Gregorian), fraction 0.
    static double fromDate(int year, int month, int day);
    static double fromCivil(const CivilDateTime& c);
    // Rounds to the nearest millisecond before splitting, so that 0.5/24 gives 12:00:00.000.
    static CivilDateTime toCivil(double days);
    // Day count of the machine's local clock now.
    static double nowLocal();
    // Test hook: stops the local clock at `days` (the server's clock follows it, plus its
    // offset); nullopt lets it run again.
    static void freezeNow(std::optional<double> days);
    static bool isValidDate(int year, int month, int day);
    static int daysInMonth(int year, int month);
};

}  // namespace engine
