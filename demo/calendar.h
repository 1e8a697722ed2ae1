#pragma once

#include <string>

namespace demo {

// Calendar helpers over whole day numbers.
int monthOf(double day);
double monthStart(double day);
// The same day `months` later (or earlier), on the month's last day when it has fewer days.
double addMonths(double day, int months);
bool isMonthEnd(double day);
// "dd<sep>mm<sep>yyyy".
std::string dateText(double day, char separator);

}  // namespace demo
