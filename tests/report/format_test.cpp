#include <gtest/gtest.h>

#include <QFontInfo>
#include <cmath>
#include <limits>

#include "report/display_format.h"
#include "report/text_measurer.h"

using report::DisplayFormat;

namespace {

struct NumberCase {
    double value;
    const char* format;
    const char* brazil;
    const char* us;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << " \"" << c.format << '"'; }

class NumberFormats : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormats, BothLocales) {
    const NumberCase& c = GetParam();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(DisplayFormat::formatNumber(c.value, c.format, br), QString::fromUtf8(c.brazil))
        << c.value << " " << c.format;
    EXPECT_EQ(DisplayFormat::formatNumber(c.value, c.format, us), QString::fromUtf8(c.us))
        << c.value << " " << c.format;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, NumberFormats,
    ::testing::Values(
        NumberCase{0, "##,#0.00", "0,00", "0.00"},
        NumberCase{1234.5, "##,#0.00", "1.234,50", "1,234.50"},
        NumberCase{-1234.5, "##,#0.00", "-1.234,50", "-1,234.50"},
        NumberCase{1234567890123.45, "##,#0.00", "1.234.567.890.123,45", "1,234,567,890,123.45"},
        NumberCase{0.005, "##,#0.00", "0,01", "0.01"},
        NumberCase{2.675, "##,#0.00", "2,68", "2.68"},   // rounds as written, not as stored
        NumberCase{-0.004, "##,#0.00", "0,00", "0.00"},  // no "-0,00"
        NumberCase{1234.5, "#,0.00;(#,0.00)", "1.234,50", "1,234.50"},
        NumberCase{-1234.5, "#,0.00;(#,0.00)", "(1.234,50)", "(1,234.50)"},
        NumberCase{0, "#,0.00;(#,0.00)", "0,00", "0.00"},
        NumberCase{-1234.5, "#,0;-#,0", "-1.235", "-1,235"}, NumberCase{0, "#,0;-#,0", "0", "0"},
        NumberCase{1234.5, "##,#0", "1.235", "1,235"},
        NumberCase{1234.5, "##,#0.000", "1.234,500", "1,234.500"},
        NumberCase{12.3456, "##,#0.000", "12,346", "12.346"},
        NumberCase{1234, "Total:,0", "Total:1.234", "Total:1,234"},
        NumberCase{5, "0.00;-0.00;\"zero\"", "5,00", "5.00"},
        NumberCase{0, "0.00;-0.00;\"zero\"", "zero", "zero"},
        NumberCase{1234.5, "", "1234,5", "1234.5"},
        NumberCase{0.1 + 0.2, "", "0,30000000000000004", "0.30000000000000004"},
        NumberCase{999.995, "#,0.00", "1.000,00", "1,000.00"},
        NumberCase{1.5, "0.##", "1,5", "1.5"}, NumberCase{1, "0.##", "1", "1"}));

TEST(Formats, NullPrintsNothingAndTextsPrintAsTheyAre) {
    EXPECT_EQ(DisplayFormat::formatValue(engine::Value(), "##,#0.00"), QString());
    EXPECT_EQ(DisplayFormat::formatValue(engine::Value::fromText("ATIVO"), "##,#0.00"), "ATIVO");
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(DisplayFormat::formatValue(engine::Value::fromInteger(1234), "##,#0", br), "1.234");
    EXPECT_EQ(DisplayFormat::formatValue(engine::Value::fromFloat(-7.25), "#,0.00;(#,0.00)", br),
              "(7,25)");
}

TEST(Formats, Dates) {
    // 31/12/2024 is day 45657; 14:05 is 14/24 + 5/1440.
    const double d = 45657 + 14.0 / 24 + 5.0 / 1440;
    EXPECT_EQ(DisplayFormat::formatDateTime(d, "dd/mm/yyyy hh:nn"), "31/12/2024 14:05");
    EXPECT_EQ(DisplayFormat::formatDateTime(45657, "dd/mm/yyyy"), "31/12/2024");
    EXPECT_EQ(DisplayFormat::formatDateTime(45292, "d/m/yy"), "1/1/24");
    EXPECT_EQ(DisplayFormat::formatDateTime(d, "hh:mm"), "14:05") << "m after h is minutes";
    EXPECT_EQ(DisplayFormat::formatValue(engine::Value::fromDateTime(45657), ""), "31/12/2024");
    EXPECT_EQ(DisplayFormat::formatValue(engine::Value::fromDateTime(d), "dd/mm/yyyy hh:nn"),
              "31/12/2024 14:05");
    EXPECT_EQ(DisplayFormat::formatValue(engine::Value(), "dd/mm/yyyy"), "");
}

TEST(Wrap, WordsLongWordsAndEmptyLines) {
    report::FontSpec font;
    font.pointSize = 8;
    auto& tm = report::TextMeasurer::instance();
    const int width = int(std::ceil(tm.width(font, "abcdefghij")));  // ten letters fit

    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        {"one two", {"one two"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b", ""}},
        {"", {""}},
        {"abcdefghijabcdefghijabc", {"abcdefghij", "abcdefghij", "abc"}},
        {"abcde abcde", {"abcde", "abcde"}},
        {"x abcdefghijabcdefghij", {"x", "abcdefghij", "abcdefghij"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tm.wrap(font, c.text, width), c.lines) << c.text.toStdString();

    // No line is wider than the box unless it is a single character.
    const QString prose = QStringLiteral(
        "Descrição longa do erro de contabilização com palavras e um identificador "
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ no meio.");
    const QStringList lines = tm.wrap(font, prose, width * 2);
    EXPECT_GT(lines.size(), 3);
    for (const QString& l : lines) EXPECT_LE(tm.width(font, l), width * 2) << l.toStdString();
    EXPECT_EQ(lines.join("").remove(' '), QString(prose).remove(' '));
}

TEST(Measurer, IsTheSameWhateverTheScreen) {
    report::FontSpec font;
    font.family = "Arial";
    font.pointSize = 10;
    auto& tm = report::TextMeasurer::instance();
    // Arial is drawn with the metric-compatible Liberation Sans: "Demonstrativo" at 10 pt is
    // about 24 mm wide.
    const double w = tm.width(font, "Demonstrativo");
    EXPECT_GT(w, 20000);
    EXPECT_LT(w, 28000);
    EXPECT_EQ(QFontInfo(report::TextMeasurer::baseFont(font)).family(), "Liberation Sans");
}

}  // namespace
