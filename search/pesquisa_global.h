#pragma once

#include <QPointer>
#include <vector>

#include "engine/value.h"
#include "search/search_dialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The plain search dialog: a modal pick-list over a statement the caller puts in `Query`. With
// `WordSearch` the statement holds the string parameter `WordSearch`, which the dialog fills from
// the typed word as a LIKE pattern; the caller's condition writes it as
// `... LIKE :WordSearch ESCAPE '\'`, so that percent signs and underscores the user types match
// themselves. A click on a column title re-sorts by that column, ascending then descending.
class TF_PesquisaGlobal : public search::SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Position, from 1, of the column whose value Open returns.
    int ResultField = 1;
    // Shows the search panel and binds the parameter WordSearch.
    bool WordSearch = false;
    // The values of the last accepted row, in column order.
    std::vector<engine::Value> Results;
    // Not used by the dialog.
    QWidget* TableForm = nullptr;

    // Runs the dialog modally. Accepted: the value of column ResultField of the current row (and
    // every value of that row in Results); cancelled: null, Results untouched. The query is
    // closed afterwards either way.
    engine::Value Open();
    // Element `index` (from 1) of Results. Throws std::out_of_range outside them.
    engine::Value GetResults(int index) const;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;  // "Conteúdo"
    QRadioButton* RadioButton2 = nullptr;  // "Iniciado por"
    QRadioButton* RadioButton3 = nullptr;  // "Finalizado por"
    QLineEdit* Word_Search = nullptr;
    QPushButton* B_Pesquisa = nullptr;
    QTableView* DBGrid1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar2 = nullptr;

    void FormShow() override;
    void B_PesquisaClick();
    void Pesquisar2Click();
    void DBGrid1TitleClick(int column);

    // The pattern bound to WordSearch for the typed word and the chosen mode.
    std::string wordPattern() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void bindWord();
};

// The instance the module's start-up creates (null once LibExit destroyed it).
extern QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;
