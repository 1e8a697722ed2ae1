#pragma once

#include <QRectF>
#include <vector>

#include "report/document.h"

class QPainter;

namespace report {

// Paints one laid-out page. Every device (screen, printer, PDF) comes through here, so they all
// receive the same drawing operations, only scaled to their resolution.
class PagePainter {
public:
    // Paints page `index` of `doc` into `target`, a rectangle in the painter's coordinates that
    // stands for the whole sheet. `highlights` (micrometres) are drawn over the page.
    static void paint(QPainter& painter, const Document& doc, int index, const QRectF& target,
                      const std::vector<QRect>& highlights = {}, int currentHighlight = -1);
};

}  // namespace report
