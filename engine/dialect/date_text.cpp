#include "engine/dialect/date_text.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "engine/database_error.h"
#include "engine/dialect/calendar.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                               "MAY",       "JUNE",     "JULY",     "AUGUST",
                               "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
const char* const kDays[] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                             "THURSDAY", "FRIDAY", "SATURDAY"};

// Elements in the order they must be tried (longest first).
const char* const kElements[] = {"SSSSS", "YYYY", "RRRR", "IYYY", "MONTH", "HH24", "HH12", "YYY",
                                 "IYY",   "MON",  "DDD",  "DAY",  "YY",    "RR",   "MM",   "DD",
                                 "DY",    "HH",   "MI",   "SS",   "AM",    "PM",   "IW",   "IY",
                                 "CC",    "WW",   "Y",    "D",    "Q",     "W",    "J",    "I"};

struct Piece {
    std::string element;  // empty for literal text
    std::string literal;
    bool fm = false;        // fill mode: FM toggles it each time it appears
    std::string written{};  // the element as the mask writes it: its case is the words' case
};

std::vector<Piece> splitFormat(std::string_view fmtIn) {
    const std::string fmt = upperAscii(fmtIn);
    std::vector<Piece> out;
    bool fm = false;
    std::size_t i = 0;
    while (i < fmt.size()) {
        if (fmt.compare(i, 2, "FM") == 0) {
            fm = !fm;
            i += 2;
            continue;
        }
        if (fmt[i] == '"') {
            const auto close = fmt.find('"', i + 1);
            if (close == std::string::npos)
                ServerErrors::raise(ServerError::DateFormatNotRecognized);
            out.push_back({"", std::string(fmtIn.substr(i + 1, close - i - 1)), fm});
            i = close + 1;
            continue;
        }
        bool matched = false;
        for (const char* e : kElements) {
            const std::size_t n = std::char_traits<char>::length(e);
            if (fmt.compare(i, n, e) == 0) {
                out.push_back({e, "", fm});
                out.back().written = std::string(fmtIn.substr(i, n));
                i += n;
                matched = true;
                break;
            }
        }
        if (matched) continue;
        const char c = fmt[i];
        if (std::isalnum(static_cast<unsigned char>(c)))
            ServerErrors::raise(ServerError::DateFormatNotRecognized);
        out.push_back({"", std::string(1, fmtIn[i]), fm});
        ++i;
    }
    return out;
}

std::string pad(int v, int width, bool fm) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (!fm)
        while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return (v < 0 ? "-" : "") + s;
}

int dayOfWeek(double days) {  // 0 Sunday
    const long long d = static_cast<long long>(std::floor(days));
    return static_cast<int>(((d - 1) % 7 + 7) % 7);  // 1899-12-31 was a Sunday
}

// ISO weeks start on Monday; week 1 is the one that holds the year's first Thursday.
int isoWeekday(double day) { return (dayOfWeek(day) + 6) % 7 + 1; }  // Monday 1 .. Sunday 7

double isoYearStart(int year) {
    const double jan4 = Calendar::fromParts({year, 1, 4});
    return jan4 - (isoWeekday(jan4) - 1);
}

int isoYear(double days) {
    const double day = std::floor(days);
    return Calendar::toParts(day - isoWeekday(day) + 4).year;  // the year of its Thursday
}

int isoWeek(double days) {
    const double day = std::floor(days);
    return static_cast<int>((day - isoYearStart(isoYear(day))) / 7) + 1;
}

int century(int year) { return year > 0 ? (year + 99) / 100 : -((-year + 99) / 100); }

// A spelled word in the case of its element: MON -> JAN, Mon -> Jan, mon -> jan. A first letter
// in lower case makes the word lower case; a capital followed by a small letter, capitalised;
// otherwise capitals.
std::string caseLike(const std::string& word, const std::string& written) {
    auto isLower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };
    std::string r = word;
    if (!written.empty() && isLower(written[0])) {
        r = lowerAscii(r);
    } else if (written.size() > 1 && isLower(written[1])) {
        for (std::size_t i = 1; i < r.size(); ++i) r[i] = lowerAscii(r[i]);
    }
    return r;
}

}  // namespace

std::string DateText::format(double days, std::string_view fmt) {
    const auto pieces = splitFormat(fmt);
    const Calendar::Parts p = Calendar::toParts(days);
    std::string out;
    for (const auto& piece : pieces) {
        const std::string& e = piece.element;
        const bool fm = piece.fm;
        if (e.empty())
            out += piece.literal;
        else if (e == "YYYY" || e == "RRRR")
            out += pad(p.year, 4, fm);
        else if (e == "YYY")
            out += pad(p.year % 1000, 3, fm);
        else if (e == "YY" || e == "RR")
            out += pad(p.year % 100, 2, fm);
        else if (e == "Y")
            out += pad(p.year % 10, 1, fm);
        else if (e == "MM")
            out += pad(p.month, 2, fm);
        else if (e == "MON")
            out += caseLike(std::string(kMonths[p.month - 1]).substr(0, 3), piece.written);
        else if (e == "MONTH") {
            std::string m = caseLike(kMonths[p.month - 1], piece.written);
            if (!fm) m.resize(9, ' ');
            out += m;
        } else if (e == "DD")
            out += pad(p.day, 2, fm);
        else if (e == "DDD") {
            Calendar::Parts jan1{p.year, 1, 1};
            out += pad(static_cast<int>(std::floor(days) - Calendar::fromParts(jan1)) + 1, 3, fm);
        } else if (e == "D")
            out += std::to_string(dayOfWeek(days) + 1);
        else if (e == "DY")
            out += caseLike(std::string(kDays[dayOfWeek(days)]).substr(0, 3), piece.written);
        else if (e == "DAY") {
            std::string d = caseLike(kDays[dayOfWeek(days)], piece.written);
            if (!fm) d.resize(9, ' ');
            out += d;
        } else if (e == "HH24")
            out += pad(p.hour, 2, fm);
        else if (e == "HH" || e == "HH12")
            out += pad(p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fm);
        else if (e == "MI")
            out += pad(p.minute, 2, fm);
        else if (e == "SS")
            out += pad(p.second, 2, fm);
        else if (e == "AM" || e == "PM")
            out += caseLike(p.hour < 12 ? "AM" : "PM", piece.written);
        else if (e == "Q")
            out += std::to_string((p.month - 1) / 3 + 1);
        else if (e == "WW") {
            Calendar::Parts jan1{p.year, 1, 1};
            out +=
                pad(static_cast<int>(std::floor(days) - Calendar::fromParts(jan1)) / 7 + 1, 2, fm);
        } else if (e == "J") {
            out += std::to_string(static_cast<long long>(std::floor(days)) + 2415019);
        } else if (e == "SSSSS") {
            out += pad(p.hour * 3600 + p.minute * 60 + p.second, 5, fm);
        } else if (e == "IW") {
            out += pad(isoWeek(days), 2, fm);
        } else if (e == "IYYY") {
            out += pad(isoYear(days), 4, fm);
        } else if (e == "IYY") {
            out += pad(isoYear(days) % 1000, 3, fm);
        } else if (e == "IY") {
            out += pad(isoYear(days) % 100, 2, fm);
        } else if (e == "I") {
            out += pad(isoYear(days) % 10, 1, fm);
        } else if (e == "W") {
            out += std::to_string((p.day - 1) / 7 + 1);
        } else if (e == "CC") {
            out += pad(century(p.year), 2, fm);
        }
    }
    return out;
}

double DateText::parse(std::string_view text, std::string_view fmt, double now) {
    const auto pieces = splitFormat(fmt);
    const Calendar::Parts today = Calendar::toParts(now);
    int year = today.year, month = today.month, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, ampm = false;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&]() {
        while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    };
    auto readNumber = [&](int maxWidth) {
        skipBlanks();
        bool neg = false;
        if (i < n && text[i] == '-') {
            neg = true;
            ++i;
        }
        int v = 0, k = 0;
        while (i < n && k < maxWidth && std::isdigit(static_cast<unsigned char>(text[i]))) {
            v = v * 10 + (text[i] - '0');
            ++i;
            ++k;
        }
        if (k == 0) ServerErrors::raise(ServerError::NonNumericCharacter);
        return neg ? -v : v;
    };
    for (const auto& piece : pieces) {
        const std::string& e = piece.element;
        if (e.empty()) {
            // punctuation in the format matches any punctuation (or none) in the text
            for (char c : piece.literal) {
                (void)c;
                if (i < n && !std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
            }
            continue;
        }
        if (i >= n) break;  // the rest of the format takes its defaults
        if (e == "YYYY" || e == "RRRR") {
            const std::size_t start = i;
            year = readNumber(4);
            if (e == "RRRR" && i - start <= 2) year += year < 50 ? 2000 : 1900;
        } else if (e == "YY" || e == "RR") {
            const int y = readNumber(2);
            if (e == "RR")
                year = y + (y < 50 ? 2000 : 1900);
            else
                year = today.year / 100 * 100 + y;
        } else if (e == "YYY") {
            year = today.year / 1000 * 1000 + readNumber(3);
        } else if (e == "Y") {
            year = today.year / 10 * 10 + readNumber(1);
        } else if (e == "MM") {
            month = readNumber(2);
            if (month < 1 || month > 12) ServerErrors::raise(ServerError::InvalidMonth);
        } else if (e == "MON" || e == "MONTH") {
            skipBlanks();
            std::string word;
            while (i < n && std::isalpha(static_cast<unsigned char>(text[i])))
                word += upperAscii(text[i++]);
            month = 0;
            for (int m = 0; m < 12; ++m) {
                const std::string full = kMonths[m];
                if (word == full || word == full.substr(0, 3)) month = m + 1;
            }
            if (month == 0) ServerErrors::raise(ServerError::InvalidMonth);
        } else if (e == "DD") {
            day = readNumber(2);
        } else if (e == "DDD") {
            const int doy = readNumber(3);
            if (doy < 1 || doy > 366) ServerErrors::raise(ServerError::DayOfYearOutOfRange);
            const double d = Calendar::fromParts({year, 1, 1}) + doy - 1;
            const Calendar::Parts q = Calendar::toParts(d);
            month = q.month;
            day = q.day;
        } else if (e == "HH24") {
            hour = readNumber(2);
            if (hour > 23) ServerErrors::raise(ServerError::Hour24OutOfRange);
        } else if (e == "HH" || e == "HH12") {
            hour = readNumber(2);
            if (hour < 1 || hour > 12) ServerErrors::raise(ServerError::Hour12OutOfRange);
        } else if (e == "MI") {
            minute = readNumber(2);
            if (minute > 59) ServerErrors::raise(ServerError::MinutesOutOfRange);
        } else if (e == "SS") {
            second = readNumber(2);
            if (second > 59) ServerErrors::raise(ServerError::SecondsOutOfRange);
        } else if (e == "AM" || e == "PM") {
            skipBlanks();
            if (i + 1 < n) {
                const char a = upperAscii(text[i]);
                ampm = true;
                pm = a == 'P';
                i += 2;
                if (i < n && text[i] == '.') ++i;
            }
        } else if (e == "J") {
            const int j = readNumber(7);
            const Calendar::Parts q = Calendar::toParts(static_cast<double>(j) - 2415019);
            year = q.year;
            month = q.month;
            day = q.day;
        } else if (e == "D" || e == "DY" || e == "DAY") {
            skipBlanks();
            while (i < n && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
        } else if (e == "SSSSS") {
            const int s = readNumber(5);
            if (s > 86399) ServerErrors::raise(ServerError::SecondsInDayOutOfRange);
            hour = s / 3600;
            minute = s / 60 % 60;
            second = s % 60;
        } else {
            // Q, WW, W, IW, the ISO years and CC only write dates
            ServerErrors::raise(ServerError::FormatCodeInInput);
        }
    }
    skipBlanks();
    if (i < n) ServerErrors::raise(ServerError::DateFormatEnds);
    if (ampm) {
        if (pm && hour < 12) hour += 12;
        if (!pm && hour == 12) hour = 0;
    }
    if (year == 0 || year < -4712 || year > 9999) ServerErrors::raise(ServerError::YearOutOfRange);
    if (day < 1 || day > 31) ServerErrors::raise(ServerError::DayOfMonthOutOfRange);
    if (day > Calendar::daysInMonth(year, month))
        ServerErrors::raise(ServerError::DateNotValidForMonth);
    return Calendar::fromParts({year, month, day, hour, minute, second});
}

namespace {

// The units of TRUNC and ROUND, each format model that names it.
enum class Unit {
    Century,
    Year,
    IsoYear,
    Quarter,
    Month,
    Week,
    IsoWeek,
    MonthWeek,
    Day,
    WeekStart,
    Hour,
    Minute
};

Unit unitOf(std::string_view unitIn) {
    const std::string u = upperAscii(unitIn);
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (u == n) return true;
        return false;
    };
    if (is({"CC", "SCC"})) return Unit::Century;
    if (is({"SYYYY", "YYYY", "YEAR", "SYEAR", "YYY", "YY", "Y", "RRRR", "RR"})) return Unit::Year;
    if (is({"IYYY", "IYY", "IY", "I"})) return Unit::IsoYear;
    if (is({"Q"})) return Unit::Quarter;
    if (is({"MONTH", "MON", "MM", "RM"})) return Unit::Month;
    if (is({"WW"})) return Unit::Week;
    if (is({"IW"})) return Unit::IsoWeek;
    if (is({"W"})) return Unit::MonthWeek;
    if (is({"DDD", "DD", "J"})) return Unit::Day;
    if (is({"DAY", "DY", "D"})) return Unit::WeekStart;
    if (is({"HH", "HH12", "HH24"})) return Unit::Hour;
    if (is({"MI"})) return Unit::Minute;
    ServerErrors::raise(ServerError::TooManyPrecisionSpecifiers);
}

// The start of the unit that holds `days`, and of the next one.
std::pair<double, double> unitBounds(double days, Unit unit) {
    const Calendar::Parts p = Calendar::toParts(days);
    const double day = Calendar::fromParts({p.year, p.month, p.day});
    switch (unit) {
        case Unit::Century: {
            // centuries begin with their year 1 (2001-2100 is the 21st)
            const int first = (century(p.year) - 1) * 100 + 1;
            return {Calendar::fromParts({first, 1, 1}), Calendar::fromParts({first + 100, 1, 1})};
        }
        case Unit::Year:
            return {Calendar::fromParts({p.year, 1, 1}), Calendar::fromParts({p.year + 1, 1, 1})};
        case Unit::IsoYear: {
            const int y = isoYear(day);
            return {isoYearStart(y), isoYearStart(y + 1)};
        }
        case Unit::Quarter: {
            const int first = (p.month - 1) / 3 * 3 + 1;
            return {Calendar::fromParts({p.year, first, 1}),
                    first == 10 ? Calendar::fromParts({p.year + 1, 1, 1})
                                : Calendar::fromParts({p.year, first + 3, 1})};
        }
        case Unit::Month:
            return {Calendar::fromParts({p.year, p.month, 1}),
                    p.month == 12 ? Calendar::fromParts({p.year + 1, 1, 1})
                                  : Calendar::fromParts({p.year, p.month + 1, 1})};
        case Unit::Week: {  // weeks begin on the weekday of 1 January
            const double jan1 = Calendar::fromParts({p.year, 1, 1});
            const double start = jan1 + std::floor((day - jan1) / 7) * 7;
            return {start, start + 7};
        }
        case Unit::IsoWeek: {
            const double start = day - (isoWeekday(day) - 1);
            return {start, start + 7};
        }
        case Unit::MonthWeek: {  // weeks begin on the weekday of the month's first day
            const double start = day - (p.day - 1) % 7;
            return {start, start + 7};
        }
        case Unit::Day:
            return {day, day + 1};
        case Unit::WeekStart: {
            const double start = day - dayOfWeek(day);
            return {start, start + 7};
        }
        case Unit::Hour: {
            const double start = Calendar::fromParts({p.year, p.month, p.day, p.hour});
            return {start, start + 1.0 / 24};
        }
        case Unit::Minute: {
            const double start = Calendar::fromParts({p.year, p.month, p.day, p.hour, p.minute});
            return {start, start + 1.0 / 1440};
        }
    }
    return {day, day + 1};
}

}  // namespace

double DateText::trunc(double days, std::string_view unitIn) {
    return unitBounds(days, unitOf(unitIn)).first;
}

// Rounds up where the server's table says: years on 1 July, quarters on the sixteenth day of
// their second month, months on the sixteenth day; the other units at their midpoint.
double DateText::round(double days, std::string_view unitIn) {
    const Unit unit = unitOf(unitIn);
    const auto [start, next] = unitBounds(days, unit);
    const Calendar::Parts s = Calendar::toParts(start);
    double upFrom;
    switch (unit) {
        case Unit::Century:
            upFrom = Calendar::fromParts({s.year + 50, 1, 1});
            break;
        case Unit::Year:
            upFrom = Calendar::fromParts({s.year, 7, 1});
            break;
        case Unit::IsoYear:
            upFrom = Calendar::fromParts({isoYear(days), 7, 1});
            break;
        case Unit::Quarter:
            upFrom = Calendar::fromParts({s.year, s.month + 1, 16});
            break;
        case Unit::Month:
            upFrom = Calendar::fromParts({s.year, s.month, 16});
            break;
        default:
            upFrom = start + (next - start) / 2;
            break;
    }
    return days >= upFrom - 1e-9 ? next : start;
}

}  // namespace engine::dialect
