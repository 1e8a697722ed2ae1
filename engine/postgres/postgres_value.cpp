#include "engine/postgres/postgres_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/date_time.h"

namespace engine::postgres {
namespace {

constexpr std::int64_t kExactIntegers = 9007199254740992;  // 2^53

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void readText(const char* text, std::size_t length, Value& out) {
    if (length == 0)
        out.setNull();  // the server's empty string is null
    else
        out.setText(text, length);
}

// PostgreSQL's spellings of the numbers that are not finite.
bool readSpecialNumber(std::string_view t, double& v) {
    if (t == "NaN") {
        v = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (t == "Infinity") {
        v = std::numeric_limits<double>::infinity();
        return true;
    }
    if (t == "-Infinity") {
        v = -std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

// A number in PostgreSQL's text (integer, numeric or float), as the engine's number: a float when
// the double gives back the text's digits at its scale, an integer beyond 2^53 when it is whole,
// otherwise the digits as text.
void readNumber(std::string_view t, Value& out) {
    double v = 0;
    if (readSpecialNumber(t, v)) {
        out.setFloat(v);
        return;
    }
    // Digits that count, and the digits after the point (numeric keeps its scale: "1.50").
    int significant = 0, scale = 0;
    bool afterPoint = false, leading = true, exponent = false;
    for (char c : t) {
        if (c == '.') {
            afterPoint = true;
        } else if (c == 'e' || c == 'E') {
            exponent = true;
            break;
        } else if (isDigit(c)) {
            if (c != '0') leading = false;
            if (!leading) ++significant;
            if (afterPoint) ++scale;
        }
    }
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) {
        out.setText(t.data(), t.size());
        return;
    }
    // Up to 15 digits any double holds.
    if (significant <= 15 || exponent) {
        out.setFloat(v);
        return;
    }
    if (scale == 0 && !afterPoint) {
        std::int64_t whole = 0;
        const auto [iend, iec] = std::from_chars(t.data(), t.data() + t.size(), whole);
        if (iec == std::errc() && iend == t.data() + t.size()) {
            if (whole <= kExactIntegers && whole >= -kExactIntegers)
                out.setFloat(v);
            else
                out.setInteger(whole);  // more digits than a double holds: kept exact
            return;
        }
    }
    // Does the double give back the same digits at the text's scale?
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, scale);
    if (r.ec == std::errc() && std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)) == t)
        out.setFloat(v);
    else
        out.setText(t.data(), t.size());
}

// "NN" of exactly `n` digits at `p`, advancing it.
bool takeNumber(std::string_view t, std::size_t& p, std::size_t minDigits, long long& out) {
    const std::size_t start = p;
    out = 0;
    while (p < t.size() && isDigit(t[p])) out = out * 10 + (t[p++] - '0');
    return p - start >= minDigits;
}

bool take(std::string_view t, std::size_t& p, char c) {
    if (p < t.size() && t[p] == c) {
        ++p;
        return true;
    }
    return false;
}

// HH:MM:SS[.ffffff] at `p`: seconds of the day, with the fraction.
bool parseTime(std::string_view t, std::size_t& p, double& seconds) {
    long long h = 0, m = 0, s = 0;
    if (!takeNumber(t, p, 2, h) || !take(t, p, ':') || !takeNumber(t, p, 2, m) ||
        !take(t, p, ':') || !takeNumber(t, p, 2, s))
        return false;
    double fraction = 0;
    if (take(t, p, '.')) {
        double scale = 0.1;
        while (p < t.size() && isDigit(t[p])) {
            fraction += (t[p++] - '0') * scale;
            scale /= 10;
        }
    }
    seconds = static_cast<double>(h * 3600 + m * 60 + s) + fraction;
    return h <= 24 && m < 60 && s < 61;
}

}  // namespace

double toServerSecond(double days) { return std::round(days * 86400.0) / 86400.0; }

FieldType fieldTypeOf(unsigned type) {
    switch (type) {
        case pgtype::kBool:
        case pgtype::kInt2:
        case pgtype::kInt4:
        case pgtype::kInt8:
        case pgtype::kOid:
        case pgtype::kFloat4:
        case pgtype::kFloat8:
        case pgtype::kNumeric:
            return FieldType::Float;
        case pgtype::kDate:
        case pgtype::kTime:
        case pgtype::kTimestamp:
        case pgtype::kTimestampTz:
            return FieldType::DateTime;
        case pgtype::kBytea:
            return FieldType::Blob;
        default:
            return FieldType::String;
    }
}

bool parseTimestamp(std::string_view t, double& days) {
    std::size_t p = 0;
    // a time of day alone
    if (t.size() >= 8 && t[2] == ':') {
        double seconds = 0;
        if (!parseTime(t, p, seconds)) return false;
        days = seconds / 86400.0;
        return true;
    }
    long long y = 0, m = 0, d = 0;
    if (!takeNumber(t, p, 4, y) || !take(t, p, '-') || !takeNumber(t, p, 2, m) ||
        !take(t, p, '-') || !takeNumber(t, p, 2, d))
        return false;
    double seconds = 0;
    if (take(t, p, ' ') && p < t.size() && isDigit(t[p])) {
        if (!parseTime(t, p, seconds)) return false;
        // the zone of a timestamp with time zone: the value is the session's local time
        if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
            ++p;
            while (p < t.size() && (isDigit(t[p]) || t[p] == ':')) ++p;
        }
        take(t, p, ' ');
    }
    if (t.substr(p) == "BC")
        y = 1 - y;  // year 1 BC is year 0 of the proleptic calendar
    else if (p != t.size())
        return false;
    // the server's calendar: 4712 BC to 9999
    if (y < -4711 || y > 9999 || d < 1 ||
        d > DateTime::daysInMonth(static_cast<int>(y), static_cast<int>(m)))
        return false;
    days = DateTime::fromDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)) +
           seconds / 86400.0;
    return true;
}

void readValue(const char* text, std::size_t length, unsigned type, FieldType field, Value& out) {
    const std::string_view t(text, length);
    if (field == FieldType::Blob || type == pgtype::kBytea) {
        // bytea's hex form: \x and two digits a byte
        if (t.size() >= 2 && t[0] == '\\' && t[1] == 'x') {
            Blob bytes((t.size() - 2) / 2);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                unsigned b = 0;
                std::from_chars(t.data() + 2 + 2 * i, t.data() + 4 + 2 * i, b, 16);
                bytes[i] = static_cast<std::uint8_t>(b);
            }
            out = Value::fromBlob(std::move(bytes));
        } else {
            out.setBlob(reinterpret_cast<const std::uint8_t*>(text), length);
        }
        return;
    }
    switch (type) {
        case pgtype::kBool:
            if (field == FieldType::String || field == FieldType::Memo) break;
            out.setFloat(t == "t" ? 1 : 0);
            return;
        case pgtype::kInt2:
        case pgtype::kInt4:
        case pgtype::kInt8:
        case pgtype::kOid:
        case pgtype::kFloat4:
        case pgtype::kFloat8:
        case pgtype::kNumeric: {
            if (field == FieldType::String || field == FieldType::Memo) break;
            if (field == FieldType::Integer || field == FieldType::SmallInt) {
                std::int64_t whole = 0;
                const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), whole);
                if (ec == std::errc() && end == t.data() + t.size()) {
                    out.setInteger(whole);
                    return;
                }
            }
            double v = 0;
            if (type == pgtype::kFloat4 || type == pgtype::kFloat8) {
                // the server prints the shortest text that reads back as the same value
                if (!readSpecialNumber(t, v)) std::from_chars(t.data(), t.data() + t.size(), v);
                out.setFloat(v);
                return;
            }
            readNumber(t, out);
            return;
        }
        case pgtype::kDate:
        case pgtype::kTime:
        case pgtype::kTimestamp:
        case pgtype::kTimestampTz: {
            if (field == FieldType::String || field == FieldType::Memo) break;
            double days = 0;
            if (parseTimestamp(t, days)) {
                out.setDateTime(type == pgtype::kDate ? days : toServerSecond(days));
                return;
            }
            break;  // infinity and the like: as the server writes them
        }
        default:
            break;
    }
    readText(text, length, out);
}

std::string timestampText(double days) {
    const CivilDateTime c = DateTime::toCivil(days);
    char buf[48];
    const bool bc = c.year < 1;
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d%s", bc ? 1 - c.year : c.year,
                  c.month, c.day, c.hour, c.minute, c.second, bc ? " BC" : "");
    return buf;
}

bool paramOf(const Value& v, ParamText& out) {
    out.binary = false;
    switch (v.kind()) {
        case Value::Kind::Null:
            return false;
        case Value::Kind::Float: {
            // NUMBER, as numeric: the shortest digits that read back as the double, so that
            // the server stores the decimal the caller meant (a float8 would carry binary noise
            // and lose digits on its way to numeric)
            const double d = v.floatValue();
            out.type = pgtype::kNumeric;
            if (std::isnan(d))
                out.text = "NaN";
            else if (std::isinf(d))
                out.text = d > 0 ? "Infinity" : "-Infinity";
            else
                out.text = Value::formatNumber(d == 0 ? 0.0 : d);
            return true;
        }
        case Value::Kind::Integer:
            out.type = pgtype::kNumeric;
            out.text = std::to_string(v.integerValue());
            return true;
        case Value::Kind::Text:
            if (v.textValue().empty()) return false;
            out.type = 0;  // as the place it stands in asks (a number, a date, a text)
            out.text = v.textValue();
            return true;
        case Value::Kind::DateTime:
            out.type = pgtype::kTimestamp;
            out.text = timestampText(toServerSecond(v.dateTimeValue()));
            return true;
        case Value::Kind::Blob:
            out.type = pgtype::kBytea;
            out.binary = true;
            out.text.assign(v.blobValue().begin(), v.blobValue().end());
            return true;
    }
    return false;
}

}  // namespace engine::postgres
