#include "forms/pdf_export.h"

#include "forms/export_messages.h"
#include "forms/file_replacement.h"
#include "forms/wait_cursor.h"
#include "report/report_model.h"
#include "report/report_runner.h"

namespace forms {

void PdfExport::exportarPdf(QWidget* parent, report::Report& report, const QString& path) {
    if (!ExportMessages::confirmOverwrite(parent, path)) return;
    report.deviceType = QStringLiteral("PDFFile");
    report.showPrintDialog = false;
    {
        // The engine writes into a file beside the target, which replaces it once complete.
        FileReplacement file(path.toStdString());
        report.textFileName = QString::fromStdString(file.temporaryPath());
        try {
            WaitCursor wait;
            report::ReportRunner::printToDevices(report, nullptr, parent);
        } catch (...) {
            report.textFileName = path;
            throw;
        }
        report.textFileName = path;
        file.commit();
    }
    ExportMessages::exported(parent);
}

}  // namespace forms
