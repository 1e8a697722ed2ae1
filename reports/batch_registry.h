#pragma once

// The reports that render without a window (`ctb-host render`), by report code.
//
// The module has ONE batch entry (RenderReport in host/ctbreports.h). It does not know any
// report: it looks the code up here, creates the report's own form through the factory the form
// registered with host::ModuleRegistry::registerReportForm, never shows it, and drives it
// through the BatchRenderable interface below. The form, its run routine and its layout are the
// ones the screen uses; the batch only replaces the run routine's output step.
//
// How a report plugs in:
//  1. The report form derives from BatchRenderable as well as from its template and implements
//     the three operations with its own controls, queries, run routine and layout (no second
//     copy of any of them).
//  2. Its source registers the code once, from a static object:
//
//         static const host::Registration batchRegistration([] {
//             reports::BatchRegistry::add(QStringLiteral("CTB004"),
//                                         host::ReportForm::BalancoPatrimonialFinanceiro);
//         });
//
// What the batch entry does for one report x company x date:
//
//     form = factory(module's main window)        // hidden, destroyed at the end
//     form->batchSelect({company, date, costObjects});
//     form->batchRun(sink);                       // sink(report): lay out, write the file
//     form->batchDatasets();                      // --xlsx: one sheet per dataset
//
// Every message the run shows goes to a recording dialog seam (nothing appears on a screen).
// A run that ends with base::Abort after an information message had no data for its selection
// (exit status 3, that message on standard error). A run that ends with base::Abort after any
// other message, or with any other exception, failed (exit status 1, the message).

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "host/module_registry.h"

namespace engine {
class Query;
}
namespace report {
class Report;
}

namespace reports {

class BatchRenderable {
public:
    struct Selection {
        int company = 0;
        double baseDate = 0;       // day count, no time of day
        bool costObjects = false;  // reports without such an option ignore it
    };
    struct Dataset {
        QString name;                    // the sheet's name
        engine::Query* query = nullptr;  // open after batchRun, the rows the report printed
    };
    // Receives the report once its data are ready and its layout settings made.
    using Sink = std::function<void(report::Report&)>;

    virtual ~BatchRenderable() = default;

    // What showing the form does (its FormShow: the company list opened), then the selection
    // put into the form's controls as a user would enter it. Throws, with a message for the
    // user, when the selection cannot be made (a company the user may not see).
    virtual void batchSelect(const Selection& selection) = 0;
    // The form's run routine with `sink` in place of its output step (preview or printer): the
    // same queries, no-data check and layout settings as on the screen, then sink(report).
    virtual void batchRun(const Sink& sink) = 0;
    // The datasets of the last run, in sheet order.
    virtual std::vector<Dataset> batchDatasets() = 0;
};

// Report code -> the report form that renders it. Header-only, as host/module_registry.h.
class BatchRegistry {
public:
    static void add(const QString& code, host::ReportForm form) {
        entries()[code.toUpper()] = form;
    }
    // Codes are matched without regard to case.
    static std::optional<host::ReportForm> find(const QString& code) {
        const auto it = entries().find(code.toUpper());
        if (it == entries().end()) return std::nullopt;
        return it->second;
    }
    // The registered codes, sorted.
    static QStringList codes() {
        QStringList out;
        for (const auto& entry : entries()) out << entry.first;
        return out;
    }

private:
    static std::map<QString, host::ReportForm>& entries() {
        static std::map<QString, host::ReportForm> map;
        return map;
    }
};

}  // namespace reports
