#pragma once

#include <memory>
#include <vector>

#include "forms/print_form5.h"
#include "report/report_model.h"
#include "reports/batch_registry.h"

class QDateEdit;
class QLabel;
class LookupComboBox;

namespace engine {
class Query;
}
namespace report {
class QueryPipeline;
}

// "Balanço Patrimonial (Financeiro)" (CTB004): the user picks the company and the reference date,
// then previews or prints the balance sheet. Every figure comes from Qr_Relatorio; the report
// only adds up its totals.
class TF_RBalancoPatrimonialFinanceiro : public TF_Print_Form5, public reports::BatchRenderable {
    Q_OBJECT
public:
    explicit TF_RBalancoPatrimonialFinanceiro(QWidget* parent = nullptr);
    ~TF_RBalancoPatrimonialFinanceiro() override;

    // Components, by their names.
    QLabel* Label1 = nullptr;
    QLabel* Label7 = nullptr;
    LookupComboBox* cbxEmpresa = nullptr;  // key CODIGO_EMPRESA, list RAZAO_SOCIAL of Q_Empresa
    QDateEdit* Edt_DataBase = nullptr;
    std::unique_ptr<engine::Query> Q_Empresa;
    std::unique_ptr<engine::Query> Qr_Relatorio;
    std::unique_ptr<report::QueryPipeline> ppBDEPipeline;
    report::Report ppReport;

    // Every show: today's date and the session's current company.
    void FormShow() override;
    // Both B_Visualiza and B_Imprime: runs the statement, then previews or prints.
    void B_VisualizaClick(QObject* Sender) override;
    // Before the report prints: the logo (once per form), company, date and user.
    void ppReportBeforePrint();

    // Rendering without a window, through the same controls, statement and layout.
    void batchSelect(const Selection& selection) override;
    void batchRun(const Sink& sink) override;
    std::vector<Dataset> batchDatasets() override;

protected:
    // The toolbar follows the module's language; the form's own texts have no translation.
    void changeEvent(QEvent* event) override;

private:
    // Closes the statement, binds the selection and opens it again.
    void openStatement();

    int ppImage1Tag_ = 0;  // 1 once the logo was read
};
