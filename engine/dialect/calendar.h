#pragma once

namespace engine::dialect {

// Day counts since 30 December 1899 (time of day as the fraction) and their civil parts.
class Calendar {
public:
    struct Parts {
        int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    };
    static double fromParts(const Parts& p);
    static Parts toParts(double days);  // rounds to the nearest second
    static bool isValid(int year, int month, int day);
    static int daysInMonth(int year, int month);
    static double nowLocal();
};

}  // namespace engine::dialect
