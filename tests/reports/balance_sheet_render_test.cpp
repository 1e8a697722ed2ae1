// ctb-host render CTB004 as a user runs it: two companies in one call, to PDF and to text, over a
// small suite database made as a user makes one.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "balance_sheet_cases.h"
#include "ctb_host_render.h"

using namespace balance_sheet_test;

namespace {

using namespace ctb_host_render;

// Company 1: two bank accounts (2500.50 and 1080.00), a purchase return of 120.00 and the result
// account 66 with 10000.00 of credits. Company 2: one account of 700.00.
const char* const kRows = R"(
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (5, 1, 1, '123', '4', 'CONTA MOVIMENTO', 'S', 1, 1080);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (10, 2, 1, '321', '9', 'CONTA APLICACAO', 'S', 1, 2500.5);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (66, 2, 1, '999', null, 'LUCROS E PERDAS', 'S', 1, 0);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (9, 2, 2, '777', '0', 'CONTA FILIAL', 'S', 1, 700);
insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, valor_credito) values (66, to_date('01/03/2024','DD/MM/YYYY'), 0, 10000);
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, data_emissao, valor_total) values (50, 1, 50, 'I', to_date('02/03/2024','DD/MM/YYYY'), 120);
insert into tavro_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) values (1, 50);
insert into tavro_fin.especie_titulo (sequencial_especie_titulo, descricao) values (1, 'DUPLICATA');
insert into tavro_fin.cliente (codigo_cliente, razao_social) values (1, 'CLIENTE UM');
insert into tavro_fin.especie_cobranca (id_especie_cobranca, descricao) values (1, 'CARTEIRA');
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (10, 1, 'D10', 'D', 1, 1, 1, 36, to_date('02/03/2024','DD/MM/YYYY'), 120);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (10, 50);
)";

// The suite database of these tests, made once: companies, chart and rows above.
ReportDatabase& balanceSheetDatabase() {
    // A function-local static: the fixture file and the database are built on the first call only
    // and are then shared by every BalanceSheetRender test in the process.
    static std::unique_ptr<ReportDatabase> db = [] {
        // Static so the directory and the fixture file inside it last until the program exits. A
        // local QTemporaryDir would delete both when the lambda returns.
        static QTemporaryDir dir;
        const std::string fixture = dir.filePath("balance_sheet_fixture.sql").toStdString();
        std::ofstream out(fixture);
        // The companies and the user's company links come first, then kChart and kRows. The login
        // TESTE is linked to both companies 1 and 2, the two rendered below; it is also the name
        // the footer prints.
        out << "insert into tavro_fis.empresa (codigo_empresa, razao_social) values (1, 'ALFA "
               "INDUSTRIA LTDA');\n"
               "insert into tavro_fis.empresa (codigo_empresa, razao_social) values (2, 'BETA "
               "COMERCIO LTDA');\n"
               "insert into tavro.usuario_empresa (login, codigo_empresa) values ('TESTE', 1);\n"
               "insert into tavro.usuario_empresa (login, codigo_empresa) values ('TESTE', 2);\n"
            << kChart << kRows;
        // Closing flushes the stream before the database is built from the file's path.
        out.close();
        return std::make_unique<ReportDatabase>(fixture);
    }();
    return *db;
}

class BalanceSheetRender : public RenderTest {
protected:
    // Every test of this fixture runs against the one shared database.
    BalanceSheetRender() : RenderTest(balanceSheetDatabase()) {}
};

TEST_F(BalanceSheetRender, TwoCompaniesToPdfAndTextInOneCallEach) {
    // The pattern's {report}, {company} and {date} fields become CTB004, the company code and the
    // date as YYYY-MM-DD, as the file names read back below show.
    const QString pattern = out.filePath("pack/{report}-{company}-{date}");
    // One call renders both companies: --company takes a comma list, and each company gets its own
    // file from the pattern.
    Outcome run = render({"CTB004", "--db", db, "--company", "1,2", "--date", "2024-03-15", "--pdf",
                          pattern + ".pdf"});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    // Progress goes to the error stream as [n/total] lines. The second of two naming company 2
    // shows that both companies were rendered in this one call.
    EXPECT_TRUE(run.errors.contains("[2/2] CTB004 empresa 2 2024-03-15"))
        << run.errors.toStdString();
    for (const char* company : {"1", "2"}) {
        const QByteArray pdf =
            fileBytes(out.filePath(QStringLiteral("pack/CTB004-%1-2024-03-15.pdf").arg(company)));
        // Each file has to begin with the PDF header.
        EXPECT_TRUE(pdf.startsWith("%PDF")) << company;
    }
    // The report code is given in lower case here, yet the files are still named CTB004. The code
    // is therefore matched without regard to case and written in upper case.
    run = render({"ctb004", "--db", db, "--company", "1,2", "--date", "2024-03-15", "--txt",
                  pattern + ".txt"});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    // Company 1 (the figures are worked out in balance_sheet_layout_test.cpp): BANCOS 3580.50,
    // COMPENSAÇÕES -120.00, ATIVO 3460.50, PASSIVO 10000.00, result -6299.50.
    const QStringList one = fileText(out.filePath("pack/CTB004-1-2024-03-15.txt")).split('\n');
    // No locale is set in this run, so amounts use a comma for thousands and a point for decimals,
    // the reverse of the layout test's Brazilian separators.
    for (const char* line : {
             "Empresa:\t( 01) ALFA INDUSTRIA LTDA",
             "Data Base:\t15/03/2024\tCTB004",
             "BANCOS\t1\tCONTA APLICACAO\t321-9\t2,500.50",
             "341\tCONTA MOVIMENTO\t123-4\t1,080.00\t3,580.50",
             "9999\tDEVOLUÇÕES DE COMPRAS\t(120.00)\t(120.00)",
             "3,460.50",
             "RESULTADO DO PERIODO\t1\tLUCROS E PERDAS\t999\t10,000.00\t10,000.00",
             "10,000.00",
             "RESULTADO DO BALANÇO\t(6,299.50)",
         })
        EXPECT_TRUE(one.contains(QString::fromUtf8(line))) << line;
    // Page breaks in the text output are form feeds, so exactly one line containing one means
    // company 1 fits on a single page.
    EXPECT_EQ(one.filter(QStringLiteral("\f")).size(), 1) << "one page";
    // Company 2: its one account, 700.00, is the whole result (account 66 is company 1's).
    const QStringList two = fileText(out.filePath("pack/CTB004-2-2024-03-15.txt")).split('\n');
    for (const char* line : {
             "Empresa:\t( 02) BETA COMERCIO LTDA",
             "BANCOS\t1\tCONTA FILIAL\t777-0\t700.00\t700.00",
             "RESULTADO DO BALANÇO\t700.00",
         })
        EXPECT_TRUE(two.contains(QString::fromUtf8(line))) << line;
    // Account 66 belongs to company 1, so company 2's text has no line for it at all.
    EXPECT_FALSE(two.join('\n').contains("LUCROS E PERDAS"));
}

}  // namespace
