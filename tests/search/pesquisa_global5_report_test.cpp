// The multi-select search dialog, driven as its caller and its user would.
#include "search/pesquisa_global5_report.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "host/language_dispatcher.h"
#include "search/query_table_model.h"
#include "search_fixture.h"

namespace {

// SEL first, the active flag last.
const QString kMulti =
    QStringLiteral("select 0 sel, codigo, nome, cidade, ativo from pessoa order by codigo");
const QString kSingle = QStringLiteral("select codigo, nome, cidade from pessoa order by codigo");

std::vector<long long> codes(search::SearchDialog& d, int column) {
    d.model()->fetchAll();
    std::vector<long long> out;
    for (int r = 0; r < d.model()->rowCount(); ++r)
        out.push_back(d.model()->value(r, column).asInteger());
    return out;
}

void search(TF_PesquisaGlobal5Report& d, const char* column, const char* op, const char* typed) {
    d.ComboBox1->setCurrentText(column);
    d.ComboBox2->setCurrentIndex(d.ComboBox2->findData(QString::fromUtf8(op)));
    d.Word_Search->setText(QString::fromUtf8(typed));
    // Enter searches also with an empty box, where the button is disabled.
    QTest::keyClick(d.Word_Search, Qt::Key_Return);
}

// Clicks the tick box of a row.
void tick(TF_PesquisaGlobal5Report& d, int row) {
    const QRect cell = d.cxGrid1->visualRect(d.model()->index(row, d.selColumn()));
    QTest::mouseClick(d.cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());
}

class PesquisaGlobal5ReportTest : public ::testing::Test {
protected:
    SearchDatabase db;
    RecordedMessages messages;
    TF_PesquisaGlobal5Report dialog;

    void request(const QString& sql, bool multi, int resultField = 1) {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        dialog.parametrosPesquisa.ResultField = resultField;
    }
};

// The dialog opens on the active records matching the value in the box; the check boxes choose
// active, inactive or both, and neither gives the message and no search.
TEST_F(PesquisaGlobal5ReportTest, ActiveFilter) {
    request(kMulti, true);
    WhileModal run(dialog, [&] {
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());  // ATIVO in the statement, no name given
        EXPECT_TRUE(dialog.chkAtivos->isChecked());
        EXPECT_FALSE(dialog.chkInativos->isChecked());
        EXPECT_TRUE(dialog.cxGrid1->isColumnHidden(4));
        // NOME Contendo "": the names that are not null, active only.
        EXPECT_EQ(codes(dialog, 1), (std::vector<long long>{1, 2, 4, 5, 7, 8}));
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);  // both
        EXPECT_EQ(codes(dialog, 1), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);  // inactive only
        EXPECT_EQ(codes(dialog, 1), (std::vector<long long>{3, 6, 10}));
        EXPECT_NE(dialog.Query.sql().at(4).find(" AND \"ATIVO\" = 0 "), std::string::npos)
            << dialog.Query.sql().at(4);
        EXPECT_TRUE(messages.texts().isEmpty());
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);  // neither
        EXPECT_EQ(messages.texts(),
                  QStringList{QString::fromUtf8("Informe uma das situações, \"Ativo\" ou "
                                                "\"Inativo\" !")});
        EXPECT_EQ(messages.list().at(0).kind, base::UserInteraction::MessageKind::Information);
        EXPECT_EQ(codes(dialog, 1), (std::vector<long long>{3, 6, 10}));  // no search ran
        dialog.Word_Search->setText("silva");
        dialog.B_Localiza->click();
        EXPECT_EQ(messages.texts().size(), 2);
    });
    EXPECT_EQ(dialog.Open(), std::nullopt);
    EXPECT_TRUE(run.ran());
    // The next show resets the check boxes and searches with the value left in the box.
    request(kMulti, true);
    WhileModal again(dialog, [&] {
        EXPECT_TRUE(dialog.chkAtivos->isChecked());
        EXPECT_FALSE(dialog.chkInativos->isChecked());
        EXPECT_EQ(codes(dialog, 1), (std::vector<long long>{1}));  // "silva", active, shown
        EXPECT_TRUE(dialog.isVisible());
    });
    dialog.Open();
    EXPECT_TRUE(again.ran());
}

// What OK returns, by mode and by the rows in the result.
TEST_F(PesquisaGlobal5ReportTest, ResultLists) {
    const struct {
        const char* name;
        bool multi;
        int resultField;
        const char* typed;        // NOME Contendo, active and inactive rows
        std::vector<int> ticked;  // rows ticked by a click on their box
        std::vector<int> move;    // rows moved down before OK
        std::optional<QStringList> expected;
    } cases[] = {
        {"single: the current row's every column",
         false,
         1,
         "a",
         {},
         {1},
         QStringList{"2", "Maria Souza", "Rio de Janeiro"}},
        {"multi: one row, the whole row unticked",
         true,
         2,
         "maria",
         {},
         {},
         QStringList{"0", "2", "Maria Souza", "Rio de Janeiro", "1"}},
        {"multi: several rows, none ticked", true, 1, "a", {}, {}, QStringList{}},
        {"multi: the ticked rows' ResultField", true, 1, "a", {3, 0}, {}, QStringList{"1", "5"}},
        {"multi: ResultField 3 is CIDADE",
         true,
         3,
         "o",
         {1, 2},
         {},
         QStringList{"Rio de Janeiro", "CURITIBA"}},
        {"multi: untick again", true, 1, "a", {1, 1}, {}, QStringList{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request(kMulti, c.multi, c.resultField);
        if (!c.multi) request(kSingle, false);
        WhileModal run(dialog, [&] {
            dialog.Word_Search->clear();
            QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
            search(dialog, "NOME", "Contendo", c.typed);
            if (!dialog.isVisible()) return;  // one row: taken at once
            for (int row : c.ticked) tick(dialog, row);
            for (size_t i = 0; i < c.move.size(); ++i)
                QTest::keyClick(dialog.cxGrid1, Qt::Key_Down);
            dialog.B_OK->click();
        });
        EXPECT_EQ(dialog.Open(), c.expected);
        EXPECT_TRUE(run.ran());
        EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());  // reset after the list
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// Select all, clear and invert touch every row of the result and only those; a click on a tick box
// or the space bar turns one; ticks live in the query's cache and never reach the database.
TEST_F(PesquisaGlobal5ReportTest, SelectAllClearInvert) {
    db.run("create table marca (sel number(1), codigo number(5), nome varchar2(20))");
    for (int i = 1; i <= 5; ++i)
        db.run("insert into marca (sel, codigo, nome) values (0, :c, :n)",
               {{"C", engine::Value::fromInteger(i)},
                {"N", engine::Value::fromText("M" + std::to_string(i))}});
    const QString sql = "select sel, codigo, nome from marca order by codigo";
    const struct {
        const char* name;
        std::vector<const char*> steps;  // "all", "none", "invert", "tick:N", "filter:X"
        QStringList expected;
    } cases[] = {
        {"select all", {"all"}, {"1", "2", "3", "4", "5"}},
        {"select all, then clear", {"all", "none"}, {}},
        {"one ticked, inverted", {"tick:1", "invert"}, {"1", "3", "4", "5"}},
        {"inverted twice", {"tick:4", "invert", "invert"}, {"5"}},
        {"only the rows of the result", {"filter:Iniciado:M", "all"}, {"1", "2", "3", "4", "5"}},
        {"filtered, then all", {"filter:>=:M4", "all"}, {"4", "5"}},
        {"the space bar on the current row", {"filter:Contendo:", "space"}, {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request(sql, true, 1);
        dialog.parametrosPesquisa.DefaultField = 2;  // NOME
        WhileModal run(dialog, [&] {
            EXPECT_FALSE(dialog.pnlAtivo->isVisible());
            EXPECT_TRUE(dialog.pnlMultiplasSelecao->isVisible());
            for (const char* step : c.steps) {
                const QString s = QString::fromUtf8(step);
                if (s == "all") dialog.b_SelecionarTodos->click();
                if (s == "none") dialog.b_DesmarcarTodos->click();
                if (s == "invert") dialog.b_InverterSelecao->click();
                if (s.startsWith("tick:")) tick(dialog, s.mid(5).toInt());
                if (s == "space") QTest::keyClick(dialog.cxGrid1, Qt::Key_Space);
                if (s.startsWith("filter:")) {
                    const QStringList p = s.split(':');
                    search(dialog, "NOME", p[1].toUtf8().constData(), p[2].toUtf8().constData());
                }
            }
            dialog.B_OK->click();
        });
        EXPECT_EQ(dialog.Open(), std::optional<QStringList>(c.expected));
        EXPECT_TRUE(run.ran());
    }
    // Nothing ticked in the table itself.
    EXPECT_EQ(db.rows("select count(*) from marca where sel <> 0")[0][0].asInteger(), 0);
    EXPECT_EQ(db.count("marca"), 5);
}

// Buttons on an empty result do nothing; the current row stays where it was.
TEST_F(PesquisaGlobal5ReportTest, TickButtonsKeepTheCurrentRow) {
    request(kMulti, true, 1);
    WhileModal run(dialog, [&] {
        QTest::keyClick(dialog.cxGrid1, Qt::Key_Down);
        QTest::keyClick(dialog.cxGrid1, Qt::Key_Down);
        EXPECT_EQ(dialog.currentRow(), 2);
        dialog.b_SelecionarTodos->click();
        EXPECT_EQ(dialog.currentRow(), 2);
        search(dialog, "NOME", "Contendo", "nenhum");
        dialog.b_SelecionarTodos->click();
        dialog.b_InverterSelecao->click();
        EXPECT_EQ(dialog.model()->rowCount(), 0);
        dialog.B_OK->click();
    });
    EXPECT_EQ(dialog.Open(), std::optional<QStringList>(QStringList{}));
}

// A double click ticks the row first, then accepts.
TEST_F(PesquisaGlobal5ReportTest, DoubleClickTicksAndAccepts) {
    request(kMulti, true, 2);
    WhileModal run(dialog, [&] {
        tick(dialog, 0);
        const QRect cell = dialog.cxGrid1->visualRect(dialog.model()->index(2, 2));
        QTest::mouseClick(dialog.cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(dialog.cxGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    // Active rows shown: 1, 2, 4, ...; rows 0 and 2 ticked.
    EXPECT_EQ(dialog.Open(), std::optional<QStringList>(QStringList{"JOSÉ DA SILVA", "O'BRIEN"}));
    EXPECT_FALSE(run.leftOpen());
}

// Cancelling gives nothing and resets the request; a single row found while showing is shown, not
// taken; DefaultField counts neither SEL nor the active flag.
TEST_F(PesquisaGlobal5ReportTest, CancelDefaultsAndTheFirstSearch) {
    const struct {
        int defaultField;
        const char* offered;
    } fields[] = {{1, "CODIGO"}, {2, "NOME"}, {3, "CIDADE"}, {4, ""}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.defaultField);
        request(kMulti, true);
        dialog.parametrosPesquisa.DefaultField = f.defaultField;
        dialog.parametrosPesquisa.DefaultOperator = 1;
        dialog.parametrosPesquisa.nomeCampoAtivo = "ATIVO";
        WhileModal run(dialog, [&] {
            EXPECT_EQ(dialog.ComboBox1->currentText(), f.offered);
            EXPECT_EQ(dialog.ComboBox1->count(), 3);
            EXPECT_EQ(dialog.ComboBox2->currentData().toString(), "Iniciado");
            QTest::keyClick(dialog.Word_Search, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.Open(), std::nullopt);
        EXPECT_FALSE(run.leftOpen());
        EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
        EXPECT_TRUE(dialog.parametrosPesquisa.nomeCampoAtivo.isEmpty());
        EXPECT_EQ(dialog.parametrosPesquisa.DefaultField, 2);
    }
    // One row at show time: the dialog opens with it.
    request("select 0 sel, codigo, nome from pessoa where codigo = 7", true);
    WhileModal one(dialog, [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(codes(dialog, 1), (std::vector<long long>{7}));
        dialog.B_OK->click();
    });
    EXPECT_EQ(dialog.Open(), std::optional<QStringList>(QStringList{"0", "7", "ASPAS \"DUPLAS\""}));
    EXPECT_TRUE(one.ran());
}

// ATIVO anywhere in the statement turns the filter on: a table name, a word inside another word.
// Without such a column, or with an active-flag or SEL column the statement lacks, the request
// fails with a message before the dialog shows.
TEST_F(PesquisaGlobal5ReportTest, ActiveFlagAndSelColumnsAreChecked) {
    db.run("create table bem_ativo (codigo number(5), descricao varchar2(30), ativo number(1))");
    db.run("insert into bem_ativo values (1, 'TORNO', 1)");
    db.run("insert into bem_ativo values (2, 'PRENSA', 0)");
    request("select 0 sel, b.codigo, b.descricao, b.ativo from bem_ativo b", true);
    WhileModal run(dialog, [&] {
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        EXPECT_EQ(codes(dialog, 1), (std::vector<long long>{1}));
    });
    dialog.Open();
    EXPECT_TRUE(run.ran());

    const struct {
        QString sql;
        bool multi;
        QString activeName;
        QString message;
    } failing[] = {
        {"select codigo, descricao from bem_ativo", false, "",
         "A coluna de situação \"ATIVO\" não é uma coluna da pesquisa."},
        {"select codigo, nome from pessoa where cidade <> 'INATIVO'", false, "",
         "A coluna de situação \"ATIVO\" não é uma coluna da pesquisa."},
        {kSingle, false, "SITUACAO\" = 1 or \"X",
         "A coluna de situação \"SITUACAO\" = 1 or \"X\" não é uma coluna da pesquisa."},
        {kSingle, true, "", "A coluna de marcação \"SEL\" não é uma coluna da pesquisa."},
        {"select codigo from tabela_que_nao_existe", false, "", "ORA-00942"},
    };
    for (const auto& f : failing) {
        SCOPED_TRACE(f.sql.toStdString());
        const int before = static_cast<int>(messages.list().size());
        request(f.sql, f.multi);
        dialog.parametrosPesquisa.nomeCampoAtivo = f.activeName;
        WhileModal never(dialog, [] {});
        EXPECT_EQ(dialog.Open(), std::nullopt);
        EXPECT_FALSE(never.ran());
        ASSERT_EQ(static_cast<int>(messages.list().size()), before + 1);
        EXPECT_TRUE(messages.texts().back().contains(f.message))
            << messages.texts().back().toStdString();
        EXPECT_TRUE(dialog.parametrosPesquisa.Sql.isEmpty());
        EXPECT_FALSE(dialog.Query.active());
    }
    EXPECT_EQ(db.count("pessoa"), 10);
}

// Cell colours: the selected row white on dark blue; inactive rows red while the filter is on;
// every row black with the filter off.
TEST_F(PesquisaGlobal5ReportTest, CellColours) {
    const QColor blue(10, 36, 106);
    request(kMulti, true);
    WhileModal on(dialog, [&] {
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);  // codes 1..8, 10
        const auto selected = dialog.cxGrid1DBTableView1CustomDrawCell(0, true);
        EXPECT_EQ(selected.text, QColor(Qt::white));
        EXPECT_EQ(selected.background, blue);
        EXPECT_EQ(dialog.cxGrid1DBTableView1CustomDrawCell(0, false).text, QColor(Qt::black));
        EXPECT_EQ(dialog.cxGrid1DBTableView1CustomDrawCell(2, false).text, QColor(Qt::red));
        EXPECT_EQ(dialog.cxGrid1DBTableView1CustomDrawCell(5, false).text, QColor(Qt::red));
        EXPECT_EQ(dialog.cxGrid1DBTableView1CustomDrawCell(8, false).text, QColor(Qt::red));
        EXPECT_EQ(dialog.cxGrid1DBTableView1CustomDrawCell(1, false).text, QColor(Qt::black));
    });
    dialog.Open();
    request(kSingle, false);
    WhileModal off(dialog, [&] {
        EXPECT_FALSE(dialog.activeFilter());
        for (int row = 0; row < dialog.model()->rowCount(); ++row)
            EXPECT_EQ(dialog.cxGrid1DBTableView1CustomDrawCell(row, false).text, QColor(Qt::black));
    });
    dialog.Open();
    EXPECT_TRUE(on.ran());
    EXPECT_TRUE(off.ran());
}

// Typed quotes, wildcards and SQL words are searched for as characters; a single match is
// taken at once; nothing changes in the database.
TEST_F(PesquisaGlobal5ReportTest, TypedValuesAreSearchedForAsCharacters) {
    const struct {
        const char* typed;
        std::optional<QStringList> result;
    } cases[] = {
        {"' or 1=1 --", QStringList{"10", "TESTE ' OR 1=1 --", "GOIÂNIA", "0"}},
        {"%", QStringList{"5", "100% ALGODÃO", "RECIFE", "1"}},
        {"_", QStringList{"6", "A_B COMÉRCIO", "NATAL", "0"}},
        {"\"", QStringList{"7", "ASPAS \"DUPLAS\"", "SALVADOR", "1"}},
        {"; delete from pessoa", QStringList{"8", "X; DELETE FROM PESSOA", "BELÉM", "1"}},
        {"'", std::nullopt},  // two rows: the dialog stays, then is cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        request("select codigo, nome, cidade, ativo from pessoa order by codigo", false);
        WhileModal run(dialog, [&] {
            dialog.Word_Search->clear();
            QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
            search(dialog, "NOME", "Contendo", c.typed);
        });
        EXPECT_EQ(dialog.Open(), c.result);
        EXPECT_EQ(run.leftOpen(), !c.result.has_value());
    }
    EXPECT_EQ(db.count("pessoa"), 10);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
}

// In Spanish the message box of the dialog takes the module's Spanish caption, while the dialog's
// own texts, which have no translations, read the same as in Portuguese.
TEST_F(PesquisaGlobal5ReportTest, SpanishSession) {
    host::LanguageDispatcher language;
    language.setActiveLanguage(host::LanguageDispatcher::kSpanish);
    request(kMulti, true);
    WhileModal run(dialog, [&] {
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);  // neither
        ASSERT_EQ(messages.list().size(), 1u);
        EXPECT_EQ(messages.list().at(0).title, QString::fromUtf8("Información"));
        EXPECT_EQ(messages.list().at(0).text,
                  QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        EXPECT_EQ(dialog.chkAtivos->text(), QStringLiteral("Ativos"));
        EXPECT_EQ(dialog.B_Localiza->text(), QStringLiteral("&Localizar"));
    });
    dialog.Open();
    EXPECT_TRUE(run.ran());
    language.setActiveLanguage(host::LanguageDispatcher::kPortuguese);
    request(kMulti, true);
    WhileModal again(dialog, [&] {
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);
        ASSERT_EQ(messages.list().size(), 2u);
        EXPECT_EQ(messages.list().at(1).title, QStringLiteral("Information"));
    });
    dialog.Open();
    EXPECT_TRUE(again.ran());
}

}  // namespace
