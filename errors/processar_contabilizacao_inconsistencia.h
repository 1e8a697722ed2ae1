#pragma once

#include <QString>
#include <memory>

#include "engine/query.h"
#include "forms/single_form5.h"
#include "report/query_pipeline.h"
#include "report/report_model.h"

class QLabel;
class QTableView;
class QToolButton;
class QueryModel;

// The list of the accounting inconsistencies the server recorded when the online accounting
// failed: a grid of the rows with their count, and a printed list.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    // Creation opens the query and reads the company and period lines from the database.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QWidget* ToolButton1 = nullptr;  // divider
    QToolButton* B_Imprime = nullptr;
    QWidget* cxGrid1 = nullptr;  // the grid and its footer
    QTableView* cxGrid1DBTableView1 = nullptr;
    QLabel* cxGrid1Footer = nullptr;  // the row count under "Empresa"

    engine::Query Q_Inconsistencia{"Data_Base"};
    std::unique_ptr<QueryModel> DS_Inconsistencia;
    std::unique_ptr<report::QueryPipeline> Q_Relatorio;
    report::Report Relatorio;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // Closes and opens the query again; the grid and its count follow.
    void reopen();
    // Prints the list on the printer (the print dialog first).
    void B_ImprimeClick(QObject* Sender);
    void RelatorioBeforePrint(report::Report& Sender);

    // The footer's text for `rows`: the word Total, a colon and the count with thousands
    // separators.
    static QString footerText(int rows);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildReport();
    void updateFooter();
    void applyColumnWidths();
};

// The latest list created (null once destroyed).
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
