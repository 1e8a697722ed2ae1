#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class DataPipeline;
class Report;

// Lengths in the model are thousandths of a millimetre (micrometres); font sizes in points.
constexpr int micronsPerInch = 25400;
inline int mm(double millimetres) {
    return static_cast<int>(millimetres * 1000.0 + (millimetres < 0 ? -0.5 : 0.5));
}
inline int pointsToMicrons(double points) {
    return static_cast<int>(points * micronsPerInch / 72.0 + 0.5);
}

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

enum class Align { Left, Right, Center };
enum class ItemKind {
    Label,
    DataField,
    Memo,
    Calc,
    SystemValue,
    Line,
    Shape,
    Image,
    CheckBox,
    SubReport
};
enum class CalcKind { Sum, Count };
enum class ResetScope { Report, Group, Page };
enum class SystemValueKind { PageNumber, PageCount, PageNofM, PrintDateTime, PrintDate };
enum class LineStyle { Solid, Dotted, Dashed };
enum class ImageMode { Stretch, Center };

// One printed element of a band. A plain value: which members matter depends on `kind`.
struct Item {
    ItemKind kind = ItemKind::Label;
    QString name;                                  // the user name events address the item by
    int left = 0, top = 0, width = 0, height = 0;  // width 0: as wide as the text (labels)
    bool visible = true;

    // Texts.
    FontSpec font;
    QColor color = Qt::black;
    Align align = Align::Left;
    QString text;                      // label caption, memo text without a field
    QString field;                     // data field, memo field, calc field
    DataPipeline* pipeline = nullptr;  // null: the report's own pipeline
    QString displayFormat;             // number or date format; empty prints the value as it stands
    bool printOnlyWhenChanged = false;
    bool reprintOnNewPage = false;  // with printOnlyWhenChanged: print again at a page's top
    bool blankWhenZero = false;
    bool stretch = false;  // memo: grows downwards to show the whole text, wrapping at words

    // Calculated value.
    CalcKind calc = CalcKind::Sum;
    ResetScope reset = ResetScope::Report;
    QString resetGroup;  // group name for ResetScope::Group

    SystemValueKind system = SystemValueKind::PageNumber;

    // Lines and shapes. A line runs along the top of its box, or along its left when vertical.
    double lineWeight = 0.75;  // points
    LineStyle lineStyle = LineStyle::Solid;
    bool vertical = false;
    QColor fillColor;     // shape fill; invalid: none
    bool outline = true;  // shape border in `color`

    QImage image;
    ImageMode imageMode = ImageMode::Stretch;

    bool checked = false;  // check box (or the truth of `field` when set)

    // Sub-reports of one band run one after the other, each keeping its designed gap to the
    // previous one.
    std::shared_ptr<Report> subReport;
};

// Context handed to band and group events: the report being laid out and the current row.
class EventContext;

struct Band {
    int height = 0;
    bool visible = true;
    bool dynamicHeight = false;  // grows with stretching memos and sub-reports
    QColor alternateColor;       // detail: every second row on this background; invalid: none
    std::vector<Item> items;
    std::function<void(EventContext&, Band&)> beforePrint;

    Item& add(Item item) {
        items.push_back(std::move(item));
        return items.back();
    }
};

struct Group {
    QString name;
    QString breakField;  // empty: one group around all the rows
    bool keepTogether = false;
    bool reprintHeaderOnNewPage = false;
    // An outline node per group: its text is `outlineText`, else the value of `outlineField`,
    // else of the break field. A group without break field, and a sub-report's group, gets a node
    // only when given a text or a field of its own.
    bool outline = true;
    QString outlineField;
    QString outlineText;
    Band header, footer;
    std::function<void(EventContext&, Group&)> afterGroup;
};

struct PageSetup {
    QString paperName = QStringLiteral("A4");
    int paperWidth = 210000, paperHeight = 297000;  // as designed, portrait
    bool landscape = false;
    int marginTop = 6350, marginBottom = 6350, marginLeft = 6350, marginRight = 6350;

    int width() const { return landscape ? paperHeight : paperWidth; }
    int height() const { return landscape ? paperWidth : paperHeight; }
    int printableWidth() const { return width() - marginLeft - marginRight; }
};

class Report {
public:
    QString name;
    QString documentName = QStringLiteral("Report");
    PageSetup page;
    DataPipeline* pipeline = nullptr;  // null: the detail prints once
    Band title, pageHeader, pageFooter, detail, summary;
    std::vector<Group> groups;  // outermost first

    // Output.
    QString deviceType = QStringLiteral("Screen");  // "Screen", "Printer", "PDFFile"
    QString textFileName;                           // the PDF file of "PDFFile"
    bool showPrintDialog = true;
    bool allowPrintToFile = false;
    bool outlineEnabled = true;
    bool outlineVisible = true;
    bool textSearchEnabled = true;

    std::function<void(Report&)> beforePrint;

    // Finds an item by its user name in every band, sub-reports included; null when none.
    Item* findItem(const QString& itemName);
    Group* findGroup(const QString& groupName);
    // Every band of the report, in print order (not those of sub-reports).
    std::vector<Band*> bands();
};

}  // namespace report
