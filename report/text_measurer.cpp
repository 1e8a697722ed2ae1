#include "report/text_measurer.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace report {

namespace {
constexpr double micronsPerRefPixel = micronsPerInch / TextMeasurer::referenceDpi;
}

TextMeasurer& TextMeasurer::instance() {
    static TextMeasurer measurer;
    return measurer;
}

TextMeasurer::TextMeasurer() : reference_(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)) {
    const int dpm = static_cast<int>(std::lround(referenceDpi / 0.0254));
    reference_->setDotsPerMeterX(dpm);
    reference_->setDotsPerMeterY(dpm);
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

TextMeasurer::~TextMeasurer() = default;

QFont TextMeasurer::baseFont(const FontSpec& font) {
    QFont f(font.family);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Unhinted outlines scale linearly, so widths agree at every resolution.
    f.setHintingPreference(QFont::PreferNoHinting);
    // Widths are sums of character advances, the same on every device.
    f.setKerning(false);
    return f;
}

QFont TextMeasurer::paintFont(const FontSpec& font, double dpi) {
    QFont f = baseFont(font);
    // In a painter scaled to micrometres a point is 25400/72 units; the device turns points into
    // its own pixels with its dpi first.
    f.setPointSizeF(font.pointSize * micronsPerInch / dpi);
    return f;
}

const TextMeasurer::Entry& TextMeasurer::entry(const FontSpec& font) const {
    if (last_ && last_->font == font) return *last_;
    for (const auto& e : cache_) {
        if (e->font == font) {
            last_ = e.get();
            return *e;
        }
    }
    QFont f = baseFont(font);
    f.setPointSizeF(font.pointSize);
    auto e = std::make_unique<Entry>();
    e->font = font;
    e->metrics = std::make_shared<QFontMetricsF>(f, reference_.get());
    cache_.push_back(std::move(e));
    last_ = cache_.back().get();
    return *last_;
}

double TextMeasurer::width(const FontSpec& font, const QString& text) const {
    const Entry& e = entry(font);
    double w = 0;
    for (QChar c : text) {
        auto it = e.advances.constFind(c.unicode());
        if (it == e.advances.cend())
            it = e.advances.insert(c.unicode(), e.metrics->horizontalAdvance(c));
        w += it.value();
    }
    return w * micronsPerRefPixel;
}

void TextMeasurer::advances(const FontSpec& font, const QString& text,
                            std::vector<double>& out) const {
    const Entry& e = entry(font);
    out.clear();
    out.reserve(text.size());
    for (QChar c : text) {
        auto it = e.advances.constFind(c.unicode());
        if (it == e.advances.cend())
            it = e.advances.insert(c.unicode(), e.metrics->horizontalAdvance(c));
        out.push_back(it.value() * micronsPerRefPixel);
    }
}

int TextMeasurer::lineHeight(const FontSpec& font) const {
    return static_cast<int>(std::ceil(entry(font).metrics->height() * micronsPerRefPixel));
}

int TextMeasurer::ascent(const FontSpec& font) const {
    return static_cast<int>(std::lround(entry(font).metrics->ascent() * micronsPerRefPixel));
}

QStringList TextMeasurer::wrap(const FontSpec& font, const QString& text, int maxWidth) const {
    QStringList out;
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(u'\r', u'\n');
    const QStringList paragraphs = normal.split(u'\n');
    for (const QString& para : paragraphs) {
        if (para.isEmpty() || maxWidth <= 0) {
            out << para;
            continue;
        }
        QString line;
        int i = 0;
        const int n = para.size();
        while (i < n) {
            // Next word with the spaces before it.
            int j = i;
            while (j < n && para[j] == u' ') ++j;
            while (j < n && para[j] != u' ') ++j;
            const QString piece = para.mid(i, j - i);
            if (width(font, line + piece) <= maxWidth) {
                line += piece;
                i = j;
                continue;
            }
            if (!line.isEmpty()) {
                out << line;
                line.clear();
                // The spaces that ended the line are not carried to the next one.
                while (i < n && para[i] == u' ') ++i;
                continue;
            }
            // A word wider than the line: cut it where it no longer fits, at least one character.
            QString word = piece;
            while (word.startsWith(u' ')) word.remove(0, 1);
            i = j - word.size();
            int k = 1;
            while (k < word.size() && width(font, word.left(k + 1)) <= maxWidth) ++k;
            out << word.left(k);
            i += k;
        }
        if (!line.isEmpty()) out << line;
    }
    return out;
}

}  // namespace report
