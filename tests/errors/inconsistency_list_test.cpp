/*
 * Exercises the inconsistency list form against a suite database: its window and grid layout, the
 * row order and footer count, the company and period lines, and printing the list to a PDF or
 * cancelling the print dialog. The fixture lends the database handle to the data module, freezes
 * the clock and sets Brazilian formatting before each test. Each test inserts its rows before
 * constructing the form, because the form reads its query and fills its lines and footer while it
 * is being built. Printing goes through the seam, which writes to `pdfFile` or cancels when that
 * is empty, and pdftotext reads the printed text back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <map>
#include <sstream>
#include <string>

#include "engine/date_time.h"
#include "errors/processar_contabilizacao_inconsistencia.h"
#include "errors_fixture.h"
#include "forms/query_model.h"
#include "host/data_module_library.h"

namespace {

using engine::Value;

// A suite database lent to the module, the clock at 31/12/2024 10:00, Brazilian separators.
class InconsistencyListTest : public ::testing::Test {
protected:
    // The module starts with empty deployment settings and a path that does not exist; DBSync
    // hands it the suite database's handle, so the forms built in each test read this database.
    InconsistencyListTest() : dm(host::DeploymentSettings::fromText(""), "/nonexistent") {
        dm.DBSync(db.handle());
    }
    void SetUp() override {
        // The Brazilian locale gives the "." grouping that "Total:1.234" expects and the
        // dd/MM/yyyy dates of the period line.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // 10.0 / 24 is ten hours as a fraction of a day, so "now" is 31/12/2024 10:00 and the
        // period line reads "31/12/2024 a 31/12/2024".
        engine::DateTime::freezeNow(engine::DateTime::fromDate(2024, 12, 31) + 10.0 / 24);
    }
    void TearDown() override {
        // Both are reset so that a later test sees the live clock and the C locale again.
        engine::DateTime::freezeNow(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }
    // Inserts one inconsistency dated December 2024 on `day`; the same statement serves every test
    // that needs plain rows.
    void addRow(int company, int day, int key, const std::string& kind, const std::string& doc,
                const std::string& description) {
        db.run(
            "insert into tavro_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, "
            "especie, documento, descricao_erro) values (:e, :d, :k, :s, :doc, :t)",
            {{"E", Value::fromFloat(company)},
             {"D", Value::fromDateTime(engine::DateTime::fromDate(2024, 12, day))},
             {"K", Value::fromFloat(key)},
             {"S", Value::fromText(kind)},
             {"DOC", Value::fromText(doc)},
             {"T", Value::fromText(description)}});
    }
    void setCompany(double code) {
        // A server-side call that sets the session's company; code 0 gives the "<Todas>" line in
        // CompanyAndPeriodLines.
        db.run("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:e); END;", {{"E", Value::fromFloat(code)}});
    }

    // Members are built in this order, so the database exists before `dm` and the seam; the seam
    // keeps its PrintingDialogs installed for the whole test and is reached as `seam.dialogs`.
    SuiteDatabase db;
    host::TDataModule_Library dm;
    errors_test::ScopedPrintingDialogs seam;
};

// 30 words of ten characters (330 with the spaces), the last one marking the end.
std::string longDescription() {
    // 29 words of eleven characters with their spaces and a ten-character end word, far more than
    // the 250 characters the grid keeps, so the end word can only appear in the printed list.
    std::string text;
    for (int i = 1; i <= 29; ++i) {
        char word[16];
        // %03d pads to 001..029, which keeps every word exactly ten characters long.
        std::snprintf(word, sizeof word, "palavra%03d", i);
        text += word;
        text += ' ';
    }
    return text + "FIMDOTEXTO";
}

TEST_F(InconsistencyListTest, WindowGridColumnsAndTheRowsInDateAndKindOrder) {
    // Inserted out of order: the grid must put DUPLICATA before NOTA FISCAL on the 2nd, then the
    // row of the 5th.
    addRow(1, 5, 3, "NOTA FISCAL", "NF-3", "c");
    addRow(1, 2, 1, "NOTA FISCAL", "NF-1", "a");
    addRow(1, 2, 2, "DUPLICATA", "DP-2", "b");
    TF_ProcessarContabilizacaoInconsistencia form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Inconsistências Contábeis"));
    EXPECT_EQ(form.size(), QSize(885, 560));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.B_Imprime->geometry(), QRect(74, 0, 65, 26));
    EXPECT_EQ(form.B_Imprime->text(), "&Imprime");
    EXPECT_EQ(form.B_Imprime->toolTip(), QString::fromUtf8("Imprimir o relatório"));
    // The grid fills everything below the 37-pixel toolbar strip.
    EXPECT_EQ(form.cxGrid1->geometry(), QRect(0, 37, 885, 560 - 37));
    // Compared line by line, including the final line holding a single space; substr caps the
    // description at 250 characters.
    const std::vector<std::string> statement = {"select i.*,",
                                                "       substr(i.descricao_erro, 1, 250) descricao",
                                                "  from tavro_fis.inconsistencia_contabilizacao i",
                                                "order by i.data,",
                                                "         i.especie",
                                                " "};
    EXPECT_EQ(form.Q_Inconsistencia.sql(), statement);

    QTableView* view = form.cxGrid1DBTableView1;
    const struct {
        const char* caption;
        int width;
    } columns[] = {{"Empresa", 76},  {"Data", 74},       {"Chave", 69},
                   {"Espécie", 126}, {"Documento", 146}, {"Descrição", -1}};
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(columns[c].caption);
        EXPECT_EQ(view->model()->headerData(c, Qt::Horizontal).toString(),
                  QString::fromUtf8(columns[c].caption));
        if (columns[c].width > 0) EXPECT_EQ(view->columnWidth(c), columns[c].width);
    }
    // By date, then by kind: 02/12 DUPLICATA, 02/12 NOTA FISCAL, 05/12 NOTA FISCAL.
    std::vector<std::string> documents;
    // Column 4 is Documento.
    for (int r = 0; r < view->model()->rowCount(); ++r)
        documents.push_back(view->model()->index(r, 4).data().toString().toStdString());
    EXPECT_EQ(documents, (std::vector<std::string>{"DP-2", "NF-1", "NF-3"}));
    EXPECT_EQ(form.cxGrid1Footer->text(), "Total:3");
}

TEST_F(InconsistencyListTest, TheFooterCountsWithAThousandsSeparator) {
    // One raw statement inserts 1234 rows through a recursive CTE; the quoted dotted name
    // addresses the table as the SQLite connection names it, and `data` is left null.
    dynamic_cast<engine::sqlite::SqliteConnection&>(db.handle()->connection())
        .execRaw(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
            "INSERT INTO \"tavro_fis.inconsistencia_contabilizacao\" (codigo_empresa, chave, "
            "especie, documento, descricao_erro) SELECT 1, i, 'NOTA', 'NF', 'x' FROM n");
    TF_ProcessarContabilizacaoInconsistencia form;
    // The form is never shown: the footer is already filled at construction, 1234 grouped as
    // "1.234".
    EXPECT_EQ(form.cxGrid1Footer->text(), "Total:1.234");
    EXPECT_EQ(TF_ProcessarContabilizacaoInconsistencia::footerText(0), "Total:0");
}

TEST_F(InconsistencyListTest, CompanyAndPeriodLines) {
    // The expected "COMéRCIO" shows that upper-casing changes the ASCII letters and leaves "é" as
    // it is.
    db.addCompany(2, "Comércio Dois Ltda");
    struct Case {
        double company;
        const char* line;
    };
    const Case cases[] = {{2, "COMéRCIO DOIS LTDA"}, {0, "<Todas>"}};
    for (const auto& c : cases) {
        setCompany(c.company);
        // A new form per case, since the company line is read when the form is built.
        TF_ProcessarContabilizacaoInconsistencia form;
        EXPECT_EQ(form.sEmpresaContabil, QString::fromUtf8(c.line));
        // The server's date twice.
        EXPECT_EQ(form.sPeriodoContabil, "31/12/2024 a 31/12/2024");
    }
}

TEST_F(InconsistencyListTest, ThePrintedListShowsEveryRowWithItsCompanyAndTheWholeDescription) {
    db.addCompany(1, "Padaria Modelo Ltda");
    db.addCompany(2, "Comércio Dois Ltda");
    // The session company is 1, so the printed header must name company 1 even though company 2
    // also has a row.
    setCompany(1);
    const std::string description = longDescription();
    addRow(1, 2, 101, "NOTA FISCAL", "DOC-EMP1", description);
    addRow(2, 3, 202, "DUPLICATA", "DOC-EMP2", "Conta 4711 do movimento sem cadastro.");
    TF_ProcessarContabilizacaoInconsistencia form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The grid: the first 250 characters.
    const QString shown = form.cxGrid1DBTableView1->model()->index(0, 5).data().toString();
    EXPECT_EQ(shown.size(), 250);
    EXPECT_EQ(shown.toStdString(), description.substr(0, 250));

    const QTemporaryDir dir;
    // A non-empty `pdfFile` makes the seam accept the dialog and send the printer to that file.
    seam.dialogs->pdfFile = dir.filePath("lista.pdf");
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);
    EXPECT_EQ(seam.dialogs->printDialogs, 1);
    const std::string pdf = errors_test::pdfText(seam.dialogs->pdfFile);
    ASSERT_FALSE(pdf.empty());
    // The header's company is the session's, not that of each row.
    EXPECT_NE(pdf.find("PADARIA MODELO LTDA"), std::string::npos) << pdf;
    EXPECT_EQ(pdf.find("DOIS LTDA"), std::string::npos);
    // Every word of the long description, the last one included (the line grew to hold it).
    for (const char* word : {"palavra001", "palavra015", "palavra029", "FIMDOTEXTO"})
        EXPECT_NE(pdf.find(word), std::string::npos) << word << "\n" << pdf;
    // Each row with its own company code at the start of its line.
    std::istringstream lines(pdf);
    std::string line;
    std::map<std::string, std::string> firstField;
    while (std::getline(lines, line)) {
        for (const char* doc : {"DOC-EMP1", "DOC-EMP2"}) {
            if (line.find(doc) == std::string::npos) continue;
            std::istringstream words(line);
            words >> firstField[doc];
        }
    }
    EXPECT_EQ(firstField["DOC-EMP1"], "1");
    EXPECT_EQ(firstField["DOC-EMP2"], "2");
    // Printing leaves the form open.
    EXPECT_TRUE(form.isVisible());
}

TEST_F(InconsistencyListTest, CancellingThePrintDialogPrintsNothingAndKeepsTheForm) {
    addRow(1, 2, 1, "NOTA FISCAL", "NF-1", "a");
    TF_ProcessarContabilizacaoInconsistencia form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // `pdfFile` is still empty, so the seam returns false from the print dialog.
    QTest::mouseClick(form.B_Imprime, Qt::LeftButton);  // the seam cancels
    EXPECT_EQ(seam.dialogs->printDialogs, 1);
    // No message means a cancelled print is not reported as an error.
    EXPECT_TRUE(seam.dialogs->messages.empty());
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
