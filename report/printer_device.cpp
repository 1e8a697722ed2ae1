#include "report/printer_device.h"

#include <QPainter>
#include <QPrinter>
#include <stdexcept>

#include "report/page_painter.h"
#include "base/user_interaction.h"

namespace report {

void PrinterDevice::configure(QPrinter& printer, const Document& doc) {
    const QSizeF portrait(std::min(doc.pageWidth, doc.pageHeight) / 1000.0,
                          std::max(doc.pageWidth, doc.pageHeight) / 1000.0);
    printer.setPageSize(
        QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch));
    printer.setPageOrientation(doc.pageWidth > doc.pageHeight ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setFullPage(true);
    printer.setDocName(doc.documentName);
}

QRectF PrinterDevice::sheet(const QPrinter& printer) {
    return printer.paperRect(QPrinter::DevicePixel);
}

std::vector<int> PrinterDevice::pagesToPrint(const QPrinter& printer, const Document& doc,
                                             bool copiesByPrinter) {
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(doc.pageCount(), printer.toPage() > 0 ? printer.toPage() : to);
    }
    const int copies = copiesByPrinter ? 1 : std::max(1, printer.copyCount());
    std::vector<int> pages;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p) pages.push_back(p - 1);
    } else {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c) pages.push_back(p - 1);
    }
    return pages;
}

bool PrinterDevice::output(const Document& doc, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    configure(printer, doc);
    if (!outputFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile_);
    }
    if (showDialog_ && !base::UserInteraction::current().printDialog(
                           parent, printer, 1, std::max(1, doc.pageCount()), allowFile_))
        return false;
    // Printing into a file writes every copy itself; a real printer may make its own copies.
    const bool byPrinter =
        printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies();
    const std::vector<int> pages = pagesToPrint(printer, doc, byPrinter);
    if (!byPrinter) printer.setCopyCount(1);
    if (pages.empty()) return true;
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Não foi possível iniciar a impressão.");
    bool first = true;
    for (int p : pages) {
        if (!first) printer.newPage();
        first = false;
        PagePainter::paint(painter, doc, p, sheet(printer));
    }
    painter.end();
    return true;
}

}  // namespace report
