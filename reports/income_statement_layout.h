#pragma once

#include <memory>

#include "report/report_model.h"

namespace report {
class DataPipeline;
}

// The printed income statement (ppReport): Letter landscape; the page header with logo, title,
// company, base date and the cost-object check box; the statement block of four columns; the
// family-and-group list and the expense list following each other in the statement group's
// footer; the page footer with user, printing time and page number. Items that the form's events
// and the layout switch address carry their component names (ppEmpresa, ppImage1, ...).
class IncomeStatementLayout {
public:
    struct Pipelines {
        report::DataPipeline* lucroBrutoAtualizado = nullptr;  // the report's own rows
        report::DataPipeline* lucroLiquido = nullptr;
        report::DataPipeline* relatorio = nullptr;        // the family-and-group list
        report::DataPipeline* despesaContabil = nullptr;  // the expense list
    };

    explicit IncomeStatementLayout(const Pipelines& pipelines);
    ~IncomeStatementLayout();
    IncomeStatementLayout(const IncomeStatementLayout&) = delete;
    IncomeStatementLayout& operator=(const IncomeStatementLayout&) = delete;

    report::Report& report() { return *report_; }
    report::Report& familyList() { return *familyList_; }
    report::Report& expenseList() { return *expenseList_; }

    // The cost-object layout switch, before every run: the cost-object columns and subtotals
    // shown exactly when `breakdown`, the account columns moved into their place otherwise, the
    // header's check box ticked, the statement group's header made visible.
    void applyCostObjectSwitch(bool breakdown);

    // The space that closes the expense list (ppGroupFooterBand1), in micrometres.
    static constexpr int kExpenseListClosingSpace = 1676;  // 0.066 in

private:
    struct Subtotals;
    void buildPage();
    void buildStatementBlock(const Pipelines& pipelines);
    void buildFamilyList(report::DataPipeline* pipeline);
    void buildExpenseList(report::DataPipeline* pipeline);

    std::unique_ptr<report::Report> report_;
    std::shared_ptr<report::Report> familyList_;
    std::shared_ptr<report::Report> expenseList_;
    std::shared_ptr<Subtotals> subtotals_;
};
