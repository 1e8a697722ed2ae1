#pragma once

#include <QRectF>
#include <vector>

#include "report/output_device.h"

class QPrinter;
class QPainter;

namespace report {

// The printer: the print dialog through the module's dialog seam, page range and copies honoured,
// printing to a file offered when the report allows it.
class PrinterDevice : public OutputDevice {
public:
    QString name() const override { return QStringLiteral("Printer"); }
    bool output(const Document& doc, QWidget* parent) override;

    void setShowPrintDialog(bool show) { showDialog_ = show; }
    void setAllowPrintToFile(bool allow) { allowFile_ = allow; }
    // Printing without the dialog into a file (tests, batch runs).
    void setOutputFileName(const QString& file) { outputFile_ = file; }

    // Sets the printer's paper to the document's.
    static void configure(QPrinter& printer, const Document& doc);
    // The pages the printer was asked for, 0-based, every copy included, in print order.
    static std::vector<int> pagesToPrint(const QPrinter& printer, const Document& doc,
                                         bool copiesByPrinter);
    // The sheet in the printer's device pixels.
    static QRectF sheet(const QPrinter& printer);

private:
    bool showDialog_ = true;
    bool allowFile_ = false;
    QString outputFile_;
};

}  // namespace report
