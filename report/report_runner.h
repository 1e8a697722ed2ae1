#pragma once

class QWidget;

namespace report {

class Report;
class ReportViewer;

// Runs a report to the device its `deviceType` names: "Screen" lays it out into `viewer`,
// "Printer" and "PDFFile" lay it out and send it on. Returns false when the user cancelled.
class ReportRunner {
public:
    static bool printToDevices(Report& report, ReportViewer* viewer, QWidget* parent = nullptr);
};

}  // namespace report
