#pragma once

#include <QString>

class QWidget;

namespace report {
class Report;
}

namespace forms {

// Printing a report into a PDF file through the report engine's "PDFFile" device.
class PdfExport {
public:
    // Asks before replacing an existing file; prints `report` into `path` without the print
    // dialog; tells the user when done. Failures throw (to the module's exception handler) and
    // leave whatever was under `path` before. The report keeps the device settings made here.
    static void exportarPdf(QWidget* parent, report::Report& report, const QString& path);
};

}  // namespace forms
