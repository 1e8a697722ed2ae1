#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "report/report_model.h"

class QFontMetricsF;
class QImage;

namespace report {

// Measures text once, at a fixed reference resolution, in micrometres, so that the screen, the
// printer and the PDF file show the same line and page breaks. Needs a QGuiApplication.
class TextMeasurer {
public:
    static TextMeasurer& instance();
    ~TextMeasurer();

    double width(const FontSpec& font, const QString& text) const;
    // The advance of every character of `text`, in micrometres.
    void advances(const FontSpec& font, const QString& text, std::vector<double>& out) const;
    int lineHeight(const FontSpec& font) const;
    int ascent(const FontSpec& font) const;
    // Breaks `text` into lines no wider than `width`: at its own line breaks (empty lines kept),
    // then at spaces, and inside a word only when the word alone is wider than the line.
    QStringList wrap(const FontSpec& font, const QString& text, int width) const;

    // The font as painted on a device of `dpi` whose painter works in micrometres.
    static QFont paintFont(const FontSpec& font, double dpi);
    // The family fonts are really drawn with ("Arial" is Liberation Sans here).
    static QFont baseFont(const FontSpec& font);

    static constexpr double referenceDpi = 1200.0;

private:
    struct Entry {
        FontSpec font;
        std::shared_ptr<QFontMetricsF> metrics;
        mutable QHash<char16_t, double> advances;  // per character, reference pixels
    };
    TextMeasurer();
    const Entry& entry(const FontSpec& font) const;

    std::unique_ptr<QImage> reference_;
    mutable std::vector<std::unique_ptr<Entry>> cache_;
    mutable const Entry* last_ = nullptr;
};

}  // namespace report
