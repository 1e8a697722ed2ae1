#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>

#include "base/abort.h"
#include "engine/database_error.h"
#include "engine/query.h"
#include "errors/erro.h"
#include "errors/error_registration.h"
#include "errors/processar_contabilizacao_inconsistencia.h"
#include "errors_fixture.h"
#include "forms/print_form5.h"
#include "forms/query_model.h"
#include "host/module_application.h"

namespace {

using engine::Value;
using errors_test::WhenShown;

// A report form whose run routine does what the test says.
class RunForm : public TF_Print_Form5 {
public:
    using TF_Print_Form5::TF_Print_Form5;
    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form5::B_VisualizaClick(Sender);
        ++runs;
        if (run) run();
    }
    std::function<void()> run;
    int runs = 0;
};

void execute(const std::string& sql,
             const std::vector<std::pair<std::string, Value>>& params = {}) {
    engine::Query q("Data_Base");
    q.addSql(sql);
    for (const auto& [name, value] : params) q.paramByName(name).setValue(value);
    q.execute();
}

// The module as the host runs it: started, the host's connection lent, the error dialog the
// exception handler; a report form open on the screen.
class ErrorPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        engine::DateTime::freezeNow(engine::DateTime::fromDate(2024, 12, 31) + 10.0 / 24);
        registerErrorDialog();
        app.startUp();
        app.dbSync(db.handle());
        ASSERT_NE(F_Erro, nullptr);
        form = new RunForm(app.mainWindow());
        form->setWindowFlag(Qt::Window);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    void TearDown() override {
        delete form;
        engine::DateTime::freezeNow(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }
    void click() { QTest::mouseClick(form->B_Visualiza, Qt::LeftButton); }
    // What the server's translation function makes of `text`.
    QString serverMessage(const QString& text) {
        const auto rows = db.rows("select tavro.pkg_erro.mensagem_erro(:t) m from dual",
                                  {{"T", Value::fromText(text.toStdString())}});
        return QString::fromStdString(rows.at(0).at(0).asText());
    }

    SuiteDatabase db;
    errors_test::ScopedPrintingDialogs seam;
    host::ModuleApplication app;
    RunForm* form = nullptr;
};

TEST_F(ErrorPathTest, AnOrdinaryServerErrorShowsTheServersMessageAndCopiesTheFiveLines) {
    // The suite's message for the code, as the deployment keeps it.
    db.run(
        "update tavro.erro_mensagem set mensagem = 'A tabela consultada não existe no banco de "
        "dados.' where codigo = 'ORA-00942'");
    form->run = [] {
        engine::Query q("Data_Base");
        q.addSql("select * from tavro.tabela_que_nao_existe");
        q.open();
    };
    QString memo, technical, clipboard;
    bool frameless = false;
    const WhenShown answer([] { return F_Erro; },
                           [&] {
                               memo = F_Erro->Memo1->toPlainText();
                               technical = F_Erro->sMensagemTecnica;
                               frameless = F_Erro->windowFlags() & Qt::FramelessWindowHint;
                               F_Erro->Copiarinformaestcnicas1->trigger();
                               clipboard = QApplication::clipboard()->text();
                               // Enter closes the dialog.
                               QTest::keyClick(F_Erro->Memo1, Qt::Key_Return);
                           });
    click();
    EXPECT_EQ(memo, QString::fromUtf8("A tabela consultada não existe no banco de dados."));
    EXPECT_TRUE(technical.startsWith("ORA-00942")) << technical.toStdString();
    EXPECT_TRUE(frameless);
    EXPECT_EQ(clipboard, QString::fromUtf8("****** Mensagem Exibida ******\r\n"
                                           "A tabela consultada não existe no banco de dados.\r\n"
                                           "\r\n"
                                           "****** Mensagem Técnica ******\r\n") +
                             technical + "\r\n");
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_TRUE(seam.dialogs->messages.empty());
    // The form stays usable: the next click runs normally.
    form->run = nullptr;
    click();
    EXPECT_EQ(form->runs, 2);
    EXPECT_FALSE(form->BotaoClicado);
}

TEST_F(ErrorPathTest, ASecondErrorOverwritesTheMessageAndTheTechnicalText) {
    const char* raised[] = {"ORA-20001: Empresa bloqueada para lançamentos.",
                            "ORA-20002: Período contábil encerrado."};
    std::vector<std::pair<QString, QString>> seen;
    for (const char* text : raised) {
        form->run = [text] { throw engine::DatabaseError(text); };
        const WhenShown answer([] { return F_Erro; },
                               [&] {
                                   seen.emplace_back(F_Erro->Memo1->toPlainText(),
                                                     F_Erro->sMensagemTecnica);
                                   F_Erro->SpeedButton1->click();
                               });
        click();
    }
    ASSERT_EQ(seen.size(), 2u);
    // The suite's own errors (ORA-20000 to ORA-20999) read as their text.
    EXPECT_EQ(seen[0].first, QString::fromUtf8("Empresa bloqueada para lançamentos."));
    EXPECT_EQ(seen[1].first, QString::fromUtf8("Período contábil encerrado."));
    EXPECT_EQ(seen[1].second, QString::fromUtf8(raised[1]));
    EXPECT_EQ(F_Erro->Memo1->toPlainText(), QString::fromUtf8("Período contábil encerrado."));
}

TEST_F(ErrorPathTest, TheMarkerInLowerCaseTakesTheOrdinaryPath) {
    form->run = [] { throw engine::DatabaseError("ORA-20100: ctb_online - Lote 12 recusado."); };
    QString memo;
    const WhenShown answer([] { return F_Erro; },
                           [&] {
                               memo = F_Erro->Memo1->toPlainText();
                               F_Erro->SpeedButton1->click();
                           });
    click();
    EXPECT_EQ(memo, "ctb_online - Lote 12 recusado.");
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
}

TEST_F(ErrorPathTest, TheSuitesAccountingErrorListsItsInconsistenciesPrintsThemAndClearsThem) {
    errors_test::addUnaccountedMovements(db);
    db.run("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:e); END;", {{"E", Value::fromFloat(1)}});
    // The dialog's content of an earlier ordinary error stays as it was.
    F_Erro->Memo1->setPlainText("mensagem anterior");
    F_Erro->sMensagemTecnica = "técnica anterior";
    const QTemporaryDir dir;
    seam.dialogs->pdfFile = dir.filePath("inconsistencias.pdf");
    form->run = [] {
        execute(errors_test::kAccountDecember,
                {{"de", Value::fromDateTime(engine::DateTime::fromDate(2024, 12, 1))},
                 {"ate", Value::fromDateTime(engine::DateTime::fromDate(2024, 12, 31))}});
    };
    std::vector<std::vector<std::string>> grid;
    QString footer, caption, empresa, periodo;
    bool erroShown = true;
    int rowsDuringList = -1;
    const WhenShown answer(
        [] { return F_ProcessarContabilizacaoInconsistencia; },
        [&] {
            auto* list = F_ProcessarContabilizacaoInconsistencia;
            erroShown = F_Erro->isVisible();
            rowsDuringList = errors_test::inconsistencyRows(db);
            caption = list->windowTitle();
            const QAbstractItemModel* m = list->cxGrid1DBTableView1->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                std::vector<std::string> row;
                for (int c = 0; c < m->columnCount(); ++c)
                    row.push_back(m->index(r, c).data().toString().toStdString());
                grid.push_back(row);
            }
            footer = list->cxGrid1Footer->text();
            empresa = list->sEmpresaContabil;
            periodo = list->sPeriodoContabil;
            QTest::mouseClick(list->B_Imprime, Qt::LeftButton);
            QTest::keyClick(list->cxGrid1DBTableView1, Qt::Key_Escape);
        });
    click();

    EXPECT_FALSE(erroShown);  // the list instead of the error dialog
    EXPECT_EQ(caption, QString::fromUtf8("Inconsistências Contábeis"));
    EXPECT_EQ(rowsDuringList, 3);
    // One row per movement without an account, by date: DOC-A (02/12), DOC-C (03/12),
    // DOC-B (05/12).
    const std::string why =
        "Movimento bancário sem conta contábil de contrapartida: nem o movimento nem o "
        "histórico 1 - TARIFA BANCARIA informam a conta.";
    const std::vector<std::vector<std::string>> expected = {
        {"1", "02/12/2024", "10", "MOVIMENTO BANCARIO", "DOC-A", why},
        {"1", "03/12/2024", "12", "MOVIMENTO BANCARIO", "DOC-C", why},
        {"1", "05/12/2024", "11", "MOVIMENTO BANCARIO", "DOC-B", why},
    };
    EXPECT_EQ(grid, expected);
    EXPECT_EQ(footer, "Total:3");
    EXPECT_EQ(empresa, "PADARIA MODELO LTDA");
    EXPECT_EQ(periodo, "31/12/2024 a 31/12/2024");

    // The printed list.
    EXPECT_EQ(seam.dialogs->printDialogs, 1);
    const std::string pdf = errors_test::pdfText(seam.dialogs->pdfFile);
    ASSERT_FALSE(pdf.empty());
    for (const char* text :
         {"Relação Inconsistências Contabilização", "Empresa:", "PADARIA MODELO LTDA",
          "Período:", "31/12/2024 a 31/12/2024", "Espécie", "Documento", "Descrição", "02/12/2024",
          "DOC-A", "DOC-B", "DOC-C", "Tavro - Sistemas Corporativos - RB", "Emissão:", "Pag.:"})
        EXPECT_NE(pdf.find(text), std::string::npos) << text << "\n" << pdf;
    EXPECT_EQ(errors_test::countOf(pdf, "MOVIMENTO BANCARIO"), 3);

    // Afterwards: the table is empty, the form goes away, the dialog kept its content.
    EXPECT_EQ(errors_test::inconsistencyRows(db), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(F_Erro->Memo1->toPlainText(), "mensagem anterior");
    EXPECT_EQ(F_Erro->sMensagemTecnica, QString::fromUtf8("técnica anterior"));
    EXPECT_TRUE(seam.dialogs->messages.empty());
    // And the form that ran stays usable.
    form->run = nullptr;
    click();
    EXPECT_EQ(form->runs, 2);
}

TEST_F(ErrorPathTest, WithNoInconsistencyRowsNothingIsShownButTheCleanUpRuns) {
    errors_test::StatementTrace trace(db);
    bool shown = false;
    // Anything shown would be closed again at once, and noted.
    const WhenShown answer(
        [] {
            return F_ProcessarContabilizacaoInconsistencia
                       ? static_cast<QWidget*>(F_ProcessarContabilizacaoInconsistencia)
                       : static_cast<QWidget*>(F_Erro);
        },
        [&] {
            shown = true;
            QApplication::activeModalWidget()->close();
        });
    form->run = [] {
        throw engine::DatabaseError("ORA-20100: CTB_ONLINE - Contabilização online sem dados.");
    };
    click();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(trace.ran("DELETE FROM \"tavro_fis.inconsistencia_contabilizacao\""))
        << trace.statements.size();
    EXPECT_TRUE(seam.dialogs->messages.empty());
}

TEST_F(ErrorPathTest, AFailingListStillCleansUpAndItsFailureReachesTheDefaultBox) {
    errors_test::addUnaccountedMovements(db);
    // The list's query is refused by the server; recording and emptying the table are not.
    sqlite3* raw = errors_test::StatementTrace::sqliteOf(db);
    sqlite3_set_authorizer(
        raw,
        [](void*, int action, const char* table, const char*, const char*, const char*) {
            const bool refused = action == SQLITE_READ && table &&
                                 std::string(table) == "tavro_fis.inconsistencia_contabilizacao";
            return refused ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    form->run = [] {
        execute(errors_test::kAccountDecember,
                {{"de", Value::fromDateTime(engine::DateTime::fromDate(2024, 12, 1))},
                 {"ate", Value::fromDateTime(engine::DateTime::fromDate(2024, 12, 31))}});
    };
    click();
    sqlite3_set_authorizer(raw, nullptr, nullptr);
    EXPECT_EQ(errors_test::inconsistencyRows(db), 0);
    ASSERT_EQ(seam.dialogs->messages.size(), 1u);
    EXPECT_EQ(seam.dialogs->messages[0].kind, base::UserInteraction::MessageKind::Error);
    EXPECT_FALSE(F_Erro->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_FALSE(form->BotaoClicado);
}

TEST_F(ErrorPathTest, ADatabaseLockedByAnotherProgramShowsTheServersTextAndTheNextRunWorks) {
    db.addCompany(1, "Padaria Modelo Ltda");
    // Another program holds the write lock; this connection waits only briefly for it.
    sqlite3_busy_timeout(errors_test::StatementTrace::sqliteOf(db), 50);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    form->run = [] {
        execute("update tavro_fis.empresa set nome_fantasia = 'MODELO' where codigo_empresa = 1");
    };
    QString memo, technical;
    const WhenShown answer([] { return F_Erro; },
                           [&] {
                               memo = F_Erro->Memo1->toPlainText();
                               technical = F_Erro->sMensagemTecnica;
                               F_Erro->SpeedButton1->click();
                           });
    click();
    EXPECT_TRUE(seam.dialogs->messages.empty());
    EXPECT_TRUE(db.rows("select nome_fantasia from tavro_fis.empresa").at(0).at(0).isNull());
    // the server's words for a row another session holds
    EXPECT_TRUE(technical.startsWith("ORA-00054")) << technical.toStdString();
    EXPECT_FALSE(memo.isEmpty());
    EXPECT_EQ(memo, serverMessage(technical));
    // The other program lets go: the next click runs normally.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    click();
    EXPECT_EQ(form->runs, 2);
    EXPECT_EQ(db.rows("select nome_fantasia from tavro_fis.empresa").at(0).at(0).asText(),
              "MODELO");
}

TEST_F(ErrorPathTest, ALostConnectionEndsInTheDefaultBoxAndTheFormStaysUsable) {
    form->run = [] {
        engine::Query q("Data_Base");
        q.addSql("select sysdate from dual");
        q.open();
    };
    db.closeHandle();
    click();
    // The translation itself needs the server: the framework's box shows the failure.
    ASSERT_EQ(seam.dialogs->messages.size(), 1u);
    EXPECT_EQ(seam.dialogs->messages[0].kind, base::UserInteraction::MessageKind::Error);
    EXPECT_FALSE(seam.dialogs->messages[0].text.isEmpty());
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_FALSE(form->BotaoClicado);
    form->run = nullptr;
    click();
    EXPECT_EQ(form->runs, 2);
}

TEST_F(ErrorPathTest, TheSilentAbortShowsNothing) {
    form->run = [] { throw base::Abort(); };
    click();
    EXPECT_TRUE(seam.dialogs->messages.empty());
    EXPECT_FALSE(F_Erro->isVisible());
}

}  // namespace
