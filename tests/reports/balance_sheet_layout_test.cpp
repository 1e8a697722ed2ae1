// The printed balance sheet: the pages the form's report lays out over a small suite database,
// read line by line as they print.

#include "reports/balance_sheet_layout.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLocale>

#include "balance_sheet_cases.h"
#include "balance_sheet_database.h"
#include "balance_sheet_pages.h"
#include "report/report_layout.h"
#include "reports/balanco_patrimonial_financeiro.h"

using namespace balance_sheet_test;

namespace {

// Company 1: two bank accounts (2500.50 and 1080.00), a purchase return of 120.00 and the
// period's result account 66 with 10000.00 of credits.
const char* const kReport = R"(
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (5, 1, 1, '123', '4', 'CONTA MOVIMENTO', 'S', 1, 1080);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (10, 2, 1, '321', '9', 'CONTA APLICACAO', 'S', 1, 2500.5);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (66, 2, 1, '999', null, 'LUCROS E PERDAS', 'S', 1, 0);
insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, valor_credito) values (66, to_date('01/03/2024','DD/MM/YYYY'), 0, 10000);
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, data_emissao, valor_total) values (50, 1, 50, 'I', to_date('02/03/2024','DD/MM/YYYY'), 120);
insert into tavro_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) values (1, 50);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (10, 1, 'D10', 'D', 1, 1, 1, 36, to_date('02/03/2024','DD/MM/YYYY'), 120);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (10, 50);
)";

// Encodes a solid-colour image of the given size as BMP bytes and wraps them in an engine::Blob,
// ready to bind as a logo. The tests tell logos apart only by width (20, 30 and 40 pixels),
// because the printed image primitive keeps the decoded size.
engine::Blob bitmap(int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before QImage::save; otherwise save has no device to
    // write to and the blob comes out empty.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return engine::Blob(bytes.begin(), bytes.end());
}

// Each test starts from a new database holding the chart plus company 1's rows, and from a new
// form. Whatever the form keeps between runs therefore starts empty. The logo test relies on that
// and also replaces the form partway through.
class BalanceSheetPages : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<BalanceSheetDatabase>();
        // kChart goes in first, because kReport only adds accounts, balances and titles that refer
        // to agencies and companies it does not insert itself.
        db->run(kChart);
        db->run(kReport);
        form = std::make_unique<TF_RBalancoPatrimonialFinanceiro>();
    }

    // The form's own run routine for a company and date, laid out as printed on 20/03/2024 at
    // 10:30 with the separators of Brazilian number settings.
    std::shared_ptr<report::Document> run(int company, double date = referenceDate()) {
        // The company and date chosen here are what the header prints. The third field is passed
        // as false for every run in this file.
        form->batchSelect({company, date, false});
        std::shared_ptr<report::Document> doc;
        // The callback receives the report the form built. Laying it out inside the callback and
        // capturing doc by reference is how the result leaves batchRun. If the callback never ran,
        // doc would stay null and every test would dereference it.
        form->batchRun([&](report::Report& r) {
            report::ReportLayout layout(r);
            // Brazilian settings print 3580.5 as 3.580,50. The render test leaves the locale unset
            // and gets 3,580.50 from the same figures.
            layout.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
            // The offset is a fraction of a day: 10.5 / 24 is ten and a half hours, which the
            // footer prints as 10:30.
            layout.setPrintDateTime(engine::DateTime::fromDate(2024, 3, 20) + 10.5 / 24);
            doc = layout.run();
        });
        return doc;
    }

    // Rebuilt for every test in SetUp. Tests write extra rows through it before calling run.
    std::unique_ptr<BalanceSheetDatabase> db;
    std::unique_ptr<TF_RBalancoPatrimonialFinanceiro> form;
};

TEST_F(BalanceSheetPages, PrintsGroupTotalsOnLastRowsSideTotalsAndTheResultInParentheses) {
    const auto doc = run(1);
    // ASSERT stops here because the expected lines below describe a single page 0. A layout
    // spilling onto a second page would make every line comparison fail for the wrong reason.
    ASSERT_EQ(doc->pageCount(), 1);
    // Letter paper, portrait.
    EXPECT_EQ(doc->pageWidth, 215900);
    EXPECT_EQ(doc->pageHeight, 279400);
    // BANCOS: 2500.50 + 1080.00 = 3580.50 beside the last row. ADIANTAMENTOS (line 4) and
    // RECEBIMENTOS, RENEGOCIACOES, ADIANTAMENTO CLIENTES and CREDITOS are null: no amount, and
    // a group made only of them totals 0,00. COMPENSAÇÕES: -120.00. ATIVO: 2500.50 + 1080.00
    // - 120.00 = 3460.50. PASSIVO: 0 + 10000.00 = 10000.00. Result: 3580.50 + 120.00 (the
    // return counts positive) - 10000.00 = -6299.50, which is also 3460.50 - 10000.00 + 2 x
    // 120.00.
    const QStringList expected = {
        "Balanço Patrimonial",
        "Empresa:\t( 01) ALFA INDUSTRIA LTDA",
        "Data Base:\t15/03/2024\tCTB004",
        "ATIVO",
        "BANCOS\t1\tCONTA APLICACAO\t321-9\t2.500,50",
        "341\tCONTA MOVIMENTO\t123-4\t1.080,00\t3.580,50",
        "ADIANTAMENTOS\t1\tANDIANTAMENTO FORNECEDORES\t0,00",
        "COMPENSAÇÕES\t9998\tRECEBIMENTOS A REGULARIZAR",
        "9999\tDEVOLUÇÕES DE COMPRAS\t(120,00)\t(120,00)",
        "DIVERSOS\t9997\tRENEGOCIACOES (TITULOS CONVERTIDOS)\t0,00",
        "3.460,50",
        "PASSIVO",
        "ADIANTAMENTOS\t1\tADIANTAMENTO CLIENTES",
        "2\tCREDITOS NÃO IDENTIFICADOS\t0,00",
        "COMPENSAÇÕES\t1\tDEVOLUCOES DE VENDAS\t0,00\t0,00",
        "RESULTADO DO PERIODO\t1\tLUCROS E PERDAS\t999\t10.000,00\t10.000,00",
        "10.000,00",
        "RESULTADO DO BALANÇO\t(6.299,50)",
        "KALVORIN Software\tTESTE\tEmissão:\t20/03/2024 10:30\tPágina:\t1",
    };
    // Comparing one joined string gives a single readable diff of the whole page on failure. Each
    // expected entry is one printed line as printedLines builds it: texts whose tops lie within
    // 0.5 mm, taken left to right and joined by tabs. That is why a group's last row carries both
    // its own amount and the group total.
    EXPECT_EQ(printedLines(*doc, 0).join('\n').toStdString(), expected.join('\n').toStdString());
    // One dotted line per group, under its last row: 101, 104, 105, 199, 202, 203 and 900.
    EXPECT_EQ(dottedLineTops(*doc, 0).size(), 7u);
}

// Company 1 has no rows in CLIENTES, ESTOQUES or the other optional groups, so each side's
// children are exactly the groups printed on the page, in print order. ADIANTAMENTOS and
// COMPENSAÇÕES appear under both sides, so group nodes belong to a side, not to a group name.
TEST_F(BalanceSheetPages, OutlineHasTheSidesWithTheirGroupsThenThePages) {
    const auto doc = run(1);
    ASSERT_EQ(doc->outline.size(), 3u);
    EXPECT_EQ(doc->outline[0].text, "ATIVO");
    EXPECT_EQ(doc->outline[1].text, "PASSIVO");
    EXPECT_EQ(doc->outline[2].text, "Páginas");
    QStringList assets, liabilities;
    // Only the first level under each side is read; deeper nodes are not checked.
    for (const auto& n : doc->outline[0].children) assets << n.text;
    for (const auto& n : doc->outline[1].children) liabilities << n.text;
    EXPECT_EQ(assets, (QStringList{"BANCOS", "ADIANTAMENTOS", "COMPENSAÇÕES", "DIVERSOS"}));
    EXPECT_EQ(liabilities, (QStringList{"ADIANTAMENTOS", "COMPENSAÇÕES", "RESULTADO DO PERIODO"}));
}

TEST_F(BalanceSheetPages, TheLogoIsTheCurrentCompanysAndIsReadOnceTheTextsEveryRun) {
    // Company 1's logo is 20 pixels wide and company 2's is 30, so the printed width shows whose
    // logo was used.
    db->runOne("update tavro_fis.empresa set logotipo = :l where codigo_empresa = 1",
               {{"L", engine::Value::fromBlob(bitmap(20, 10, Qt::red))}});
    db->runOne("update tavro_fis.empresa set logotipo = :l where codigo_empresa = 2",
               {{"L", engine::Value::fromBlob(bitmap(30, 10, Qt::blue))}});
    // Company 2 chosen, company 1 current: the logo is company 1's, the text company 2's.
    auto doc = run(2);
    // Returns the first image primitive of page 0, or an empty QImage when there is none; an empty
    // image's size matches none of the sizes expected below.
    auto image = [](const report::Document& d) {
        for (const auto& p : d.pages[0].primitives)
            if (p.kind == report::Primitive::Kind::Image) return p.image;
        return QImage();
    };
    // 20 wide means company 1's logo, although company 2 was selected.
    EXPECT_EQ(image(*doc).size(), QSize(20, 10));
    EXPECT_TRUE(printedLines(*doc, 0).contains("Empresa:\t( 02) BETA COMERCIO LTDA"));
    // A new logo for company 1 is not read again by the same form; company and date are.
    db->runOne("update tavro_fis.empresa set logotipo = :l where codigo_empresa = 1",
               {{"L", engine::Value::fromBlob(bitmap(40, 10, Qt::green))}});
    // The same form runs again with company 1 and another date. The database now holds a 40-pixel
    // logo for company 1, yet the picture stays 20 wide while the header follows the new
    // selection.
    doc = run(1, engine::DateTime::fromDate(2024, 3, 31));
    EXPECT_EQ(image(*doc).size(), QSize(20, 10));
    const QStringList lines = printedLines(*doc, 0);
    EXPECT_TRUE(lines.contains("Empresa:\t( 01) ALFA INDUSTRIA LTDA"));
    EXPECT_TRUE(lines.contains("Data Base:\t31/03/2024\tCTB004"));
    // A new form reads it.
    form = std::make_unique<TF_RBalancoPatrimonialFinanceiro>();
    // The new form's first run reads the 40-pixel logo.
    EXPECT_EQ(image(*run(1)).size(), QSize(40, 10));
}

// The blob holds bytes that no image format accepts, so the logo cannot be decoded.
TEST_F(BalanceSheetPages, AnUnreadableLogoLeavesThePictureEmpty) {
    db->runOne("update tavro_fis.empresa set logotipo = :l where codigo_empresa = 1",
               {{"L", engine::Value::fromBlob(engine::Blob{'n', 'o', 't', ' ', 'B', 'M', 'P'})}});
    const auto doc = run(1);
    // No primitive on the page may be an image: the picture is dropped, not drawn blank.
    for (const auto& p : doc->pages[0].primitives)
        EXPECT_NE(p.kind, report::Primitive::Kind::Image);
    // The title still leads the page, so the header is laid out without the logo.
    EXPECT_EQ(printedLines(*doc, 0).first(), "Balanço Patrimonial");
}

TEST_F(BalanceSheetPages, NegativeAmountsPrintInParenthesesWithTheUsersSeparators) {
    // The result account in debit: -1234.56 printed, +1234.56 in the result, which becomes
    // 3580.50 + 120.00 + 1234.56 = 4935.06.
    db->run(
        "insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, "
        "valor_credito) values (66, to_date('02/03/2024','DD/MM/YYYY'), 11234.56, 0);\n");
    // Account 66 now has 10000 of credits and 11234.56 of debits, so its balance is 10000 -
    // 11234.56 = -1234.56.
    const QStringList lines = printedLines(*run(1), 0);
    EXPECT_TRUE(
        lines.contains("RESULTADO DO PERIODO\t1\tLUCROS E PERDAS\t999\t(1.234,56)\t(1.234,56)"));
    // A positive result prints without parentheses.
    EXPECT_TRUE(lines.contains("RESULTADO DO BALANÇO\t4.935,06"));
}

TEST_F(BalanceSheetPages, AGroupTooLongForThePageGoesOnAndEveryPageHasItsHeaderAndFooter) {
    // 120 more accounts of 10.00 in BANCOS (bank 341): more rows than a page holds.
    std::string rows;
    // Adds accounts 200 to 319 on agency 1, each with an account number equal to its sequence and
    // no digit. All 120 join BANCOS under the bank code 341 that agency 1's row shows in the first
    // test.
    for (int i = 0; i < 120; ++i) {
        const int account = 200 + i;
        rows +=
            "insert into tavro_fin.conta_corrente (sequencial_conta_corrente, "
            "sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, "
            "incide_fluxo, saldo_inicial) values (" +
            std::to_string(account) + ", 1, 1, '" + std::to_string(account) +
            "', null, 'CONTA', 'S', 1, 10);\n";
    }
    // All 120 inserts reach the database in one run call, as a single newline-separated script.
    db->run(rows);
    const auto doc = run(1);
    // At least two pages, so the loop below also checks a page on which the group continues.
    ASSERT_GE(doc->pageCount(), 2);
    // Each page, including the continued ones, starts with the report title and ends with the
    // footer. Its page number counts from 1, hence p + 1.
    for (int p = 0; p < doc->pageCount(); ++p) {
        const QStringList lines = printedLines(*doc, p);
        EXPECT_EQ(lines.first(), "Balanço Patrimonial") << p;
        EXPECT_EQ(lines.last(), QStringLiteral("KALVORIN Software\tTESTE\tEmissão:\t20/03/2024 "
                                               "10:30\tPágina:\t%1")
                                    .arg(p + 1))
            << p;
    }
    // BANCOS: 2500.50 + 1080.00 + 120 x 10.00 = 4780.50, on its last row only.
    int totals = 0;
    // Counts lines ending in the group total across every page. Exactly one match means the total
    // prints once, at the group's last row, and is not repeated at a page break.
    for (int p = 0; p < doc->pageCount(); ++p)
        for (const QString& line : printedLines(*doc, p))
            if (line.endsWith("\t4.780,50")) ++totals;
    EXPECT_EQ(totals, 1);
}

}  // namespace
