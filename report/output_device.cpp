#include "report/output_device.h"

#include "report/pdf_file_device.h"
#include "report/printer_device.h"
#include "report/report_model.h"

namespace report {

std::unique_ptr<OutputDevice> OutputDevice::create(const Report& report) {
    if (report.deviceType.compare(QLatin1String("Printer"), Qt::CaseInsensitive) == 0) {
        auto printer = std::make_unique<PrinterDevice>();
        printer->setShowPrintDialog(report.showPrintDialog);
        printer->setAllowPrintToFile(report.allowPrintToFile);
        return printer;
    }
    if (report.deviceType.compare(QLatin1String("PDFFile"), Qt::CaseInsensitive) == 0)
        return std::make_unique<PdfFileDevice>(report.textFileName);
    return nullptr;
}

}  // namespace report
