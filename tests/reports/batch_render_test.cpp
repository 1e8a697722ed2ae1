// ctb-host render, as a user runs it, over the income statement's fixture: the module's one batch
// entry, the report's own form and layout, the files it leaves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "ctb_host_render.h"

namespace {

using namespace ctb_host_render;

// Uses RenderTest's defaults: `db` is the income statement's fixture and `out` is a fresh empty
// folder for each test.
class CtbHostRender : public RenderTest {};

// Two companies by two dates make four combinations. "[4/4]" is the progress line of the last one,
// company 2 at 2024-03-15, so the run keeps going after company 2's January combination fails.
TEST_F(CtbHostRender, EveryCompanyAndDateInOneCallTheCombinationWithoutDataReported) {
    // Company 2 has no statement data in January; the three other combinations are written.
    const Outcome run =
        render({"CTB003", "--db", db, "--company", "1,2", "--date", "2024-01-31,2024-03-15",
                "--txt", out.filePath("pack/{report}-{company}-{date}.txt")});
    // Exit status 3 is what a run gives when one combination has no data while the others are
    // written. The whole stderr is shown on failure.
    EXPECT_EQ(run.status, 3) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("[4/4] CTB003 empresa 2 2024-03-15"));
    EXPECT_TRUE(run.errors.contains(
        "CTB003 empresa 2 2024-01-31: Atenção! Não há dados para a Impressão do Relatório para "
        "os parâmetros informados!."))
        << run.errors.toStdString();
    // The pattern expands per combination. For example, company 2 at 2024-01-31 gives
    // CTB003-2-2024-01-31.txt, which must be absent because that combination had no data.
    EXPECT_FALSE(QFile::exists(out.filePath("pack/CTB003-2-2024-01-31.txt")));
    EXPECT_TRUE(QFile::exists(out.filePath("pack/CTB003-1-2024-01-31.txt")));
    EXPECT_TRUE(QFile::exists(out.filePath("pack/CTB003-2-2024-03-15.txt")));
    // Every caption and figure of the statement block (statements_test.cpp works them out).
    const QStringList lines = fileText(out.filePath("pack/CTB003-1-2024-03-15.txt")).split('\n');
    // Each entry is a whole tab-separated line, so a figure that moved to another column or line
    // fails the check. Figures carry comma group separators because render runs under LC_ALL=C.
    for (const char* line : {
             "Empresa:\t( 01) ALFA INDÚSTRIA LTDA",
             "Data Base:\t15/03/2024",
             "Receitas de Vendas\t1,250.00\t(+)\t(+) Estoque Inicial\t280.00\t(+)\tDescontos "
             "Concedidos a Clientes\t12.00\t(-)\tTOTAL DESPESAS\t-567.00",
             "Devoluções\t80.00\t(-)\t(+) Compras\t600.00\t(+)\tJuros Cobrados de "
             "Clientes\t11.50\t(+)",
             "(Conforme demonstrativo de despesas)",
             "(-) Devoluções Compras\t35.00\t(-)",
             "Abatimentos Concedidos \t19.00\t(-)",
             "(-) Estoque Final\t660.00\t(-)",
             "Abatimentos Acordo Comercial\t20.00\t(-)",
             "CMV\t185.00\t(=)\tDescontos Obtidos de Fornecedores\t25.00\t(+)",
             "Juros Pagos a Fornecedores\t4.00\t(-)",
             "Baixas de Títulos\t99.00\t(-)",
             "Receitas Diversas\t150.00\t(+)",
             "RECEITA LIQUIDA\t1,170.00\tLUCRO BRUTO\t985.00\tLUCRO BRUTO ATUALIZADO\t1,017.50\t"
             "LUCRO LIQUIDO\t450.50",
             "% sobre Faturamento\t36.04",
         })
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
    // A line holding only a form feed is counted as a page break, so exactly one means the
    // statement fits on one page.
    EXPECT_EQ(lines.filter(QRegularExpression("^\f$")).size(), 1) << "one page";
}

TEST_F(CtbHostRender, PdfWithTheCostObjectsAndNothingLeftBehind) {
    // The report is named in lower case here, so the name is accepted whatever its case. Language
    // 2 is the Spanish of the cases below.
    const Outcome run =
        render({"ctb003", "--db", db, "--company", "1", "--date", "2024-03-15", "--cost-objects",
                "--language", "2", "--pdf", out.filePath("statement.pdf")});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    // A PDF file begins with the "%PDF" header, so reading it as text is enough for this check.
    EXPECT_TRUE(fileText(out.filePath("statement.pdf")).startsWith("%PDF"));
    // QDir::Hidden includes dot files, so this also shows that no temporary or hidden file is left
    // beside the PDF.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"statement.pdf"});
}

TEST_F(CtbHostRender, FailuresExitWith1AndLeaveNoPartialFile) {
    struct Case {
        const char* name;
        QStringList arguments;
        const char* message;
    };
    const QString target = out.filePath("busy.txt");
    // Writing a file at a folder's path fails, which gives the "could not write" case for both
    // --xlsx and --pdf. The folder itself is not a file, so the final check ignores it.
    QDir().mkpath(target);  // a folder where the file should go: it cannot be replaced
    // The failures come from different stages: writing, an unknown report, a company the user may
    // not see, one file for two dates, and an impossible date (February 2024 has 29 days). Both
    // "--language 2" and "--language=2" are accepted.
    const Case cases[] = {
        {"workbook target is a folder",
         {"CTB003", "--db", db, "--company", "1", "--date", "2024-03-15", "--xlsx", target},
         "Não foi possível gravar o arquivo"},
        {"unknown report",
         {"CTB999", "--db", db, "--company", "1", "--date", "2024-03-15", "--txt",
          out.filePath("s.txt")},
         "Relatório desconhecido: CTB999"},
        {"hidden company",
         {"CTB003", "--db", db, "--company", "3", "--date", "2024-03-15", "--txt",
          out.filePath("s.txt")},
         "A empresa 3 não está entre as empresas que o usuário pode consultar."},
        {"target is a folder",
         {"CTB003", "--db", db, "--company", "1", "--date", "2024-03-15", "--pdf", target},
         "Não foi possível gravar o arquivo"},
        {"one file for two dates",
         {"CTB003", "--db", db, "--company", "1", "--date", "2024-03-15,2024-04-30", "--txt",
          out.filePath("s.txt")},
         "MODELO dá o mesmo arquivo a várias combinações"},
        // The host's lines and the module's message speak the language asked.
        {"unknown report, Spanish",
         {"CTB999", "--db", db, "--company", "1", "--date", "2024-03-15", "--txt",
          out.filePath("s.txt"), "--language", "2"},
         "CTB999 empresa 1 2024-03-15: Informe desconocido: CTB999 (conocidos: CTB003"},
        {"unknown report, English",
         {"CTB999", "--db", db, "--company", "1", "--date", "2024-03-15", "--language", "3",
          "--txt", out.filePath("s.txt")},
         "CTB999 company 1 2024-03-15: Unknown report: CTB999 (known: CTB003"},
        {"one file for two dates, Spanish",
         {"CTB003", "--language=2", "--db", db, "--company", "1", "--date", "2024-03-15,2024-04-30",
          "--txt", out.filePath("s.txt")},
         "MODELO da el mismo archivo a varias combinaciones"},
        {"bad date",
         {"CTB003", "--db", db, "--company", "1", "--date", "2024-02-30", "--txt",
          out.filePath("s.txt")},
         "data inválida (AAAA-MM-DD): 2024-02-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = render(c.arguments);
        // Every one of these failures exits with 1, unlike the 3 of a combination without data.
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.message))) << run.errors.toStdString();
    }
    // This is checked once after all cases, since they share one folder. No case left a file,
    // whole or partial.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

}  // namespace
