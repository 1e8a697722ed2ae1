#include "engine/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/database_error.h"
#include "engine/date_time.h"

namespace engine {
namespace {

// Parses a number written with '.' as the decimal separator, blanks around allowed.
bool parseNumber(const std::string& text, double& out) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    if (b == e) return false;
    const char* first = text.data() + b;
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, text.data() + e, out);
    return ec == std::errc() && ptr == text.data() + e;
}

}  // namespace

double Value::convertToFloat() const {
    switch (kind()) {
        case Kind::Null:
            return 0;
        case Kind::Float:
            return floatValue();
        case Kind::Integer:
            return static_cast<double>(integerValue());
        case Kind::DateTime:
            return dateTimeValue();
        case Kind::Text: {
            double v = 0;
            if (!parseNumber(textValue(), v))
                throw DatabaseError("'" + textValue() + "' is not a valid floating point value");
            return v;
        }
        case Kind::Blob:
            break;
    }
    throw DatabaseError("Cannot convert a binary value to a number");
}

std::int64_t Value::asInteger() const {
    switch (kind()) {
        case Kind::Integer:
            return integerValue();
        case Kind::Float:
        case Kind::DateTime:
            return static_cast<std::int64_t>(std::llround(asFloat()));
        case Kind::Text: {
            double v = asFloat();
            if (v != std::trunc(v))
                throw DatabaseError("'" + textValue() + "' is not a valid integer value");
            return static_cast<std::int64_t>(v);
        }
        case Kind::Null:
            return 0;
        case Kind::Blob:
            break;
    }
    throw DatabaseError("Cannot convert a binary value to a number");
}

std::string Value::asText() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Float:
            return formatNumber(floatValue());
        case Kind::Integer:
            return std::to_string(integerValue());
        case Kind::Text:
            return textValue();
        case Kind::DateTime:
            return formatDateTime(dateTimeValue());
        case Kind::Blob:
            return std::string(blobValue().begin(), blobValue().end());
    }
    return {};
}

double Value::asDateTime() const {
    switch (kind()) {
        case Kind::Null:
            return 0;
        case Kind::DateTime:
            return dateTimeValue();
        case Kind::Float:
        case Kind::Integer:
            return asFloat();
        case Kind::Text: {
            // YYYY-MM-DD[ HH:MM:SS] or DD/MM/YYYY[ HH:MM:SS]
            const std::string& t = textValue();
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
            if ((std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3 &&
                 y > 31) ||
                (std::sscanf(t.c_str(), "%d/%d/%d %d:%d:%d", &d, &mo, &y, &h, &mi, &s) >= 3)) {
                if (DateTime::isValidDate(y, mo, d) && h < 24 && mi < 60 && s < 60)
                    return DateTime::fromCivil({y, mo, d, h, mi, s, 0});
            }
            throw DatabaseError("'" + t + "' is not a valid date and time");
        }
        case Kind::Blob:
            break;
    }
    throw DatabaseError("Cannot convert a binary value to a date");
}

Blob Value::asBlob() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Blob:
            return blobValue();
        default: {
            const std::string t = asText();
            return Blob(t.begin(), t.end());
        }
    }
}

std::string Value::formatNumber(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
    if (v == 0) return "0";
    char buf[64];
    // Shortest text that reads back as the same double, in plain (not scientific) notation
    // for the magnitudes money and quantities have.
    const double a = std::fabs(v);
    std::to_chars_result r;
    if (a >= 1e-6 && a < 1e21)
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    else
        r = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    // fixed with no precision gives the shortest round-trip digits
    return s;
}

std::string Value::formatDateTime(double days) {
    const CivilDateTime c = DateTime::toCivil(days);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return buf;
}

}  // namespace engine
