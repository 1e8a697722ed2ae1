// The plain search dialog, driven as its caller and its user would.
#include "search/pesquisa_global.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "search/query_table_model.h"
#include "search_fixture.h"

namespace {

// Codes of the rows the grid holds, reading every row of the result.
std::vector<long long> gridCodes(search::SearchDialog& d, int column = 0) {
    d.model()->fetchAll();
    std::vector<long long> out;
    for (int r = 0; r < d.model()->rowCount(); ++r)
        out.push_back(d.model()->value(r, column).asInteger());
    return out;
}

const char* kByName =
    "select codigo, nome from pessoa where upper(nome) like :WordSearch escape '\\' "
    "order by codigo";

class PesquisaGlobalTest : public ::testing::Test {
protected:
    SearchDatabase db;
    RecordedMessages messages;
    TF_PesquisaGlobal dialog;

    void prepare(const char* sql, bool wordSearch = true, int resultField = 1) {
        dialog.Query.setSql(sql);
        dialog.WordSearch = wordSearch;
        dialog.ResultField = resultField;
    }
    QRadioButton* mode(int m) {
        return m == 1 ? dialog.RadioButton1 : m == 2 ? dialog.RadioButton2 : dialog.RadioButton3;
    }
};

// The pattern bound to WordSearch by mode and typed word.
TEST_F(PesquisaGlobalTest, BindsTheTypedWordAsAPattern) {
    const struct {
        int mode;  // 1 Conteúdo, 2 Iniciado por, 3 Finalizado por
        const char* typed;
        const char* pattern;
    } cases[] = {
        {1, "", "%%"},
        {2, "", "%"},
        {3, "", "%"},
        {1, "  silva ", "%SILVA%"},
        {2, "jo", "JO%"},
        {3, "za", "%ZA"},
        // Accented letters convert as the database's Upper does.
        {1, "ação", "%AÇÃO%"},
        // The user's wildcards and the escape character itself are matched as characters.
        {1, "100%", "%100\\%%"},
        {1, "a_b", "%A\\_B%"},
        {2, "c:\\x", "C:\\\\X%"},
    };
    prepare(kByName);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WhileModal run(dialog, [&] {
            mode(c.mode)->setChecked(true);
            dialog.Word_Search->setText(QString::fromUtf8(c.typed));
            dialog.B_Pesquisa->click();
            EXPECT_EQ(dialog.Query.paramByName("WordSearch").value().asText(), c.pattern);
        });
        dialog.Open();
        EXPECT_TRUE(run.ran());
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// What a search finds, the typed text reaching the database only as a bound value; values made of
// quotes, wildcards and SQL words find the rows holding those characters and change nothing.
TEST_F(PesquisaGlobalTest, FindsRowsHoldingTheTypedCharacters) {
    const struct {
        const char* typed;
        std::vector<long long> codes;
    } cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 10}},  // every row whose name is not null
        {"silva", {1}},
        {"ação", {3}},
        {"' or 1=1 --", {10}},
        {"%", {5}},
        {"_", {6}},
        {"\"", {7}},
        {"; delete from pessoa", {8}},
        {"o'b", {4}},
        {"nenhum", {}},
    };
    prepare(kByName);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WhileModal run(dialog, [&] {
            typeText(dialog.Word_Search, QString::fromUtf8(c.typed));
            dialog.B_Pesquisa->click();
            EXPECT_EQ(gridCodes(dialog), c.codes);
        });
        dialog.Open();
        EXPECT_TRUE(run.ran());
    }
    EXPECT_EQ(db.count("pessoa"), 10);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// Showing the dialog lists every row the caller's condition lets through with an empty word.
TEST_F(PesquisaGlobalTest, ShowingListsTheRowsOfAnEmptyWord) {
    prepare(kByName);
    WhileModal run(dialog, [&] {
        EXPECT_TRUE(dialog.Panel1->isVisible());
        EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search);
        EXPECT_EQ(gridCodes(dialog), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
        EXPECT_EQ(dialog.currentRow(), 0);
    });
    dialog.Open();
    EXPECT_TRUE(run.ran());
    prepare("select codigo from pessoa order by codigo", false);
    WhileModal plain(dialog, [&] {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        EXPECT_EQ(gridCodes(dialog).size(), 10u);
    });
    dialog.Open();
    EXPECT_TRUE(plain.ran());
}

// Title clicks: ascending, descending, ascending; another column starts again ascending.
TEST_F(PesquisaGlobalTest, TitleClicksAlternateTheOrder) {
    prepare("select codigo, cidade from pessoa where upper(cidade) like :WordSearch escape '\\'");
    WhileModal run(dialog, [&] {
        QHeaderView* titles = dialog.DBGrid1->horizontalHeader();
        auto clickTitle = [&](int column) {
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                              QPoint(titles->sectionViewportPosition(column) + 5, 5));
        };
        // CIDADE ascending: BELÉM (8) first, SÃO PAULO (1) last; descending the reverse.
        const std::vector<long long> ascending{8, 3, 4, 10, 9, 6, 5, 2, 7, 1};
        const std::vector<long long> descending(ascending.rbegin(), ascending.rend());
        clickTitle(1);
        EXPECT_EQ(gridCodes(dialog), ascending);
        EXPECT_NE(dialog.Query.sqlText().find(" order by \"CIDADE\" ASC /* ORDER ASC */"),
                  std::string::npos)
            << dialog.Query.sqlText();
        clickTitle(1);
        EXPECT_EQ(gridCodes(dialog), descending);
        clickTitle(1);
        EXPECT_EQ(gridCodes(dialog), ascending);
        clickTitle(1);
        clickTitle(0);  // after a descending sort, another column: ascending
        EXPECT_EQ(gridCodes(dialog), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // The condition and its bound word stayed through the clicks.
        EXPECT_NE(dialog.Query.sqlText().find("where upper(cidade) like :WordSearch"),
                  std::string::npos);
        dialog.Word_Search->setText("sal");
        dialog.B_Pesquisa->click();
        EXPECT_EQ(gridCodes(dialog), (std::vector<long long>{7}));
    });
    dialog.Open();
    EXPECT_TRUE(run.ran());
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// A first "where" inside a subquery splits the statement there; the rebuilt text is invalid, so
// the click reports "Erro no filtro!" and the grid keeps the previous statement and order.
TEST_F(PesquisaGlobalTest, AFailedResortKeepsThePreviousOrder) {
    const char* sql =
        "select * from (select codigo, nome from pessoa where ativo = 1 order by codigo desc) "
        "where upper(nome) like :WordSearch escape '\\'";
    prepare(sql);
    WhileModal run(dialog, [&] {
        const std::vector<long long> before = gridCodes(dialog);
        EXPECT_EQ(before, (std::vector<long long>{8, 7, 5, 4, 2, 1}));
        QHeaderView* titles = dialog.DBGrid1->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(1) + 5, 5));
        EXPECT_EQ(messages.texts(), QStringList{"Erro no filtro!"});
        EXPECT_EQ(dialog.Query.sqlText(), sql);
        EXPECT_EQ(gridCodes(dialog), before);
    });
    dialog.Open();
    EXPECT_TRUE(run.ran());
}

// Accepting returns the value of ResultField and keeps the row; cancelling returns null and
// keeps the row of the earlier acceptance; an empty result accepted gives nulls.
TEST_F(PesquisaGlobalTest, AcceptAndCancel) {
    prepare(kByName, true, 2);
    WhileModal accept(dialog, [&] {
        dialog.Word_Search->setText("souza");
        dialog.B_Pesquisa->click();
        dialog.B_OK->click();
    });
    engine::Value v = dialog.Open();
    EXPECT_FALSE(accept.leftOpen());
    EXPECT_EQ(v.asText(), "Maria Souza");
    ASSERT_EQ(dialog.Results.size(), 2u);
    EXPECT_EQ(dialog.GetResults(1).asInteger(), 2);
    EXPECT_EQ(dialog.GetResults(2).asText(), "Maria Souza");
    EXPECT_THROW(dialog.GetResults(3), std::out_of_range);
    EXPECT_FALSE(dialog.Query.active());

    WhileModal cancel(dialog, [&] { dialog.B_Cancela->click(); });
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_FALSE(cancel.leftOpen());
    EXPECT_EQ(dialog.GetResults(2).asText(), "Maria Souza");

    WhileModal empty(dialog, [&] {
        dialog.Word_Search->setText("nenhum");
        dialog.B_Pesquisa->click();
        dialog.B_OK->click();
    });
    EXPECT_TRUE(dialog.Open().isNull());
    ASSERT_EQ(dialog.Results.size(), 2u);
    EXPECT_TRUE(dialog.Results[0].isNull());
    EXPECT_TRUE(dialog.Results[1].isNull());
}

// The keys: Enter in the search panel searches and moves to the grid, Enter in the grid accepts,
// F3 in the grid searches, Esc cancels, a double click accepts.
TEST_F(PesquisaGlobalTest, Keys) {
    prepare(kByName);
    WhileModal enter(dialog, [&] {
        QTest::keyClicks(dialog.Word_Search, "jos");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(gridCodes(dialog), (std::vector<long long>{1}));
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open().asInteger(), 1);
    EXPECT_FALSE(enter.leftOpen());

    WhileModal f3(dialog, [&] {
        dialog.Word_Search->setText("maria");
        dialog.DBGrid1->setFocus();
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(gridCodes(dialog), (std::vector<long long>{2}));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Open().isNull());
    EXPECT_FALSE(f3.leftOpen());

    WhileModal dbl(dialog, [&] {
        QTableView* g = dialog.DBGrid1;
        const QRect cell = g->visualRect(g->model()->index(1, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(dialog.Open().asInteger(), 2);
    EXPECT_FALSE(dbl.leftOpen());
}

// WordSearch without the parameter in the statement: the data-access error, the dialog stays open.
TEST_F(PesquisaGlobalTest, MissingParameterIsReported) {
    prepare("select codigo from pessoa");
    WhileModal run(dialog, [&] { EXPECT_TRUE(dialog.isVisible()); });
    dialog.Open();
    EXPECT_TRUE(run.ran());
    EXPECT_EQ(messages.texts(), QStringList{"Parameter 'WordSearch' not found"});
}

}  // namespace
