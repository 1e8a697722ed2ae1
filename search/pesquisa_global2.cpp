/*
 * Lays out and runs the predicate search dialog on the shared filter controls of
 * PredicateSearchDialog, adding its own search button. Open opens the caller's statement and shows
 * the search panel only for pgWordSearch, presetting the column and comparison combos from the
 * caller's positions. It then selects the first row and returns the chosen column of the accepted
 * row. Button, menu and title clicks pass on to the base class's searchWithFilter and
 * sortByColumn.
 */
#include "search/pesquisa_global2.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "host/module_registry.h"

QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

namespace {

const host::Registration registration([] {
    search::registerLongLived(host::LongLivedDialog::PesquisaGlobal2, F_PesquisaGlobal2);
});

// Gives the case buttons a small bold Tahoma font.
void smallBold(QRadioButton* b) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(7);
    f.setBold(true);
    b->setFont(f);
}

}  // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : search::PredicateSearchDialog(parent, QStringLiteral("F_PesquisaGlobal2"),
                                    FirstMatch::Contendo) {
    resize(705, 440);
    QVBoxLayout* root = buildToolBar(76);

    // The base creates Panel1, the combos, the word box and the case buttons, and this constructor
    // then arranges them.
    buildFilterControls(true);
    Panel1->setFixedHeight(51);
    B_Pesquisa = new QPushButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setAutoDefault(false);
    Word_Search->setFixedWidth(196);
    for (QRadioButton* b : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) smallBold(b);
    auto* panel = new QGridLayout(Panel1);
    panel->setContentsMargins(6, 3, 6, 2);
    panel->setVerticalSpacing(1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(ComboBox1);
    boxes->addWidget(ComboBox2);
    boxes->addWidget(Word_Search);
    boxes->addWidget(B_Pesquisa);
    boxes->addStretch(1);
    auto* cases = new QHBoxLayout;
    // The 150-pixel indent places the case buttons under the comparison and word boxes rather than
    // under the column combo.
    cases->addSpacing(150);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    cases->addStretch();
    panel->addLayout(boxes, 0, 0);
    panel->addLayout(cases, 1, 0);
    root->addWidget(Panel1);

    DBGrid1 = buildGrid(QStringLiteral("DBGrid1"));
    root->addWidget(DBGrid1, 1);

    // The menu's search entry clicks B_Pesquisa, so it passes through the same guarded handler as
    // the button.
    buildMenus([this] { B_Pesquisa->click(); }, Panel1);

    connect(B_Pesquisa, &QPushButton::clicked, this,
            [this] { guarded([this] { B_PesquisaClick(); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([this, column] { DBGrid1TitleClick(column); }); });

    retranslateUi();
    watchKeys();
}

void TF_PesquisaGlobal2::retranslateUi() {
    retranslateToolBar();
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    Localizar1->setText(tr("&Localizar"));
    retranslateFilter();
}

void TF_PesquisaGlobal2::FormShow() {
    // The word box takes focus only when it is visible within the dialog and enabled; otherwise
    // the grid gets focus.
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

engine::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                       int DefaultOperator, pgStyle Style) {
    requireHidden();
    // Lives for the whole of Open, so its destructor runs on every exit, whether a return or a
    // throw.
    ClosesQuery closes(*this);
    openCallerStatement(SQL, ResultField);
    const bool wordSearch = Style == pgWordSearch;
    showSearchPanel(B_Pesquisa, wordSearch);
    // For pgSingle the combos are neither filled nor preset.
    if (wordSearch) {
        fillColumns();
        selectPosition(ComboBox1, DefaultField);
        selectPosition(ComboBox2, DefaultOperator);
    }
    selectFirstRow();
    if (!runAccepted()) return {};
    // currentValue takes a 0-based column, so ResultField 2 reads column 1.
    return currentValue(ResultField - 1);
}

void TF_PesquisaGlobal2::B_PesquisaClick() { searchWithFilter(); }

void TF_PesquisaGlobal2::Localizar1Click() {
    B_Pesquisa->click();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column) { sortByColumn(column); }
