/*
 * Lays out and runs the locate search dialog on the predicate-search base. It adds a B_Localiza
 * tool button that is enabled only while the word box holds text, and hides ROWID columns in the
 * grid after each open. Open opens the caller's statement and may reopen it ordered by the named
 * column. For a word search it fills and presets the combos with ROWID removed, and it records the
 * style in Tag for FormShow before returning the chosen column of the accepted row. A search from
 * the button or a menu runs the filter and then acceptSoleRow.
 */
#include "search/pesquisa_global5.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "engine/name_compare.h"
#include "host/module_registry.h"
#include "search/query_table_model.h"
#include "search/statement_text.h"

QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

namespace {

const host::Registration registration([] {
    search::registerLongLived(host::LongLivedDialog::PesquisaGlobal5, F_PesquisaGlobal5);
});

// Ignores case, so rowid and RowId count as ROWID.
bool isRowid(const std::string& name) { return engine::sameNameIgnoringCase(name, "ROWID"); }

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : search::PredicateSearchDialog(parent, QStringLiteral("F_PesquisaGlobal5"),
                                    FirstMatch::Iniciado) {
    resize(540, 438);
    QVBoxLayout* root = buildToolBar(65);
    B_Localiza = addToolButton(QStringLiteral("B_Localiza"), 65);
    // Starts disabled because the word box starts empty.
    B_Localiza->setEnabled(false);

    buildFilterControls(false);
    Panel1->setFixedHeight(54);
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(6, 2, 6, 2);
    panel->addWidget(ComboBox1, 0, Qt::AlignVCenter);
    panel->addWidget(ComboBox2, 0, Qt::AlignVCenter);
    panel->addWidget(Word_Search, 1, Qt::AlignVCenter);
    auto* cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    panel->addLayout(cases);
    root->addWidget(Panel1);

    DBGrid1 = buildGrid(QStringLiteral("DBGrid1"));
    root->addWidget(DBGrid1, 1);

    // The keyboard paths press the search whether its button is enabled or not.
    buildMenus([this] { B_LocalizaClick(); }, Word_Search);

    connect(B_Localiza, &QToolButton::clicked, this,
            [this] { guarded([this] { B_LocalizaClick(); }); });
    // Each edit re-evaluates whether the button is enabled.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this] { guarded([this] { Word_SearchChange(); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([this, column] { DBGrid1TitleClick(column); }); });

    retranslateUi();
    watchKeys();
    Word_Search->setFocus();
}

void TF_PesquisaGlobal5::retranslateUi() {
    retranslateToolBar();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
    retranslateFilter();
}

void TF_PesquisaGlobal5::FormShow() {
    // Tag 1 marks a word search, so focus goes to the word box; otherwise it goes to the grid.
    if (Tag == 1) {
        Word_Search->setFocus();
        // Selecting all lets the user type over the previous word.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen() {
    // Each open re-decides every column: ROWID columns are hidden and all others shown, so a
    // statement without ROWID shows every column.
    for (int c = 0; c < Query.fieldCount(); ++c)
        DBGrid1->setColumnHidden(c, isRowid(Query.field(c).fieldName()));
}

engine::Value TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                       int DefaultOperator, pgStyle Style,
                                       const QString& OrderField) {
    requireHidden();
    ClosesQuery closes(*this);
    openCallerStatement(SQL, ResultField);
    // Surrounding blanks are dropped, so "  NOME " orders by NOME and an all-blank name leaves the
    // order alone.
    const std::string order = search::trimmed(OrderField.toStdString());
    if (!order.empty()) {
        const int column = requireColumn(order, "A coluna de ordenação");
        // The ORDER BY quotes the statement's own spelling of the field, found through the index
        // requireColumn returned, rather than the caller's text.
        openWith(search::withOrder(
            Query.sql(), "ORDER BY " + search::quoteIdentifier(Query.field(column).fieldName())));
    }
    const bool wordSearch = Style == pgWordSearch;
    showSearchPanel(B_Localiza, wordSearch);
    // FormShow reads Tag to choose where focus goes.
    Tag = wordSearch ? 1 : 0;
    if (wordSearch) {
        fillColumns();
        // DefaultField is applied before ROWID is removed, so it counts over every column, ROWID
        // included.
        selectPosition(ComboBox1, DefaultField);
        // ROWID is offered nowhere; the column chosen stays chosen unless it was ROWID.
        const QString chosen = ComboBox1->currentText();
        // Removing from the end keeps the indices of the items not yet visited valid.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (isRowid(ComboBox1->itemText(i).toStdString())) ComboBox1->removeItem(i);
        // If DefaultField picked ROWID, for instance 1 on a statement whose first column is ROWID,
        // no column is left chosen (-1). Any other choice, such as NOME, is found again at its new
        // index.
        ComboBox1->setCurrentIndex(isRowid(chosen.toStdString()) ? -1
                                                                 : ComboBox1->findText(chosen));
        selectPosition(ComboBox2, DefaultOperator);
    }
    selectFirstRow();
    if (!runAccepted()) return {};
    return currentValue(ResultField - 1);
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    searchWithFilter();
    // A search that leaves exactly one row accepts it at once.
    acceptSoleRow();
}

void TF_PesquisaGlobal5::Localizar1Click() {
    // The menu path calls the handler directly, so it works even while B_Localiza is disabled.
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column) { sortByColumn(column); }
