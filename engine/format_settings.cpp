#include "engine/format_settings.h"

#include <atomic>
#include <mutex>

#include "engine/date_time.h"
#include "engine/text_rules.h"

namespace engine {
namespace {
std::atomic<char> decimal{'.'};
std::mutex formatMutex;
std::string& dateFormat() {
    static std::string f = "dd/mm/yyyy";
    return f;
}

void appendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    while (static_cast<int>(digits.size()) < width) digits.insert(digits.begin(), '0');
    out += digits;
}
}  // namespace

char FormatSettings::decimalSeparator() { return decimal.load(); }
void FormatSettings::setDecimalSeparator(char c) { decimal.store(c); }

std::string FormatSettings::shortDateFormat() {
    std::lock_guard lock(formatMutex);
    return dateFormat();
}

void FormatSettings::setShortDateFormat(std::string format) {
    std::lock_guard lock(formatMutex);
    dateFormat() = std::move(format);
}

std::string FormatSettings::formatShortDate(double days) {
    const std::string format = shortDateFormat();
    const CivilDateTime c = DateTime::toCivil(days);
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        auto run = [&](char ch) {
            std::size_t n = 0;
            while (i + n < format.size() && lowerAscii(format[i + n]) == ch) ++n;
            return n;
        };
        const char lower = lowerAscii(format[i]);
        if (lower == 'd' || lower == 'm' || lower == 'y') {
            const std::size_t n = run(lower);
            if (lower == 'd') appendNumber(out, c.day, n >= 2 ? 2 : 1);
            if (lower == 'm') appendNumber(out, c.month, n >= 2 ? 2 : 1);
            if (lower == 'y') {
                if (n <= 2)
                    appendNumber(out, c.year % 100, 2);
                else
                    appendNumber(out, c.year, 4);
            }
            i += n;
        } else {
            out += format[i++];
        }
    }
    return out;
}

}  // namespace engine
