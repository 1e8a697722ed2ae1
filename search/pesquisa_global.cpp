/*
 * Builds and runs the plain search dialog. The constructor lays out a mode panel above the grid:
 * three radio buttons, the word box and a search button. It routes button, menu and title clicks
 * through guarded handlers. Showing the form binds the word pattern when WordSearch is set,
 * reopens the query and selects its first row, and each search does the same. A title click swaps
 * in a re-sorted statement, keeping the parameter values, and falls back to the old statement on
 * error. Open runs the dialog modally and copies the accepted row into Results.
 */
#include "search/pesquisa_global.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "base/user_interaction.h"
#include "host/module_registry.h"
#include "search/query_table_model.h"
#include "search/search_condition.h"
#include "search/statement_text.h"

// Held as a QPointer, so it reads null once the dialog object has been destroyed.
QPointer<TF_PesquisaGlobal> F_PesquisaGlobal;

namespace {

// The lambda hands the global pointer to registerLongLived under the PesquisaGlobal slot.
const host::Registration registration([] {
    search::registerLongLived(host::LongLivedDialog::PesquisaGlobal, F_PesquisaGlobal);
});

// The mode buttons share an italic 10-point Times New Roman font, and each one's object name
// matches its member.
QRadioButton* modeButton(QWidget* parent, const char* name) {
    auto* b = new QRadioButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Times New Roman"));
    f.setItalic(true);
    f.setPointSize(10);
    b->setFont(f);
    return b;
}

}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : search::SearchDialog(parent, QStringLiteral("F_PesquisaGlobal")) {
    resize(426, 336);
    QVBoxLayout* root = buildToolBar(76);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(62);
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QGridLayout(Panel1);
    panel->setContentsMargins(6, 4, 6, 4);
    Label1 = new QLabel(Panel1);
    RadioButton1 = modeButton(Panel1, "RadioButton1");
    RadioButton2 = modeButton(Panel1, "RadioButton2");
    RadioButton3 = modeButton(Panel1, "RadioButton3");
    // Content mode is the default, and wordPattern treats any state other than the two other
    // buttons as content.
    RadioButton1->setChecked(true);
    auto* modes = new QHBoxLayout;
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch();
    panel->addLayout(modes, 0, 0, 1, 2);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setFixedWidth(311);
    B_Pesquisa = new QPushButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    // Not auto-default, so gaining focus never makes it the dialog's default button.
    B_Pesquisa->setAutoDefault(false);
    panel->addWidget(Word_Search, 1, 0);
    panel->addWidget(B_Pesquisa, 1, 1, Qt::AlignLeft);
    root->addWidget(Panel1);

    DBGrid1 = buildGrid(QStringLiteral("DBGrid1"));
    root->addWidget(DBGrid1, 1);

    // The grid menu's search entry clicks B_Pesquisa, so it runs the same guarded handler as the
    // button.
    buildGridMenu([this] { B_Pesquisa->click(); });
    setPopupMenu(DBGrid1, PopupMenu1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Pesquisar2 = PopupMenu2->addAction(QString());
    Pesquisar2->setObjectName(QStringLiteral("Pesquisar2"));
    // Return triggers the panel menu's locate action, which searches and then moves focus to the
    // grid.
    Pesquisar2->setShortcut(Qt::Key_Return);
    setPopupMenu(Panel1, PopupMenu2);

    connect(B_Pesquisa, &QPushButton::clicked, this,
            [this] { guarded([this] { B_PesquisaClick(); }); });
    connect(Pesquisar2, &QAction::triggered, this,
            [this] { guarded([this] { Pesquisar2Click(); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([this, column] { DBGrid1TitleClick(column); }); });

    retranslateUi();
    watchKeys();
}

void TF_PesquisaGlobal::retranslateUi() {
    retranslateToolBar();
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Pesquisar2->setText(tr("&Localizar"));
}

void TF_PesquisaGlobal::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    search::SearchDialog::changeEvent(event);
}

// Upper-cases, trims and escapes the word, then wraps it in % according to the mode. For a word
// that converts to ABC: Iniciado por gives ABC%, Finalizado por gives %ABC, and Conteúdo gives
// %ABC%. An empty word gives %% in content mode, which matches every non-null value.
std::string TF_PesquisaGlobal::wordPattern() const {
    const std::string word = search::escapeLike(search::trimmed(
        search::SearchCondition::converted(Word_Search->text(), search::LetterCase::Upper)
            .toStdString()));
    if (RadioButton2->isChecked()) return word + "%";
    if (RadioButton3->isChecked()) return "%" + word;
    return "%" + word + "%";
}

void TF_PesquisaGlobal::bindWord() { Query.paramByName("WordSearch").setText(wordPattern()); }

// Word_Search is cleared before bindWord runs, so each show starts with the empty-word pattern, %%
// in content mode, and lists every row the statement returns with a non-null searched value.
void TF_PesquisaGlobal::FormShow() {
    // The menu's search entry is usable only when the dialog searches by word.
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        bindWord();
    } else {
        Panel1->hide();
        DBGrid1->setFocus();
    }
    // Reopened on every show, so the grid reflects the parameter just bound.
    reopen();
    selectFirstRow();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    WaitCursor wait;
    bindWord();
    reopen();
    selectFirstRow();
}

void TF_PesquisaGlobal::Pesquisar2Click() {
    B_Pesquisa->click();
    DBGrid1->setFocus();
}

// Resorts by the clicked column. The statement text and every parameter value are saved first, so
// that either the new text or, on failure, the old one can be opened with the same values.
void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    WaitCursor wait;
    // Clicks on a closed query, or on a column outside its fields, do nothing.
    if (!Query.active() || column < 0 || column >= Query.fieldCount()) return;
    const std::string field = Query.field(column).fieldName();
    const std::string previous = Query.sqlText();
    // The parameters' values, given back to whichever statement ends up in the query.
    std::vector<std::pair<std::string, engine::Value>> kept;
    for (int i = 0; i < Query.paramCount(); ++i)
        kept.emplace_back(Query.param(i).name(), Query.param(i).value());
    auto replace = [&](const std::string& text) {
        {
            // The change scope closes before fetchUpTo reads the first kFirstRows rows of the
            // reopened query.
            search::QueryTableModel::Change change(*model());
            Query.setSql(text);
            // Only parameters that the new text still declares get their value back; findParam
            // returning null skips the others.
            for (const auto& [name, value] : kept)
                if (engine::Param* p = Query.findParam(name)) p->setValue(value);
            Query.open();
        }
        model()->fetchUpTo(search::QueryTableModel::kFirstRows);
    };
    try {
        // An exception from building the re-sorted text or from opening it leads to the message
        // and to reopening the previous text.
        replace(search::resortedStatement(previous, field));
    } catch (const std::exception&) {
        // Any failure is shown with one generic filter-error message, whatever its cause.
        base::UserInteraction::current().message(
            this, base::UserInteraction::MessageKind::Error,
            base::UserInteraction::caption(base::UserInteraction::MessageKind::Error),
            tr("Erro no filtro!"), static_cast<int>(base::UserInteraction::Button::Ok));
        // Back to the previous statement and order; the click ends there.
        replace(previous);
    }
    // The first row is selected after either outcome.
    selectFirstRow();
}

// When runModal returns false, Open returns null at once, without closing the query or touching
// Results.
engine::Value TF_PesquisaGlobal::Open() {
    requireHidden();
    int answer = QDialog::Rejected;
    if (!runModal(answer)) return {};
    engine::Value result;
    std::string failure;
    if (answer == QDialog::Accepted) {
        // An inactive query counts as zero columns. The range check is then skipped, Results
        // becomes empty and the result is null.
        const int columns = Query.active() ? Query.fieldCount() : 0;
        // ResultField must lie in 1..columns. For example, ResultField 4 on a 3-column result
        // builds a message naming 4 and 3, which is thrown only after the query has been closed.
        if (columns > 0 && (ResultField < 1 || ResultField > columns)) {
            failure = "A coluna de resultado " + std::to_string(ResultField) +
                      " não existe: a pesquisa tem " + std::to_string(columns) + " colunas.";
        } else {
            std::vector<engine::Value> row;
            const int current = currentRow();
            for (int c = 0; c < columns; ++c) row.push_back(model()->value(current, c));
            // ResultField counts from 1, so ResultField 1 takes row[0].
            if (columns > 0) result = row[static_cast<std::size_t>(ResultField - 1)];
            Results = std::move(row);
        }
    }
    // Closed before any throw, so the query is shut on the accepted, cancelled and failing paths
    // alike.
    closeQuery();
    if (!failure.empty()) throw std::out_of_range(failure);
    return result;
}

// Index 1 returns Results[0]. Index 0, a negative index or one past the end throws, and every
// index throws while Results is empty.
engine::Value TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > static_cast<int>(Results.size()))
        throw std::out_of_range("GetResults: índice " + std::to_string(index) +
                                " fora dos valores da linha aceita (" +
                                std::to_string(Results.size()) + ").");
    return Results[static_cast<std::size_t>(index - 1)];
}
