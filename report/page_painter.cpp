#include "report/page_painter.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <algorithm>

#include "report/text_measurer.h"

namespace report {

namespace {

Qt::PenStyle penStyle(LineStyle s) {
    switch (s) {
        case LineStyle::Dotted:
            return Qt::DotLine;
        case LineStyle::Dashed:
            return Qt::DashLine;
        case LineStyle::Solid:
            break;
    }
    return Qt::SolidLine;
}

// Raw fonts are kept between pages: each carries its own glyph cache, which a fresh one per
// page would fill again.
QRawFont rawFont(const QFont& font, double pixelSize) {
    struct Kept {
        QString key;
        QRawFont raw;
    };
    thread_local std::vector<Kept> kept;
    const QString key = font.key() + QLatin1Char('@') + QString::number(pixelSize, 'f', 3);
    for (const Kept& k : kept)
        if (k.key == key) return k.raw;
    if (kept.size() >= 64) kept.erase(kept.begin());
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(pixelSize);
    kept.push_back(Kept{key, raw});
    return raw;
}

}  // namespace

void PagePainter::paint(QPainter& painter, const Document& doc, int index, const QRectF& target,
                        const std::vector<QRect>& highlights, int currentHighlight) {
    if (index < 0 || index >= doc.pageCount() || doc.pageWidth <= 0) return;
    painter.save();
    // Coordinates are mapped by hand rather than through a scaled painter: text then goes to the
    // device at its own size, which every paint engine handles fastest.
    const double sx = target.width() / doc.pageWidth;
    const double sy = target.height() / doc.pageHeight;
    const QPointF origin = target.topLeft();
    auto pt = [&](double x, double y) { return QPointF(origin.x() + x * sx, origin.y() + y * sy); };
    auto rc = [&](const QRect& r) {
        return QRectF(pt(r.left(), r.top()), QSizeF(r.width() * sx, r.height() * sy));
    };
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;
    // Fonts are made once per style and set only when the style changes.
    struct PaintFont {
        FontSpec fontSpec;
        QFont font;
        QRawFont raw;
    };
    std::vector<PaintFont> fonts;
    std::vector<double> advances;
    QGlyphRun run;
    fonts.reserve(8);
    int current = -1;
    QColor pen;

    for (const Primitive& p : doc.pages[index].primitives) {
        const bool clipped = !p.clipRect.isEmpty();
        if (clipped) {
            painter.save();
            painter.setClipRect(rc(p.clipRect), Qt::IntersectClip);
        }
        switch (p.kind) {
            case Primitive::Kind::Text: {
                if (current < 0 || !(fonts[current].fontSpec == p.font)) {
                    auto it = std::find_if(fonts.begin(), fonts.end(),
                                           [&](const auto& f) { return f.fontSpec == p.font; });
                    if (it == fonts.end()) {
                        // A point is 25400/72 micrometres, sy device pixels each.
                        QFont f = TextMeasurer::paintFont(p.font, dpi);
                        f.setPointSizeF(p.font.pointSize * micronsPerInch / dpi * sy);
                        fonts.push_back(PaintFont{
                            p.font, f, rawFont(f, p.font.pointSize * micronsPerInch / 72.0 * sy)});
                        it = fonts.end() - 1;
                    }
                    painter.setFont(it->font);
                    current = int(it - fonts.begin());
                }
                if (pen != p.color) {
                    painter.setPen(QPen(p.color, 0));
                    pen = p.color;
                }
                for (int i = 0; i < p.lines.size(); ++i) {
                    if (p.lines[i].isEmpty()) continue;
                    const int x = p.box.left() + (i < int(p.lineX.size()) ? p.lineX[i] : 0);
                    const int base = p.box.top() + i * p.lineHeight + p.ascent;
                    // Glyphs placed at the measurer's advances: the same positions on every
                    // device, and no shaping on the way.
                    const QRawFont& raw = fonts[current].raw;
                    const QList<quint32> glyphs = raw.glyphIndexesForString(p.lines[i]);
                    TextMeasurer::instance().advances(p.font, p.lines[i], advances);
                    if (glyphs.size() != qsizetype(advances.size()) || !raw.isValid()) {
                        painter.drawText(pt(x, base), p.lines[i]);
                        continue;
                    }
                    QList<QPointF> positions;
                    positions.reserve(glyphs.size());
                    double gx = x;
                    for (double a : advances) {
                        positions.push_back(pt(gx, base));
                        gx += a;
                    }
                    run.setRawFont(raw);
                    run.setGlyphIndexes(glyphs);
                    run.setPositions(positions);
                    run.setUnderline(p.font.underline);
                    painter.drawGlyphRun(QPointF(0, 0), run);
                }
                break;
            }
            case Primitive::Kind::Line: {
                painter.setPen(QPen(p.color, p.penWidth * sy, penStyle(p.lineStyle), Qt::FlatCap));
                pen = QColor();
                painter.drawLine(
                    QLineF(pt(p.box.left(), p.box.top()), pt(p.box.right(), p.box.bottom())));
                break;
            }
            case Primitive::Kind::Rect: {
                const QRectF r = rc(p.box);
                if (p.fill.isValid()) painter.fillRect(r, p.fill);
                if (p.penWidth > 0) {
                    painter.setPen(QPen(p.color, p.penWidth * sy));
                    painter.setBrush(Qt::NoBrush);
                    pen = QColor();
                    painter.drawRect(r);
                }
                break;
            }
            case Primitive::Kind::Image: {
                QRectF area = rc(p.box);
                if (p.imageMode == ImageMode::Center) {
                    QSizeF size = p.image.size();
                    size.scale(area.size(), Qt::KeepAspectRatio);
                    area =
                        QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
                }
                painter.drawImage(area, p.image);
                break;
            }
        }
        if (clipped) {
            painter.restore();
            // The restored state has the font and pen of before the clip.
            current = -1;
            pen = QColor();
        }
    }
    for (int i = 0; i < int(highlights.size()); ++i) {
        const QColor c = i == currentHighlight ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 90);
        painter.fillRect(rc(highlights[i]), c);
    }
    painter.restore();
}

}  // namespace report
