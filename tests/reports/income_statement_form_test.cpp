// The income statement's form, run routine and printed layout over the hand-computed fixture
// (income_statement_fixture.sql; the figures are worked out in statements_test.cpp).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "engine/date_time.h"
#include "engine/query.h"
#include "forms/preview.h"
#include "host/module_registry.h"
#include "report/document_text.h"
#include "report/report_layout.h"
#include "report/report_viewer.h"
#include "report_database.h"
#include "reports/batch_registry.h"
#include "reports/demonstrativo_resultado_exercicio.h"
#include "scripted_dialogs.h"

namespace {

using Form = TF_RDemonstrativoResultadoExercicio;

// A fixed print time, so the footer of every rendered page reads "01/04/2024 10:30" whatever day
// the tests run.
const double kPrintTime = engine::DateTime::fromCivil({2024, 4, 1, 10, 30, 0, 0});

// Each test starts with the Brazilian Portuguese locale and session company 1. TearDown puts
// company 1 back because the database from incomeStatementDatabase() is shared by the whole
// program, and several tests switch it to 2, 3 or null.
class IncomeStatementForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected texts use Brazilian formats (1.250,00, 36,04, 15/03/2024), and the default
        // locale is set before any form is made.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        incomeStatementDatabase().setCurrentCompany(engine::Value::fromFloat(1));
    }
    void TearDown() override {
        // Runs even when the test fails, so a company left at 3 or null cannot leak into the next
        // test.
        incomeStatementDatabase().setCurrentCompany(engine::Value::fromFloat(1));
    }

    // The report as the run routine hands it over, laid out without a window.
    static std::shared_ptr<report::Document> render(int company, int year, int month, int day,
                                                    bool costObjects) {
        // The form is never shown: batchSelect takes the company, the base date as a day count and
        // the breakdown flag, and batchRun hands over the finished report. If batchRun never calls
        // back, doc stays null.
        Form form;
        form.batchSelect({company, ReportDatabase::day(year, month, day), costObjects});
        std::shared_ptr<report::Document> doc;
        // The layout runs inside the callback, while the report it reads is still alive; doc is
        // captured by reference to carry the result out.
        form.batchRun([&](report::Report& r) {
            report::ReportLayout layout(r);
            layout.setPrintDateTime(kPrintTime);
            doc = layout.run();
        });
        return doc;
    }
    static QStringList lines(const report::Document& doc) {
        // Splitting on newlines leaves a "\f" line at the end of each page and a final empty
        // string after the last newline, as the full-page expectation shows.
        return report::DocumentText::toPlainText(doc).split(QLatin1Char('\n'));
    }
    // The lines from the one that starts with `first` up to the one before `end`.
    static QStringList section(const QStringList& all, const QString& first, const QString& end) {
        // `first` must equal a whole line, while `end` only has to begin one. Example:
        // section(all, "DEMONSTRATIVO DE DESPESAS", "KALVORIN") stops just before the footer line
        // "KALVORIN Software…".
        const auto from = all.indexOf(first);
        // The scan starts on the heading line itself, so a `first` that also starts with `end`
        // gives an empty result. An `end` that never appears runs `to` to all.size() and returns
        // the rest.
        qsizetype to = from;
        while (to >= 0 && to < all.size() && !all[to].startsWith(end)) ++to;
        // When `first` is missing, from is -1 and the loop never runs; the guard returns an empty
        // list instead of calling mid with -1.
        return from < 0 ? QStringList() : all.mid(from, to - from);
    }
};

// The module registry's factory must build this very form class with its Portuguese title, and the
// batch code "ctb003" must map to the same report form.
TEST_F(IncomeStatementForm, RegisteredForItsExportAndForBatchRendering) {
    const auto& factory =
        host::ModuleRegistry::reportFormFactory(host::ReportForm::DemonstrativoResultadoExercicio);
    ASSERT_TRUE(factory);
    // No parent is given, so the unique_ptr is the form's only owner and deletes it at the end of
    // the test.
    std::unique_ptr<QWidget> form(factory(nullptr));
    EXPECT_NE(dynamic_cast<Form*>(form.get()), nullptr);
    EXPECT_EQ(form->windowTitle(), "Demonstrativo do Resultado do Exercício");
    EXPECT_EQ(reports::BatchRegistry::find(QStringLiteral("ctb003")),
              host::ReportForm::DemonstrativoResultadoExercicio);
}

TEST_F(IncomeStatementForm, ShowingPreparesTodayTheCompanyListAndTheSessionsCompany) {
    // Set before the form is shown, so the preselected company is read from the session when the
    // form appears.
    incomeStatementDatabase().setCurrentCompany(engine::Value::fromFloat(2));
    Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Edt_DataBase->date(), QDate::currentDate());
    EXPECT_EQ(form.Edt_DataBase->text(), QDate::currentDate().toString("dd/MM/yyyy"));
    ASSERT_EQ(form.cbxEmpresa->count(), 2);  // company 3 is not the user's
    // Each item shows the code as a blank and two digits in parentheses, followed by the company
    // name.
    EXPECT_EQ(form.cbxEmpresa->itemText(0), "( 01) ALFA INDÚSTRIA LTDA");
    EXPECT_EQ(form.cbxEmpresa->currentText(), "( 02) BETA COMÉRCIO LTDA");
    EXPECT_EQ(form.empresaKey().asFloat(), 2);
    EXPECT_FALSE(form.ChkBxQuebrarObjetoCusto->isChecked());
    // Choosing another company in the list changes the key.
    form.cbxEmpresa->setFocus();
    // Up from company 2's row (index 1) selects index 0, and empresaKey follows the current item
    // to 1.
    QTest::keyClick(form.cbxEmpresa, Qt::Key_Up);
    EXPECT_EQ(form.empresaKey().asFloat(), 1);
    // Tab order: company, date, check box (Enter moves on as Tab does between controls; Tab
    // inside the date edit walks its day, month and year first).
    form.activateWindow();
    // The focus checks below read QApplication::focusWidget, so the test waits until the window is
    // active before it presses Tab.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.cbxEmpresa->setFocus();
    QTest::keyClick(form.cbxEmpresa, Qt::Key_Tab);
    // Tab may land in a child of the date edit rather than on the edit itself, so either case is
    // accepted.
    EXPECT_TRUE(form.Edt_DataBase->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form.Edt_DataBase);
    // Return is pressed on whatever widget holds focus inside the date edit; it moves focus on to
    // the check box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.ChkBxQuebrarObjetoCusto);
}

TEST_F(IncomeStatementForm, ASessionCompanyOutsideTheListIsRefusedBeforeAnyQuery) {
    // The header would name the list's row, not the company of the figures: the run refuses.
    incomeStatementDatabase().setCurrentCompany(engine::Value::fromFloat(3));
    ScopedScriptedDialogs seam;
    Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Company 3 is not listed, so the combo box has no current item while empresaKey still reports
    // the session's 3.
    EXPECT_EQ(form.cbxEmpresa->currentIndex(), -1);
    EXPECT_EQ(form.cbxEmpresa->currentText(), "");
    EXPECT_EQ(form.empresaKey().asFloat(), 3);
    // The click shows exactly one warning; the report query is never opened and no preview window
    // is made.
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(seam.dialogs->messages.size(), 1u);
    EXPECT_EQ(seam.dialogs->messages[0].kind, base::UserInteraction::MessageKind::Warning);
    EXPECT_EQ(seam.dialogs->messages[0].text,
              "A empresa 3 não está entre as empresas que você pode consultar. Selecione uma "
              "empresa da lista.");
    EXPECT_FALSE(form.Qr_Relatorio->active());
    EXPECT_EQ(F_Preview, nullptr);
    // Without a session company at all.
    incomeStatementDatabase().setCurrentCompany(engine::Value());
    Form none;
    none.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&none));
    // Imprime refuses in the same way: the company message is shown and the print dialog count
    // stays 0.
    QTest::mouseClick(none.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(seam.dialogs->texts().last(), "Selecione a empresa do relatório.");
    EXPECT_EQ(seam.dialogs->printDialogs, 0);
    // Checks the first form, which must stay visible after its refused run.
    EXPECT_TRUE(form.isVisible()) << "the form stays open";
}

TEST_F(IncomeStatementForm, NoStatementDataShowsTheMessageAndStopsSilentlyEveryTime) {
    ScopedScriptedDialogs seam;
    Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Company 2 in January: one expense, but no stock, purchase or sales row.
    form.cbxEmpresa->setFocus();
    // SetUp left company 1 selected, so Down selects index 1, company 2.
    QTest::keyClick(form.cbxEmpresa, Qt::Key_Down);
    ASSERT_EQ(form.empresaKey().asFloat(), 2);
    form.Edt_DataBase->setDate(QDate(2024, 1, 31));
    // Two clicks in a row must each show the message once, so nothing from the first run changes
    // the second.
    for (int click = 1; click <= 2; ++click) {
        QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
        ASSERT_EQ(seam.dialogs->messages.size(), static_cast<std::size_t>(click));
        EXPECT_EQ(seam.dialogs->messages.back().kind,
                  base::UserInteraction::MessageKind::Information);
        EXPECT_EQ(seam.dialogs->messages.back().text,
                  "Atenção! Não há dados para a Impressão do Relatório para os parâmetros "
                  "informados!.");
    }
    EXPECT_FALSE(form.Qr_DespesaContabil->active()) << "the run stopped at the first query";
    EXPECT_EQ(F_Preview, nullptr);
    // BotaoClicado is still false after both refused runs.
    EXPECT_FALSE(form.BotaoClicado);
}

// The click on Visualiza does not return while the preview is open, so a 10 ms timer polls during
// it: it waits for the preview, keeps its document and closes it.
TEST_F(IncomeStatementForm, VisualizaPreviewsInAWindowReleasedAfterwards) {
    ScopedScriptedDialogs seam;
    Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Edt_DataBase->setDate(QDate(2024, 3, 15));
    std::shared_ptr<const report::Document> shown;
    bool closing = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // `closing` makes the closing happen only once, even if further ticks arrive before the
        // click returns.
        if (closing || !F_Preview || !F_Preview->isVisible()) return;
        // Waits for at least one page, but only up to 30000 ms, so a preview that never paginates
        // is still closed and the test fails on its checks instead of hanging.
        if (F_Preview->ppViewer1->pageCount() == 0 && waited.elapsed() < 30000) return;
        closing = true;
        shown = F_Preview->ppViewer1->document();
        EXPECT_EQ(F_Preview->parentWidget(), &form) << "the preview belongs to the form";
        F_Preview->close();
    });
    poll.start();
    QTest::mouseClick(form.B_Visualiza, Qt::LeftButton);
    // The poll stops right after the click, so the test relies on the click returning only once
    // the preview has closed.
    poll.stop();
    ASSERT_TRUE(shown);
    // F_Preview is reset to null when the preview closes.
    EXPECT_EQ(F_Preview, nullptr) << "released when the preview closed";
    EXPECT_EQ(form.ppReport->deviceType, "Screen");
    EXPECT_TRUE(seam.dialogs->messages.empty());
    EXPECT_EQ(seam.dialogs->printDialogs, 0);
    const QStringList text = lines(*shown);
    EXPECT_EQ(text.filter("LUCRO LIQUIDO\t450,50").size(), 1);
}

TEST_F(IncomeStatementForm, ImprimePrintsThroughThePrintDialogWithoutAPreview) {
    ScopedScriptedDialogs seam;
    QTemporaryDir dir;
    // With printFile set, the scripted dialog accepts and points the printer at a PDF in the
    // temporary directory, which is removed with `dir`.
    seam.dialogs->printFile = dir.filePath("printed.pdf");
    Form form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Edt_DataBase->setDate(QDate(2024, 3, 15));
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(seam.dialogs->printDialogs, 1);
    EXPECT_TRUE(seam.dialogs->lastAllowPrintToFile) << "printing to a file is offered";
    EXPECT_EQ(form.ppReport->deviceType, "Printer");
    // More than 1000 bytes shows that real output reached the file, not just an empty one.
    EXPECT_GT(QFileInfo(seam.dialogs->printFile).size(), 1000);
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_TRUE(seam.dialogs->messages.empty());
    // Cancelling the print dialog prints nothing and shows nothing.
    seam.dialogs->printFile.clear();
    // An empty printFile makes the scripted dialog return false, as a cancel does; the dialog
    // count still rises to 2.
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(seam.dialogs->printDialogs, 2);
    EXPECT_TRUE(seam.dialogs->messages.empty());
}

// The whole first page of company 1 on 2024-03-15 without the breakdown, line by line.
TEST_F(IncomeStatementForm, PrintedStatementOfCompany1) {
    // One page holding the header, the statement block, both lists and the footer, ending in "\f"
    // and the empty string left after the last newline.
    const auto doc = render(1, 2024, 3, 15, false);
    ASSERT_EQ(doc->pageCount(), 1);
    EXPECT_EQ(lines(*doc),
              QStringList({
                  "Demonstrativo do Resultado do Exercício",
                  "Empresa:\t( 01) ALFA INDÚSTRIA LTDA",
                  "Data Base:\t15/03/2024",
                  "Quebrar por Objeto de Custo\tCTB003",
                  // The statement block (figures of statements_test.cpp).
                  "Receitas de Vendas\t1.250,00\t(+)\t(+) Estoque Inicial\t280,00\t(+)\t"
                  "Descontos Concedidos a Clientes\t12,00\t(-)\tTOTAL DESPESAS\t-567,00",
                  "Devoluções\t80,00\t(-)\t(+) Compras\t600,00\t(+)\tJuros Cobrados de "
                  "Clientes\t11,50\t(+)",
                  "(Conforme demonstrativo de despesas)",
                  "(-) Devoluções Compras\t35,00\t(-)",
                  "Abatimentos Concedidos \t19,00\t(-)",
                  "(-) Estoque Final\t660,00\t(-)",
                  "Abatimentos Acordo Comercial\t20,00\t(-)",
                  "CMV\t185,00\t(=)\tDescontos Obtidos de Fornecedores\t25,00\t(+)",
                  "Juros Pagos a Fornecedores\t4,00\t(-)",
                  "Baixas de Títulos\t99,00\t(-)",
                  "Receitas Diversas\t150,00\t(+)",
                  "RECEITA LIQUIDA\t1.170,00\tLUCRO BRUTO\t985,00\tLUCRO BRUTO ATUALIZADO\t"
                  "1.017,50\tLUCRO LIQUIDO\t450,50",
                  "% sobre Faturamento\t36,04",  // 450.5 / 1250 * 100
                  // The family-and-group list: zeros print as empty cells, totals as 0.
                  "DEMONSTRATIVO POR FAMILIA E GRUPO",
                  "Grupos\tEstoque Inicial\tCompras\tVendas\tEstoque Final",
                  "Fam\tGrupo\tQtd\tPeso\tValor\tQtd\tPeso\tValor\tQtd\tPeso\tValor\tQtd\tPeso\t"
                  "Valor",
                  "1\t10\tCHAPAS\t4\t20,000\t200,00\t20\t20,000\t30,00\t6\t60,000\t600,00\t10\t"
                  "50,000\t600,00",
                  "1\t11\tTUBOS\t4\t8,000\t80,00\t3\t6,000\t60,00",
                  "2\t20\tFILMES\t50\t600,000\t570,00\t20\t20,000\t400,00",
                  "TITULOS AVULSOS\t250,00",
                  // 4+4 | 20+8 | 200+80 | 20+50 | 20+600 | 30+570 | 6+20 | 60+20 | 600+400+250
                  // | 10+3 | 50+6 | 600+60
                  "TOTAL\t8\t28,000\t280,00\t70\t620,000\t600,00\t26\t80,000\t1.250,00\t13\t"
                  "56,000\t660,00",
                  // The expense list, one row per account.
                  "DEMONSTRATIVO DE DESPESAS",
                  "Código\tConta Contábil\tCréditos\tDébitos\tSado\tProporção (%)",
                  "300\tALUGUEL\t390,00\t-390,00\t68,783",
                  "310\tTARIFAS BANCARIAS\t40,00\t-40,00\t7,055",
                  "320\tRECEITAS FINANCEIRAS\t25,00\t25,00\t-4,409",
                  "330\tENERGIA ELETRICA\t162,00\t-162,00\t28,571",
                  "TOTAL\t25,00\t592,00\t-567,00\t100,000",
                  "KALVORIN Software\tTESTE\tEmissão:\t01/04/2024 10:30\tPágina:\t1",
                  "\f",
                  "",
              }));
}

TEST_F(IncomeStatementForm, ExpenseListBrokenDownByCostObject) {
    // With the breakdown on; the section runs from the expense heading up to, but not including,
    // the footer line.
    const auto doc = render(1, 2024, 3, 15, true);
    const QStringList all = lines(*doc);
    // Each cost object's code and name on its first row only; a subtotal for the cost objects
    // of more than one row (1: 390 + 40, shares 68.78307 + 7.05467; the rows without one:
    // 25 / 150, shares -4.40917 + 26.45503), none for object 2's single row.
    EXPECT_EQ(section(all, "DEMONSTRATIVO DE DESPESAS", "KALVORIN"),
              QStringList({
                  "DEMONSTRATIVO DE DESPESAS",
                  "Código\tObjeto de Custo\tCódigo\tConta Contábil\tCréditos\tDébitos\tSado\t"
                  "Proporção (%)",
                  "1\tADMINISTRATIVO\t300\tALUGUEL\t390,00\t-390,00\t68,783",
                  "310\tTARIFAS BANCARIAS\t40,00\t-40,00\t7,055",
                  "0,00\t430,00\t-430,00\t75,838",
                  "2\tFABRICA\t330\tENERGIA ELETRICA\t12,00\t-12,00\t2,116",
                  "SEM OBJETO DE CUSTO\t320\tRECEITAS FINANCEIRAS\t25,00\t25,00\t-4,409",
                  "330\tENERGIA ELETRICA\t150,00\t-150,00\t26,455",
                  "25,00\t150,00\t-125,00\t22,046",
                  "TOTAL\t25,00\t592,00\t-567,00\t100,000",
              }));
    // The outline: the statement, its two lists, the cost objects under the expense list.
    ASSERT_GE(doc->outline.size(), 1u);
    // outline[0] is the statement; the expense list's node has one child per cost object, in print
    // order.
    const report::OutlineNode& statement = doc->outline[0];
    EXPECT_EQ(statement.text, "Demonstrativo do Resultado do Exercício");
    ASSERT_EQ(statement.children.size(), 2u);
    EXPECT_EQ(statement.children[0].text, "DEMONSTRATIVO POR FAMILIA E GRUPO");
    EXPECT_EQ(statement.children[1].text, "DEMONSTRATIVO DE DESPESAS");
    QStringList objects;
    for (const auto& node : statement.children[1].children) objects << node.text;
    EXPECT_EQ(objects, QStringList({"ADMINISTRATIVO", "FABRICA", "SEM OBJETO DE CUSTO"}));
}

// Where the account columns print: in place of the cost-object columns without the breakdown,
// after them with it; the header's check box follows the choice.
TEST_F(IncomeStatementForm, LayoutSwitchMovesTheAccountColumnsAndTicksTheCheckBox) {
    // breakdown is the layout switch; nameLeft is where "ALUGUEL" is expected; checkMarks is the
    // number of line primitives expected inside the header's check box.
    struct Case {
        bool breakdown;
        double nameLeft;  // mm from the list's left edge (the page margin)
        int checkMarks;
    };
    // Without the breakdown "ALUGUEL" starts 13.27 mm into the list; with it, 100.19 mm, after the
    // cost-object columns.
    for (const Case c : {Case{false, 13.27, 0}, Case{true, 100.19, 2}}) {
        SCOPED_TRACE(c.breakdown);
        const auto doc = render(1, 2024, 3, 15, c.breakdown);
        const auto& prims = doc->pages[0].primitives;
        bool found = false;
        for (const auto& p : prims) {
            // Every text primitive whose first line is "ALUGUEL" is checked, not just the first
            // one found.
            if (p.kind == report::Primitive::Kind::Text && p.lines.value(0) == "ALUGUEL") {
                found = true;
                // The 6.35 mm page margin is added to the offset; the tolerance is 10 in the units
                // that report::mm returns.
                EXPECT_NEAR(p.box.left(), report::mm(6.35 + c.nameLeft), 10);
            }
        }
        EXPECT_TRUE(found);
        // The check box at 40.7 mm, 31.0 mm of the page header: a frame, and a tick of two
        // strokes when ticked.
        const QRect box(report::mm(6.35 + 40.7), report::mm(6.35 + 31.0), report::mm(2.9),
                        report::mm(4.0));
        int marks = 0;
        // Only lines with both corners inside the box count: 0 when unticked, and the tick's 2
        // strokes when ticked.
        for (const auto& p : prims)
            if (p.kind == report::Primitive::Kind::Line && box.contains(p.box.topLeft()) &&
                box.contains(p.box.bottomRight()))
                ++marks;
        EXPECT_EQ(marks, c.checkMarks);
    }
}

TEST_F(IncomeStatementForm, SecondRowsOfTheFamilyListOnSilver) {
    const auto doc = render(1, 2024, 3, 15, false);
    int silver = 0;
    for (const auto& p : doc->pages[0].primitives)
        if (p.kind == report::Primitive::Kind::Rect && p.fill == QColor(192, 192, 192)) ++silver;
    EXPECT_EQ(silver, 2);  // rows 2 and 4 of four
}

TEST_F(IncomeStatementForm, ExpensesWhoseTotalIs0StillPrintWithShares0) {
    // Company 2 in April: a sale of 100 without a note; 50 in and 50 out on account 310.
    const auto doc = render(2, 2024, 4, 30, false);
    const QStringList all = lines(*doc);
    // A null sum, such as the discounts here, prints as an empty cell, while TOTAL DESPESAS prints
    // 0,00 because a total of 0 was passed on.
    EXPECT_EQ(all.filter("Receitas de Vendas").value(0),
              "Receitas de Vendas\t100,00\t(+)\t(+) Estoque Inicial\t0,00\t(+)\tDescontos "
              "Concedidos a Clientes\t(-)\tTOTAL DESPESAS\t0,00");
    // Credits equal debits, so the balance is 0,00 and the share is printed as 0,000.
    EXPECT_TRUE(all.contains("310\tTARIFAS BANCARIAS\t50,00\t50,00\t0,00\t0,000"));
    EXPECT_TRUE(all.contains("TOTAL\t50,00\t50,00\t0,00\t0,000"));
    // Net profit: 100 + 0; 100 / 100 * 100.
    EXPECT_EQ(all.filter("RECEITA LIQUIDA").value(0),
              "RECEITA LIQUIDA\t100,00\tLUCRO BRUTO\t100,00\tLUCRO BRUTO ATUALIZADO\t100,00\t"
              "LUCRO LIQUIDO\t100,00");
    EXPECT_TRUE(all.contains("% sobre Faturamento\t100,00"));
    EXPECT_TRUE(all.contains("Empresa:\t( 02) BETA COMÉRCIO LTDA"));
    EXPECT_TRUE(all.contains("Data Base:\t30/04/2024"));
}

TEST_F(IncomeStatementForm, AnEmptyExpenseListLeavesTheExpenseLineBlank) {
    // Company 2 in May: a sale of 40 and no expense; the total passed on is 0.
    const auto doc = render(2, 2024, 5, 31, false);
    const QStringList all = lines(*doc);
    // Nothing follows the TOTAL DESPESAS label at all, unlike April, where an empty expense list
    // still totalled 0,00.
    EXPECT_TRUE(all.filter("Receitas de Vendas").value(0).endsWith("\tTOTAL DESPESAS"));
    EXPECT_TRUE(all.filter("RECEITA LIQUIDA").value(0).endsWith("\tLUCRO LIQUIDO\t40,00"));
    // The expense list prints nothing at all: no heading, and no total to be taken for the
    // family-and-group list's.
    EXPECT_FALSE(all.contains("DEMONSTRATIVO DE DESPESAS"));
    // The family-and-group list's total is then the only line that starts with "TOTAL" and a tab.
    EXPECT_EQ(all.filter(QRegularExpression("^TOTAL\t")).size(), 1);
    EXPECT_TRUE(all.contains("TITULOS AVULSOS\t40,00"));
}

TEST_F(IncomeStatementForm, BatchSelectionRefusesACompanyTheUserMayNotSee) {
    Form form;
    // A company missing from the user's list must throw std::runtime_error from batchSelect; any
    // other exception type escapes and fails the test as an error.
    try {
        form.batchSelect({3, ReportDatabase::day(2024, 3, 15), false});
        FAIL() << "company 3 was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "A empresa 3 não está entre as empresas que o usuário pode consultar.");
    }
}

}  // namespace
