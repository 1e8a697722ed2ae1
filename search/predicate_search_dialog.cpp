/*
 * Implements the filter panel shared by the predicate search dialogs and turns its state into SQL.
 * The caller's statement is opened wrapped as "SELECT * FROM (sql)" followed by the where and
 * order marker lines. A search rewrites the condition, and a title click the order line, of
 * Query.sql() and reopens. buildFilterControls must run first: buildMenus, retranslateFilter,
 * letterCase and searchWithFilter all use the controls it creates. The checking helpers throw
 * std::invalid_argument or std::out_of_range, with the message in Portuguese.
 */
#include "search/predicate_search_dialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <stdexcept>

#include "engine/name_compare.h"
#include "search/query_table_model.h"
#include "search/statement_text.h"

namespace search {

namespace {

// With containsFirst the list is Contendo, Iniciado, Finalizado; otherwise Iniciado, Finalizado,
// Contendo. Either way the six symbolic comparisons follow, nine entries in all. The words are
// stored untranslated and only translated in retranslateFilter.
QStringList operatorList(bool containsFirst) {
    QStringList matches{QT_TRANSLATE_NOOP("search::PredicateSearchDialog", "Iniciado"),
                        QT_TRANSLATE_NOOP("search::PredicateSearchDialog", "Finalizado")};
    const QString contains = QT_TRANSLATE_NOOP("search::PredicateSearchDialog", "Contendo");
    if (containsFirst)
        matches.prepend(contains);
    else
        matches.append(contains);
    return matches + QStringList{"=", "<", "<=", ">", ">=", "<>"};
}

}  // namespace

PredicateSearchDialog::PredicateSearchDialog(QWidget* parent, const QString& objectName,
                                             FirstMatch first)
    : SearchDialog(parent, objectName), operators_(operatorList(first == FirstMatch::Contendo)) {}

void PredicateSearchDialog::buildFilterControls(bool boldOperators) {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(145);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ComboBox1->setMaximumWidth(190);  // long column names show whole in the list
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setMinimumWidth(81);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (boldOperators) {
        QFont f = ComboBox2->font();
        f.setBold(true);
        ComboBox2->setFont(f);
    }
    // The item data keeps the untranslated text. retranslateFilter translates from it, and
    // searchWithFilter reads currentData, so the condition built does not depend on the interface
    // language.
    for (const QString& op : operators_) ComboBox2->addItem(op, op);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setMinimumWidth(120);
    Word_Search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addAction(QString());
    Localizar1->setObjectName(QStringLiteral("Localizar1"));
    Localizar1->setShortcut(Qt::Key_Return);
}

void PredicateSearchDialog::buildMenus(const std::function<void()>& search, QWidget* filterArea) {
    buildGridMenu(search);
    setPopupMenu(this, PopupMenu1);
    setPopupMenu(grid(), PopupMenu1);
    setPopupMenu(filterArea, PopupMenu2);
    // Localizar1 only exists after buildFilterControls, so buildMenus must be called after it.
    connect(Localizar1, &QAction::triggered, this,
            [this] { guarded([this] { Localizar1Click(); }); });
}

void PredicateSearchDialog::retranslateFilter() {
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    for (int i = 0; i < ComboBox2->count(); ++i) {
        const QString op = ComboBox2->itemData(i).toString();
        // Texts change in place and the indexes stay, so the current comparison survives a
        // language change.
        ComboBox2->setItemText(i, tr(op.toUtf8().constData()));
    }
}

void PredicateSearchDialog::changeEvent(QEvent* event) {
    // The texts are retranslated before the base class handles the event.
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    SearchDialog::changeEvent(event);
}

Comparison PredicateSearchDialog::Predicado(const QString& operador, const QString& valor) const {
    return SearchCondition::predicate(operador, valor);
}

LetterCase PredicateSearchDialog::letterCase() const {
    if (RadioMaiuscula->isChecked()) return LetterCase::Upper;
    if (RadioMinuscula->isChecked()) return LetterCase::Lower;
    return LetterCase::AsTyped;
}

std::vector<std::string> PredicateSearchDialog::wrapped(const std::string& head, const QString& sql,
                                                        const std::string& tail) {
    // For example, head "SELECT * FROM (", sql "SELECT a FROM t" and tail ")" give five lines. The
    // condition and the order are later put after the two marker lines.
    return {head, sql.toStdString(), tail, std::string(kWhereMarker), std::string(kOrderMarker)};
}

void PredicateSearchDialog::openCallerStatement(const QString& sql, int resultField) {
    openWith(wrapped("SELECT * FROM (", sql, ")"));
    // Checked after opening, against the real columns. With three columns, resultField 4 (or 0)
    // throws std::out_of_range.
    requirePosition(resultField, Query.fieldCount(), "A coluna de resultado");
}

void PredicateSearchDialog::showSearchPanel(QAbstractButton* searchButton, bool wordSearch) {
    searchButton->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
}

void PredicateSearchDialog::fillColumns(const std::vector<int>& skip) {
    ComboBox1->clear();
    // Skipping is by field index, so the list positions shift. Fields SEL, A, B, ATIVO with skip
    // {0, 3} list A, B, and position 1 then means A.
    for (int i = 0; i < Query.fieldCount(); ++i)
        if (std::find(skip.begin(), skip.end(), i) == skip.end())
            ComboBox1->addItem(QString::fromStdString(Query.field(i).fieldName()));
}

void PredicateSearchDialog::selectPosition(QComboBox* box, int position) {
    // Position 2 in a five-entry list selects index 1; 0 or 6 leaves nothing selected.
    box->setCurrentIndex(position >= 1 && position <= box->count() ? position - 1 : -1);
}

void PredicateSearchDialog::searchWithFilter(const std::string& extra) {
    WaitCursor wait;
    std::string bound;
    // whereLine fills `bound` with the value to bind, and `extra` is appended to the condition
    // text verbatim. The lambda captures `bound` by reference, so it binds the parameter from
    // within openWith.
    const std::string condition =
        SearchCondition::whereLine(ComboBox1->currentText().toStdString(), letterCase(),
                                   ComboBox2->currentData().toString(), Word_Search->text(),
                                   bound) +
        extra;
    // Starting from Query.sql() means an earlier condition is replaced rather than stacked.
    openWith(withCondition(Query.sql(), condition),
             [&] { Query.paramByName(SearchCondition::kParam).setText(bound); });
    selectFirstRow();
}

void PredicateSearchDialog::acceptSoleRow() {
    // Two rows are enough to know there are several.
    if (model()->rowCount() == 0) return;
    // Fetching at most two rows avoids reading a large result just to count it. No rows leaves
    // things as they are; exactly one presses OK.
    if (model()->fetchUpTo(2) >= 2) {
        selectFirstRow();
        return;
    }
    B_OK->click();
}

void PredicateSearchDialog::sortByColumn(int column) {
    WaitCursor wait;
    // An inactive query or a column outside the fields does nothing.
    if (!Query.active() || column < 0 || column >= Query.fieldCount()) return;
    const std::string name = Query.field(column).fieldName();
    // The name is quoted, so columns with spaces or reserved words still sort. A later click
    // replaces this order line.
    openWith(withOrder(Query.sql(), "ORDER BY " + quoteIdentifier(name)));
    selectFirstRow();
}

int PredicateSearchDialog::requireColumn(const std::string& name, const char* what) {
    // The exact pass comes first: with columns "Ativo" and "ATIVO", the name "ATIVO" gets the
    // second rather than the first case-insensitive match.
    for (int i = 0; i < Query.fieldCount(); ++i)
        if (Query.field(i).fieldName() == name) return i;
    for (int i = 0; i < Query.fieldCount(); ++i)
        if (engine::sameNameIgnoringCase(Query.field(i).fieldName(), name)) return i;
    throw std::invalid_argument(std::string(what) + " \"" + name +
                                "\" não é uma coluna da pesquisa.");
}

engine::Value PredicateSearchDialog::currentValue(int column) const {
    return model()->value(currentRow(), column);
}

void PredicateSearchDialog::requirePosition(int position, int count, const char* what) {
    // With count 5, positions 0 and 6 throw; 1 to 5 pass.
    if (position < 1 || position > count)
        throw std::out_of_range(std::string(what) + " " + std::to_string(position) +
                                " não existe: a pesquisa tem " + std::to_string(count) +
                                " colunas.");
}

}  // namespace search
