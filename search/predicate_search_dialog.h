#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "search/search_condition.h"
#include "search/search_dialog.h"

class QComboBox;
class QFrame;
class QAbstractButton;
class QLineEdit;
class QRadioButton;

namespace search {

// The search dialogs in which the user builds the filter: a column of the statement, a
// comparison and a typed value with a choice of letter case. The caller's statement is wrapped in
// one of the dialog's own with the two marker lines; a search replaces the condition between
// them, a title click the order after the second.
class PredicateSearchDialog : public SearchDialog {
    Q_OBJECT
public:
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // the columns
    QComboBox* ComboBox2 = nullptr;  // the comparisons
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    // The comparison that follows the column expression for `operador` and the typed `valor`,
    // and the value bound to its parameter.
    Comparison Predicado(const QString& operador, const QString& valor) const;
    LetterCase letterCase() const;

    // The filter's Enter (Localizar1).
    virtual void Localizar1Click() = 0;

protected:
    // Which text match ComboBox2 lists first; the two others follow, then the other comparisons.
    enum class FirstMatch { Contendo, Iniciado };
    PredicateSearchDialog(QWidget* parent, const QString& objectName, FirstMatch first);

    // Creates Panel1 and its controls, unplaced.
    void buildFilterControls(bool boldOperators);
    void retranslateFilter();
    // The grid menu (PopupMenu1, `search` behind its search entry) on the window and the grid,
    // PopupMenu2 on `filterArea`.
    void buildMenus(const std::function<void()>& search, QWidget* filterArea);
    void changeEvent(QEvent* event) override;
    virtual void retranslateUi() = 0;

    // The caller's statement wrapped between `head` and `tail`, then the two markers.
    static std::vector<std::string> wrapped(const std::string& head, const QString& sql,
                                            const std::string& tail);
    // Opens the caller's statement (wrapped) and checks that it has column `resultField`.
    void openCallerStatement(const QString& sql, int resultField);
    // Shows or hides the search panel and its button, and enables the search shortcut to match.
    void showSearchPanel(QAbstractButton* searchButton, bool wordSearch);
    // ComboBox1 gets the statement's columns but `skip` (indexes of fields).
    void fillColumns(const std::vector<int>& skip = {});
    // Selects entry `position` (from 1) of a list; none when it is out of range.
    static void selectPosition(QComboBox* box, int position);
    // Replaces the condition with the filter's (plus `extra`, appended to it) and opens.
    void searchWithFilter(const std::string& extra = {});
    // After a search: exactly one row found is the answer (OK is pressed); with several the
    // first becomes current.
    void acceptSoleRow();
    // Orders by the column of the grid: the line after the ORDER BY marker.
    void sortByColumn(int column);
    // The field whose name is `name` (exactly, else ignoring case); throws std::invalid_argument
    // naming `what` when the statement has no such column.
    int requireColumn(const std::string& name, const char* what);
    // The value of a column of the current row (null when there is none).
    engine::Value currentValue(int column) const;
    // Throws std::out_of_range unless 1 <= position <= count.
    static void requirePosition(int position, int count, const char* what);

private:
    QStringList operators_;
};

}  // namespace search
