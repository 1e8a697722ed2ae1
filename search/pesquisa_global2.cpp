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
    host::ModuleRegistry::registerDialog(host::LongLivedDialog::PesquisaGlobal2,
                                         [](QWidget* owner) -> QWidget* {
                                             auto* dialog = new TF_PesquisaGlobal2(owner);
                                             F_PesquisaGlobal2 = dialog;
                                             return dialog;
                                         });
});

const QStringList kOperators{QT_TRANSLATE_NOOP("search::PredicateSearchDialog", "Contendo"),
                             QT_TRANSLATE_NOOP("search::PredicateSearchDialog", "Iniciado"),
                             QT_TRANSLATE_NOOP("search::PredicateSearchDialog", "Finalizado"),
                             "=",
                             "<",
                             "<=",
                             ">",
                             ">=",
                             "<>"};

void smallBold(QRadioButton* b) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(7);
    f.setBold(true);
    b->setFont(f);
}

}  // namespace

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : search::PredicateSearchDialog(parent, QStringLiteral("F_PesquisaGlobal2"), kOperators) {
    resize(705, 440);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    buildToolBar(root, 76);
    toolBarLayout()->addWidget(B_Tabela);
    toolBarLayout()->addStretch();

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

    buildGridMenu([this] { B_Pesquisa->click(); });
    setPopupMenu(this, PopupMenu1);
    setPopupMenu(DBGrid1, PopupMenu1);
    setPopupMenu(Panel1, PopupMenu2);

    connect(B_Pesquisa, &QPushButton::clicked, this,
            [this] { guarded([this] { B_PesquisaClick(); }); });
    connect(Localizar1, &QAction::triggered, this,
            [this] { guarded([this] { Localizar1Click(); }); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { guarded([this, column] { DBGrid1TitleClick(column); }); });

    retranslateUi();
    watchKeys();
}

void TF_PesquisaGlobal2::retranslateUi() {
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Pesquisar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("&Localizar"));
    retranslateFilter();
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event) {
    search::PredicateSearchDialog::showEvent(event);
    if (!event->spontaneous()) guarded([this] { FormShow(); });
}

void TF_PesquisaGlobal2::FormShow() {
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

engine::Value TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField,
                                       int DefaultOperator, pgStyle Style) {
    if (isVisible()) throw std::logic_error("A pesquisa já está aberta.");
    ClosesQuery closes(*this);
    openWith(wrapped("SELECT * FROM (", SQL, ")"));
    requirePosition(ResultField, Query.fieldCount(), "A coluna de resultado");
    const bool wordSearch = Style == pgWordSearch;
    B_Pesquisa->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    if (wordSearch) {
        fillColumns();
        selectPosition(ComboBox1, DefaultField);
        selectPosition(ComboBox2, DefaultOperator);
    }
    selectFirstRow();
    int answer = QDialog::Rejected;
    if (!runModal(answer) || answer != QDialog::Accepted) return {};
    return currentValue(ResultField - 1);
}

void TF_PesquisaGlobal2::B_PesquisaClick() { searchWithFilter(); }

void TF_PesquisaGlobal2::Localizar1Click() {
    B_Pesquisa->click();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column) { sortByColumn(column); }
