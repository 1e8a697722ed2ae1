#include "report/display_format.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/decimal.h"

namespace report {

namespace {

struct Section {
    QString prefix, suffix;  // literal text around the number
    int minInt = 0;          // `0`s before the decimal point
    int minFrac = 0, maxFrac = 0;
    bool grouping = false;
    bool hasDigits = false;
};

QStringList splitSections(const QString& format) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString& s) {
    Section sec;
    bool inNumber = false, afterPoint = false, numberDone = false;
    QChar quote;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (inNumber || numberDone ? sec.suffix : sec.prefix) += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            if (inNumber) {
                inNumber = false;
                numberDone = true;
            }
            continue;
        }
        const bool numberChar =
            c == u'0' || c == u'#' || (c == u'.' && !afterPoint) || (c == u',' && !afterPoint);
        if (numberChar && !numberDone) {
            inNumber = true;
            sec.hasDigits = sec.hasDigits || c == u'0' || c == u'#';
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                sec.grouping = true;
            } else if (afterPoint) {
                ++sec.maxFrac;
                if (c == u'0') sec.minFrac = sec.maxFrac;
            } else if (c == u'0') {
                ++sec.minInt;
            }
            continue;
        }
        if (inNumber) {
            inNumber = false;
            numberDone = true;
        }
        (numberDone ? sec.suffix : sec.prefix) += c;
    }
    return sec;
}

QString groupDigits(const QString& digits, const QLocale& locale) {
    const QString sep = locale.groupSeparator();
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

QString renderSection(const Section& sec, double absValue, const QLocale& locale) {
    QString intDigits, fracDigits;
    DisplayFormat::roundDecimal(absValue, sec.maxFrac, intDigits, fracDigits);
    // Optional decimals drop their trailing zeros down to the required ones.
    while (fracDigits.size() > sec.minFrac && fracDigits.endsWith(u'0')) fracDigits.chop(1);
    while (intDigits.size() > 1 && intDigits.startsWith(u'0')) intDigits.remove(0, 1);
    if (intDigits == u"0" && sec.minInt == 0) intDigits.clear();
    while (intDigits.size() < sec.minInt) intDigits.prepend(u'0');
    QString number = sec.grouping ? groupDigits(intDigits, locale) : intDigits;
    if (!fracDigits.isEmpty()) number += locale.decimalPoint() + fracDigits;
    return sec.prefix + number + sec.suffix;
}

bool roundsToZero(double absValue, int decimals) {
    QString i, f;
    DisplayFormat::roundDecimal(absValue, decimals, i, f);
    for (QChar c : i + f)
        if (c != u'0') return false;
    return true;
}

}  // namespace

void DisplayFormat::roundDecimal(double value, int decimals, QString& intDigits,
                                 QString& fracDigits) {
    value = std::fabs(value);
    if (!std::isfinite(value)) {
        intDigits = QStringLiteral("0");
        fracDigits = QString(decimals, u'0');
        return;
    }
    // Rounded as the server rounds amounts, then the shortest round-trip text in fixed notation:
    // the digits of the rounded decimal. Only a value with more digits than a double holds at
    // this scale has more decimals there; its binary value is rounded to the places instead.
    const double rounded = engine::roundDecimal(value, decimals);
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed);
    const auto point = std::find(buf, res.ptr, '.');
    if (point != res.ptr && res.ptr - point - 1 > decimals)
        res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
    const QString text = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
    const int dot = text.indexOf(u'.');
    const QString ip = dot < 0 ? text : text.left(dot);
    QString fp = dot < 0 ? QString() : text.mid(dot + 1);
    while (fp.size() < decimals) fp += u'0';
    intDigits = ip.isEmpty() ? QStringLiteral("0") : ip;
    fracDigits = fp;
}

namespace {

struct ParsedFormat {
    QString first;
    Section pos, neg, zero;
    bool hasNeg = false, hasZero = false;
};

// Reports use a handful of formats on every row: each is parsed once.
const ParsedFormat& parsed(const QString& format) {
    thread_local QHash<QString, ParsedFormat> cache;
    auto it = cache.constFind(format);
    if (it != cache.cend()) return it.value();
    ParsedFormat pf;
    QStringList parts = splitSections(format);
    pf.first = parts[0];
    pf.pos = parseSection(parts[0]);
    pf.hasNeg = parts.size() > 1 && !parts[1].isEmpty();
    pf.hasZero = parts.size() > 2 && !parts[2].isEmpty();
    pf.neg = pf.hasNeg ? parseSection(parts[1]) : pf.pos;
    pf.zero = pf.hasZero ? parseSection(parts[2]) : pf.pos;
    return cache.insert(format, pf).value();
}

}  // namespace

QString DisplayFormat::formatNumber(double value, const QString& format, const QLocale& locale) {
    if (format.isEmpty()) return plainNumber(value, locale);
    const ParsedFormat& pf = parsed(format);
    const Section& pos = pf.pos;
    if (!pos.hasDigits) return pf.first;  // a format without placeholders prints itself
    const bool hasNeg = pf.hasNeg;
    const bool hasZero = pf.hasZero;
    const Section& neg = pf.neg;
    const Section& zero = pf.zero;

    if (value == 0 || (value > 0 && roundsToZero(value, pos.maxFrac)))
        return renderSection(hasZero ? zero : pos, 0, locale);
    if (value > 0) return renderSection(pos, value, locale);
    // Negative values: a value that rounds to zero prints as zero, without a sign.
    if (roundsToZero(-value, neg.maxFrac)) return renderSection(hasZero ? zero : pos, 0, locale);
    if (hasNeg) return renderSection(neg, -value, locale);
    return QStringLiteral("-") + renderSection(pos, -value, locale);
}

QString DisplayFormat::plainNumber(double value, const QLocale& locale) {
    if (!std::isfinite(value)) return {};
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    QString text = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
    if (text.contains(u'e')) {
        // Very large or small values: fixed notation is what a ledger prints.
        res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        text = QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
    }
    text.replace(u'.', locale.decimalPoint());
    return text;
}

bool DisplayFormat::isDateFormat(const QString& format) {
    for (QChar c : format) {
        const QChar l = c.toLower();
        if (l == u'0' || l == u'#') return false;
        if (l == u'd' || l == u'y' || l == u'h' || l == u'n') return true;
    }
    return false;
}

namespace {

struct Civil {
    int year, month, day, hour, minute, second;
};

// Day count since 30 December 1899, time of day as the fraction, rounded to the millisecond.
Civil toCivil(double days) {
    const long long ms = std::llround(days * 86400000.0);
    long long dayPart = ms / 86400000;
    long long rest = ms % 86400000;
    if (rest < 0) {
        // Before the epoch the fraction still counts forwards from midnight.
        rest = -rest;
    }
    const QDate d = QDate(1899, 12, 30).addDays(dayPart);
    const long long secs = rest / 1000;
    return {d.year(), d.month(), d.day(), int(secs / 3600), int(secs / 60 % 60), int(secs % 60)};
}

}  // namespace

QString DisplayFormat::formatDateTime(double days, const QString& format) {
    const Civil c = toCivil(days);
    QString out;
    bool afterHour = false;
    const int n = format.size();
    for (int i = 0; i < n;) {
        const QChar ch = format[i].toLower();
        int run = 1;
        while (i + run < n && format[i + run].toLower() == ch) ++run;
        auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
        if (ch == u'"' || ch == u'\'') {
            const int end = format.indexOf(format[i], i + 1);
            out += format.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
            continue;
        }
        if (ch == u'd') {
            out += run >= 2 ? two(c.day) : QString::number(c.day);
        } else if (ch == u'm' && !afterHour) {
            out += run >= 2 ? two(c.month) : QString::number(c.month);
        } else if (ch == u'n' || (ch == u'm' && afterHour)) {
            out += run >= 2 ? two(c.minute) : QString::number(c.minute);
            afterHour = false;
        } else if (ch == u'y') {
            out += run >= 3 ? QString::number(c.year) : two(c.year % 100);
        } else if (ch == u'h') {
            out += run >= 2 ? two(c.hour) : QString::number(c.hour);
            afterHour = true;
        } else if (ch == u's') {
            out += run >= 2 ? two(c.second) : QString::number(c.second);
        } else {
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

QString DisplayFormat::formatValue(const engine::Value& value, const QString& format,
                                   const QLocale& locale) {
    using K = engine::Value::Kind;
    switch (value.kind()) {
        case K::Null:
            return {};
        case K::Float:
            return isDateFormat(format) ? formatDateTime(value.floatValue(), format)
                                        : formatNumber(value.floatValue(), format, locale);
        case K::Integer:
            return formatNumber(static_cast<double>(value.integerValue()), format, locale);
        case K::DateTime: {
            const double d = value.dateTimeValue();
            if (!format.isEmpty() && isDateFormat(format)) return formatDateTime(d, format);
            const Civil c = toCivil(d);
            const bool midnight = c.hour == 0 && c.minute == 0 && c.second == 0;
            return formatDateTime(
                d, midnight ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss"));
        }
        case K::Text:
            return QString::fromStdString(value.textValue());
        case K::Blob:
            return {};
    }
    return {};
}

}  // namespace report
