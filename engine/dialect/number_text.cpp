#include "engine/dialect/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/database_error.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

// 15 significant digits of |v| and the decimal exponent of the first: |v| = 0.d1d2..d15 * 10^(e+1)
struct Digits {
    char d[16] = {};
    int exp = 0;
};

Digits digitsOf(double v) {
    Digits r;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    int k = 0;
    for (const char* p = buf; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && k < 15) r.d[k++] = *p;
    r.d[15] = 0;
    const char* e = std::strchr(buf, 'e');
    r.exp = e ? std::atoi(e + 1) : 0;
    return r;
}

double fromDigits(const std::string& digits, int exp10, bool negative) {
    // value = digits * 10^exp10
    std::string s = (negative ? "-" : "") + (digits.empty() ? std::string("0") : digits) + "e" +
                    std::to_string(exp10);
    return std::strtod(s.c_str(), nullptr);
}

double roundOrTrunc(double v, int places, bool round) {
    if (v == 0 || !std::isfinite(v)) return v;
    if (places > 40) places = 40;
    if (places < -40) places = -40;
    const Digits dg = digitsOf(v);
    const int keep = dg.exp + 1 + places;  // digits to keep
    if (keep >= 15) return NumberText::normalize(v);
    if (keep < 0) return 0.0;
    std::string digits(dg.d, dg.d + keep);
    const bool up = round && dg.d[keep] >= '5';
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<std::size_t>(i)];
    }
    if (digits.empty()) return 0.0;
    const double r = fromDigits(digits, -places, v < 0);
    return r == 0 ? 0.0 : r;
}

}  // namespace

double NumberText::normalize(double v) {
    if (v == 0 || !std::isfinite(v)) return v == 0 ? 0.0 : v;
    // whole numbers are kept as they are (2^63 stays 9223372036854775808)
    if (v == std::trunc(v)) return v;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
}

double NumberText::roundDecimal(double v, int places) { return roundOrTrunc(v, places, true); }

double NumberText::truncDecimal(double v, int places) { return roundOrTrunc(v, places, false); }

std::string NumberText::toText(double v, char decimal) {
    if (std::isnan(v)) return "Nan";
    if (std::isinf(v)) return v > 0 ? "~" : "-~";
    if (v == 0) return "0";
    if (v == std::trunc(v) && std::fabs(v) <= 18446744073709551616.0) {
        // whole numbers of integer arithmetic, every digit (2^63 is 9223372036854775808)
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    const Digits dg = digitsOf(v);
    std::string digits(dg.d);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    const int intDigits = dg.exp + 1;  // digits before the decimal point
    std::string out = v < 0 ? "-" : "";
    if (intDigits > 40 || intDigits < -40) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.14E", v);
        std::string e(buf);
        for (char& c : e)
            if (c == '.') c = decimal;
        return e;
    }
    if (intDigits <= 0) {
        out += decimal;
        out.append(static_cast<std::size_t>(-intDigits), '0');
        out += digits;
    } else if (static_cast<int>(digits.size()) <= intDigits) {
        out += digits;
        out.append(static_cast<std::size_t>(intDigits - static_cast<int>(digits.size())), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(intDigits));
        out += decimal;
        out += digits.substr(static_cast<std::size_t>(intDigits));
    }
    return out;
}

namespace {

// A number format model: FM, a leading or trailing sign (S, MI), digit places (9, 0) with group
// elements (',' or G) before an optional decimal element ('.' or D), then fraction places.
struct NumberModel {
    bool fm = false;
    bool leadingS = false, trailingS = false, trailingMI = false;
    std::string intFmt;  // '9', '0', ',' (a comma) or 'G' (the session's group character)
    std::string fracFmt;
    char point = 0;  // '.' or 'D' when the model has a decimal element
    int intPlaces() const {
        int n = 0;
        for (char c : intFmt) n += c == '9' || c == '0';
        return n;
    }
};

[[noreturn]] void badModel() { ServerErrors::raise(ServerError::InvalidNumberFormat); }

NumberModel numberModel(std::string_view fmtIn) {
    std::string fmt = upperAscii(fmtIn);
    NumberModel m;
    while (fmt.rfind("FM", 0) == 0) {  // each FM toggles fill mode
        m.fm = !m.fm;
        fmt.erase(0, 2);
    }
    if (!fmt.empty() && fmt[0] == 'S') {
        m.leadingS = true;
        fmt.erase(0, 1);
    }
    if (fmt.size() >= 2 && fmt.compare(fmt.size() - 2, 2, "MI") == 0) {
        m.trailingMI = true;
        fmt.erase(fmt.size() - 2);
    } else if (!m.leadingS && !fmt.empty() && fmt.back() == 'S') {
        m.trailingS = true;
        fmt.pop_back();
    }
    for (char c : fmt) {
        if (c == '.' || c == 'D') {
            if (m.point) badModel();
            m.point = c;
        } else if (c == '9' || c == '0') {
            (m.point ? m.fracFmt : m.intFmt) += c;
        } else if ((c == ',' || c == 'G') && !m.point && m.intPlaces() > 0) {
            m.intFmt += c;  // a group element neither begins the model nor follows the decimal
        } else {
            badModel();
        }
    }
    return m;
}

}  // namespace

std::string NumberText::format(double v, std::string_view fmtIn, char decimal, char group) {
    const NumberModel m = numberModel(fmtIn);
    const std::string& intFmt = m.intFmt;
    if (!std::isfinite(v)) v = 0;
    const int fracDigits = static_cast<int>(m.fracFmt.size());
    const double r = roundDecimal(std::fabs(v), fracDigits);
    const bool negative = v < 0 && r != 0;
    // integer and fraction digits of r
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", fracDigits, r);
    std::string all(buf);
    const auto dot = all.find('.');
    std::string intDigits = all.substr(0, dot);
    std::string fracDigitsText = dot == std::string::npos ? "" : all.substr(dot + 1);
    if (intDigits == "0") intDigits.clear();
    auto hashes = [&]() { return std::string(fmtIn.size() + 1, '#'); };
    if (static_cast<int>(intDigits.size()) > m.intPlaces()) return hashes();
    const auto firstZero = intFmt.find('0');
    std::string body(intFmt.size(), ' ');
    int di = static_cast<int>(intDigits.size()) - 1;
    for (int i = static_cast<int>(intFmt.size()) - 1; i >= 0; --i) {
        const char c = intFmt[static_cast<std::size_t>(i)];
        if (c == ',' || c == 'G') continue;
        if (di >= 0) {
            body[static_cast<std::size_t>(i)] = intDigits[static_cast<std::size_t>(di--)];
        } else if (firstZero != std::string::npos && static_cast<std::size_t>(i) >= firstZero) {
            body[static_cast<std::size_t>(i)] = '0';
        }
    }
    // a group separator shows only between digits
    for (std::size_t i = 0; i < intFmt.size(); ++i) {
        if (intFmt[i] != ',' && intFmt[i] != 'G') continue;
        bool digitLeft = false;
        for (std::size_t j = 0; j < i; ++j) digitLeft = digitLeft || body[j] != ' ';
        body[i] = digitLeft ? (intFmt[i] == 'G' ? group : ',') : ' ';
    }
    if (fracDigits == 0 && intDigits.empty() && body.find_first_not_of(' ') == std::string::npos &&
        !intFmt.empty())
        body.back() = '0';
    if (m.point) body += (m.point == 'D' ? decimal : '.') + fracDigitsText;
    std::string out;
    if (m.leadingS) {
        out = body;
        const auto j = out.find_first_not_of(' ');
        out.insert(j == std::string::npos ? out.size() : j, 1, negative ? '-' : '+');
    } else if (m.trailingMI || m.trailingS) {
        out = body + (m.trailingS ? (negative ? "-" : "+") : (negative ? "-" : " "));
    } else {
        out = " " + body;
        const auto j = out.find_first_not_of(' ');
        if (negative && j != std::string::npos) out[j - 1] = '-';
    }
    if (m.fm) {
        const auto a = out.find_first_not_of(' ');
        const auto b = out.find_last_not_of(' ');
        out = a == std::string::npos ? "" : out.substr(a, b - a + 1);
    }
    return out;
}

std::optional<double> NumberText::parse(std::string_view text, char decimal) {
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    if (a == b) return std::nullopt;
    std::string s;
    std::size_t i = a;
    if (text[i] == '+' || text[i] == '-') s += text[i++];
    bool digits = false, point = false;
    for (; i < b; ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            s += c;
            digits = true;
        } else if (c == decimal && !point) {
            s += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < b && (text[i] == 'e' || text[i] == 'E')) {
        s += 'e';
        ++i;
        if (i < b && (text[i] == '+' || text[i] == '-')) s += text[i++];
        bool expDigits = false;
        while (i < b && std::isdigit(static_cast<unsigned char>(text[i]))) {
            s += text[i++];
            expDigits = true;
        }
        if (!expDigits) return std::nullopt;
    }
    if (i != b) return std::nullopt;
    // beyond a double: infinity, which the callers refuse as an overflow, not as a bad number
    return std::strtod(s.c_str(), nullptr);
}

std::optional<double> NumberText::parse(std::string_view text, std::string_view fmt, char decimal,
                                        char group) {
    const NumberModel m = numberModel(fmt);
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    if (a == b) return std::nullopt;
    bool negative = false;
    if (m.trailingMI || m.trailingS) {
        if (text[b - 1] == '-' || text[b - 1] == '+') negative = text[--b] == '-';
    } else if (text[a] == '-' || text[a] == '+') {
        negative = text[a++] == '-';
    }
    const char groupChar = m.intFmt.find('G') != std::string::npos   ? group
                           : m.intFmt.find(',') != std::string::npos ? ','
                                                                     : 0;
    const char pointChar = m.point == 'D' ? decimal : m.point == '.' ? '.' : 0;
    std::string s = negative ? "-" : "";
    int intDigits = 0, fracDigits = 0;
    bool point = false;
    for (std::size_t i = a; i < b; ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            s += c;
            ++(point ? fracDigits : intDigits);
        } else if (pointChar && c == pointChar && !point) {
            s += '.';
            point = true;
        } else if (groupChar && c == groupChar && !point && intDigits > 0) {
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    if (intDigits > m.intPlaces() || fracDigits > static_cast<int>(m.fracFmt.size()))
        return std::nullopt;
    // beyond a double: infinity, which the callers refuse as an overflow, not as a bad number
    return std::strtod(s.c_str(), nullptr);
}

}  // namespace engine::dialect
