#pragma once

#include <functional>
#include <memory>

#include "engine/value.h"
#include "forms/print_form5.h"
#include "reports/batch_registry.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class IncomeStatementLayout;

namespace engine {
class Query;
}
namespace report {
class QueryPipeline;
class Report;
}  // namespace report

// The income statement (CTB003): company, base date and the cost-object breakdown; the run
// routine opens the four report queries in order, passing the first query's totals into the later
// ones, and previews or prints the report (or hands it to the batch rendering).
class TF_RDemonstrativoResultadoExercicio : public TF_Print_Form5, public reports::BatchRenderable {
    Q_OBJECT
public:
    explicit TF_RDemonstrativoResultadoExercicio(QWidget* parent = nullptr);
    ~TF_RDemonstrativoResultadoExercicio() override;

    // Components, by their names.
    QLabel* Label1 = nullptr;
    QComboBox* cbxEmpresa = nullptr;  // the list of Q_Empresa; its key is the company code
    QLabel* Label7 = nullptr;
    QDateEdit* Edt_DataBase = nullptr;
    QCheckBox* ChkBxQuebrarObjetoCusto = nullptr;
    std::unique_ptr<engine::Query> Q_Empresa;
    std::unique_ptr<engine::Query> Qr_Relatorio;
    std::unique_ptr<engine::Query> Qr_DespesaContabil;
    std::unique_ptr<engine::Query> Qr_LucroBrutoAtualizado;
    std::unique_ptr<engine::Query> Qr_LucroLiquido;
    std::unique_ptr<report::QueryPipeline> ppBDEPipeline;
    std::unique_ptr<report::QueryPipeline> ppBDEPipeline_DespesaContabil;
    std::unique_ptr<report::QueryPipeline> ppBDEPipeline_LucroBrutoAtualizado;
    std::unique_ptr<report::QueryPipeline> ppBDEPipeline_LucroLiquido;
    report::Report* ppReport = nullptr;

    // The key of cbxEmpresa: the chosen company's code, kept also when no row of the list holds
    // it (the combo box then shows no text); null when none.
    const engine::Value& empresaKey() const { return empresaKey_; }
    void setEmpresaKey(const engine::Value& key);

    void FormShow() override;
    void B_VisualizaClick(QObject* Sender) override;
    void ppReportBeforePrint();

    // Batch rendering.
    void batchSelect(const Selection& selection) override;
    void batchRun(const Sink& sink) override;
    std::vector<Dataset> batchDatasets() override;

    // The message of a run without statement data.
    static const QString kNoDataMessage;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Steps 2 to 8 of the run routine; `output` previews, prints or renders the report.
    void run(const std::function<void(report::Report&)>& output);
    void requireListedCompany();
    void fillCompanies();
    void companyChosen(int index);

    std::unique_ptr<IncomeStatementLayout> layout_;
    engine::Value empresaKey_;
    bool logoLoaded_ = false;
};
