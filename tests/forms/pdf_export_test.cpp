#include "forms/pdf_export.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "../report/report_fixtures.h"
#include "export_fixture.h"
#include "report/report_model.h"

using base::UserInteraction;
using forms::PdfExport;
using testing_report::VectorPipeline;

namespace {

const QString kOverwrite =
    "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?";
const QString kExported = "Relatório exportado com sucesso";

QString pdfText(const QString& file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// A report of three lines under a title, printed as the module's report forms print.
class PdfExportTest : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        data = std::make_unique<VectorPipeline>(
            QStringList{"CONTA"}, std::vector<std::vector<engine::Value>>{
                                      {engine::Value::fromText("Caixa geral")},
                                      {engine::Value::fromText("Bancos conta movimento")},
                                      {engine::Value::fromText("Aplicações financeiras")}});
        report.pipeline = data.get();
        report.deviceType = "Screen";
        report::Item title;
        title.text = "Balanço de teste";
        title.width = 100000;
        title.height = 6000;
        report.title.height = 8000;
        report.title.add(title);
        report::Item line;
        line.kind = report::ItemKind::DataField;
        line.field = "CONTA";
        line.width = 100000;
        line.height = 5000;
        report.detail.height = 6000;
        report.detail.add(line);
    }
    std::unique_ptr<VectorPipeline> data;
    report::Report report;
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
    dialogs->answers = {UserInteraction::Button::No};
    PdfExport::exportarPdf(nullptr, report, file);
    EXPECT_EQ(dialogs->texts(), QStringList{kOverwrite});
    EXPECT_EQ(dialogs->shown[0].kind, UserInteraction::MessageKind::Warning);
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(report.deviceType, "Screen");  // nothing done

    dialogs->shown.clear();
    dialogs->answers = {UserInteraction::Button::Yes};
    PdfExport::exportarPdf(nullptr, report, file);
    EXPECT_EQ(dialogs->texts(), (QStringList{kOverwrite, kExported}));
    EXPECT_TRUE(pdfText(file).contains("Caixa geral"));
}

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
    report.beforePrint = [](report::Report&) { throw std::runtime_error("ORA-01013"); };
    EXPECT_THROW(PdfExport::exportarPdf(nullptr, report, file), std::runtime_error);
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(files(), QStringList{"balanco.pdf"});
    EXPECT_EQ(report.textFileName, file);
    EXPECT_EQ(dialogs->texts(), QStringList{kOverwrite});
}

}  // namespace
