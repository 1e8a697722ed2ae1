#pragma once

#include <QString>

namespace report {
struct Band;
class DataPipeline;
class EventContext;
class Report;
}  // namespace report

// The printed form of the financial balance sheet (CTB004): Letter paper, the header with logo,
// company and reference date, a group per side (ATIVO, PASSIVO) with its total, a group per
// statement group whose total prints beside its last row, and the summary "RESULTADO DO
// BALANÇO". Items carry their component names (ppEmpresa, ppDBCalc1, ...), by which the form's
// before-print handler and DetailBeforePrint find them.
class BalanceSheetLayout {
public:
    // Every amount: thousands separator, two decimals, negatives in parentheses.
    static const QString kAmountFormat;

    // Lays the report out afresh on `ppReport` (bands, groups, items, page set-up), reading the
    // rows of `pipeline`. Keeps the report's device settings and before-print handler.
    static void build(report::Report& ppReport, report::DataPipeline* pipeline);

    // Before each detail band: the group total and the dotted line show on the group's last row
    // only (ROWCONTROL_NUM equal to ROWCONTROL_COUNT).
    static void DetailBeforePrint(report::EventContext& context, report::Band& band);
};
