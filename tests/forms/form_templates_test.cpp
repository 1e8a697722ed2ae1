/*
 * Checks the form templates: the fixed or resizable windows and the toolbar buttons with their
 * positions, captions and hints, then the keyboard and mouse behaviour a descendant inherits.
 * SampleConsult plays the descendant: it overrides the close and search handlers to count calls
 * before or after delegating to the template, and binds its grid's title clicks to the template.
 * Title clicks rewrite the ORDER BY part of the query's statement and reopen the query under a
 * wait cursor; a failing reopen reaches the module's handler, which RecordingGuard records in
 * `seen`. The fixture creates a small `cliente` table whose insertion order differs from its
 * alphabetical order.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>
#include <string>
#include <vector>

#include "../report/report_fixtures.h"
#include "engine/query.h"
#include "forms/consult_form5.h"
#include "forms/data_grid.h"
#include "forms/global_form5.h"
#include "forms/query_model.h"
#include "forms/single_form5.h"
#include "recording_dialogs.h"
#include "recording_guard.h"

namespace {

// A consultation screen as a descendant builds one: an edit, a memo and a grid over a query
// below the toolbar strip, its own close and search handlers calling the template's first.
class SampleConsult : public TF_Consult_Form5 {
public:
    // The query is opened before the model is built over it; the controls start at y 45, below the
    // template's 37-pixel toolbar strip.
    explicit SampleConsult(const std::vector<std::string>& statement) {
        setWindowTitle("Consulta de teste");
        setClientSize(600, 400);
        Edt_Nome = new QLineEdit(this);
        Edt_Nome->setGeometry(8, 45, 200, 21);
        Memo = new QPlainTextEdit(this);
        Memo->setGeometry(8, 72, 200, 60);
        for (const auto& line : statement) Q_Consulta.addSql(line);
        Q_Consulta.open();
        DS_Consulta = std::make_unique<QueryModel>(Q_Consulta);
        Grid = new DataGrid(this);
        Grid->setGeometry(8, 140, 580, 250);
        Grid->setDataSource(DS_Consulta.get());
        // Connects the grid's header clicks to the template, which reorders the query by the
        // clicked column's field.
        bindTitleClicks(Grid);
    }
    void B_SairClick(QObject* Sender) override {
        // Counted before delegating, so the count shows that Escape took this same close path.
        ++sairClicks;
        TF_Consult_Form5::B_SairClick(Sender);
    }
    void B_LocalizaClick(QObject* Sender) override {
        TF_Consult_Form5::B_LocalizaClick(Sender);
        // Read right after the template's handler, so it captures the focus the search starts
        // with.
        focusAtSearch = focusWidget();
        ++searches;
    }
    // The query's rows as the grid shows them, column `column`.
    std::vector<std::string> shown(int column) {
        std::vector<std::string> out;
        for (int r = 0; r < DS_Consulta->recordCount(); ++r)
            out.push_back(DS_Consulta->index(r, column).data().toString().toStdString());
        return out;
    }

    engine::Query Q_Consulta{"Data_Base"};
    std::unique_ptr<QueryModel> DS_Consulta;
    QLineEdit* Edt_Nome;
    QPlainTextEdit* Memo;
    DataGrid* Grid;
    int sairClicks = 0;
    int searches = 0;
    // Starts at a non-null address that is never dereferenced, so a null value can only come from
    // the handler having run with nothing focused.
    QWidget* focusAtSearch = reinterpret_cast<QWidget*>(1);
};

class FormTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec("CREATE TABLE cliente (codigo INTEGER, nome TEXT)");
        // Inserted out of name order: sorting by nome gives ANA (2), BEATRIZ (3), CARLOS (1).
        db.exec("INSERT INTO cliente VALUES (1, 'CARLOS'), (2, 'ANA'), (3, 'BEATRIZ')");
    }
    // Waits until the window is also active, since focus changes and key presses need the active
    // window.
    void showForm(SampleConsult& form) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    testing_report::ScratchDatabase db;
    ScopedDialogs dialogs;
    // Collects each failure that reaches the module's error handler, in `seen`.
    RecordingGuard guard;
};

const std::vector<std::string> kPlain = {"select codigo, nome", "  from cliente"};

TEST(FormTemplates, WindowsToolbarsAndButtons) {
    TF_Global_Form5 global;
    EXPECT_EQ(global.windowTitle(), QString::fromUtf8("<Inserir um Título>"));
    EXPECT_EQ(global.size(), QSize(398, 210));
    // Equal minimum and maximum sizes make the window fixed-size.
    EXPECT_EQ(global.minimumSize(), global.maximumSize());  // single fixed border

    TF_Single_Form5 single;
    EXPECT_NE(single.minimumSize(), single.maximumSize());  // resizable
    EXPECT_TRUE(single.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(single.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(single.B_Sair->geometry(), QRect(1, 0, 65, 26));
    EXPECT_EQ(single.B_Sair->text(), "&Sair");
    EXPECT_EQ(single.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_EQ(single.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));

    TF_Consult_Form5 consult;
    consult.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&consult));
    EXPECT_EQ(consult.windowTitle(), "F_Consult_Form5");
    EXPECT_TRUE(consult.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(consult.B_Sair->toolTip(), "Fechar a janela");
    EXPECT_EQ(consult.Panel_ToolBar->height(), 37);
    EXPECT_EQ(consult.ToolBar1->geometry(), QRect(0, 5, consult.width(), 30));
    struct Button {
        QToolButton* button;
        int left;
        const char* caption;
        const char* hint;
        bool visible;
    };
    // Buttons sit 65 pixels apart from x 74, right after the close button; Gráfico keeps its place
    // but is hidden.
    const Button table[] = {
        {consult.B_Localiza, 74, "&Localizar", "", true},  // its hint is not shown
        {consult.b_detalhe, 139, "&Detalhes", "Exibir detalhes do item selecionado", true},
        {consult.b_imprime, 204, "&Imprime", "Imprimir os dados da consulta", true},
        {consult.b_grafico, 269, "&Gráfico", "Exibir o gráfico da consulta", false},
    };
    for (const auto& b : table) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->geometry(), QRect(b.left, 0, 65, 26));
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->isVisible(), b.visible);
    }
    // Localizar keeps its text in the "hint" property while its tooltip stays empty.
    EXPECT_EQ(consult.B_Localiza->property("hint").toString(), "Localiza um registro");
}

TEST_F(FormTemplatesTest, EnterMovesOnFromAnEditReachesAMemoAndWrapsTheGridColumns) {
    SampleConsult form(kPlain);
    showForm(form);
    int returns = 0;
    QObject::connect(form.Edt_Nome, &QLineEdit::returnPressed, [&] { ++returns; });
    form.Edt_Nome->setFocus();
    QTRY_VERIFY(form.Edt_Nome->hasFocus());
    // Enter in an edit moves the focus to the next control, the memo, before the edit handles the
    // key.
    QTest::keyClick(form.Edt_Nome, Qt::Key_Return);
    EXPECT_TRUE(form.Memo->hasFocus());
    EXPECT_EQ(returns, 0);  // the edit never saw the Enter

    QTest::keyClicks(form.Memo, "um");
    // In a memo Enter stays a line break.
    QTest::keyClick(form.Memo, Qt::Key_Return);
    QTest::keyClicks(form.Memo, "dois");
    EXPECT_EQ(form.Memo->toPlainText(), "um\ndois");

    form.Grid->setFocus();
    QTRY_VERIFY(form.Grid->hasFocus());
    ASSERT_EQ(form.Grid->fieldCount(), 2);
    form.Grid->setSelectedIndex(1);  // the last column
    // From the last column Return wraps to column 0; the keypad Enter then advances to column 1,
    // and the focus stays in the grid.
    QTest::keyClick(form.Grid, Qt::Key_Return);
    EXPECT_EQ(form.Grid->selectedIndex(), 0);
    QTest::keyClick(form.Grid, Qt::Key_Enter);
    EXPECT_EQ(form.Grid->selectedIndex(), 1);
    EXPECT_TRUE(form.Grid->hasFocus());
}

TEST_F(FormTemplatesTest, EscapeClosesADescendantAsItsCloseButtonDoes) {
    struct Case {
        const char* name;
        std::function<QWidget*(SampleConsult&)> focus;
    };
    const Case cases[] = {
        {"edit", [](SampleConsult& f) -> QWidget* { return f.Edt_Nome; }},
        {"memo", [](SampleConsult& f) -> QWidget* { return f.Memo; }},
        {"grid", [](SampleConsult& f) -> QWidget* { return f.Grid; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleConsult form(kPlain);
        int result = -1;
        // A modal run, as the module runs its screens; Escape is pressed from inside it.
        QTimer::singleShot(0, [&] {
            QWidget* target = c.focus(form);
            target->setFocus();
            (void)QTest::qWaitFor([&] { return target->hasFocus(); }, 2000);
            QTest::keyClick(target, Qt::Key_Escape);
        });
        // Escape ends the modal run with Rejected, the result a closed screen returns here.
        result = form.exec();
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(form.sairClicks, 1);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST_F(FormTemplatesTest, LocalizaTakesTheFocusAwayBeforeTheSearch) {
    SampleConsult form(kPlain);
    showForm(form);
    form.Edt_Nome->setFocus();
    QTRY_VERIFY(form.Edt_Nome->hasFocus());
    QTest::mouseClick(form.B_Localiza, Qt::LeftButton);
    EXPECT_EQ(form.searches, 1);
    // Null means the template cleared the focus before its search ran.
    EXPECT_EQ(form.focusAtSearch, nullptr);
}

TEST_F(FormTemplatesTest, TitleClicksReorderByTheQuotedFieldKeepingTheMarkerLayout) {
    struct Click {
        int column;
        std::vector<std::string> sql;   // the statement afterwards
        std::vector<std::string> rows;  // column 0 as shown afterwards
    };
    struct Case {
        const char* name;
        std::vector<std::string> statement;
        std::vector<Click> clicks;
    };
    const Case cases[] = {
        {"without markers: three lines added, then only the last two replaced",
         kPlain,
         {{1,
           {"select codigo, nome", "  from cliente", "/* Clausula WHERE */",
            "/* Clausula ORDER BY */", "ORDER BY \"NOME\""},
           {"2", "3", "1"}},  // ANA, BEATRIZ, CARLOS
          {0,
           {"select codigo, nome", "  from cliente", "/* Clausula WHERE */",
            "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""},
           {"1", "2", "3"}},
          // The same title again: the same order again, always ascending.
          {0,
           {"select codigo, nome", "  from cliente", "/* Clausula WHERE */",
            "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""},
           {"1", "2", "3"}}}},
        {"with markers and a filter: the filter stays",
         {"select codigo, nome", "  from cliente", "/* Clausula WHERE */", " where codigo > 1",
          "/* Clausula ORDER BY */", "order by codigo desc"},
         {{1,
           {"select codigo, nome", "  from cliente", "/* Clausula WHERE */", " where codigo > 1",
            "/* Clausula ORDER BY */", "ORDER BY \"NOME\""},
           {"2", "3"}}}},
        {"a marker on the first line counts as none",
         {"/* Clausula ORDER BY */ select codigo, nome", "  from cliente"},
         {{1,
           {"/* Clausula ORDER BY */ select codigo, nome", "  from cliente", "/* Clausula WHERE */",
            "/* Clausula ORDER BY */", "ORDER BY \"NOME\""},
           {"2", "3", "1"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SampleConsult form(c.statement);
        showForm(form);
        bool waitCursorWhileOpening = false;
        // Records whether a wait cursor was in place while the query reopened; reset before each
        // click.
        form.Q_Consulta.setAfterOpen([&](engine::Query&) {
            waitCursorWhileOpening = QApplication::overrideCursor() &&
                                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        for (const auto& click : c.clicks) {
            waitCursorWhileOpening = false;
            // A click on the column's title.
            QHeaderView* header = form.Grid->horizontalHeader();
            // Five pixels into the section, so the click lands on that column's title.
            const int x = header->sectionViewportPosition(click.column) + 5;
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
            EXPECT_EQ(form.Q_Consulta.sql(), click.sql);
            EXPECT_TRUE(form.Q_Consulta.active());
            EXPECT_EQ(form.shown(0), click.rows);
            EXPECT_TRUE(waitCursorWhileOpening);
            // The override cursor is gone once the reopen finishes.
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        }
        // The streamed message is evaluated only on failure, so `front()` is read only when `seen`
        // has entries.
        EXPECT_TRUE(guard.seen.empty()) << guard.seen.front();
    }
}

TEST_F(FormTemplatesTest, AFailingReopenReachesTheHandlerAndRestoresTheCursor) {
    // Columns whose field the server does not know; the second holds a double quote, which the
    // ordering line doubles inside the quoted name.
    struct Case {
        const char* field;
        const char* orderBy;
    };
    const Case cases[] = {
        {"SUMIDO", "ORDER BY \"SUMIDO\""},
        {"NO\"ME", "ORDER BY \"NO\"\"ME\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        guard.seen.clear();
        SampleConsult form(kPlain);
        // Column 1 now names a field the table lacks, so reordering by it fails when the query
        // reopens.
        form.DS_Consulta->setColumns({{"Código", "CODIGO"}, {"Outro", c.field}});
        showForm(form);
        // A first successful click adds the marker lines, so the failing one below only replaces
        // the ordering line.
        form.CliqueTitulo(form.Grid, 0);
        ASSERT_TRUE(form.Q_Consulta.active());
        // Called directly, the exception reaches the test instead of the handler.
        EXPECT_THROW(form.CliqueTitulo(form.Grid, 1), std::exception);
        // The statement keeps its new lines and the query stays closed.
        const std::vector<std::string> expected = {"select codigo, nome", "  from cliente",
                                                   "/* Clausula WHERE */",
                                                   "/* Clausula ORDER BY */", c.orderBy};
        EXPECT_EQ(form.Q_Consulta.sql(), expected);
        EXPECT_FALSE(form.Q_Consulta.active());
        // The model shows no rows while its query is closed.
        EXPECT_EQ(form.DS_Consulta->rowCount(), 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Through a title click the failure goes to the module's handler.
        QHeaderView* header = form.Grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 5, 5));
        // A title click on the same column fails again, and this time the handler records exactly
        // one failure.
        EXPECT_EQ(guard.seen.size(), 1u);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

}  // namespace
