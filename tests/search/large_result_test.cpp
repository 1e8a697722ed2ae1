// A statement of many rows opens each dialog at once: only a screenful is read, scrolling reads
// more, and a search runs over the whole table.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "search/pesquisa_global.h"
#include "search/pesquisa_global2.h"
#include "search/pesquisa_global5.h"
#include "search/pesquisa_global5_report.h"
#include "search/query_table_model.h"
#include "search_fixture.h"

namespace {

// 2^17 rows, doubled into the table that many times.
constexpr int kDoublings = 17;  // 131,072 rows
constexpr long long kRows = 1LL << kDoublings;

// Scrolls the grid to its end a few times, as a user dragging the bar down would.
void scrollDown(QTableView* grid, int times) {
    // Events run after each jump, so the grid can react to one move to the end before the next.
    for (int i = 0; i < times; ++i) {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
    }
}

// What the grid read after opening, and after scrolling.
struct Reading {
    int afterOpen = 0;
    int afterScroll = 0;
};

Reading readAsUserScrolls(search::SearchDialog& d) {
    // Lets the freshly shown dialog settle before its first count is taken.
    QCoreApplication::processEvents();
    Reading r;
    r.afterOpen = d.Query.rowsFetched();
    scrollDown(d.grid(), 3);
    r.afterScroll = d.Query.rowsFetched();
    return r;
}

// At most 1000 rows on opening, more after three scrolls, but still under a tenth of the table,
// 13,107 rows.
void expectStreamed(const Reading& r) {
    EXPECT_GT(r.afterOpen, 0);
    EXPECT_LE(r.afterOpen, 1000);
    EXPECT_GT(r.afterScroll, r.afterOpen);
    EXPECT_LT(r.afterScroll, kRows / 10);
}

TEST(LargeResult, EveryDialogReadsAsTheUserScrolls) {
    SearchDatabase db;
    RecordedMessages messages;
    db.fillLarge(kDoublings);
    // The count is checked first so the bounds below measure against a table of the expected size.
    ASSERT_EQ(db.count("grande"), kRows);
    const QString sql = "select id, nome from grande";

    {
        TF_PesquisaGlobal d;
        // In SQL this reads escape '\', the C++ literal doubling the backslash.
        d.Query.setSql("select id, nome from grande where nome like :WordSearch escape '\\'");
        d.WordSearch = true;
        Reading r;
        WhileModal run(d, [&] {
            r = readAsUserScrolls(d);
            d.RadioButton2->setChecked(true);
            d.Word_Search->setText("nome 13107");  // NOME 13107, NOME 131070 ... 131072
            d.B_Pesquisa->click();
            // Everything is read first, so rowCount counts the whole result and not just what the
            // grid has fetched so far.
            d.model()->fetchAll();
            EXPECT_EQ(d.model()->rowCount(), 4);
        });
        d.Open();
        EXPECT_TRUE(run.ran());
        expectStreamed(r);
    }
    {
        TF_PesquisaGlobal2 d;
        Reading r;
        WhileModal run(d, [&] {
            r = readAsUserScrolls(d);
            d.ComboBox2->setCurrentIndex(d.ComboBox2->findData("Finalizado"));
            d.Word_Search->setText("9999");  // 9999, 19999, ... 129999: 13 names
            d.B_Pesquisa->click();
            d.model()->fetchAll();
            EXPECT_EQ(d.model()->rowCount(), 13);
        });
        d.Open(sql, 1, 2, 1, pgWordSearch);
        EXPECT_TRUE(run.ran());
        expectStreamed(r);
    }
    {
        TF_PesquisaGlobal5 d;
        Reading r;
        WhileModal run(d, [&] {
            r = readAsUserScrolls(d);
            d.ComboBox2->setCurrentIndex(d.ComboBox2->findData("="));
            d.Word_Search->setText("nome 65536");
            d.B_Localiza->click();  // one row: taken
        });
        // The value Open returns for the one row found is its id, 65536.
        EXPECT_EQ(d.Open(sql, 1, 2, 3, pgWordSearch, "").asInteger(), 65536);
        EXPECT_TRUE(run.ran());
        expectStreamed(r);
    }
    {
        TF_PesquisaGlobal5Report d;
        // The leading 0 column is the selection column the multiple-selection mode uses.
        d.parametrosPesquisa.Sql = "select 0 sel, id, nome from grande";
        d.parametrosPesquisa.utilizaMultiplasSelecao = true;
        Reading r;
        WhileModal run(d, [&] {
            r = readAsUserScrolls(d);
            d.b_SelecionarTodos->click();  // every row of the result, read now
            EXPECT_EQ(d.model()->rowCount(), kRows);
            d.B_OK->click();
        });
        const auto list = d.Open();
        EXPECT_TRUE(run.ran());
        expectStreamed(r);
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(list->size(), kRows);
        // The last value is the last id, 131072, so the selection reached the end of the table.
        EXPECT_EQ(list->back(), QString::number(kRows));
    }
    // No dialog showed any message while these four ran.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

}  // namespace
