/*
 * Exports a sample report with PdfExport::exportarPdf and checks three things: the PDF text, the
 * messages shown, and the report settings the call leaves behind. It uses ExportFixture's folder
 * helpers, PDF text reader and recorded dialogs. A successful export shows one information
 * message. An existing file first raises a warning, and the answer decides whether anything
 * happens at all. A write failure, or an error thrown by the report, reaches the caller as
 * std::runtime_error and shows no message of its own.
 */
#include "forms/pdf_export.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "report/report_model.h"

using base::UserInteraction;
using forms::PdfExport;

namespace {

// Compared verbatim, including the space before the line break.
const QString kOverwrite =
    "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?";
const QString kExported = "Relatório exportado com sucesso";

// A report of three lines under a title, printed as the module's report forms print.
class PdfExportTest : public ExportFixture {
protected:
    // report aliases the sample's report so tests change and inspect it directly; declared after
    // sample, so the reference binds to an already constructed member.
    SampleReport sample;
    report::Report& report = sample.report;
};

TEST_F(PdfExportTest, PrintsTheReportIntoTheFile) {
    const QString file = path("balanco.pdf");
    PdfExport::exportarPdf(nullptr, report, file);
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains("Balanço de teste")) << text.toStdString();
    EXPECT_TRUE(text.contains("Bancos conta movimento")) << text.toStdString();
    EXPECT_TRUE(text.contains("Aplicações financeiras")) << text.toStdString();
    EXPECT_EQ(dialogs->texts(), QStringList{kExported});
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Information);
    // The report keeps the settings the export made.
    EXPECT_EQ(report.deviceType, "PDFFile");
    EXPECT_EQ(report.textFileName, file);
    EXPECT_FALSE(report.showPrintDialog);
    EXPECT_EQ(files(), QStringList{"balanco.pdf"});
}

TEST_F(PdfExportTest, AsksBeforeReplacingAFile) {
    const QString file = path("balanco.pdf");
    writeFile(file, "old");
    // Answering No leaves the old content, and deviceType still reads "Screen": the report's
    // settings change only after the overwrite is confirmed.
    dialogs->answers = {UserInteraction::Button::No};
    PdfExport::exportarPdf(nullptr, report, file);
    EXPECT_EQ(dialogs->texts(), QStringList{kOverwrite});
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Warning);
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(report.deviceType, "Screen");  // nothing done

    // Cleared so the second run's messages are compared on their own.
    dialogs->shown.clear();
    dialogs->answers = {UserInteraction::Button::Yes};
    PdfExport::exportarPdf(nullptr, report, file);
    EXPECT_EQ(dialogs->texts(), (QStringList{kOverwrite, kExported}));
    EXPECT_TRUE(pdfText(file).contains("Caixa geral"));
}

// An unwritable folder makes the call throw before any dialog and leaves no file behind; the
// message quotes the full path.
TEST_F(PdfExportTest, FailureReachesTheCallerWithoutAFile) {
    const QString target = unwritableFolder() + "/balanco.pdf";
    try {
        PdfExport::exportarPdf(nullptr, report, target);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  "Não foi possível gravar o arquivo \"" + target + "\": permissão negada");
    }
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The report fails while it is laid out: the file that was there stays as it was.
TEST_F(PdfExportTest, ReportFailingHalfWayLeavesTheOldFile) {
    const QString file = path("balanco.pdf");
    writeFile(file, "old");
    dialogs->answers = {UserInteraction::Button::Yes};
    // A throwing beforePrint stands for a failure during layout. The old content and a single-file
    // listing show nothing else was written, while textFileName is already set.
    report.beforePrint = [](report::Report&) { throw std::runtime_error("ORA-01013"); };
    EXPECT_THROW(PdfExport::exportarPdf(nullptr, report, file), std::runtime_error);
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(files(), QStringList{"balanco.pdf"});
    EXPECT_EQ(report.textFileName, file);
    EXPECT_EQ(dialogs->texts(), QStringList{kOverwrite});
}

}  // namespace
