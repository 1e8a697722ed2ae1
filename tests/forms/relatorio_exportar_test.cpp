/*
 * Drives the export dialog TF_RelatorioExportar. It checks the built layout, the empty-path check,
 * the target name per format, the save-file dialog, overwrite questions, write failures and the
 * sharing of one template instance. Each test runs with a scratch folder as the current directory,
 * so relative names typed into caminho land there. The fixture's scripted dialogs record the
 * messages shown and supply answers. runDialog opens the dialog through
 * TF_Print_Form5::exportar_relatorio, whose run is modal, so the test's steps run from a timer
 * inside that loop.
 */
#include "forms/relatorio_exportar.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "export_fixture.h"
#include "forms/print_form5.h"
#include "xlsx_reader.h"

using base::UserInteraction;

namespace {

// The dialog's texts, compared exactly. A change in wording has to be made here too.
const QString kNoPath = "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!";
const QString kQuestion = "Exportação concluída! \nDeseja visualizar a planilha?";
const QString kExported = "Relatório exportado com sucesso";
const QString kError =
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.";

class RelatorioExportarTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        exec("create table t (k number, s varchar2(10))");
        exec("insert into t values (1, 'um')");
        exec("insert into t values (2, 'dois')");
        previousDir = QDir::currentPath();
        // The previous folder is saved in previousDir so TearDown can restore it for later tests.
        ASSERT_TRUE(QDir::setCurrent(out.path()));  // typed names land in the scratch folder
    }
    void TearDown() override {
        QDir::setCurrent(previousDir);
        ExportFixture::TearDown();
    }
    engine::Query& query() { return open("select k as \"K\", s as \"S\" from t order by k"); }
    // Shows `dialog` as the module shows it and waits until it has the focus.
    static void show(TF_RelatorioExportar& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    // Types `path` into the path box (replacing what is there), picks the format by keyboard
    // and clicks "Salvar".
    static void save(TF_RelatorioExportar& d, const QString& path, int format) {
        d.caminho->selectAll();
        QTest::keyClick(d.caminho, Qt::Key_Delete);
        QTest::keyClicks(d.caminho, path);
        // Arrow keys move one item per press until the index equals format, so format must be 0 or
        // 1.
        while (d.cxComboFormaExportar->currentIndex() < format)
            QTest::keyClick(d.cxComboFormaExportar, Qt::Key_Down);
        while (d.cxComboFormaExportar->currentIndex() > format)
            QTest::keyClick(d.cxComboFormaExportar, Qt::Key_Up);
        QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
    }
    // Runs exportar_relatorio of a template instance; `inside` works the dialog during its modal
    // run, then Escape closes it.
    void runDialog(engine::Query* q, report::Report* r, const std::function<void()>& inside) {
        TF_Print_Form5 opener;
        bool ran = false;
        // The dialog's creation lets waiting events through, so wait for it to be shown.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (ran || !F_RelatorioExportar || !F_RelatorioExportar->isActiveWindow()) return;
            ran = true;
            poll.stop();
            inside();
            // Escape ends the modal run, so exportar_relatorio returns and the test goes on.
            QTest::keyClick(F_RelatorioExportar->caminho, Qt::Key_Escape);
        });
        poll.start();
        // The 7 arrives as the dialog's NumeroTotalColunas, as the sharing test checks.
        opener.exportar_relatorio(q, r, 7);
        EXPECT_TRUE(ran);
    }

    QString previousDir;
    SampleReport sample;
};

TEST_F(RelatorioExportarTest, DialogAsBuilt) {
    TF_RelatorioExportar d;
    // Set to PDF before showing, so the check below proves that showing resets the format to
    // Excel.
    d.cxComboFormaExportar->setCurrentIndex(1);
    show(d);
    EXPECT_EQ(d.windowTitle(), "Exportar");
    EXPECT_EQ(d.size(), QSize(489, 168));
    EXPECT_EQ(d.B_Localiza->text(), "&Salvar");
    EXPECT_EQ(d.B_Localiza->property("hint").toString(), "Salvar");
    EXPECT_TRUE(d.B_Localiza->isVisible());
    EXPECT_FALSE(d.b_detalhe->isVisible());
    EXPECT_FALSE(d.b_imprime->isVisible());
    EXPECT_EQ(d.cxComboFormaExportar->count(), 2);
    EXPECT_EQ(d.cxComboFormaExportar->itemText(0), "Excel");
    EXPECT_EQ(d.cxComboFormaExportar->itemText(1), "PDF");
    EXPECT_EQ(d.cxComboFormaExportar->currentIndex(), 0);  // showing selects "Excel"
    EXPECT_EQ(d.caminho->geometry(), QRect(75, 104, 331, 21));
    EXPECT_EQ(d.b_arquivo->geometry(), QRect(412, 103, 20, 22));
    // Creating the dialog leaves a hidden template form in the global F_Print_Form5.
    ASSERT_NE(F_Print_Form5, nullptr);
    EXPECT_FALSE(F_Print_Form5->isVisible());
}

TEST_F(RelatorioExportarTest, EmptyPathAsksForOneAndTakesTheFocusThere) {
    TF_RelatorioExportar d;
    d.Q_Registro = &query();
    show(d);
    // The focus starts on the combo, so the check below proves the empty path moves it to caminho.
    d.cxComboFormaExportar->setFocus();
    QTRY_VERIFY(d.cxComboFormaExportar->hasFocus());
    QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
    ASSERT_EQ(dialogs->texts(), QStringList{kNoPath});
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Information);
    QTRY_VERIFY(d.caminho->hasFocus());
    EXPECT_TRUE(d.isVisible());
    // Nothing was written.
    EXPECT_TRUE(files().isEmpty());
}

// The path as typed for a workbook; ".pdf" after whatever was typed for a PDF. Spaces alone
// are a path, not an empty one.
TEST_F(RelatorioExportarTest, TargetFileByFormat) {
    struct Case {
        QString typed;
        int format;  // 0 Excel, 1 PDF
        QString written;
    } cases[] = {
        {"planilha", 0, "planilha"},
        {"dados.xlsx", 0, "dados.xlsx"},
        {"   ", 0, "   "},
        {"relatorio", 1, "relatorio.pdf"},
        {"balanco.pdf", 1, "balanco.pdf.pdf"},
        {"   ", 1, "   .pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        TF_RelatorioExportar d;
        d.Q_Registro = &query();
        d.ppRelatorio = &sample.report;
        show(d);
        dialogs->shown.clear();
        save(d, c.typed, c.format);
        // Excel ends with the question whether to view the workbook. PDF ends with the plain
        // success message.
        EXPECT_EQ(dialogs->texts(), QStringList{c.format == 0 ? kQuestion : kExported});
        EXPECT_TRUE(QFileInfo(path(c.written)).isFile());
        if (c.format == 0) {
            XlsxReader x(path(c.written));
            ASSERT_TRUE(x.ok());
            EXPECT_EQ(x.cells(0).at("B3").value, "dois");
        } else {
            // The PDF carries text from the sample report's layout.
            EXPECT_TRUE(pdfText(path(c.written)).contains("Bancos conta movimento"));
        }
        EXPECT_TRUE(d.isVisible());  // open for another save
    }
    // Six distinct files: planilha, dados.xlsx, three spaces, relatorio.pdf, balanco.pdf.pdf and
    // three spaces plus .pdf.
    EXPECT_EQ(files().size(), 6);
}

// The save dialog's name gets its default extension when it has none; PDF adds ".pdf" to it.
TEST_F(RelatorioExportarTest, SaveDialogFillsThePath) {
    TF_RelatorioExportar d;
    d.ppRelatorio = &sample.report;
    show(d);
    // Each click on b_arquivo consumes one scripted answer.
    dialogs->saveAnswers = {path("nome")};
    QTest::mouseClick(d.b_arquivo, Qt::LeftButton);
    // The name had no extension, so .xlsx was added.
    EXPECT_EQ(d.caminho->text(), path("nome.xlsx"));
    dialogs->saveAnswers = {path("outro.txt")};
    QTest::mouseClick(d.b_arquivo, Qt::LeftButton);
    EXPECT_EQ(d.caminho->text(), path("outro.txt"));
    dialogs->saveAnswers = {QString()};  // cancelled
    QTest::mouseClick(d.b_arquivo, Qt::LeftButton);
    EXPECT_EQ(d.caminho->text(), path("outro.txt"));
    EXPECT_EQ(dialogs->saveDialogs, 3);

    dialogs->saveAnswers = {path("nome")};
    QTest::mouseClick(d.b_arquivo, Qt::LeftButton);
    QTest::keyClick(d.cxComboFormaExportar, Qt::Key_Down);
    QTest::mouseClick(d.B_Localiza, Qt::LeftButton);
    // Only the PDF exists, so choosing a name in the save dialog writes no file by itself.
    EXPECT_EQ(files(), QStringList{"nome.xlsx.pdf"});
}

// One opening of the dialog shares one template instance: the second workbook holds two empty
// sheets after "Relatório". Closing releases it; the next opening starts afresh.
TEST_F(RelatorioExportarTest, ExportsOfOneOpeningShareTheWorkbook) {
    engine::Query& q = query();
    runDialog(&q, &sample.report, [&] {
        // The 7 passed by runDialog reached the dialog.
        EXPECT_EQ(F_RelatorioExportar->NumeroTotalColunas, 7);
        save(*F_RelatorioExportar, path("a.xlsx"), 0);
        save(*F_RelatorioExportar, path("b.xlsx"), 0);
    });
    // Closing the modal dialog released both globals.
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_EQ(F_Print_Form5, nullptr);
    runDialog(&q, &sample.report, [&] { save(*F_RelatorioExportar, path("c.xlsx"), 0); });

    const struct {
        const char* file;
        QStringList sheets;
    } expected[] = {
        {"a.xlsx", {"Relatório", "Sheet2"}},
        {"b.xlsx", {"Relatório", "Sheet2", "Sheet3"}},
        {"c.xlsx", {"Relatório", "Sheet2"}},
    };
    for (const auto& e : expected) {
        XlsxReader x(path(e.file));
        ASSERT_TRUE(x.ok()) << e.file;
        EXPECT_EQ(x.sheetNames(), e.sheets) << e.file;
        // A1 holds the query's alias K. Two columns by three rows gives 6 cells in every file.
        EXPECT_EQ(x.cells(0).at("A1").value, "K") << e.file;
        EXPECT_EQ(x.cells(0).size(), 6u) << e.file;
    }
}

TEST_F(RelatorioExportarTest, OverwriteIsAskedForPdfOnly) {
    writeFile(path("x.xlsx"), "old");
    writeFile(path("x.pdf"), "old");
    TF_RelatorioExportar d;
    d.Q_Registro = &query();
    d.ppRelatorio = &sample.report;
    show(d);
    save(d, path("x.xlsx"), 0);  // replaced without a question
    EXPECT_EQ(dialogs->texts(), QStringList{kQuestion});
    EXPECT_TRUE(XlsxReader(path("x.xlsx")).ok());

    dialogs->shown.clear();
    // No to the overwrite question keeps the old PDF.
    dialogs->answers = {UserInteraction::Button::No};
    // Typed without an extension, so the target is x.pdf, which already exists.
    save(d, path("x"), 1);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Warning);
    EXPECT_EQ(readFile(path("x.pdf")), "old");
}

TEST_F(RelatorioExportarTest, UnwritableTargetShowsTheErrorAndKeepsTheDialog) {
    TF_RelatorioExportar d;
    d.Q_Registro = &query();
    show(d);
    // A path inside a folder that cannot be written to.
    const QString target = unwritableFolder() + "/rel.xlsx";
    save(d, target, 0);
    EXPECT_EQ(dialogs->texts(), QStringList{kError});
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(d.isVisible());
}

}  // namespace
