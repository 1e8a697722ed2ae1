#pragma once

#include <QLocale>
#include <functional>
#include <memory>

#include "report/document.h"
#include "report/report_model.h"

namespace report {

struct LayoutProgress {
    int pages = 0;  // pages begun so far
    int rows = 0;   // detail rows laid out so far, sub-reports included
};

// Lays a report out once into a document of pages. Runs the report's events; moves its
// pipelines but never opens or closes what is under them.
class ReportLayout {
public:
    explicit ReportLayout(Report& report);

    // Called now and then while laying out; returning false cancels: the document then holds
    // the pages laid out so far and is marked incomplete.
    void setProgress(std::function<bool(const LayoutProgress&)> progress) {
        progress_ = std::move(progress);
    }
    // The date and time printed by system values (day count); now when never set.
    void setPrintDateTime(double days) {
        printDateTime_ = days;
        hasPrintDateTime_ = true;
    }
    void setLocale(const QLocale& locale) { locale_ = locale; }

    std::shared_ptr<Document> run();

    // Day count of the machine's clock now.
    static double now();

private:
    Report& report_;
    std::function<bool(const LayoutProgress&)> progress_;
    double printDateTime_ = 0;
    bool hasPrintDateTime_ = false;
    QLocale locale_;
};

}  // namespace report
