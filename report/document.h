#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "report/report_model.h"

namespace report {

// A value that is known only when every page has been laid out.
enum class Deferred { None, PageNumber, PageCount, PageNofM };

// One positioned drawing element of a laid-out page. Coordinates are micrometres from the
// page's top left corner.
struct Primitive {
    enum class Kind { Text, Line, Rect, Image };
    Kind kind = Kind::Text;
    QRect box;  // text: the item's box; line: from top-left to bottom-right; rect, image: area

    // Text: the lines as decided at layout, each with its x offset from box.left().
    QStringList lines;
    std::vector<int> lineX;
    int lineHeight = 0;
    int ascent = 0;
    FontSpec font;
    QColor color = Qt::black;
    Align align = Align::Left;
    Deferred deferred = Deferred::None;

    // Lines and rectangles.
    int penWidth = 0;  // micrometres; 0: no outline
    LineStyle lineStyle = LineStyle::Solid;
    QColor fill;  // rectangles; invalid: not filled

    QImage image;
    ImageMode imageMode = ImageMode::Stretch;

    QRect clipRect;  // not empty: painting is cut at this rectangle (page coordinates)
};

struct DocumentPage {
    std::vector<Primitive> primitives;
};

struct OutlineNode {
    QString text;
    int page = 0;  // 0-based
    int y = 0;     // micrometres from the page top
    std::vector<OutlineNode> children;
};

// A laid-out report: what every device paints.
struct Document {
    int pageWidth = 0, pageHeight = 0;  // micrometres, as printed (orientation applied)
    bool landscape = false;
    QString documentName;
    std::vector<DocumentPage> pages;
    std::vector<OutlineNode> outline;  // groups, then a node per page
    bool complete = true;              // false when the layout was cancelled

    int pageCount() const { return static_cast<int>(pages.size()); }
};

}  // namespace report
