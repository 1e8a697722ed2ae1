#pragma once

#include <QPointer>

#include "engine/value.h"
#include "search/pg_style.h"
#include "search/predicate_search_dialog.h"

// The locate search dialog: the predicate search with an initial order column named by the
// caller, the column ROWID kept out of sight, and a search that finds exactly one row accepting
// it at once.
class TF_PesquisaGlobal5 : public search::PredicateSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // As the predicate search's Open; `DefaultOperator` counts in this dialog's list (1 is
    // "Iniciado"), `DefaultField` over every column including ROWID. `OrderField` names the column
    // the rows are first sorted by (blanks around it ignored; empty: none); a name that is not a
    // column of the statement throws before the dialog shows.
    engine::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                       pgStyle Style, const QString& OrderField);

    // The style of the current Open: 1 for pgWordSearch, 0 for pgSingle.
    int Tag = 0;

    QToolButton* B_Localiza = nullptr;
    QTableView* DBGrid1 = nullptr;

    void FormShow() override;
    void B_LocalizaClick();
    void Word_SearchChange();
    void Localizar1Click() override;
    void DBGrid1TitleClick(int column);

protected:
    void retranslateUi() override;
    void QueryAfterOpen() override;
};

extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
