#pragma once

#include <QPointer>

#include "engine/value.h"
#include "search/pg_style.h"
#include "search/predicate_search_dialog.h"

class QPushButton;

// The predicate search dialog: the caller passes a statement; the user filters its rows by a
// column, a comparison and a typed value (bound, never written into the statement) and sorts them
// by a title click.
class TF_PesquisaGlobal2 : public search::PredicateSearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // Shows `SQL`'s rows modally. `ResultField`: position (from 1) of the column returned;
    // `DefaultField`, `DefaultOperator`: the column and comparison first offered (from 1; 1 is
    // "Contendo"). Returns the value of column ResultField of the accepted row, or null when the
    // user cancels. A statement the database rejects, or a ResultField outside its columns,
    // throws before the dialog shows.
    engine::Value Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                       pgStyle Style);

    QPushButton* B_Pesquisa = nullptr;
    QTableView* DBGrid1 = nullptr;

    void FormShow() override;
    void B_PesquisaClick();
    void Localizar1Click() override;
    void DBGrid1TitleClick(int column);

protected:
    void retranslateUi() override;
};

extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
