// The locate search dialog, driven as its caller and its user would.
#include "search/pesquisa_global5.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "search/query_table_model.h"
#include "search_fixture.h"

namespace {

const QString kPessoas = QStringLiteral("select codigo, nome, cidade from pessoa order by codigo");
const QString kComRowid = QStringLiteral("select rowid, codigo, nome from pessoa order by codigo");

std::vector<long long> codes(search::SearchDialog& d, int column = 0) {
    d.model()->fetchAll();
    std::vector<long long> out;
    for (int r = 0; r < d.model()->rowCount(); ++r)
        out.push_back(d.model()->value(r, column).asInteger());
    return out;
}

void search(TF_PesquisaGlobal5& d, const char* column, const char* op, const char* typed) {
    d.ComboBox1->setCurrentText(column);
    d.ComboBox2->setCurrentIndex(d.ComboBox2->findData(QString::fromUtf8(op)));
    d.Word_Search->setText(QString::fromUtf8(typed));
    d.B_Localiza->click();
}

class PesquisaGlobal5Test : public ::testing::Test {
protected:
    SearchDatabase db;
    RecordedMessages messages;
    TF_PesquisaGlobal5 dialog;
};

// One row found closes the dialog with it; none leaves the empty grid; several leave the first
// selected. Typed quotes, wildcards and SQL words are searched for as characters.
TEST_F(PesquisaGlobal5Test, OneNoneOrSeveralRows) {
    const struct {
        const char* typed;
        const char* op;
        long long accepted;           // the code returned when one row was found, else 0
        std::vector<long long> left;  // the rows left in the grid otherwise
    } cases[] = {
        {"maria", "Iniciado", 2, {}},
        {"' or 1=1 --", "Contendo", 10, {}},
        {"%", "Contendo", 5, {}},
        {"_", "Contendo", 6, {}},
        {"\"", "Contendo", 7, {}},
        {"; delete from pessoa", "Contendo", 8, {}},
        {"nenhum", "Contendo", 0, {}},
        {"'", "Contendo", 0, {4, 10}},
        {"silva", "=", 0, {}},
        {"s", "Iniciado", 0, {}},
        {"a", "Finalizado", 0, {1, 2, 8}},
        {"o", "Finalizado", 0, {5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bool visibleAfter = false;
        int currentAfter = -2;
        std::vector<long long> left;
        WhileModal run(dialog, [&] {
            search(dialog, "NOME", c.op, c.typed);
            visibleAfter = dialog.isVisible();
            if (visibleAfter) {
                left = codes(dialog);
                currentAfter = dialog.currentRow();
            }
        });
        const engine::Value got = dialog.Open(kPessoas, 1, 2, 1, pgWordSearch, "");
        EXPECT_TRUE(run.ran());
        if (c.accepted) {
            EXPECT_FALSE(visibleAfter);
            EXPECT_EQ(got.asInteger(), c.accepted);
        } else {
            EXPECT_TRUE(visibleAfter);
            EXPECT_TRUE(got.isNull());
            EXPECT_EQ(left, c.left);
            EXPECT_EQ(currentAfter, c.left.empty() ? -1 : 0);
        }
    }
    EXPECT_EQ(db.count("pessoa"), 10);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// ROWID: hidden from the grid and from the column list, still returned through ResultField;
// DefaultField counts it, and pointing at it selects no column.
TEST_F(PesquisaGlobal5Test, RowidIsHiddenButReturned) {
    const struct {
        int defaultField;
        const char* offered;  // "" when no column is selected
    } cases[] = {{1, ""}, {2, "CODIGO"}, {3, "NOME"}, {9, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultField);
        WhileModal run(dialog, [&] {
            EXPECT_EQ(dialog.ComboBox1->currentText(), c.offered);
            EXPECT_EQ(dialog.ComboBox1->count(), 2);
            EXPECT_EQ(dialog.ComboBox1->findText("ROWID", Qt::MatchFixedString), -1);
            EXPECT_TRUE(dialog.DBGrid1->isColumnHidden(0));
            EXPECT_FALSE(dialog.DBGrid1->isColumnHidden(1));
            EXPECT_EQ(dialog.currentRow(), 0);
            EXPECT_EQ(dialog.DBGrid1->currentIndex().column(), 1);
            dialog.ComboBox1->setCurrentText("CODIGO");
            dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findData("="));
            dialog.Word_Search->setText("4");
            dialog.B_Localiza->click();  // one row: accepted
        });
        // The rowid of the fourth row inserted is 4.
        EXPECT_EQ(dialog.Open(kComRowid, 1, c.defaultField, 1, pgWordSearch, "").asInteger(), 4);
        EXPECT_TRUE(run.ran());
    }
}

// OrderField: trimmed, any letter case, quoted; a name that is no column fails before the dialog
// shows and reaches the caller, whatever it holds.
TEST_F(PesquisaGlobal5Test, OrderField) {
    WhileModal run(dialog, [&] {
        EXPECT_EQ(dialog.Query.sql().back(), "ORDER BY \"CIDADE\"");
        EXPECT_EQ(codes(dialog), (std::vector<long long>{8, 3, 4, 10, 9, 6, 5, 2, 7, 1}));
        // A title click replaces the initial order.
        QHeaderView* titles = dialog.DBGrid1->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(0) + 5, 5));
        EXPECT_EQ(dialog.Query.sql().back(), "ORDER BY \"CODIGO\"");
        EXPECT_EQ(codes(dialog).front(), 1);
    });
    dialog.Open(kPessoas, 1, 2, 1, pgWordSearch, "  cidade ");
    EXPECT_TRUE(run.ran());

    WhileModal never(dialog, [] {});
    for (const char* bad : {"SOBRENOME", "NOME\"; delete from pessoa --", "\"NOME\"", "1"}) {
        SCOPED_TRACE(bad);
        try {
            dialog.Open(kPessoas, 1, 2, 1, pgWordSearch, bad);
            ADD_FAILURE() << "Open did not fail";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("não é uma coluna da pesquisa"),
                      std::string::npos);
        }
        EXPECT_FALSE(dialog.Query.active());
    }
    EXPECT_FALSE(never.ran());
    EXPECT_EQ(db.count("pessoa"), 10);
}

// The search button follows the box; Enter in an empty box still searches (with an empty value),
// F3 too, and the focus then moves to the grid.
TEST_F(PesquisaGlobal5Test, KeysAndTheSearchButton) {
    WhileModal run(dialog, [&] {
        EXPECT_EQ(dialog.Tag, 1);
        EXPECT_EQ(dialog.focusWidget(), dialog.Word_Search);
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        QTest::keyClick(dialog.Word_Search, Qt::Key_X);
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        QTest::keyClick(dialog.Word_Search, Qt::Key_Backspace);
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        // Contendo with an empty value: every name that is not null, several rows.
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(codes(dialog), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findData("="));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);  // "=" an empty value: nothing
        EXPECT_TRUE(codes(dialog).empty());
        EXPECT_TRUE(dialog.isVisible());
        dialog.ComboBox2->setCurrentIndex(dialog.ComboBox2->findData("Contendo"));
        dialog.Word_Search->setText("ri");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);  // MARIA, O'BRIEN
        EXPECT_EQ(codes(dialog), (std::vector<long long>{2, 4}));
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kPessoas, 1, 2, 3, pgWordSearch, "").asInteger(), 4);
    EXPECT_FALSE(run.leftOpen());
    // The typed value survives to the next use, and the button keeps its state.
    WhileModal again(dialog, [&] {
        EXPECT_EQ(dialog.Word_Search->text(), "ri");
        EXPECT_EQ(dialog.Word_Search->selectedText(), "ri");
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog.Open(kPessoas, 1, 2, 3, pgWordSearch, "").isNull());
    EXPECT_FALSE(again.leftOpen());
}

// pgSingle: no filter, no search button, the focus in the grid.
TEST_F(PesquisaGlobal5Test, SingleStyle) {
    WhileModal run(dialog, [&] {
        EXPECT_EQ(dialog.Tag, 0);
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.B_Localiza->isVisible());
        EXPECT_FALSE(dialog.Pesquisar1->isEnabled());
        EXPECT_EQ(dialog.focusWidget(), dialog.DBGrid1);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_F3);
        EXPECT_EQ(dialog.Query.sql().size(), 5u);
        for (int i = 0; i < 9; ++i) QTest::keyClick(dialog.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Open(kPessoas, 3, 2, 1, pgSingle, "").asText(), "GOIÂNIA");
    EXPECT_FALSE(run.leftOpen());
}

}  // namespace
