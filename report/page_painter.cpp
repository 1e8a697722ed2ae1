#include "report/page_painter.h"

#include <QPaintDevice>
#include <QPainter>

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

}  // namespace

void PagePainter::paint(QPainter& painter, const Document& doc, int index, const QRectF& target,
                        const std::vector<QRect>& highlights, int currentHighlight) {
    if (index < 0 || index >= doc.pageCount() || doc.pageWidth <= 0) return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / doc.pageWidth, target.height() / doc.pageHeight);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : 96.0;

    for (const Primitive& p : doc.pages[index].primitives) {
        const bool clipped = !p.clipRect.isEmpty();
        if (clipped) {
            painter.save();
            painter.setClipRect(p.clipRect, Qt::IntersectClip);
        }
        switch (p.kind) {
            case Primitive::Kind::Text: {
                painter.setFont(TextMeasurer::paintFont(p.font, dpi));
                painter.setPen(p.color);
                for (int i = 0; i < p.lines.size(); ++i) {
                    if (p.lines[i].isEmpty()) continue;
                    const int x = p.box.left() + (i < int(p.lineX.size()) ? p.lineX[i] : 0);
                    const int base = p.box.top() + i * p.lineHeight + p.ascent;
                    painter.drawText(QPointF(x, base), p.lines[i]);
                }
                break;
            }
            case Primitive::Kind::Line: {
                QPen pen(p.color, p.penWidth, penStyle(p.lineStyle), Qt::FlatCap);
                painter.setPen(pen);
                painter.drawLine(QLineF(p.box.topLeft(), p.box.bottomRight()));
                break;
            }
            case Primitive::Kind::Rect: {
                if (p.fill.isValid()) painter.fillRect(p.box, p.fill);
                if (p.penWidth > 0) {
                    painter.setPen(QPen(p.color, p.penWidth));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(p.box);
                }
                break;
            }
            case Primitive::Kind::Image: {
                QRectF area = p.box;
                if (p.imageMode == ImageMode::Center) {
                    QSizeF s = p.image.size();
                    s.scale(area.size(), Qt::KeepAspectRatio);
                    area = QRectF(area.center() - QPointF(s.width() / 2, s.height() / 2), s);
                }
                painter.drawImage(area, p.image);
                break;
            }
        }
        if (clipped) painter.restore();
    }
    for (int i = 0; i < int(highlights.size()); ++i) {
        const QColor c = i == currentHighlight ? QColor(255, 140, 0, 110) : QColor(255, 230, 0, 90);
        painter.fillRect(highlights[i], c);
    }
    painter.restore();
}

}  // namespace report
