#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "search/pg_style.h"
#include "search/predicate_search_dialog.h"
#include "search/query_table_model.h"

class QCheckBox;

// A request to the multi-select search dialog. Every use sets it afresh: the dialog puts it back
// to these defaults after each Open.
struct TParametrosPesquisa {
    // The caller's statement. In multi-selection its first column is SEL (0 on every row); the
    // active-flag column, when there is one, comes last.
    QString Sql;
    // In multi-selection, the column returned for each ticked row, from 1 over the columns after
    // SEL.
    int ResultField = 1;
    // The column first offered for searching, from 1, SEL and the active flag not counted.
    int DefaultField = 2;
    // The comparison first offered, from 1 ("Iniciado", "Finalizado", "Contendo", ...).
    int DefaultOperator = 3;
    // The column holding the active flag (1 active, 0 inactive); empty: none, unless the
    // statement mentions ATIVO anywhere, which takes the column ATIVO.
    QString nomeCampoAtivo;
    // Not read by this dialog.
    pgStyle Style = pgWordSearch;
    // The user may tick several rows.
    bool utilizaMultiplasSelecao = false;
};

// The multi-select search dialog for choosing report filters: the locate search over the request's
// statement, searching as soon as it shows, limited to active or inactive records, and, in
// multi-selection, with a tick on each row (kept in the query's cache, never written to the
// database) and select all, clear and invert.
class TF_PesquisaGlobal5Report : public search::PredicateSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // Runs the request in `parametrosPesquisa`. Accepted: single selection, the texts of every
    // column of the current row; multi-selection with exactly one row in the result, that row's
    // texts (SEL first); otherwise the ResultField text of each ticked row in the query's order
    // (empty when none is ticked). Cancelled: nothing. A request that cannot run (a statement the
    // database rejects, no SEL column, an active-flag column the statement lacks) is reported
    // through the module's error handling and gives nothing. The request is reset in every case.
    std::optional<QStringList> Open();
    void LimparParametros();

    // The style of the current Open (always 1 here).
    int Tag = 0;

    QToolButton* B_Localiza = nullptr;
    QFrame* Panel3 = nullptr;  // the case buttons
    QFrame* Panel5 = nullptr;  // column, comparison, value
    QFrame* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QTableView* cxGrid1 = nullptr;
    QFrame* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;

    void FormShow() override;
    void B_LocalizaClick();
    void Word_SearchChange();
    void Localizar1Click() override;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    // The colours a cell of `row` is drawn in: white on dark blue for the selected row; black, or
    // red for an inactive row while the active filter is on.
    struct CellColors {
        QColor text;
        QColor background;
    };
    CellColors cxGrid1DBTableView1CustomDrawCell(int row, bool selected) const;

    // Whether the active filter is on for the current request.
    bool activeFilter() const { return activeColumn_ >= 0; }
    // The grid column holding SEL (-1 in single selection).
    int selColumn() const { return selColumn_; }

protected:
    void retranslateUi() override;
    void QueryAfterOpen() override;
    void gridDoubleClick() override;
    // Sized by the request instead (see Open).
    void fitColumns() override {}

private:
    std::optional<QStringList> run(const TParametrosPesquisa& request);
    QStringList resultList(const TParametrosPesquisa& request);
    QStringList rowTexts(int row) const;
    void tickAll(search::QueryTableModel::TickAction action);

    bool multi_ = false;
    int selColumn_ = -1;
    int activeColumn_ = -1;
    std::string activeName_;
    bool showing_ = false;
};

extern QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;
