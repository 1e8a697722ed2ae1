// The predicate search dialog, driven as its caller and its user would.
#include "search/pesquisa_global2.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "search/query_table_model.h"
#include "search/statement_text.h"
#include "search_fixture.h"

namespace {

const QString kPessoas = QStringLiteral("select codigo, nome, cidade from pessoa order by codigo");

std::vector<long long> codes(search::SearchDialog& d) {
    d.model()->fetchAll();
    std::vector<long long> out;
    for (int r = 0; r < d.model()->rowCount(); ++r)
        out.push_back(d.model()->value(r, 0).asInteger());
    return out;
}

std::vector<long long> allBut(std::vector<long long> skip) {
    std::vector<long long> out;
    for (long long c = 1; c <= 10; ++c)
        if (std::find(skip.begin(), skip.end(), c) == skip.end()) out.push_back(c);
    return out;
}

enum Case { Upper, Lower, Same };

// Sets the filter and presses the search button.
void search(TF_PesquisaGlobal2& d, const char* column, Case c, const char* op, const char* typed) {
    d.ComboBox1->setCurrentText(column);
    d.ComboBox2->setCurrentIndex(d.ComboBox2->findData(QString::fromUtf8(op)));
    (c == Upper   ? d.RadioMaiuscula
     : c == Lower ? d.RadioMinuscula
                  : d.RadioIdentico)
        ->setChecked(true);
    d.Word_Search->setText(QString::fromUtf8(typed));
    d.B_Pesquisa->click();
}

void clickTitle(QTableView* grid, int column) {
    QHeaderView* titles = grid->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(column) + 5, 5));
}

class PesquisaGlobal2Test : public ::testing::Test {
protected:
    SearchDatabase db;
    RecordedMessages messages;
    TF_PesquisaGlobal2 dialog;
};

// Column, letter case, comparison and value, and the rows they find.
TEST_F(PesquisaGlobal2Test, FiltersByColumnComparisonAndCase) {
    const struct {
        const char* column;
        Case letters;
        const char* op;
        const char* typed;
        std::vector<long long> found;
    } cases[] = {
        // An empty value: LIKE "%%" finds every name that is not null; "=" finds none, the
        // database taking the empty text for null.
        {"NOME", Upper, "Contendo", "", allBut({9})}, {"NOME", Upper, "=", "", {}},
        {"NOME", Upper, "Iniciado", "jos", {1}},      {"NOME", Upper, "Finalizado", "souza", {2}},
        {"NOME", Upper, "Contendo", "ação", {3}},  // accented letters convert as Upper does
        {"NOME", Upper, "Contendo", "AÇÃO", {3}},     {"NOME", Lower, "Contendo", "MARIA", {2}},
        {"NOME", Same, "Contendo", "Maria", {2}},     {"NOME", Same, "Contendo", "maria", {}},
        {"NOME", Same, "Contendo", "ação", {}},      // stored in capitals
        {"CIDADE", Upper, "=", " são paulo ", {1}},  // blanks around the value removed
        {"CODIGO", Same, ">", "7", {8, 9, 10}},       {"CODIGO", Same, "<=", "2", {1, 2}},
        {"CODIGO", Same, "<>", "1", allBut({1})},     {"CODIGO", Same, ">=", "10", {10}},
        {"CODIGO", Same, "<", "3", {1, 2}},
    };
    WhileModal run(dialog, [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.column) + " " + c.op + " " + c.typed);
            search(dialog, c.column, c.letters, c.op, c.typed);
            EXPECT_EQ(codes(dialog), c.found);
        }
    });
    dialog.Open(kPessoas, 1, 2, 1, pgWordSearch);
    EXPECT_TRUE(run.ran());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// Values made of quotes, wildcards and SQL words find only the rows holding those characters, by
// each comparison, and change nothing in the database.
TEST_F(PesquisaGlobal2Test, TypedValuesAreSearchedForAsCharacters) {
    const char* ops[] = {"Contendo", "Iniciado", "Finalizado", "="};
    const struct {
        const char* typed;
        std::vector<long long> found[4];  // by the comparisons above
    } cases[] = {
        {"' or 1=1 --", {{10}, {}, {10}, {}}},
        {"%", {{5}, {}, {}, {}}},
        {"_", {{6}, {}, {}, {}}},
        {"\"", {{7}, {}, {7}, {}}},
        {"; delete from pessoa", {{8}, {}, {8}, {}}},
        {"x; delete from pessoa", {{8}, {8}, {8}, {8}}},
        {"'", {{4, 10}, {}, {}, {}}},
        {"100%", {{5}, {5}, {}, {}}},
        {"\\", {{}, {}, {}, {}}},
    };
    WhileModal run(dialog, [&] {
        for (const auto& c : cases)
            for (int op = 0; op < 4; ++op) {
                SCOPED_TRACE(std::string(ops[op]) + " " + c.typed);
                search(dialog, "NOME", Upper, ops[op], c.typed);
                EXPECT_EQ(codes(dialog), c.found[op]);
            }
    });
    dialog.Open(kPessoas, 1, 2, 1, pgWordSearch);
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(db.count("pessoa"), 10);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// The statement the dialog builds: the caller's statement wrapped, the markers, the condition
// between them with the value bound, the order after the second marker.
TEST_F(PesquisaGlobal2Test, BuildsItsStatementAroundTheMarkers) {
    WhileModal run(dialog, [&] {
        EXPECT_EQ(dialog.Query.sql(),
                  (std::vector<std::string>{"SELECT * FROM (", kPessoas.toStdString(), ")",
                                            "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
        search(dialog, "NOME", Upper, "Contendo", "o'b");
        EXPECT_EQ(dialog.Query.sql().at(4), "WHERE Upper(\"NOME\") LIKE :Valor ESCAPE '\\'");
        EXPECT_EQ(dialog.Query.paramByName("Valor").value().asText(), "%O'B%");
        clickTitle(dialog.DBGrid1, 2);
        EXPECT_EQ(dialog.Query.sql().back(), "ORDER BY \"CIDADE\"");
        search(dialog, "CIDADE", Upper, "Iniciado", "s");
        EXPECT_EQ(dialog.Query.sql(),
                  (std::vector<std::string>{"SELECT * FROM (", kPessoas.toStdString(), ")",
                                            "/* Clausula WHERE */",
                                            "WHERE Upper(\"CIDADE\") LIKE :Valor ESCAPE '\\'",
                                            "/* Clausula ORDER BY */", "ORDER BY \"CIDADE\""}));
    });
    dialog.Open(kPessoas, 1, 2, 1, pgWordSearch);
    EXPECT_TRUE(run.ran());
}

// A title click sorts the filtered rows ascending; a later search keeps that order.
TEST_F(PesquisaGlobal2Test, TitleClickSortsTheFilteredRows) {
    WhileModal run(dialog, [&] {
        search(dialog, "NOME", Upper, "Contendo", "a");
        EXPECT_EQ(codes(dialog), (std::vector<long long>{1, 2, 3, 5, 6, 7, 8}));
        clickTitle(dialog.DBGrid1,
                   2);  // CIDADE: BELÉM, CURITIBA, NATAL, RECIFE, Rio, SALVADOR, SÃO
        const std::vector<long long> byCity{8, 3, 6, 5, 2, 7, 1};
        EXPECT_EQ(codes(dialog), byCity);
        clickTitle(dialog.DBGrid1, 2);  // always ascending
        EXPECT_EQ(codes(dialog), byCity);
        search(dialog, "NOME", Upper, "Contendo", "o");
        EXPECT_EQ(codes(dialog), (std::vector<long long>{8, 3, 4, 10, 6, 5, 2, 1}));
    });
    dialog.Open(kPessoas, 1, 2, 1, pgWordSearch);
    EXPECT_TRUE(run.ran());
}

// Open's arguments: the defaults offered, the value returned, null on cancel, pgSingle.
TEST_F(PesquisaGlobal2Test, OpenArguments) {
    WhileModal accept(dialog, [&] {
        EXPECT_EQ(dialog.ComboBox1->currentText(), "CIDADE");
        EXPECT_EQ(dialog.ComboBox2->currentData().toString(), "Finalizado");
        EXPECT_EQ(dialog.ComboBox1->count(), 3);
        EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search);
        search(dialog, "CIDADE", Upper, "Finalizado", "ador");
        dialog.B_OK->click();
    });
    EXPECT_EQ(dialog.Open(kPessoas, 2, 3, 3, pgWordSearch).asText(), "ASPAS \"DUPLAS\"");
    EXPECT_FALSE(accept.leftOpen());
    EXPECT_FALSE(dialog.Query.active());

    WhileModal cancel(dialog, [&] { dialog.B_Cancela->click(); });
    EXPECT_TRUE(dialog.Open(kPessoas, 2, 1, 1, pgWordSearch).isNull());
    EXPECT_FALSE(cancel.leftOpen());

    // pgSingle: no filter, F3 does nothing; the title click and the double click remain.
    WhileModal single(dialog, [&] {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog.Query.sql().size(), 5u);
        clickTitle(dialog.DBGrid1, 1);
        EXPECT_EQ(codes(dialog).front(), 5);  // "100% ALGODÃO" sorts first
        const QRect cell = dialog.DBGrid1->visualRect(dialog.model()->index(0, 0));
        QTest::mouseClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dialog.DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(dialog.Open(kPessoas, 3, 1, 1, pgSingle).asText(), "RECIFE");
    EXPECT_FALSE(single.leftOpen());
}

// The keys: Enter in the value box searches and moves to the grid, Enter in the grid accepts,
// F3 from the value box searches (the form's menu), Esc cancels.
TEST_F(PesquisaGlobal2Test, Keys) {
    WhileModal run(dialog, [&] {
        dialog.Word_Search->setFocus();
        QTest::keyClicks(dialog.Word_Search, "recife");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(codes(dialog), (std::vector<long long>{5}));
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        dialog.Word_Search->setFocus();
        dialog.Word_Search->setText("natal");
        QTest::keyClick(dialog.Word_Search, Qt::Key_F3);
        EXPECT_EQ(codes(dialog), (std::vector<long long>{6}));
        EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kPessoas, 1, 3, 1, pgWordSearch).asInteger(), 6);
    EXPECT_FALSE(run.leftOpen());

    WhileModal esc(dialog, [&] { QTest::keyClick(dialog.Word_Search, Qt::Key_Escape); });
    EXPECT_TRUE(dialog.Open(kPessoas, 1, 3, 1, pgWordSearch).isNull());
    EXPECT_FALSE(esc.leftOpen());
}

// Failures: a statement the database rejects or a result column outside it fails Open before
// the dialog shows; a condition the database rejects is reported and the dialog stays open.
TEST_F(PesquisaGlobal2Test, Failures) {
    {
        WhileModal never(dialog, [] {});
        EXPECT_THROW(dialog.Open("select nada from tabela_que_nao_existe", 1, 1, 1, pgWordSearch),
                     std::exception);
        EXPECT_THROW(dialog.Open(kPessoas, 4, 1, 1, pgWordSearch), std::out_of_range);
        EXPECT_THROW(dialog.Open(kPessoas, 0, 1, 1, pgWordSearch), std::out_of_range);
        EXPECT_FALSE(never.ran());
        EXPECT_FALSE(dialog.Query.active());
    }

    WhileModal run(dialog, [&] {
        search(dialog, "CODIGO", Same, "<", "abc");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Query.active());
        EXPECT_EQ(dialog.model()->rowCount(), 0);
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join("|").toStdString();
        EXPECT_TRUE(messages.texts()[0].contains("ORA-01722")) << messages.texts()[0].toStdString();
        search(dialog, "CODIGO", Same, "<", "3");  // the dialog still works
        EXPECT_EQ(codes(dialog), (std::vector<long long>{1, 2}));
    });
    dialog.Open(kPessoas, 1, 1, 1, pgWordSearch);
    EXPECT_TRUE(run.ran());
}

// The comparison text and its bound value; a name that is not a comparison is refused.
TEST(Predicado, ComparisonAndBoundValue) {
    const struct {
        const char* op;
        const char* value;
        const char* text;
        const char* bound;
    } cases[] = {
        {"Contendo", "  ab ", "LIKE :Valor ESCAPE '\\'", "%ab%"},
        {"Iniciado", "ab", "LIKE :Valor ESCAPE '\\'", "ab%"},
        {"Finalizado", "ab", "LIKE :Valor ESCAPE '\\'", "%ab"},
        {"Contendo", "5%_\\", "LIKE :Valor ESCAPE '\\'", "%5\\%\\_\\\\%"},
        {"=", " x' or 1=1 ", "= :Valor", "x' or 1=1"},
        {"<>", "a", "<> :Valor", "a"},
        {">=", "", ">= :Valor", ""},
    };
    TF_PesquisaGlobal2 d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        const search::Comparison got = d.Predicado(c.op, QString::fromUtf8(c.value));
        EXPECT_EQ(got.text, c.text);
        EXPECT_EQ(got.value, c.bound);
    }
    EXPECT_THROW(d.Predicado("= 1 or 1 =", "x"), std::invalid_argument);
    EXPECT_THROW(d.Predicado("contendo", "x"), std::invalid_argument);
}

}  // namespace
