/*
 * Tests that report output devices all draw the same thing, and that files, dialogs and the viewer
 * behave as a user expects. A recording paint engine captures each drawing operation and converts
 * its box to sheet micrometres, so screen, printer and PDF recordings of one sample document can
 * be compared item by item. The other tests write PDF files and count their pages with a regular
 * expression, answer the print dialog through a scripted interaction seam, and pick devices by
 * name through ReportRunner. The viewer tests cover its page cache, page navigation and text
 * search.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"
#include "report/output_device.h"
#include "report/page_painter.h"
#include "report/pdf_file_device.h"
#include "report/printer_device.h"
#include "report/report_layout.h"
#include "report/report_runner.h"
#include "report/report_viewer.h"
#include "report_fixtures.h"
#include "tests/common/scoped_interaction.h"

using namespace report;
using testing_report::VectorPipeline;

namespace {

// One drawing operation, in micrometres of the sheet, whatever the device's resolution.
struct Op {
    // One of "pixmap", "image", "rect", "line", "polygon", "path" or "text"; text is filled in
    // only for text operations, and make leaves fontSize at 0, so expectSame never compares it.
    QString kind;
    QString text;
    long x = 0, y = 0, w = 0, h = 0;
    long fontSize = 0;
};

// Declaring AllFeatures tells QPainter that this engine handles every feature itself, so
// primitives arrive at these overrides and are appended to ops in drawing order.
class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(double dpi) : QPaintEngine(AllFeatures), dpi_(dpi) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    // Only the transform is tracked: make maps every rectangle through the latest one, so the
    // painter's scaling and translation are part of the recorded boxes.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyTransform) transform_ = state.transform();
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override {
        add("pixmap", {}, r);
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&,
                   Qt::ImageConversionFlags) override {
        add("image", {}, r);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) add("rect", {}, rects[i]);
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) add("rect", {}, QRectF(rects[i]));
    }
    void drawLines(const QLineF* lines, int count) override {
        // A line is recorded as the rectangle spanned by its two end points.
        for (int i = 0; i < count; ++i) add("line", {}, QRectF(lines[i].p1(), lines[i].p2()));
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i)
            add("line", {}, QRectF(QLineF(lines[i]).p1(), QLineF(lines[i]).p2()));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        add("polygon", {}, QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawPath(const QPainterPath& path) override {
        // While a text item is being drawn, its glyph outlines arrive here from the default
        // handling; they are mapped at once and united in device pixels instead of being recorded
        // as paths.
        if (capturing_)
            captured_ = captured_.united(transform_.map(path).boundingRect());
        else
            add("path", {}, path.boundingRect());
    }
    // Glyphs go through the default handling, which fills their outlines: the text's ink box
    // in sheet micrometres is what is compared.
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        capturing_ = true;
        captured_ = QRectF();
        QPaintEngine::drawTextItem(p, item);
        capturing_ = false;
        // captured_ is already in device pixels, so make must run with an identity transform to
        // avoid mapping it a second time; the painter's transform is put back afterwards for the
        // operations that follow.
        const QTransform keep = transform_;
        transform_ = QTransform();
        Op op = make("text", item.text(), captured_);
        transform_ = keep;
        ops.push_back(op);
    }
    std::vector<Op> ops;

private:
    Op make(const QString& kind, const QString& text, const QRectF& r) {
        const QRectF d = transform_.mapRect(r);
        // Micrometres per device pixel: 25400 µm per inch divided by the resolution. At 96 dpi k
        // is about 264.58, so a 100 px width gives lround(264.58) * 100 = 26500 µm.
        const double k = 25400.0 / dpi_;
        // Rounded to a tenth of a millimetre: devices differ only in their pixel grid.
        auto um = [&](double v) { return std::lround(v * k / 100.0) * 100; };
        return Op{kind, text, um(d.x()), um(d.y()), um(d.width()), um(d.height()), 0};
    }
    void add(const QString& kind, const QString& text, const QRectF& r) {
        ops.push_back(make(kind, text, r));
    }
    double dpi_;
    QTransform transform_;
    bool capturing_ = false;
    QRectF captured_;
};

// Reports the given size and resolution so that QPainter and PagePainter scale exactly as they
// would for a real device; engine_ is mutable because paintEngine() is const.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QSize size, double dpi) : size_(size), dpi_(dpi), engine_(dpi) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<Op>& ops() { return engine_.ops; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return int(dpi_);
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Passes Qt's own scale factor through, so that a device pixel ratio of 1 reads
                // back as 1.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }

private:
    QSize size_;
    double dpi_;
    mutable RecordingEngine engine_;
};

std::shared_ptr<Document> sampleDocument(VectorPipeline& data) {
    // Static and reset on every call, so the Report outlives this function while each call starts
    // from a fresh one; a later call replaces what an earlier document was built from.
    static Report r;
    r = Report();
    r.page.landscape = true;
    r.pipeline = &data;
    r.pageHeader.height = 20000;
    Item title;
    title.kind = ItemKind::Label;
    title.text = "Demonstrativo do Resultado do Exercício";
    title.font.pointSize = 14;
    title.font.bold = true;
    title.align = Align::Right;
    title.left = 100000;
    title.width = 150000;
    r.pageHeader.add(title);
    Item rule;
    rule.kind = ItemKind::Line;
    rule.top = 18000;
    rule.width = 260000;
    r.pageHeader.add(rule);
    Item box;
    box.kind = ItemKind::Shape;
    box.fillColor = QColor(201, 201, 201);
    box.outline = false;
    box.left = 240000;
    box.width = 14600;
    box.height = 5000;
    r.pageHeader.add(box);
    r.detail.height = 4000;
    Item n;
    n.kind = ItemKind::DataField;
    n.field = "N";
    // With this format a value of 777 appears as "777.00" (see the search test below).
    n.displayFormat = "##,#0.00";
    n.align = Align::Right;
    n.width = 30000;
    r.detail.add(n);
    return ReportLayout(r).run();
}

// Paints the document through PagePainter onto a recording device of the given pixel size and
// resolution, and returns the operations in drawing order.
std::vector<Op> record(const Document& doc, QSizeF sheetPx, double dpi, const QRectF& target) {
    RecordingDevice dev(sheetPx.toSize(), dpi);
    QPainter p(&dev);
    PagePainter::paint(p, doc, 0, target);
    p.end();
    return dev.ops();
}

// The tolerance of 100 µm is one rounding step of make, so boxes that round to neighbouring tenths
// of a millimetre on different pixel grids still match; kind and text must be equal.
void expectSame(const std::vector<Op>& a, const std::vector<Op>& b, const char* what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].kind, b[i].kind) << what << " op " << i;
        EXPECT_EQ(a[i].text, b[i].text) << what << " op " << i;
        EXPECT_NEAR(a[i].x, b[i].x, 100) << what << " op " << i;
        EXPECT_NEAR(a[i].y, b[i].y, 100) << what << " op " << i;
        EXPECT_NEAR(a[i].w, b[i].w, 100) << what << " op " << i;
        EXPECT_NEAR(a[i].h, b[i].h, 100) << what << " op " << i;
    }
}

TEST(Devices, ScreenPrinterAndPdfReceiveTheSameDrawingOperations) {
    std::vector<std::vector<engine::Value>> rows;
    for (int i = 0; i < 12; ++i) rows.push_back({engine::Value::fromFloat(i * 1111.5)});
    VectorPipeline data({"N"}, rows);
    auto doc = sampleDocument(data);

    // Screen: the viewer's page at 100 % on a 96 dpi screen.
    ReportViewer viewer;
    viewer.resize(1200, 900);
    viewer.setDocument(doc);
    viewer.setZoomPercentage(100);
    // Page 1's rectangle in viewer pixels gives the screen sheet at this zoom.
    const QSizeF screenPage = viewer.pageRect(1).size();
    const auto screen = record(*doc, screenPage, 96, QRectF(QPointF(0, 0), screenPage));

    // Printer: the sheet of a high-resolution printer set up for the document.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The printer takes its paper and orientation from the document; sheet then gives the page in
    // printer pixels, used both as the device size and as the target.
    PrinterDevice::configure(printer, *doc);
    const QRectF sheet = PrinterDevice::sheet(printer);
    const auto printed = record(*doc, sheet.size(), printer.resolution(), sheet);

    // PDF: the writer's page.
    QTemporaryDir dir;
    QPdfWriter writer(dir.filePath("x.pdf"));
    PdfFileDevice::configure(writer, *doc);
    const QRectF pdfSheet(0, 0, writer.width(), writer.height());
    const auto pdf = record(*doc, pdfSheet.size(), writer.resolution(), pdfSheet);

    ASSERT_GT(screen.size(), 12u);
    int texts = 0;
    for (const Op& op : screen) texts += op.kind == "text";
    // The title plus one text for each of the 12 values, so every row has to land on the first
    // page.
    EXPECT_EQ(texts, 13);
    for (const Op& op : screen)
        if (op.kind == "text") EXPECT_GT(op.w, 1000) << "every text has its ink";
    expectSame(screen, printed, "printer");
    expectSame(screen, pdf, "pdf");
    // The sheet is the document's: landscape Letter is wider than tall everywhere.
    EXPECT_GT(sheet.width(), sheet.height());
    EXPECT_GT(pdfSheet.width(), pdfSheet.height());
}

// Counts page objects: "/Type /Page" followed by any character other than 's', so the "/Pages"
// tree nodes are left out. Returns -1 when the file cannot be opened.
int pdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = f.readAll();
    return int(QString::fromLatin1(data).count(QRegularExpression("/Type\\s*/Page[^s]")));
}

TEST(Devices, PdfFileHasEveryPageWithItsFontsEmbedded) {
    std::vector<std::vector<engine::Value>> rows;
    for (int i = 0; i < 100; ++i) rows.push_back({engine::Value::fromFloat(i)});
    VectorPipeline data({"N"}, rows);
    auto doc = sampleDocument(data);
    ASSERT_GT(doc->pageCount(), 1);
    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    // An older file is replaced, not appended to.
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 200000 bytes of filler: if the device appended, the file would not start with "%PDF"
        // below.
        old.write(QByteArray(200000, 'x'));
    }
    PdfFileDevice pdf(file);
    EXPECT_TRUE(pdf.output(*doc, nullptr));
    EXPECT_EQ(pdfPages(file), doc->pageCount());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/FontFile2")) << "TrueType fonts embedded";
    EXPECT_TRUE(bytes.contains("LiberationSans"));
    // The text can be found and copied in a PDF reader.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    ASSERT_FALSE(pdftotext.isEmpty())
        << "pdftotext is missing: scripts/setup installs poppler-utils";
    QProcess extract;
    // "-l 1" extracts only the first page, and "-" sends the text to standard output.
    extract.start(pdftotext, {"-l", "1", file, "-"});
    ASSERT_TRUE(extract.waitForFinished(30000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Demonstrativo do Resultado do Exercício")) << text.toStdString();
    // One of the detail values, which must be among the first page's rows since only page 1 is
    // extracted.
    EXPECT_TRUE(text.contains("27")) << text.toStdString();
}

TEST(Devices, PdfFileThatCannotBeWrittenFails) {
    Document doc;
    // A sheet size and one empty page: enough for output to reach the point of opening the file.
    doc.pageWidth = 210000;
    doc.pageHeight = 297000;
    doc.pages.resize(1);
    PdfFileDevice missingFolder("/nonexistent-folder/x.pdf");
    // A folder that does not exist and an empty name both throw runtime_error instead of returning
    // false.
    EXPECT_THROW(missingFolder.output(doc, nullptr), std::runtime_error);
    PdfFileDevice noName("");
    EXPECT_THROW(noName.output(doc, nullptr), std::runtime_error);
}

// The print dialog through the seam: the test answers as a user would.
class ScriptedDialogs : public base::SilentInteraction {
public:
    // Each case installs its own answer here; without one the dialog counts as cancelled.
    std::function<bool(QPrinter&, int, int, bool)> onPrint;
    int printDialogs = 0;
    bool lastAllowFile = false;
    Button message(QWidget*, MessageKind, const QString&, const QString&, int) override {
        return Button::Ok;
    }
    bool printDialog(QWidget*, QPrinter& printer, int minPage, int maxPage,
                     bool allowFile) override {
        ++printDialogs;
        lastAllowFile = allowFile;
        return onPrint ? onPrint(printer, minPage, maxPage, allowFile) : false;
    }
};

TEST(Devices, PrinterHonoursPageRangeCopiesAndCancel) {
    std::vector<std::vector<engine::Value>> rows;
    for (int i = 0; i < 200; ++i) rows.push_back({engine::Value::fromFloat(i)});
    VectorPipeline data({"N"}, rows);
    auto doc = sampleDocument(data);
    ASSERT_GE(doc->pageCount(), 5);
    QTemporaryDir dir;
    const QString file = dir.filePath("printed.pdf");

    ScopedInteraction<ScriptedDialogs> seam;
    ScriptedDialogs* d = seam.dialogs;

    struct Case {
        int from, to, copies;
        bool accept;
        // from 0 leaves the whole document; 2-4 gives 3 pages; 2-3 with 2 copies gives 2 × 2 = 4;
        // a declined dialog writes nothing and output returns false.
        int pages;  // -1: nothing written
    } cases[] = {
        {0, 0, 1, true, doc->pageCount()},
        {2, 4, 1, true, 3},
        {2, 3, 2, true, 4},
        {1, 1, 1, false, -1},
    };
    for (const Case& c : cases) {
        // Without this, a file left by an earlier case would be counted when a cancelled case
        // writes nothing.
        QFile::remove(file);
        // Captures c by reference; this is valid because output calls the dialog within the same
        // loop pass.
        d->onPrint = [&](QPrinter& printer, int minPage, int maxPage, bool) {
            EXPECT_EQ(minPage, 1);
            EXPECT_EQ(maxPage, doc->pageCount());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            if (c.from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            printer.setCopyCount(c.copies);
            return c.accept;
        };
        PrinterDevice device;
        device.setAllowPrintToFile(true);
        EXPECT_EQ(device.output(*doc, nullptr), c.accept);
        EXPECT_EQ(QFile::exists(file) ? pdfPages(file) : -1, c.pages)
            << c.from << "-" << c.to << " x" << c.copies;
    }
    // setAllowPrintToFile(true) reaches the dialog as its allowFile argument.
    EXPECT_TRUE(d->lastAllowFile);
}

TEST(Devices, TheReportChoosesItsDeviceByName) {
    std::vector<std::vector<engine::Value>> rows{{engine::Value::fromFloat(1)}};
    VectorPipeline data({"N"}, rows);
    Report r;
    r.pipeline = &data;
    r.detail.height = 4000;
    QTemporaryDir dir;
    r.deviceType = "PDFFile";
    r.textFileName = dir.filePath("run.pdf");
    EXPECT_TRUE(ReportRunner::printToDevices(r, nullptr));
    EXPECT_EQ(pdfPages(r.textFileName), 1);

    ReportViewer viewer;
    r.deviceType = "Screen";
    EXPECT_TRUE(ReportRunner::printToDevices(r, &viewer));
    EXPECT_EQ(viewer.pageCount(), 1);
    // "Screen" without a viewer to show the pages in throws.
    EXPECT_THROW(ReportRunner::printToDevices(r, nullptr), std::runtime_error);

    r.deviceType = "Fax";
    EXPECT_THROW(ReportRunner::printToDevices(r, nullptr), std::runtime_error);
}

TEST(Viewer, PaintsOnlyVisiblePagesAndKeepsThemPerZoom) {
    std::vector<std::vector<engine::Value>> rows;
    for (int i = 0; i < 1500; ++i) rows.push_back({engine::Value::fromFloat(i)});
    VectorPipeline data({"N"}, rows);
    auto doc = sampleDocument(data);
    ASSERT_GE(doc->pageCount(), 30);
    ReportViewer viewer;
    viewer.resize(1000, 700);
    viewer.setDocument(doc);
    viewer.show();
    // grab forces a paint, so pagesRendered counts what painting the visible area needed.
    viewer.grab();
    const int first = viewer.pagesRendered();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 3) << "only the pages in view are painted";
    viewer.gotoPage(20);
    EXPECT_EQ(viewer.absolutePageNo(), 20);
    viewer.grab();
    const int afterJump = viewer.pagesRendered();
    EXPECT_LE(afterJump - first, 3);
    viewer.gotoPage(1);
    viewer.grab();
    // The page was painted at this zoom before, so it is taken from the cache and the counter
    // stays the same.
    EXPECT_EQ(viewer.pagesRendered(), afterJump) << "page 1 came from the cache";
    viewer.setZoomPercentage(50);
    viewer.grab();
    // Cached pages belong to a zoom: at 50 % the visible pages are painted again.
    EXPECT_GT(viewer.pagesRendered(), afterJump) << "another zoom paints again";
    viewer.gotoPage(100000);
    // Page numbers are clamped to 1 through pageCount.
    EXPECT_EQ(viewer.absolutePageNo(), doc->pageCount()) << "beyond the end: the last page";
    viewer.gotoPage(-3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
}

TEST(Viewer, FindsTextAndStepsThroughTheHits) {
    std::vector<std::vector<engine::Value>> rows;
    for (int i = 0; i < 300; ++i) rows.push_back({engine::Value::fromFloat(i == 250 ? 777 : i)});
    VectorPipeline data({"N"}, rows);
    auto doc = sampleDocument(data);
    ReportViewer viewer;
    viewer.resize(1000, 700);
    viewer.setDocument(doc);
    // findText returns the number of hits; the detail format writes a point, so the comma form
    // finds nothing.
    EXPECT_EQ(viewer.findText("777,00"), 0) << "C locale: the point is the separator";
    EXPECT_EQ(viewer.findText("777.00"), 1);
    EXPECT_GT(viewer.absolutePageNo(), 1) << "the hit's page is shown";
    const int hitPage = viewer.absolutePageNo();
    // The title appears once on every page and matching ignores case, so the hit count equals the
    // page count.
    EXPECT_EQ(viewer.findText("demonstrativo"), doc->pageCount()) << "case ignored";
    // The selected hit is the first one at or after the page being read; with one title per page
    // that is page hitPage, index hitPage - 1.
    EXPECT_EQ(viewer.currentHit(), hitPage - 1) << "the search starts at the page being read";
    viewer.firstPage();
    viewer.findText("demonstrativo");
    EXPECT_EQ(viewer.currentHit(), 0);
    viewer.findNext();
    EXPECT_EQ(viewer.currentHit(), 1);
    EXPECT_EQ(viewer.absolutePageNo(), 2);
    viewer.findPrevious();
    viewer.findPrevious();
    // From hit 1, one step back reaches 0 and the next wraps to the last hit, which is on the last
    // page.
    EXPECT_EQ(viewer.currentHit(), doc->pageCount() - 1) << "wraps around";
    EXPECT_EQ(viewer.absolutePageNo(), doc->pageCount());
}

}  // namespace
