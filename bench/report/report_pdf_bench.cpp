// Lays out and writes to PDF a banded report of 50,000 rows (about 1,000 pages), and compares
// the time with reading the same rows from the query alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

#include "engine/field.h"
#include "report/page_painter.h"
#include "report/pdf_file_device.h"
#include "report/report_layout.h"
#include "sample_report.h"

namespace {

// Processor time of this process, in milliseconds: on a shared machine it varies far less than
// the wall clock.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const int rows = argc > 1 ? std::atoi(argv[1]) : 50000;
    QTemporaryDir dir;
    const std::string db = dir.filePath("bench.db").toStdString();
    SampleReport::createDatabase(db, rows);

    // Reading alone: every row, every column the report prints.
    double readMs = 0, readCpu = 0;
    {
        SampleReport s(db);
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        s.open();
        double sink = 0;
        for (engine::Query& q = s.query(); !q.eof(); q.next()) {
            for (int c = 0; c < q.fieldCount(); ++c) sink += q.field(c).isNull() ? 0 : 1;
        }
        readMs = t.nsecsElapsed() / 1e6;
        readCpu = cpuMs() - c0;
        std::fprintf(stderr, "(%g)\n", sink);
    }

    SampleReport s(db);
    // Rows of 4.6 mm: about fifty a page, a thousand pages for 50,000 rows.
    s.report().detail.height = report::mm(4.6);
    QElapsedTimer t;
    t.start();
    double c0 = cpuMs();
    s.open();
    report::ReportLayout layout(s.report());
    auto doc = layout.run();
    const double layoutMs = t.nsecsElapsed() / 1e6;
    const double layoutCpu = cpuMs() - c0;
    const QString pdf = dir.filePath("bench.pdf");
    report::PdfFileDevice device(pdf);
    t.restart();
    c0 = cpuMs();
    device.output(*doc, nullptr);
    const double pdfMs = t.nsecsElapsed() / 1e6;
    const double pdfCpu = cpuMs() - c0;
    const qint64 size = QFileInfo(pdf).size();
    const int pages = doc->pageCount();

    // Screen: painting a page for the viewer at page width on a 1600-pixel-wide window.
    const double width = 1540;
    const QSizeF pagePx(width, width * doc->pageHeight / doc->pageWidth);
    QImage canvas(pagePx.toSize(), QImage::Format_ARGB32_Premultiplied);
    t.restart();
    const int sample = std::min(pages, 200);
    for (int p = 0; p < sample; ++p) {
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        report::PagePainter::paint(painter, *doc, p * pages / sample,
                                   QRectF(QPointF(0, 0), pagePx));
    }
    const double screenMs = t.nsecsElapsed() / 1e6 / sample;

    std::printf("rows                 %d\n", rows);
    std::printf("pages                %d\n", pages);
    std::printf("read only            %.1f ms\n", readMs);
    std::printf("open + layout        %.1f ms (%.3f ms per page)\n", layoutMs, layoutMs / pages);
    std::printf("PDF writing          %.1f ms (%.3f ms per page)\n", pdfMs, pdfMs / pages);
    std::printf("layout + PDF         %.1f ms (%.3f ms per page)\n", layoutMs + pdfMs,
                (layoutMs + pdfMs) / pages);
    std::printf("PDF size             %lld bytes (%.1f KB per page)\n",
                static_cast<long long>(size), size / 1024.0 / pages);
    std::printf("screen page paint    %.2f ms (%dx%d pixels, %d pages)\n", screenMs, canvas.width(),
                canvas.height(), sample);
    std::printf("processor time: read %.1f ms, open + layout %.1f ms, PDF %.1f ms\n", readCpu,
                layoutCpu, pdfCpu);
    std::printf("processor time ratios: layout / read %.2f, (layout + PDF) / read %.2f\n",
                layoutCpu / readCpu, (layoutCpu + pdfCpu) / readCpu);
    std::printf("layout / read        %.2f\n", layoutMs / readMs);
    std::printf("(layout + PDF) / read %.2f\n", (layoutMs + pdfMs) / readMs);
    return 0;
}
