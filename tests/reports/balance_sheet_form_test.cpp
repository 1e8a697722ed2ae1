// The balance sheet's form as a user drives it: showing it, choosing, previewing, printing and
// what a failure shows. Dialogs are answered by a scripted seam.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "balance_sheet_cases.h"
#include "balance_sheet_database.h"
#include "balance_sheet_pages.h"
#include "base/user_interaction.h"
#include "engine/query.h"
#include "errors/erro.h"
#include "errors/error_registration.h"
#include "forms/preview.h"
#include "host/language_dispatcher.h"
#include "host/module_application.h"
#include "host/module_registry.h"
#include "report/report_viewer.h"
#include "reports/balanco_patrimonial_financeiro.h"
#include "reports/batch_registry.h"
#include "reports/lookup_combo_box.h"
#include "scripted_dialogs.h"

using namespace balance_sheet_test;

namespace {

// Counts every live preview widget, hidden ones included, so a zero means each preview window was
// destroyed and not just closed.
int previewWindows() {
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<TF_Preview*>(w)) ++n;
    return n;
}

// Runs `check` once the preview window shows its pages, then closes it. Returns false when no
// preview with pages appeared in time.
void whenPreviewShows(std::function<void(TF_Preview&)> check, bool& seen) {
    // The function returns at once; the timer only fires while the event loop runs, i.e. during
    // the click that follows the call, and it deletes itself on either path.
    auto* timer = new QTimer;
    timer->setInterval(20);
    // Shared so each copy of the lambda counts the same ticks.
    auto started = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, check, started, &seen] {
        // Read on each tick, since the preview form only exists once the report starts.
        TF_Preview* preview = F_Preview;
        // Waits for a visible window with pages and generation finished, so the check reads a
        // complete document.
        if (preview && preview->isVisible() && preview->ppViewer1->pageCount() > 0 &&
            !preview->ppViewer1->generating()) {
            timer->stop();
            seen = true;
            check(*preview);
            preview->close();
            timer->deleteLater();
            return;
        }
        // 500 ticks of 20 ms each make 10 s.
        if (++*started > 500) {  // 10 s: give up, and let a stray window go
            timer->stop();
            if (F_Preview) F_Preview->close();
            timer->deleteLater();
        }
    });
    timer->start();
}

class BalanceSheetForm : public ::testing::Test {
protected:
    void SetUp() override {
        // The database, and with it the alias, exist before the form is created.
        db = std::make_unique<BalanceSheetDatabase>();
        db->run(kChart);
        db->run(
            "insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, "
            "codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) "
            "values "
            "(5, 1, 1, '123', '4', 'CONTA MOVIMENTO', 'S', 1, 1080);\n");
        // A time past midnight on 20/03/2024, so the date edit must show only the date part of
        // "now".
        engine::DateTime::freezeNow(engine::DateTime::fromDate(2024, 3, 20) + 0.4);
        form = std::make_unique<TF_RBalancoPatrimonialFinanceiro>();
    }
    void TearDown() override {
        // Reverse order of SetUp: form first, then the clock, then the database.
        form.reset();
        engine::DateTime::freezeNow(std::nullopt);
        db.reset();
    }
    void showForm() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Declared first, so it is destroyed after the members below it.
    ScopedScriptedDialogs seam;               // put back after everything below is gone
    ScriptedDialogs* dialogs = seam.dialogs;  // no print file: the print dialog is cancelled
    std::unique_ptr<BalanceSheetDatabase> db;
    std::unique_ptr<TF_RBalancoPatrimonialFinanceiro> form;
};

TEST_F(BalanceSheetForm, ControlsAsDesigned) {
    EXPECT_EQ(form->windowTitle(), "Balanço Patrimonial (Financeiro)");
    EXPECT_EQ(form->size(), QSize(542, 189));
    EXPECT_EQ(form->Label1->text(), "Empresa");
    EXPECT_EQ(form->Label7->text(), "Data Base");
    EXPECT_EQ(form->cbxEmpresa->geometry(), QRect(118, 75, 356, 21));
    EXPECT_EQ(form->Edt_DataBase->geometry(), QRect(118, 102, 122, 21));
    EXPECT_EQ(form->Edt_DataBase->displayFormat(), "dd/MM/yyyy");
    EXPECT_TRUE(form->B_Visualiza->isVisibleTo(form.get()));
    EXPECT_TRUE(form->B_Imprime->isVisibleTo(form.get()));
}

TEST_F(BalanceSheetForm, TheToolbarFollowsTheLanguageTheFormsCaptionStays) {
    host::LanguageDispatcher dispatcher;
    struct Case {
        int language;
        const char* preview;
        const char* close;
    };
    // Language 1 comes last, so the loop also checks that switching back restores the texts.
    for (const Case& c :
         {Case{2, "&Ver", "&Salir"}, Case{3, "&View", "E&xit"}, Case{1, "&Visualiza", "&Sair"}}) {
        dispatcher.setActiveLanguage(c.language);
        // Delivers the queued LanguageChange events to the form before the texts are checked.
        QCoreApplication::sendPostedEvents(form.get(), QEvent::LanguageChange);
        EXPECT_EQ(form->B_Visualiza->text(), c.preview) << c.language;
        EXPECT_EQ(form->B_Sair->text(), c.close) << c.language;
        EXPECT_EQ(form->windowTitle(), "Balanço Patrimonial (Financeiro)") << c.language;
        EXPECT_EQ(form->Label1->text(), "Empresa");
    }
}

TEST_F(BalanceSheetForm, EveryShowResetsTheDateToTodayAndTheCompanyToTheSessionsCurrent) {
    // Set before showing, so the show picks company 2 up from the session.
    db->setCurrentCompany(engine::Value::fromFloat(2));
    showForm();
    EXPECT_EQ(form->Edt_DataBase->date(), QDate(2024, 3, 20));
    EXPECT_EQ(form->cbxEmpresa->currentText(), "( 02) BETA COMERCIO LTDA");
    EXPECT_EQ(form->cbxEmpresa->keyValue().asFloat(), 2);
    // Two entries because usuario_empresa links TESTE only to companies 1 and 2.
    EXPECT_EQ(form->cbxEmpresa->count(), 2);  // company 3 is not the user's
    // The user picks the previous company with the keyboard and types another date.
    form->cbxEmpresa->setFocus();
    // From company 2, the previous entry is company 1.
    QTest::keyClick(form->cbxEmpresa, Qt::Key_Up);
    EXPECT_EQ(form->cbxEmpresa->keyValue().asFloat(), 1);
    // The company query follows the box's selection.
    EXPECT_EQ(form->Q_Empresa->fieldByName("CODIGO_EMPRESA").asFloat(), 1);
    form->Edt_DataBase->setDate(QDate(2024, 1, 31));
    form->hide();
    showForm();
    // A new show discards both of the user's choices: the frozen date and the session's company 2
    // are back.
    EXPECT_EQ(form->Edt_DataBase->date(), QDate(2024, 3, 20));
    EXPECT_EQ(form->cbxEmpresa->keyValue().asFloat(), 2);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(BalanceSheetForm, NoCompanyChosenGivesAnErrorMessageAndNoReport) {
    showForm();
    form->cbxEmpresa->setFocus();
    // Delete clears the box's key, leaving no company chosen.
    QTest::keyClick(form->cbxEmpresa, Qt::Key_Delete);
    EXPECT_TRUE(form->cbxEmpresa->keyValue().isNull());
    EXPECT_TRUE(form->cbxEmpresa->currentText().isEmpty());
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].kind, base::UserInteraction::MessageKind::Error);
    EXPECT_TRUE(dialogs->messages[0].text.contains("Escolha a empresa"))
        << dialogs->messages[0].text.toStdString();
    EXPECT_EQ(previewWindows(), 0);
    EXPECT_FALSE(form->Qr_Relatorio->active());
    // No statement is opened and the pressed-button flag is not left set.
    EXPECT_FALSE(form->BotaoClicado);
    // Printing refuses as well, without the print dialog.
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(dialogs->messages.size(), 2u);
    // Still zero: the check refuses before the print dialog would be shown.
    EXPECT_EQ(dialogs->printDialogs, 0);
}

TEST_F(BalanceSheetForm, PreviewShowsTheStatementAndGoesAwayWhenClosed) {
    showForm();
    bool seen = false;
    QStringList lines;
    int previewsDuringRun = 0;
    whenPreviewShows(
        [&](TF_Preview& preview) {
            // Page 0 is read while the preview is still open.
            lines = printedLines(*preview.ppViewer1->document(), 0);
            // A second press of either button while the preview runs is refused, silently.
            form->B_Visualiza->click();
            form->B_Imprime->click();
            // Still one window: neither click inside the running preview opened another.
            previewsDuringRun = previewWindows();
        },
        seen);
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(previewsDuringRun, 1);
    EXPECT_EQ(dialogs->printDialogs, 0);
    EXPECT_TRUE(dialogs->messages.empty());
    // Company 1 on 20/03/2024: the account's 1080.00 in BANCOS.
    EXPECT_TRUE(lines.contains("Empresa:\t( 01) ALFA INDUSTRIA LTDA"));
    EXPECT_TRUE(lines.contains("Data Base:\t20/03/2024\tCTB004"));
    bool bank = false;
    for (const QString& l : lines)
        bank = bank || l.startsWith("BANCOS\t341\tCONTA MOVIMENTO\t123-4\t");
    EXPECT_TRUE(bank) << lines.join('\n').toStdString();
    // The window is released; the statement stays open for the next press.
    EXPECT_EQ(F_Preview, nullptr);
    EXPECT_EQ(previewWindows(), 0);
    EXPECT_TRUE(form->Qr_Relatorio->active());
    // The device type of the last run, the preview's screen.
    EXPECT_EQ(form->ppReport.deviceType, "Screen");
    EXPECT_FALSE(form->BotaoClicado);
}

TEST_F(BalanceSheetForm, PrintGoesToThePrinterWithoutPreview) {
    showForm();
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    // The print dialog is shown once and cancelled by the seam, so no preview is made.
    EXPECT_EQ(dialogs->printDialogs, 1);
    EXPECT_TRUE(dialogs->lastAllowPrintToFile);
    EXPECT_EQ(previewWindows(), 0);
    EXPECT_EQ(form->ppReport.deviceType, "Printer");
    EXPECT_TRUE(form->Qr_Relatorio->active());
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(BalanceSheetForm, ADatabaseErrorReachesTheErrorMessageAndTheStatementStaysClosed) {
    // A rebate whose amount is not a number makes the server fail the statement.
    db->run(R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_cliente, situacao, data_emissao, data_entrada, valor_total) values (800, 1, 800, 1, 1, 'F', to_date('05/03/2024','DD/MM/YYYY'), to_date('05/03/2024','DD/MM/YYYY'), 1000);
insert into tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, codigo_cliente) values (1, 800, 1);
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, id_boletim_ocorrencia_dev, codigo_instrucao_cobranca, data, complemento) values (1, 1, 10, to_date('06/03/2024','DD/MM/YYYY'), 'CEM');
)");
    showForm();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].kind, base::UserInteraction::MessageKind::Error);
    // The server's error text, recognised by its ORA- prefix, is shown as is.
    EXPECT_TRUE(dialogs->messages[0].text.contains("ORA-"))
        << dialogs->messages[0].text.toStdString();
    EXPECT_EQ(previewWindows(), 0);
    // A failed statement is left closed, unlike a successful one.
    EXPECT_FALSE(form->Qr_Relatorio->active());
    EXPECT_FALSE(form->BotaoClicado);
}

TEST_F(BalanceSheetForm, ACurrentCompanyOutsideTheListShowsNoTextButIsTheOneComputed) {
    // Company 3 exists but is not the user's: no text in the box, its statement nonetheless.
    db->run(
        "insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, "
        "codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values "
        "(7, 1, 3, '333', null, 'CONTA GAMA', 'S', 1, 33);\n");
    db->setCurrentCompany(engine::Value::fromFloat(3));
    showForm();
    EXPECT_TRUE(form->cbxEmpresa->currentText().isEmpty());
    // The key stays 3 even though no entry of the list shows it.
    EXPECT_EQ(form->cbxEmpresa->keyValue().asFloat(), 3);
    bool seen = false;
    QStringList lines;
    whenPreviewShows([&](TF_Preview& p) { lines = printedLines(*p.ppViewer1->document(), 0); },
                     seen);
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    ASSERT_TRUE(seen);
    // The header line is exactly "Empresa:", with no company text after it.
    EXPECT_TRUE(lines.contains("Empresa:")) << lines.join('\n').toStdString();
    bool bank = false;
    // A null digit prints the account number alone, unlike "123-4" above.
    for (const QString& l : lines) bank = bank || l.startsWith("BANCOS\t341\tCONTA GAMA\t333\t");
    EXPECT_TRUE(bank) << lines.join('\n').toStdString();
}

TEST_F(BalanceSheetForm, RegisteredForTheHostAndForRenderingWithoutAWindow) {
    const auto& factory =
        host::ModuleRegistry::reportFormFactory(host::ReportForm::BalancoPatrimonialFinanceiro);
    ASSERT_TRUE(factory);
    QWidget owner;
    // Only the created widget's type is checked here.
    QWidget* created = factory(&owner);
    EXPECT_NE(qobject_cast<TF_RBalancoPatrimonialFinanceiro*>(created), nullptr);
    // The batch key is "ctb004" in lower case; the header line above shows CTB004.
    EXPECT_EQ(reports::BatchRegistry::find("ctb004"),
              std::optional<host::ReportForm>(host::ReportForm::BalancoPatrimonialFinanceiro));
}

TEST_F(BalanceSheetForm, BatchSelectionRefusesACompanyTheUserMayNotSee) {
    // Company 3 is not the user's, so the selection throws; the call after it with company 2 sets
    // both the box and the date.
    EXPECT_THROW(form->batchSelect({3, referenceDate(), false}), std::runtime_error);
    form->batchSelect({2, referenceDate(), false});
    EXPECT_EQ(form->cbxEmpresa->keyValue().asFloat(), 2);
    EXPECT_EQ(form->Edt_DataBase->date(), QDate(2024, 3, 15));
    // One dataset only: the statement query itself.
    const auto datasets = form->batchDatasets();
    ASSERT_EQ(datasets.size(), 1u);
    EXPECT_EQ(datasets[0].query, form->Qr_Relatorio.get());
}

// Through the module's own entry, as the host opens it: without and with a modal run.
TEST(BalanceSheetEntry, TheModuleOpensTheFormModalOrNot) {
    // false: dbSync below attaches the module's own alias to this handle.
    BalanceSheetDatabase db(false);
    db.run(kChart);
    host::ModuleApplication app;
    app.startUp();
    app.dbSync(db.handle());
    app.showReport(host::ReportForm::BalancoPatrimonialFinanceiro, false);
    // A QPointer turns null when its widget is destroyed, which the later checks rely on.
    QPointer<QWidget> modeless =
        host::ModuleRegistry::latestReportForm(host::ReportForm::BalancoPatrimonialFinanceiro);
    ASSERT_TRUE(modeless);
    EXPECT_NE(qobject_cast<TF_RBalancoPatrimonialFinanceiro*>(modeless.data()), nullptr);
    EXPECT_TRUE(modeless->isVisible());
    // Modal: runs until closed, then goes. (The new form's creation lets waiting events run, so
    // the check waits until the entry has made it the latest form.)
    QPointer<QWidget> modal;
    QTimer closer;
    closer.setInterval(20);
    // Polls for a visible form other than the modeless one, since the entry makes the new form the
    // latest only after its creation has let pending events run.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* latest =
            host::ModuleRegistry::latestReportForm(host::ReportForm::BalancoPatrimonialFinanceiro);
        if (latest && latest != modeless.data() && latest->isVisible()) {
            closer.stop();
            modal = latest;
            modal->close();
        }
    });
    closer.start();
    // Blocks until the timer above closes the modal form.
    app.showReport(host::ReportForm::BalancoPatrimonialFinanceiro, true);
    EXPECT_FALSE(closer.isActive());  // the modal form was seen
    EXPECT_TRUE(modal.isNull());      // and destroyed once closed
    EXPECT_TRUE(modeless);
    // Shuts the module down before the database goes out of scope.
    app.libExit();
}

// After DBSync the module's error dialog is the exception handler: no company chosen reaches it
// with the message, and no report runs.
TEST(BalanceSheetEntry, NoCompanyChosenReachesTheErrorDialog) {
    BalanceSheetDatabase db(false);
    db.run(kChart);
    // Registered before startUp, as loading the module does.
    registerErrorDialog();  // as loading the module does
    host::ModuleApplication app;
    app.startUp();
    app.dbSync(db.handle());
    ASSERT_NE(F_Erro, nullptr);
    app.showReport(host::ReportForm::BalancoPatrimonialFinanceiro, false);
    auto* form = qobject_cast<TF_RBalancoPatrimonialFinanceiro*>(
        host::ModuleRegistry::latestReportForm(host::ReportForm::BalancoPatrimonialFinanceiro)
            .data());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    form->cbxEmpresa->setFocus();
    QTest::keyClick(form->cbxEmpresa, Qt::Key_Delete);
    QString shown;
    QTimer closer;
    closer.setInterval(20);
    // Reads the dialog's text, then closes it so the button click below can return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (F_Erro && F_Erro->isVisible()) {
            closer.stop();
            shown = F_Erro->Memo1->toPlainText();
            F_Erro->close();
        }
    });
    closer.start();
    // Returns only after the error dialog has been closed by the timer above.
    form->B_Visualiza->click();
    EXPECT_TRUE(shown.contains("Escolha a empresa")) << shown.toStdString();
    EXPECT_EQ(previewWindows(), 0);
    EXPECT_FALSE(form->Qr_Relatorio->active());
    app.libExit();
}

}  // namespace
