#pragma once

#include <QLocale>
#include <QString>

#include "engine/value.h"

namespace report {

// Display formats of the report engine.
//
// Numbers: up to three sections "positive;negative;zero". In a section `0` is a digit that always
// prints, `#` a digit that prints when significant, the first `.` places the decimal separator and
// a `,` before it groups thousands; text in quotes and every other character print as they are.
// A negative value formatted by a negative section prints without its minus sign (the section
// writes its own, or parentheses). Separators are the locale's.
//
// Dates: d dd m mm yy yyyy h hh n nn s ss (m right after h means minutes), "/" and ":" print
// as they are.
class DisplayFormat {
public:
    static QString formatNumber(double value, const QString& format,
                                const QLocale& locale = QLocale());
    // The number as it stands: shortest text that reads back as the same value.
    static QString plainNumber(double value, const QLocale& locale = QLocale());
    static QString formatDateTime(double days, const QString& format);
    // A database value for printing: null prints nothing, numbers and dates by `format`,
    // dates without a format as dd/mm/yyyy (with hh:nn:ss when not midnight).
    static QString formatValue(const engine::Value& value, const QString& format,
                               const QLocale& locale = QLocale());
    // True when `format` is a date format rather than a number format.
    static bool isDateFormat(const QString& format);

    // Rounds `value` half away from zero at `decimals` places, on the decimal value the double
    // stands for, so that 2.675 rounds to 2.68. Returns digits without sign and the position of
    // the decimal point (digits before it).
    static void roundDecimal(double value, int decimals, QString& intDigits, QString& fracDigits);
};

}  // namespace report
