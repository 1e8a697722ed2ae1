#pragma once

#include <QString>

#include "engine/value.h"

namespace report {

class Report;
struct Item;

// What a report, band or group event sees: the report being laid out (a sub-report inside its
// band), the main report, the current row and the page being filled.
class EventContext {
public:
    EventContext(Report& mainReport, Report& report, int pageNumber)
        : main_(&mainReport), report_(&report), page_(pageNumber) {}

    Report& report() const { return *report_; }
    Report& mainReport() const { return *main_; }
    int pageNumber() const { return page_; }  // 1-based
    // The current row's value of a field of the report's pipeline; null without a row.
    engine::Value value(const QString& field) const;
    // An item by its user name, in the report first and then in the main report.
    Item* item(const QString& name) const;

private:
    Report* main_;
    Report* report_;
    int page_;
};

}  // namespace report
