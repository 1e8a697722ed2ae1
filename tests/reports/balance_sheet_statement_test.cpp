// The balance sheet's statement over small suite databases: every figure below is worked out by
// hand from the rows of its case (reference date 15/03/2024 unless a case says otherwise).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>

#include "balance_sheet_cases.h"
#include "balance_sheet_database.h"
#include "engine/database_error.h"
#include "engine/sqlite/sqlite_connection.h"

using namespace balance_sheet_test;

namespace {

// Each test gets a new database holding only the chart. Tests and parameter cases add their own
// rows before running the statement, so no case sees another's data.
class BalanceSheetStatement : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<BalanceSheetDatabase>();
        db->run(kChart);
    }
    std::unique_ptr<BalanceSheetDatabase> db;
};

// A case of one line: rows added to the chart, the company chosen, the amount expected.
struct AmountCase {
    // Printed by PrintTo and turned into the gtest case name by each instantiation's name
    // function.
    const char* name;
    const char* rows;
    // The company parameter as the statement receives it. 0 adds every company in some lines,
    // while the strictly per-company lines select nothing for it.
    double company;
    // nullopt stands for an empty amount, which the tests tell apart from 0.
    std::optional<double> expected;
};

// gtest calls this to print a parameter in failure messages, so a case shows by its name rather
// than as raw bytes.
void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.name; }

// --- Always-present lines -------------------------------------------------------------------

TEST_F(BalanceSheetStatement, SevenLinesAreAlwaysThereWithNullAmountsAndSalesReturnsAtZero) {
    // With nothing but the chart, companies 1, 2 and 0 yield the same seven lines.
    for (double company : {1.0, 2.0, 0.0}) {
        SCOPED_TRACE(company);
        const auto lines = runStatement(company);
        // Lines 4, 5, 6, 8, 11, 12 and 13, nothing else.
        ASSERT_EQ(lines.size(), 7u);
        // Only the fields that identify a line and its amount; sides and group titles are checked
        // separately below.
        struct Expected {
            int group;
            const char* origin;
            double code;
            const char* title;
            std::optional<double> saldo;
        };
        // Listed in statement order: assets before liabilities, and within a side by group number.
        const Expected expected[] = {
            {104, "AF", 1, "ANDIANTAMENTO FORNECEDORES", std::nullopt},
            {105, "B", 9998, "RECEBIMENTOS A REGULARIZAR", std::nullopt},
            {105, "DC", 9999, "DEVOLUÇÕES DE COMPRAS", std::nullopt},
            {199, "O", 9997, "RENEGOCIACOES (TITULOS CONVERTIDOS)", std::nullopt},
            {202, "AC", 1, "ADIANTAMENTO CLIENTES", std::nullopt},
            {202, "CI", 2, "CREDITOS NÃO IDENTIFICADOS", std::nullopt},
            {203, "DV", 1, "DEVOLUCOES DE VENDAS", 0.0},
        };
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            EXPECT_EQ(l.group, expected[i].group) << i;
            EXPECT_EQ(l.origin, expected[i].origin) << i;
            EXPECT_EQ(l.code, expected[i].code) << i;
            EXPECT_EQ(l.title, expected[i].title) << i;
            // saldo is the printed amount and computed what the line adds to the result. They
            // match here only because every amount is empty or zero.
            EXPECT_TRUE(sameAmount(l.saldo, expected[i].saldo)) << i;
            EXPECT_TRUE(sameAmount(l.computed, expected[i].saldo)) << i;
            // None of these lines carries detail texts.
            EXPECT_TRUE(l.details1.empty() && l.details2.empty()) << i;
        }
        // Side and group texts are checked on the first line of each side and on some groups;
        // index 4 is the first liability line.
        EXPECT_EQ(lines[0].sideText, "ATIVO");
        EXPECT_EQ(lines[0].groupText, "ADIANTAMENTOS");
        EXPECT_EQ(lines[1].groupText, "COMPENSAÇÕES");
        EXPECT_EQ(lines[3].groupText, "DIVERSOS");
        EXPECT_EQ(lines[4].sideText, "PASSIVO");
        EXPECT_EQ(lines[6].groupText, "COMPENSAÇÕES");
    }
}

// --- BANCOS and RESULTADO DO PERIODO --------------------------------------------------------

const char* const kBanks = R"(
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (5, 1, 1, '123', '4', 'CONTA MOVIMENTO', 'S', 1, 1000);
insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, valor_credito) values (5, to_date('10/03/2024','DD/MM/YYYY'), 50, 200);
insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, valor_credito) values (5, to_date('15/03/2024','DD/MM/YYYY'), 100, 30);
insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, valor_credito) values (5, to_date('16/03/2024','DD/MM/YYYY'), 0, 999);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (6, 1, 1, '555', null, 'CONTA ZERADA', 'S', 1, 0);
insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, valor_credito) values (6, to_date('10/03/2024','DD/MM/YYYY'), 0, 500);
insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, valor_credito) values (6, to_date('15/03/2024','DD/MM/YYYY'), 500, 0);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (7, 1, 1, '556', null, 'CONTA INATIVA', 'N', 1, 300);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (8, 1, 1, '557', null, 'CONTA FORA DO FLUXO', 'S', 0, 400);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (9, 2, 2, '777', '0', 'CONTA FILIAL', 'S', 1, 700);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (66, 2, 1, '999', null, 'LUCROS E PERDAS', 'S', 1, 0);
)";

TEST_F(BalanceSheetStatement, BanksLeaveOutZeroBalancesAndAccount66PrintsItsResultEvenAtZero) {
    db->run(kBanks);
    // The fields a bank row must show: code, title, the two detail texts and the amount.
    struct Bank {
        double code;
        const char* title;
        const char* details1;
        const char* details2;
        double saldo;
    };
    // Account 5: 1000 opening + (200 - 50) before the day - 100 + 30 on the day = 1080; the
    // credit of 16/03 comes after. Account 6: 500 in, 500 out on the day = 0, left out. 7 is
    // inactive, 8 outside the cash flow, 9 belongs to company 2 (700), 66 is the result.
    const Bank account5{341, "CONTA MOVIMENTO", "123-4", "ITAU UNIBANCO", 1080};
    // Company 2's single account, on agency 2. Its digit is appended to the account number in
    // details1, giving 777-0.
    const Bank account9{1, "CONTA FILIAL", "777-0", "BANCO DO BRASIL", 700};
    // One case per company choice, with the bank rows expected in order.
    struct Case {
        double company;
        std::vector<Bank> banks;
        bool result;  // account 66 (company 1) in RESULTADO DO PERIODO
    };
    // Company 0 lists both companies' accounts, with code 1 ahead of 341. The inactive,
    // out-of-cash-flow and zero-balance accounts stay out in every case.
    const Case cases[] = {
        {1, {account5}, true}, {2, {account9}, false}, {0, {account9, account5}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        const auto lines = runStatement(c.company);
        // Rows of group 101, BANCOS.
        const auto banks = linesOf(lines, 101);
        ASSERT_EQ(banks.size(), c.banks.size());
        for (std::size_t i = 0; i < banks.size(); ++i) {
            EXPECT_EQ(banks[i].origin, "B");
            EXPECT_EQ(banks[i].groupText, "BANCOS");
            EXPECT_EQ(banks[i].code, c.banks[i].code);
            EXPECT_EQ(banks[i].title, c.banks[i].title);
            EXPECT_EQ(banks[i].details1, c.banks[i].details1);
            EXPECT_EQ(banks[i].details2, c.banks[i].details2);
            EXPECT_TRUE(sameAmount(banks[i].saldo, c.banks[i].saldo));
            EXPECT_TRUE(sameAmount(banks[i].computed, c.banks[i].saldo));
            // count is the group's row total, repeated on each row, and number is the row's
            // 1-based place. In company 0's case, account 9 is 1 of 2 and account 5 is 2 of 2.
            EXPECT_EQ(banks[i].count, static_cast<int>(c.banks.size()));
            EXPECT_EQ(banks[i].number, static_cast<int>(i) + 1);
        }
        const auto result = linesOf(lines, 900);
        // Only choices that include company 1 get the result row, since account 66 belongs to
        // company 1.
        ASSERT_EQ(result.size(), c.result ? 1u : 0u);
        if (c.result) {
            EXPECT_EQ(result[0].side, 2);
            EXPECT_EQ(result[0].groupText, "RESULTADO DO PERIODO");
            EXPECT_EQ(result[0].origin, "B");
            EXPECT_EQ(result[0].code, 1);
            EXPECT_EQ(result[0].title, "LUCROS E PERDAS");
            EXPECT_EQ(result[0].details1, "999");
            // Account 66 has no movements in kBanks, yet its row shows 0 rather than being left
            // out as account 6's zero balance is.
            EXPECT_TRUE(sameAmount(result[0].saldo, 0.0));
            EXPECT_TRUE(sameAmount(result[0].computed, 0.0));
        }
    }
}

TEST_F(BalanceSheetStatement, ResultOfThePeriodCountsAgainstTheResult) {
    db->run(kBanks);
    // 66 gets 250 of credits on 01/03: saldo 250, contribution -250.
    db->run(
        "insert into tavro_fin.saldo_conta (sequencial_conta_corrente, data, valor_debito, "
        "valor_credito) values (66, to_date('01/03/2024','DD/MM/YYYY'), 0, 250);\n");
    // Group 900 is RESULTADO DO PERIODO.
    const auto result = linesOf(runStatement(1), 900);
    ASSERT_EQ(result.size(), 1u);
    // The printed balance is credits less debits: 250 - 0 = 250.
    EXPECT_TRUE(sameAmount(result[0].saldo, 250));
    // A liability-side line counts against the result, so computed carries the opposite sign:
    // -250.
    EXPECT_TRUE(sameAmount(result[0].computed, -250));
}

TEST_F(BalanceSheetStatement, AFutureReferenceDateIsAccepted) {
    db->run(kBanks);
    // 31/12/2030: account 5 also has the 999 of 16/03 (1080 + 999 = 2079).
    const auto lines = runStatement(1, engine::DateTime::fromDate(2030, 12, 31));
    // amountOf gives the amount of the single line matching the group and origin.
    EXPECT_TRUE(sameAmount(amountOf(lines, 101, "B"), 2079));
    // The result row still appears at a far date.
    EXPECT_EQ(linesOf(lines, 900).size(), 1u);
}

// --- CLIENTES: open at the date, the receivable-invoice rule ----------------------------------

TEST_F(BalanceSheetStatement, CustomersSumOpenTitlesPerCollectionType) {
    // Four invoices (one cancelled, with situation C) and nine titles spread over two collection
    // types and two companies. Invoices 3 and 4 are both tied to T9.
    db->run(R"(
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, data_emissao, valor_total) values (1, 1, 1, 'C', to_date('01/03/2024','DD/MM/YYYY'), 90);
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, data_emissao, valor_total) values (2, 1, 2, 'I', to_date('01/03/2024','DD/MM/YYYY'), 150);
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, data_emissao, valor_total) values (3, 1, 3, 'I', to_date('01/03/2024','DD/MM/YYYY'), 30);
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, data_emissao, valor_total) values (4, 1, 4, 'I', to_date('01/03/2024','DD/MM/YYYY'), 30);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (1, 1, 'T1', 'F', 1, 1, 31, to_date('01/03/2024','DD/MM/YYYY'), null, 500);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 1, 1, to_date('10/03/2024','DD/MM/YYYY'), 100, 100);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (2, 1, 'T2', 'F', 1, 1, 31, to_date('16/03/2024','DD/MM/YYYY'), null, 300);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (3, 1, 'T3', 'F', 1, 2, 31, to_date('01/03/2024','DD/MM/YYYY'), to_date('15/03/2024','DD/MM/YYYY'), 200);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (4, 1, 'T4', 'F', 1, 2, 31, to_date('15/03/2024','DD/MM/YYYY'), to_date('16/03/2024','DD/MM/YYYY'), 250);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (5, 1, 'T5', 'F', 1, 1, 31, to_date('01/03/2024','DD/MM/YYYY'), null, 90);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (5, 1);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (6, 1, 'T6', 'F', 1, 1, 31, to_date('01/03/2024','DD/MM/YYYY'), null, 150);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (6, 2);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (7, 1, 'T7', 'F', 1, 1, 31, to_date('01/03/2024','DD/MM/YYYY'), null, 80);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (2, 7, 1, to_date('05/03/2024','DD/MM/YYYY'), 80, 80);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (8, 2, 'T8', 'F', 1, 1, 31, to_date('01/03/2024','DD/MM/YYYY'), null, 999);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, data_baixa, valor) values (9, 1, 'T9', 'F', 1, 1, 31, to_date('01/03/2024','DD/MM/YYYY'), null, 60);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (9, 3);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (9, 4);
)");
    // CARTEIRA (1): T1 500 - 100 received = 400; T6 150 (invoice I); T9 60 once per related
    // invoice = 120; T2 issued after the date, T5's invoice is cancelled, T7 fully received.
    // 400 + 150 + 120 = 670. COBRANCA BANCARIA (2): T4 issued on the date and settled after it,
    // 250; T3 settled on the date. Company 2: T8 alone, 999.
    struct Case {
        double company;
        // Pairs of collection type and expected amount, in row order.
        std::vector<std::pair<double, double>> perType;
    };
    // Company 0 adds both companies per type: 670 + 999 = 1669 on type 1, and 250 on type 2.
    const Case cases[] = {{1, {{1, 670}, {2, 250}}}, {2, {{1, 999}}}, {0, {{1, 1669}, {2, 250}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        // Group 102 has one row per collection type with open titles.
        const auto customers = linesOf(runStatement(c.company), 102);
        ASSERT_EQ(customers.size(), c.perType.size());
        for (std::size_t i = 0; i < customers.size(); ++i) {
            // A row's code is the collection type. Its title is that type's description, which
            // this case does not insert.
            EXPECT_EQ(customers[i].code, c.perType[i].first);
            EXPECT_EQ(customers[i].origin, "F");
            EXPECT_EQ(customers[i].title,
                      c.perType[i].first == 1 ? "CARTEIRA" : "COBRANCA BANCARIA");
            // Asset side, so the contribution equals the printed amount.
            EXPECT_TRUE(sameAmount(customers[i].saldo, c.perType[i].second));
            EXPECT_TRUE(sameAmount(customers[i].computed, c.perType[i].second));
        }
    }
}

// --- ESTOQUES ---------------------------------------------------------------------------------

TEST_F(BalanceSheetStatement, StockOfWarehouses4And8AtAverageCost) {
    // Three warehouses of company 1, plus five materials with their products, stock records and
    // movements.
    db->run(R"(
insert into tavro_mat.familia (codigo_familia, nome) values (1, 'FAMILIA');
insert into tavro_mat.grupo (codigo_grupo, codigo_familia, nome) values (1, 1, 'GRUPO');
insert into tavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (4, 1, 'DEPOSITO CENTRAL');
insert into tavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (8, 1, 'DEPOSITO DE EXPEDICAO');
insert into tavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) values (5, 1, 'MANUTENCAO');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (1, 'M1', 1, 1, 'P', 0, 'KG');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (2, 'M2', 1, 1, 'P', 0, 'KG');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (3, 'M3 APLICACAO DIRETA', 1, 1, 'P', 1, 'KG');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (4, 'M4 SEM PRODUTO', 1, 1, 'P', 0, 'KG');
insert into tavro_mat.material (codigo_material, descricao, codigo_familia, codigo_grupo, tipo_material, aplicacao_direta, unidade_estoque) values (6, 'M6 DOIS PRODUTOS', 1, 1, 'P', 0, 'KG');
insert into tavro_ven.produto (codigo_produto, codigo_material) values (1, 1);
insert into tavro_ven.produto (codigo_produto, codigo_material) values (2, 2);
insert into tavro_ven.produto (codigo_produto, codigo_material) values (3, 3);
insert into tavro_ven.produto (codigo_produto, codigo_material) values (61, 6);
insert into tavro_ven.produto (codigo_produto, codigo_material) values (62, 6);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 1);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (8, 2);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 3);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 4);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (5, 1);
insert into tavro_mat.estoque (codigo_almoxarifado, codigo_material) values (4, 6);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (1, 4, 1, to_date('01/03/2024','DD/MM/YYYY'), 'E', 10, 1, 25);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (2, 4, 1, to_date('16/03/2024','DD/MM/YYYY'), 'S', 4, 1, null);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (3, 8, 2, to_date('02/03/2024','DD/MM/YYYY'), 'E', 3, 1, 10);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (4, 4, 3, to_date('02/03/2024','DD/MM/YYYY'), 'E', 5, 1, 50);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (5, 4, 4, to_date('02/03/2024','DD/MM/YYYY'), 'E', 5, 1, 50);
insert into tavro_mat.movimento_estoque (id_movimento_estoque, codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, valor_total) values (6, 4, 6, to_date('03/03/2024','DD/MM/YYYY'), 'E', 2, 1, 8);
)");
    // Warehouse 4: M1 10 units at 2.50 = 25 (the exit of 16/03 comes after); M6 2 at 4.00 = 8,
    // once per product = 16; M3 is of direct use, M4 has no product: 25 + 16 = 41.
    // Warehouse 8: M2 3 units at 3.333333 = 9.999999, rounded to 10.00. Warehouse 5 is not valued.
    const auto stock = linesOf(runStatement(1), 103);
    // One row per valued warehouse, in code order: 4, then 8.
    ASSERT_EQ(stock.size(), 2u);
    EXPECT_EQ(stock[0].code, 4);
    EXPECT_EQ(stock[0].title, "DEPOSITO CENTRAL");
    EXPECT_EQ(stock[0].origin, "E");
    EXPECT_TRUE(sameAmount(stock[0].saldo, 41));
    EXPECT_EQ(stock[1].code, 8);
    EXPECT_EQ(stock[1].title, "DEPOSITO DE EXPEDICAO");
    // 3 units at 10/3 each give exactly 10.00 only if the amount is rounded to cents.
    // EXPECT_DOUBLE_EQ fails on 9.999999, so it proves the rounding happened.
    ASSERT_TRUE(stock[1].saldo);
    EXPECT_DOUBLE_EQ(*stock[1].saldo, 10.0);
    // The warehouses all belong to company 1, so company 2 gets no stock rows.
    EXPECT_TRUE(linesOf(runStatement(2), 103).empty());
}

// --- ANDIANTAMENTO FORNECEDORES: the six sources ----------------------------------------------

// Advance title 500: 1000.00 of supplier 1, issued 01/03, paid out 02/03, one advance record.
const char* const kAdvance = R"(
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, data_baixa, valor, codigo_indice, valor_fechamento_cambio) values (500, 1, 'AD500', 'A', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), to_date('02/03/2024','DD/MM/YYYY'), 1000, null, 0);
insert into tavro_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, sequencial_titulo_pagar, valor_adiantamento) values (1, 500, 1000);
)";

// A parameterised fixture that inherits the chart-only SetUp and takes one AmountCase per
// instance.
class SupplierAdvance : public BalanceSheetStatement,
                        public ::testing::WithParamInterface<AmountCase> {};

TEST_P(SupplierAdvance, OpenAmountAtTheDate) {
    // kAdvance goes in before the case rows, because several cases update or delete its title and
    // its advance record.
    db->run(kAdvance);
    db->run(GetParam().rows);
    const auto lines = runStatement(GetParam().company);
    // One line of group 104 with origin AF, present even when its amount is empty.
    const auto advance = linesOf(lines, 104, "AF");
    ASSERT_EQ(advance.size(), 1u);
    EXPECT_EQ(advance[0].title, "ANDIANTAMENTO FORNECEDORES");
    EXPECT_TRUE(sameAmount(advance[0].saldo, GetParam().expected));
    // Asset side: the contribution equals the printed amount.
    EXPECT_TRUE(sameAmount(advance[0].computed, GetParam().expected));
}

// For the cases without notes: a refused title or a travel advance empties the line, while a null
// approval situation keeps the 1000. A settlement after the date empties the line, but one on the
// date keeps it. Company 2 sees nothing, and company 0 sees company 1's 1000. An explicit
// national-currency index leaves 1000.
INSTANTIATE_TEST_SUITE_P(
    Sources, SupplierAdvance,
    ::testing::Values(
        // Nothing used: the advance records' compensation (0) keeps the title, 1000 open.
        AmountCase{"open", "", 1, 1000.0},
        // Reimbursed: receivable 600 (400, issued 05/03) received 150 by 10/03: 1000 - 150.
        AmountCase{"reimbursed", R"(
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, valor) values (600, 1, 'R600', 'D', 1, 1, 35, to_date('05/03/2024','DD/MM/YYYY'), 400);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (60, 600, 1, to_date('10/03/2024','DD/MM/YYYY'), 150, 150);
insert into tavro_fin.adiantamento_resarcimento (id_adiantamento_resarcimento, id_adiantamento_fornecedor, sequencial_titulo_receber) values (1, 1, 600);
)",
                   1, 850.0},
        // The reimbursing receivable is issued after the date: nothing reimbursed yet.
        AmountCase{"reimbursed after the date", R"(
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, valor) values (600, 1, 'R600', 'D', 1, 1, 35, to_date('20/03/2024','DD/MM/YYYY'), 400);
insert into tavro_fin.adiantamento_resarcimento (id_adiantamento_resarcimento, id_adiantamento_fornecedor, sequencial_titulo_receber) values (1, 1, 600);
)",
                   1, 1000.0},
        // Compensated by a due date (300) of purchase note 700, entered 08/03: 1000 - 300.
        AmountCase{"compensated by invoice due dates", R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (700, 1, 700, 1, 1, 'F', to_date('08/03/2024','DD/MM/YYYY'), to_date('08/03/2024','DD/MM/YYYY'), 300);
insert into tavro_mat.vencimentos_nota (id_vencimento_nota, sequencial_nota_entrada, sequencial_titulo_pagar, valor, valor_pago) values (1, 700, 500, 300, 300);
)",
                   1, 700.0},
        AmountCase{"compensated by a note entered after the date", R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (700, 1, 700, 1, 1, 'F', to_date('08/03/2024','DD/MM/YYYY'), to_date('20/03/2024','DD/MM/YYYY'), 300);
insert into tavro_mat.vencimentos_nota (id_vencimento_nota, sequencial_nota_entrada, sequencial_titulo_pagar, valor, valor_pago) values (1, 700, 500, 300, 300);
)",
                   1, 1000.0},
        // Pays title 701 with 250 in a transaction of 09/03: 1000 - 250 (the records'
        // compensation, 250 as well, no longer keeps the title: no double count).
        AmountCase{"compensated with another title", R"(
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (701, 1, 'P701', 'D', 'A', 1, to_date('08/03/2024','DD/MM/YYYY'), 250);
insert into tavro_fin.transacao_titulo_pagar (id_transacao_titulo_pagar, data) values (1, to_date('09/03/2024','DD/MM/YYYY'));
insert into tavro_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiant, sequencial_titulo_adiantamento, sequencial_titulo_pagar, id_transacao_titulo_pagar, valor_pago) values (1, 500, 701, 1, 250);
)",
                   1, 750.0},
        AmountCase{"compensated with another title after the date", R"(
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (701, 1, 'P701', 'D', 'A', 1, to_date('08/03/2024','DD/MM/YYYY'), 250);
insert into tavro_fin.transacao_titulo_pagar (id_transacao_titulo_pagar, data) values (1, to_date('20/03/2024','DD/MM/YYYY'));
insert into tavro_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiant, sequencial_titulo_adiantamento, sequencial_titulo_pagar, id_transacao_titulo_pagar, valor_pago) values (1, 500, 701, 1, 250);
)",
                   1, 1000.0},
        // An advance title without advance record pays 250: its advance value is the title's.
        AmountCase{"compensated with another title, no advance record", R"(
delete from tavro_fin.adiantamento_fornecedor where id_adiantamento_fornecedor = 1;
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (701, 1, 'P701', 'D', 'A', 1, to_date('08/03/2024','DD/MM/YYYY'), 250);
insert into tavro_fin.transacao_titulo_pagar (id_transacao_titulo_pagar, data) values (1, to_date('09/03/2024','DD/MM/YYYY'));
insert into tavro_fin.pagamento_tit_com_adiantamento (id_pagamento_tit_com_adiant, sequencial_titulo_adiantamento, sequencial_titulo_pagar, id_transacao_titulo_pagar, valor_pago) values (1, 500, 701, 1, 250);
)",
                   1, 750.0},
        // The company's advance occurrence (15) dated 12.03.2024 compensates the rest of the
        // advance (1000 - 0 - 0): nothing open, the line is empty.
        AmountCase{"compensated by occurrence, dots", R"(
insert into tavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, observacao, complemento) values (1, 500, 15, 'COMPENSACAO', '12.03.2024');
)",
                   1, std::nullopt},
        AmountCase{"compensated by occurrence, slashes", R"(
insert into tavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, observacao, complemento) values (1, 500, 15, 'COMPENSACAO', '12/03/2024');
)",
                   1, std::nullopt},
        // A due date of 300 first, the occurrence dated after the date: only the 300 counts.
        AmountCase{"compensated by occurrence after the date", R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (700, 1, 700, 1, 1, 'F', to_date('08/03/2024','DD/MM/YYYY'), to_date('08/03/2024','DD/MM/YYYY'), 300);
insert into tavro_mat.vencimentos_nota (id_vencimento_nota, sequencial_nota_entrada, sequencial_titulo_pagar, valor, valor_pago) values (1, 700, 500, 300, 300);
insert into tavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, observacao, complemento) values (1, 500, 15, 'COMPENSACAO', '20.03.2024');
)",
                   1, 700.0},
        AmountCase{"another occurrence", R"(
insert into tavro_fin.historico_ocorrencia (id_historico_ocorrencia, sequencial_titulo_pagar, id_ocorrencia_pagar, observacao, complemento) values (1, 500, 3, 'CONTATO', '12/03/2024');
)",
                   1, 1000.0},
        // The title's own note (600, issued 07/03), no due dates: 1000 - 600.
        AmountCase{"compensated by its own note", R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (702, 1, 702, 1, 1, 'F', to_date('07/03/2024','DD/MM/YYYY'), to_date('07/03/2024','DD/MM/YYYY'), 600);
update tavro_fin.titulo_pagar set sequencial_nota_entrada = 702 where sequencial_titulo_pagar = 500;
)",
                   1, 400.0},
        // A note worth more than the title compensates the title's value: nothing open.
        AmountCase{"compensated by its own note worth more", R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (702, 1, 702, 1, 1, 'F', to_date('07/03/2024','DD/MM/YYYY'), to_date('07/03/2024','DD/MM/YYYY'), 1500);
update tavro_fin.titulo_pagar set sequencial_nota_entrada = 702 where sequencial_titulo_pagar = 500;
)",
                   1, std::nullopt},
        AmountCase{"its own note issued after the date", R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_fornecedor, situacao, data_emissao, data_entrada, valor_total) values (702, 1, 702, 1, 1, 'F', to_date('20/03/2024','DD/MM/YYYY'), to_date('20/03/2024','DD/MM/YYYY'), 600);
update tavro_fin.titulo_pagar set sequencial_nota_entrada = 702 where sequencial_titulo_pagar = 500;
)",
                   1, 1000.0},
        AmountCase{"refused", "update tavro_fin.titulo_pagar set situacao_aprovacao = 'R';\n", 1,
                   std::nullopt},
        AmountCase{"no approval situation",
                   "update tavro_fin.titulo_pagar set situacao_aprovacao = null;\n", 1, 1000.0},
        AmountCase{
            "paid out after the date",
            "update tavro_fin.titulo_pagar set data_baixa = to_date('16/03/2024','DD/MM/YYYY');\n",
            1, std::nullopt},
        AmountCase{
            "paid out on the date",
            "update tavro_fin.titulo_pagar set data_baixa = to_date('15/03/2024','DD/MM/YYYY');\n",
            1, 1000.0},
        AmountCase{"travel advance", R"(
insert into tavro_ven.adiantamento_viagem (id_adiantamento_viagem, id_adiantamento_fornecedor, destino) values (1, 1, 'SAO PAULO');
)",
                   1, std::nullopt},
        AmountCase{"of the other company", "", 2, std::nullopt},
        AmountCase{"every company", "", 0, 1000.0},
        // In dollars at its closing rate of 5: 5000.
        AmountCase{
            "dollars at the closing rate",
            "update tavro_fin.titulo_pagar set codigo_indice = 2, valor_fechamento_cambio = 5;\n",
            1, 5000.0},
        // In dollars without closing rate: the quote of the issue day, 4.90: 4900.
        AmountCase{
            "dollars at the quote of the issue",
            "update tavro_fin.titulo_pagar set codigo_indice = 2, valor_fechamento_cambio = 0;\n",
            1, 4900.0},
        AmountCase{"national currency written out",
                   "update tavro_fin.titulo_pagar set codigo_indice = 1;\n", 1, 1000.0}),
    [](const auto& info) {
        // gtest names may hold only letters, digits and underscores, so every other character
        // becomes '_': "paid out on the date" turns into paid_out_on_the_date.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The six sources read the advance titles through the payables' index by origin and settlement
// date, not through a temporary index the server would build over every payable on each run.
TEST_F(BalanceSheetStatement, SupplierAdvancesReadTheIndexOfPayablesByOriginAndSettlement) {
    // The plan is read through the raw SQLite handle. A dynamic_cast on a reference throws
    // std::bad_cast if the connection is of another kind, which fails the test.
    auto& connection = dynamic_cast<engine::sqlite::SqliteConnection&>(db->handle()->connection());
    sqlite3* handle = connection.sqliteHandle();
    // Index 3 is the fourth branch. Its name is asserted first, so a reordered branch list fails
    // here instead of checking the wrong SQL.
    const auto& branch = reports::balanceSheetBranches().at(3);
    ASSERT_EQ(std::string(branch.name), "04 ANDIANTAMENTO FORNECEDORES");
    // The branch's SQL as the connection turns it into SQLite statements. There may be several
    // steps, and each one is explained.
    const auto steps = connection.translatedSql(branch.sql);
    ASSERT_FALSE(steps.empty());
    std::string plan;
    for (const auto& step : steps) {
        sqlite3_stmt* stmt = nullptr;
        // EXPLAIN QUERY PLAN returns one row per plan step. Column 3 holds the step's detail text,
        // which the searches below look for.
        const std::string sql = "EXPLAIN QUERY PLAN " + step;
        // A step that fails to prepare stops the test and prints SQLite's message.
        ASSERT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(handle);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            plan += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)) + std::string("\n");
        // Finalised per step so no prepared statement stays open on the handle.
        sqlite3_finalize(stmt);
    }
    std::size_t uses = 0;
    // Counts every occurrence by restarting the search one character past the last match.
    for (std::size_t at = plan.find("ix_titulo_pagar_origem_baixa (origem=? AND data_baixa<?)");
         at != std::string::npos;
         at = plan.find("ix_titulo_pagar_origem_baixa (origem=? AND data_baixa<?)", at + 1))
        ++uses;
    // Six uses, one per source of the advance amount.
    EXPECT_EQ(uses, 6u) << plan;
    // The planner's automatic index on origin alone must appear nowhere in the plan.
    EXPECT_EQ(plan.find("AUTOMATIC PARTIAL COVERING INDEX (origem=?)"), std::string::npos) << plan;
}

// --- DEVOLUÇÕES DE COMPRAS, DIVERSOS, RENEGOCIACOES and loans (receivables) -------------------

TEST_F(BalanceSheetStatement, PurchaseReturnsPrintNegativeAndCountPositive) {
    // One purchase-return title with its return invoice, one sundry receivable on commitment 35,
    // and one title without a title kind.
    db->run(R"(
insert into tavro_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, data_emissao, valor_total) values (50, 1, 50, 'I', to_date('02/03/2024','DD/MM/YYYY'), 120);
insert into tavro_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) values (1, 50);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (10, 1, 'D10', 'D', 1, 1, 1, 36, to_date('02/03/2024','DD/MM/YYYY'), 120);
insert into tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber, sequencial_nota_saida) values (10, 50);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (11, 1, 'D11', 'D', 1, 1, 1, 35, to_date('02/03/2024','DD/MM/YYYY'), 80);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (12, 1, 'D12', 'D', 1, 1, null, 35, to_date('02/03/2024','DD/MM/YYYY'), 55);
)");
    // D10 (120) returns a purchase: -120 printed, +120 in the result; D11 (80) is a sundry
    // receivable of account 35; D12 has no title kind and counts nowhere.
    const auto lines = runStatement(1);
    // Group 105 with origin DC is the purchase-return line among COMPENSAÇÕES.
    const auto returns = linesOf(lines, 105, "DC");
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_TRUE(sameAmount(returns[0].saldo, -120));
    // The printed -120 adds +120 to the result, the reverse of the printed sign.
    EXPECT_TRUE(sameAmount(returns[0].computed, 120));
    const auto sundry = linesOf(lines, 199, "D");
    ASSERT_EQ(sundry.size(), 1u);
    // The sundry row's code is the title's commitment, 35.
    EXPECT_EQ(sundry[0].code, 35);
    EXPECT_EQ(sundry[0].title, "DEVEDORES DIVERSOS");
    EXPECT_TRUE(sameAmount(sundry[0].saldo, 80));
    // All-or-one: company 0 has the return too; strict: no sundry line.
    const auto all = runStatement(0);
    // With company 0 the return line still reads every company, so it shows -120.
    EXPECT_TRUE(sameAmount(amountOf(all, 105, "DC"), -120));
    // The sundry line is strictly per company, so company 0 gets no row.
    EXPECT_TRUE(linesOf(all, 199, "D").empty());
}

TEST_F(BalanceSheetStatement, LoansRenegotiationsAndSundriesAreStrictlyOfTheCompany) {
    // Two contract types, CL and FO, one contract of each, and receivables issued under them, plus
    // renegotiated titles of both companies.
    db->run(R"(
insert into tavro_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) values (1, 'MUTUO CONCEDIDO', 'CL');
insert into tavro_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) values (2, 'EMPRESTIMO TOMADO', 'FO');
insert into tavro_fin.contrato (id_contrato, id_tipo_contrato) values (1, 1);
insert into tavro_fin.contrato (id_contrato, id_tipo_contrato) values (2, 2);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, id_contrato, data_emissao, valor) values (20, 1, 'L20', 'T', 1, 1, 1, 40, 1, to_date('01/03/2024','DD/MM/YYYY'), 1000);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, id_contrato, data_emissao, valor) values (21, 1, 'L21', 'T', 1, 1, 1, 40, 2, to_date('01/03/2024','DD/MM/YYYY'), 333);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, id_contrato, data_emissao, valor) values (22, 1, 'L22', 'T', 1, 1, 1, 41, 1, to_date('01/03/2024','DD/MM/YYYY'), 90);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (22, 22, 1, to_date('05/03/2024','DD/MM/YYYY'), 90, 90);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, valor) values (23, 1, 'O23', 'O', 1, 1, 31, to_date('01/03/2024','DD/MM/YYYY'), 100);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, valor) values (24, 1, 'O24', 'O', 1, 2, 31, to_date('01/03/2024','DD/MM/YYYY'), 50);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, valor) values (25, 2, 'O25', 'O', 1, 1, 31, to_date('01/03/2024','DD/MM/YYYY'), 7);
)");
    // Loans granted (CL): L20 1000 on account 40; L21 is under a loan taken (FO); L22 on
    // account 41 is fully received and its account, summing to 0, is left out.
    // Renegotiated (O): O23 100 + O24 50 = 150 in one sum for company 1, O25 7 for company 2.
    const auto one = runStatement(1);
    // Group 180 holds loans granted: one row per commitment whose open sum is not zero.
    const auto loans = linesOf(one, 180);
    ASSERT_EQ(loans.size(), 1u);
    EXPECT_EQ(loans[0].origin, "T");
    EXPECT_EQ(loans[0].code, 40);
    EXPECT_EQ(loans[0].title, "EMPRESTIMOS A COLIGADAS");
    EXPECT_TRUE(sameAmount(loans[0].saldo, 1000));
    // All of company 1's renegotiated titles sum into one line, whatever their collection type.
    EXPECT_TRUE(sameAmount(amountOf(one, 199, "O"), 150));
    // Company 2 sees only its own renegotiated title.
    EXPECT_TRUE(sameAmount(amountOf(runStatement(2), 199, "O"), 7));
    // Company 0 selects nothing in the strict lines: no loan, the renegotiation line empty.
    const auto all = runStatement(0);
    // With company 0 these strict lines select nothing. There are no loan rows, and the
    // always-present renegotiation line keeps an empty amount rather than 0.
    EXPECT_TRUE(linesOf(all, 180).empty());
    EXPECT_TRUE(sameAmount(amountOf(all, 199, "O"), std::nullopt));
}

// --- RECEBIMENTOS A REGULARIZAR ---------------------------------------------------------------

TEST_F(BalanceSheetStatement, ReceiptsToSettleAreCompanyOnesWhateverTheCompany) {
    db->run(kBanks);
    // Two titles, two movements on account 5 (one after the date, one on it), five receipts and
    // one credit identified by receipt 4.
    db->run(R"(
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (30, 1, 'F30', 'F', 1, 1, 1, 31, to_date('01/02/2024','DD/MM/YYYY'), 1000);
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, sequencial_especie_titulo, codigo_empenho, data_emissao, valor) values (31, 2, 'F31', 'F', 1, 1, 1, 31, to_date('01/02/2024','DD/MM/YYYY'), 1000);
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, codigo_historico, origem) values (1, 5, to_date('16/03/2024','DD/MM/YYYY'), 'M1', 1, 1, 1, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, codigo_historico, origem) values (2, 5, to_date('15/03/2024','DD/MM/YYYY'), 'M2', 1, 1, 1, 'M');
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 30, 1, 1, to_date('14/03/2024','DD/MM/YYYY'), 95, 90);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (2, 30, 1, 1, to_date('29/02/2024','DD/MM/YYYY'), 10, 10);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (3, 30, 2, 1, to_date('14/03/2024','DD/MM/YYYY'), 20, 20);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (4, 30, 1, 1, to_date('14/03/2024','DD/MM/YYYY'), 40, 40);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (5, 31, 1, 1, to_date('14/03/2024','DD/MM/YYYY'), 70, 70);
insert into tavro_fin.credito_indefinido (id_credito_indefinido, sequencial_movimento_bancario, tipo, valor) values (1, 2, 'I', 40);
insert into tavro_fin.credito_identificado (id_credito_identificado, id_credito_indefinido, id_recebimento_titulo) values (1, 1, 4);
)");
    // Receipt 1 (net 90, 14/03) reaches the bank on 16/03: to settle. Receipt 2 is of
    // February, receipt 3's movement is of the date itself, receipt 4 identified a credit,
    // receipt 5 is of company 2. 90 whatever company is chosen.
    for (double company : {1.0, 2.0, 0.0}) {
        SCOPED_TRACE(company);
        const auto lines = runStatement(company);
        // Group 105 with origin B is RECEBIMENTOS A REGULARIZAR, distinct from the DC line in the
        // same group.
        const auto settle = linesOf(lines, 105, "B");
        ASSERT_EQ(settle.size(), 1u);
        EXPECT_EQ(settle[0].code, 9998);
        // The net value counts: 90, not the gross 95.
        EXPECT_TRUE(sameAmount(settle[0].saldo, 90));
        EXPECT_TRUE(sameAmount(settle[0].computed, 90));
    }
}

// --- FORNECEDORES and the payables ------------------------------------------------------------

TEST_F(BalanceSheetStatement, SuppliersTakeTheShareOfAccount57OfTheOpenAmount) {
    // Title 40 is split 700/300 between commitments 57 and 58, with 400 paid. Title 41 is settled
    // on the date. Title 42, of company 2, is split 1 and 2, both on 57.
    db->run(R"(
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (40, 1, 'M40', 'M', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 1000);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (1, 40, 57, 700);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (2, 40, 58, 300);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 40, 1, to_date('10/03/2024','DD/MM/YYYY'), 400, 400);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, data_baixa, valor) values (41, 1, 'M41', 'M', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), to_date('15/03/2024','DD/MM/YYYY'), 200);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (3, 41, 57, 200);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, data_baixa, valor) values (42, 2, 'M42', 'M', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), to_date('16/03/2024','DD/MM/YYYY'), 3);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (4, 42, 57, 1);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (5, 42, 57, 2);
)");
    // M40: open 1000 - 400 = 600; account 57 holds 700/1000 of it: 420 (the freight share on
    // 58 does not count). M41 is settled on the date. M42 (company 2, settled after the date):
    // 3 x 1/3 = 1.00 and 3 x 2/3 = 2.00, each share rounded.
    struct Case {
        double company;
        double amount;
    };
    // Company 0 adds both companies' shares: 420 + 3 = 423.
    for (const Case& c : {Case{1, 420}, Case{2, 3}, Case{0, 423}}) {
        SCOPED_TRACE(c.company);
        // Group 201 has a single row, commitment 57.
        const auto suppliers = linesOf(runStatement(c.company), 201);
        ASSERT_EQ(suppliers.size(), 1u);
        EXPECT_EQ(suppliers[0].origin, "M");
        EXPECT_EQ(suppliers[0].code, 57);
        EXPECT_EQ(suppliers[0].title, "FORNECEDORES");
        EXPECT_TRUE(sameAmount(suppliers[0].saldo, c.amount));
        // A liability, so the contribution is the negated amount.
        EXPECT_TRUE(sameAmount(suppliers[0].computed, -c.amount));
    }
}

TEST_F(BalanceSheetStatement, LoansAndSundryPayablesOfLiabilityCommitments) {
    // Two contract types and their contracts, loan payables under each, and sundry payables
    // apportioned over commitments.
    db->run(R"(
insert into tavro_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) values (1, 'MUTUO CONCEDIDO', 'CL');
insert into tavro_fin.tipo_contrato (id_tipo_contrato, descricao, tipo) values (2, 'EMPRESTIMO TOMADO', 'FO');
insert into tavro_fin.contrato (id_contrato, id_tipo_contrato) values (1, 1);
insert into tavro_fin.contrato (id_contrato, id_tipo_contrato) values (2, 2);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, id_contrato, data_emissao, valor) values (50, 1, 'T50', 'T', 'A', 1, 2, to_date('01/03/2024','DD/MM/YYYY'), 1000);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (1, 50, 49, 600);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (2, 50, 58, 400);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, id_contrato, data_emissao, valor) values (51, 1, 'T51', 'T', 'A', 1, 1, to_date('01/03/2024','DD/MM/YYYY'), 500);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (3, 51, 49, 500);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (52, 1, 'D52', 'D', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 500);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (4, 52, 70, 300);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (5, 52, 96, 200);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 52, 1, to_date('10/03/2024','DD/MM/YYYY'), 100, 100);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (53, 1, 'D53', 'D', 'A', 1, to_date('16/03/2024','DD/MM/YYYY'), 80);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (6, 53, 71, 80);
)");
    // Loans taken (FO): T50 open 1000, 600 on commitment 49 (group P): 600; the 400 of
    // commitment 58 (group R) drops; T51 is a loan granted. Sundry: D52 open 500 - 100 = 400,
    // 300/500 on 70: 240; commitment 96 has no group and drops. D53 is issued after the date.
    const auto one = runStatement(1);
    // Group 280 holds loans taken: one row per commitment that has a group.
    const auto loans = linesOf(one, 280);
    ASSERT_EQ(loans.size(), 1u);
    EXPECT_EQ(loans[0].origin, "T");
    // The row's code is the commitment, 49.
    EXPECT_EQ(loans[0].code, 49);
    EXPECT_EQ(loans[0].title, "EMPRESTIMOS BANCARIOS");
    EXPECT_TRUE(sameAmount(loans[0].saldo, 600));
    EXPECT_TRUE(sameAmount(loans[0].computed, -600));
    // Group 299 with origin D holds sundry payables, one row per commitment.
    const auto sundry = linesOf(one, 299, "D");
    ASSERT_EQ(sundry.size(), 1u);
    EXPECT_EQ(sundry[0].code, 70);
    EXPECT_EQ(sundry[0].title, "OBRIGACOES DIVERSAS");
    // 400 open × 300/500 = 240.
    EXPECT_TRUE(sameAmount(sundry[0].saldo, 240));
    // Both lines are strictly per company, so company 0 gets neither loans nor sundry payables.
    const auto all = runStatement(0);
    EXPECT_TRUE(linesOf(all, 280).empty());
    EXPECT_TRUE(linesOf(all, 299).empty());
}

// --- RENEGOCIACOES (payables) and the order of tying rows --------------------------------------

const char* const kRenegotiated = R"(
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (60, 1, 'O60', 'O', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 300);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (1, 60, 70, 300);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (61, 1, 'O61', 'O', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 100);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (2, 61, 95, 100);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (62, 1, 'O62', 'O', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 50);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (63, 1, 'O63', 'O', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 50);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (3, 63, 71, 50);
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (64, 1, 'O64', 'O', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 500);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (4, 64, 58, 500);
)";

// Five renegotiated payables: four apportioned to different commitments, one of which has no
// account, and one without apportionment.
TEST_F(BalanceSheetStatement, RenegotiatedPayablesGiveOneRowPerAccountAllCoded9996) {
    db->run(kRenegotiated);
    // Accounts 70 (O60, 300), 71 (O63, 50), 58 (O64, 500, no group condition here) and the
    // commitment without account (O61, 100; O62 has no apportionment and adds nothing).
    const auto rows = linesOf(runStatement(1), 299, "O");
    // One row per account plus the row of the commitment without account; O62 makes no row of its
    // own.
    ASSERT_EQ(rows.size(), 4u);
    // A multiset, so the check ignores order while keeping repeated amounts.
    std::multiset<double> amounts;
    for (const Line& l : rows) {
        EXPECT_EQ(l.code, 9996);
        EXPECT_EQ(l.title, "RENEGOCIACOES (TITULOS CONVERTIDOS)");
        ASSERT_TRUE(l.saldo);
        // Each row counts against the result by its own amount.
        EXPECT_TRUE(sameAmount(l.computed, -*l.saldo));
        amounts.insert(*l.saldo);
    }
    // The four amounts, from O63, O61, O60 and O64.
    EXPECT_EQ(amounts, (std::multiset<double>{50, 100, 300, 500}));
}

// The only renegotiated title has no apportionment at all.
TEST_F(BalanceSheetStatement, RenegotiatedPayablesWithoutApportionmentPrintAnEmptyAmount) {
    db->run(
        "insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
        "numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) "
        "values (62, 1, 'O62', 'O', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 50);\n");
    // It still makes one row in group 299.
    const auto rows = linesOf(runStatement(1), 299, "O");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].code, 9996);
    // That row's amount is empty, not zero.
    EXPECT_FALSE(rows[0].saldo);
}

TEST_F(BalanceSheetStatement, EveryGroupsLastNumberedRowIsItsLastRow) {
    // kBanks feeds groups 101 and 900. kRenegotiated, plus D52 apportioned wholly to commitment
    // 70, feeds group 299.
    db->run(kBanks);
    db->run(kRenegotiated);
    db->run(R"(
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, data_emissao, valor) values (52, 1, 'D52', 'D', 'A', 1, to_date('01/03/2024','DD/MM/YYYY'), 500);
insert into tavro_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho, valor) values (5, 52, 70, 500);
)");
    // Group 299: D52 (70) and the four rows coded 9996 that tie on group, code and detail.
    for (int run = 0; run < 3; ++run) {
        // Three runs over the same data must number the rows identically; a tie broken differently
        // on one run would move rows between runs.
        const auto lines = runStatement(1);
        std::map<int, int> seen;  // group -> rows so far
        for (const Line& l : lines) {
            // The nth row met of a group must carry number n.
            const int position = ++seen[l.group];
            EXPECT_EQ(l.number, position) << "group " << l.group;
            // No row may be numbered past its group's count.
            EXPECT_LE(l.number, l.count);
        }
        // Second pass: every row of a group carries that group's final row total.
        for (const auto& [group, rows] : seen) {
            for (const Line& l : linesOf(lines, group)) EXPECT_EQ(l.count, rows) << group;
        }
        // Group 299 holds D52 plus the four renegotiation rows.
        EXPECT_EQ(seen[299], 5);
        // Ties settle the same way every time, by amount (the accounts group them otherwise:
        // none 100, 58 500, 70 300, 71 50).
        std::vector<double> tied;
        // value_or(-1) turns an empty amount into -1, which the expected list cannot match.
        for (const Line& l : linesOf(lines, 299, "O")) tied.push_back(l.saldo.value_or(-1));
        EXPECT_EQ(tied, (std::vector<double>{50, 100, 300, 500}));
    }
}

// --- ADIANTAMENTO CLIENTES and CREDITOS NÃO IDENTIFICADOS ---------------------------------------

// Credit 1 of 500 on movement 1000 (account 5 of company 1, 05/03); a receivable to receive.
const char* const kCreditBase = R"(
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (5, 1, 1, '123', '4', 'CONTA MOVIMENTO', 'S', 1, 0);
insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, codigo_empresa, numero_conta, digito, nome, ativa, incide_fluxo, saldo_inicial) values (9, 2, 2, '777', '0', 'CONTA FILIAL', 'S', 1, 0);
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, codigo_historico, origem) values (1000, 5, to_date('05/03/2024','DD/MM/YYYY'), 'DEP1', 500, 1, 1, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, codigo_historico, origem) values (1001, 5, to_date('13/03/2024','DD/MM/YYYY'), 'DEV1', 50, 1, 1, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, codigo_historico, origem) values (1002, 5, to_date('20/03/2024','DD/MM/YYYY'), 'DEV2', 50, 1, 1, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, codigo_historico, origem) values (1003, 5, to_date('16/03/2024','DD/MM/YYYY'), 'DEP3', 500, 1, 1, 'M');
insert into tavro_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, documento, valor, codigo_especie_movimento, codigo_historico, origem) values (1004, 9, to_date('05/03/2024','DD/MM/YYYY'), 'DEP4', 500, 1, 1, 'M');
insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, valor) values (70, 1, 'F70', 'F', 1, 1, 31, to_date('01/01/2024','DD/MM/YYYY'), 2000);
)";

// A case: the credit's type and dates, what identifies it, and the two lines expected.
struct CreditCase {
    // Printed in messages and turned into the case name.
    const char* name;
    // Statements run after kCreditBase. Most start with the CREDIT macro.
    const char* rows;
    // nullopt means the line prints no amount.
    std::optional<double> customerAdvances;  // line 11
    std::optional<double> unidentified;      // line 12
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const CreditCase& c, std::ostream* os) { *os << c.name; }

// Fixture for the credit cases: one CreditCase per instance over the chart-only SetUp.
class UnidentifiedCredit : public BalanceSheetStatement,
                           public ::testing::WithParamInterface<CreditCase> {};

TEST_P(UnidentifiedCredit, RemainsUntilIdentified) {
    // kCreditBase comes first, because the credits refer to its movements.
    db->run(kCreditBase);
    db->run(GetParam().rows);
    // Always company 1; the company-0 sums have their own test.
    const auto lines = runStatement(1);
    // AC is ADIANTAMENTO CLIENTES and CI is CREDITOS NÃO IDENTIFICADOS, both in group 202.
    EXPECT_TRUE(sameAmount(amountOf(lines, 202, "AC"), GetParam().customerAdvances));
    EXPECT_TRUE(sameAmount(amountOf(lines, 202, "CI"), GetParam().unidentified));
    const auto ci = linesOf(lines, 202, "CI");
    // When the CI line has an amount, it counts against the result. Cases where it is empty skip
    // this check.
    if (!ci.empty() && ci[0].saldo) EXPECT_TRUE(sameAmount(ci[0].computed, -*ci[0].saldo));
}

// Builds the start of a credit insert: credit 1 on movement 1000 (account 5 of company 1),
// customer 1, value 500, of the given type. extra appends columns, and the caller closes the
// values. For example, CREDIT("V", ", data_devolucao") followed by ", to_date(...));" ends the
// column list with valor, data_devolucao and the values with 500, to_date(...).
#define CREDIT(type, extra)                                             \
    "insert into tavro_fin.credito_indefinido (id_credito_indefinido, " \
    "sequencial_movimento_bancario, codigo_cliente, tipo, valor" extra  \
    ") values (1, 1000, 1, '" type "', 500"

INSTANTIATE_TEST_SUITE_P(
    Identifications, UnidentifiedCredit,
    ::testing::Values(
        // Type A: customer advances, line 11.
        CreditCase{"A nothing identified", CREDIT("A", "") ");\n", 500.0, std::nullopt},
        // A receipt of 120 on the credit's movement (10/03): 500 - 120.
        CreditCase{"A receipt on its movement", CREDIT("A", "") R"();
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 70, 1000, 1, to_date('10/03/2024','DD/MM/YYYY'), 120, 120);
)",
                   380.0, std::nullopt},
        CreditCase{"A receipt after the date", CREDIT("A", "") R"();
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, sequencial_movimento_bancario, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 70, 1000, 1, to_date('20/03/2024','DD/MM/YYYY'), 120, 120);
)",
                   500.0, std::nullopt},
        // A post-dated cheque of 70 on the movement (12/03): 500 - 70.
        CreditCase{"A post-dated cheque", CREDIT("A", "") R"();
insert into tavro_fin.movimento_cheque_pre (id_movimento_cheque_pre, sequencial_movimento_bancario, numero_cheque, data, valor_liquido) values (1, 1000, '1', to_date('12/03/2024','DD/MM/YYYY'), 70);
)",
                   430.0, std::nullopt},
        // Returned through movement 1001 (50, 13/03): 500 - 50; through 1002 (20/03): nothing.
        CreditCase{"A returned", CREDIT("A", "") R"();
insert into tavro_fin.credito_identificado_devolucao (id_credito_identificado_dev, id_credito_indefinido, sequencial_movimento_bancario) values (1, 1, 1001);
)",
                   450.0, std::nullopt},
        CreditCase{"A returned after the date", CREDIT("A", "") R"();
insert into tavro_fin.credito_identificado_devolucao (id_credito_identificado_dev, id_credito_indefinido, sequencial_movimento_bancario) values (1, 1, 1002);
)",
                   500.0, std::nullopt},
        CreditCase{"A identified by the date",
                   CREDIT("A", ", data_identificacao") ", to_date('10/03/2024','DD/MM/YYYY'));\n",
                   std::nullopt, std::nullopt},
        CreditCase{"A identified after the date",
                   CREDIT("A", ", data_identificacao") ", to_date('20/03/2024','DD/MM/YYYY'));\n",
                   500.0, std::nullopt},
        CreditCase{"A reversed", CREDIT("A", ", usuario_estorno") ", 'ANA');\n", std::nullopt,
                   std::nullopt},
        // AND binds first: identified after the date, the reversal does not matter.
        CreditCase{
            "A reversed, identified after the date",
            CREDIT("A",
                   ", data_identificacao, usuario_estorno") ", to_date('20/03/2024','DD/MM/YYYY'), "
                                                            "'ANA');\n",
            500.0, std::nullopt},
        CreditCase{"A movement after the date",
                   "insert into tavro_fin.credito_indefinido (id_credito_indefinido, "
                   "sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (1, 1003, "
                   "1, 'A', 500);\n",
                   std::nullopt, std::nullopt},
        CreditCase{"A of the other company",
                   "insert into tavro_fin.credito_indefinido (id_credito_indefinido, "
                   "sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (1, 1004, "
                   "1, 'A', 500);\n",
                   std::nullopt, std::nullopt},
        CreditCase{"A without customer",
                   "insert into tavro_fin.credito_indefinido (id_credito_indefinido, "
                   "sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (1, 1000, "
                   "null, 'A', 500);\n",
                   500.0, std::nullopt},
        // Type I: line 12, pending while nothing identifies it.
        CreditCase{"I nothing identified", CREDIT("I", "") ");\n", std::nullopt, 500.0},
        // Identified by receipt 1 (net 120, 10/03) of title 70: 500 - 120; a second
        // identification received after the date does not count.
        CreditCase{"I identified by a title", CREDIT("I", "") R"();
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 70, 1, to_date('10/03/2024','DD/MM/YYYY'), 125, 120);
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (2, 70, 1, to_date('20/03/2024','DD/MM/YYYY'), 200, 200);
insert into tavro_fin.credito_identificado (id_credito_identificado, id_credito_indefinido, id_recebimento_titulo) values (1, 1, 1);
insert into tavro_fin.credito_identificado (id_credito_identificado, id_credito_indefinido, id_recebimento_titulo) values (2, 1, 2);
)",
                   std::nullopt, 380.0},
        CreditCase{"I post-dated cheque", CREDIT("I", "") R"();
insert into tavro_fin.movimento_cheque_pre (id_movimento_cheque_pre, sequencial_movimento_bancario, numero_cheque, data, valor_liquido) values (1, 1000, '1', to_date('12/03/2024','DD/MM/YYYY'), 70);
)",
                   std::nullopt, 430.0},
        CreditCase{"I returned", CREDIT("I", "") R"();
insert into tavro_fin.credito_identificado_devolucao (id_credito_identificado_dev, id_credito_indefinido, sequencial_movimento_bancario) values (1, 1, 1001);
)",
                   std::nullopt, 450.0},
        // Title 120 + cheque 70 + return 50 at once: 500 - 240.
        CreditCase{"I every identification", CREDIT("I", "") R"();
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 70, 1, to_date('10/03/2024','DD/MM/YYYY'), 120, 120);
insert into tavro_fin.credito_identificado (id_credito_identificado, id_credito_indefinido, id_recebimento_titulo) values (1, 1, 1);
insert into tavro_fin.movimento_cheque_pre (id_movimento_cheque_pre, sequencial_movimento_bancario, numero_cheque, data, valor_liquido) values (1, 1000, '1', to_date('12/03/2024','DD/MM/YYYY'), 70);
insert into tavro_fin.credito_identificado_devolucao (id_credito_identificado_dev, id_credito_indefinido, sequencial_movimento_bancario) values (1, 1, 1001);
)",
                   std::nullopt, 260.0},
        CreditCase{"I fully identified", CREDIT("I", "") R"();
insert into tavro_fin.recebimento_titulo (id_recebimento_titulo, sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 70, 1, to_date('10/03/2024','DD/MM/YYYY'), 500, 500);
insert into tavro_fin.credito_identificado (id_credito_identificado, id_credito_indefinido, id_recebimento_titulo) values (1, 1, 1);
)",
                   std::nullopt, std::nullopt},
        CreditCase{"I reversed", CREDIT("I", ", usuario_estorno") ", 'ANA');\n", std::nullopt,
                   std::nullopt},
        CreditCase{"I of the other company",
                   "insert into tavro_fin.credito_indefinido (id_credito_indefinido, "
                   "sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (1, 1004, "
                   "1, 'I', 500);\n",
                   std::nullopt, std::nullopt},
        // Type V: credited by mistake, pending until given back.
        CreditCase{"V not given back", CREDIT("V", "") ");\n", std::nullopt, 500.0},
        CreditCase{"V given back by the date",
                   CREDIT("V", ", data_devolucao") ", to_date('10/03/2024','DD/MM/YYYY'));\n",
                   std::nullopt, std::nullopt},
        // Given back on the date: pending and given back at once, 500 - 500.
        CreditCase{"V given back on the date",
                   CREDIT("V", ", data_devolucao") ", to_date('15/03/2024','DD/MM/YYYY'));\n",
                   std::nullopt, std::nullopt},
        CreditCase{"V given back after the date",
                   CREDIT("V", ", data_devolucao") ", to_date('20/03/2024','DD/MM/YYYY'));\n",
                   std::nullopt, 500.0},
        CreditCase{"V reversed", CREDIT("V", ", usuario_estorno") ", 'ANA');\n", std::nullopt,
                   std::nullopt}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

#undef CREDIT

// Four credits of two types, on movements of both companies' accounts.
TEST_F(BalanceSheetStatement, CreditsAddUpAcrossCompaniesForCompanyZero) {
    db->run(kCreditBase);
    db->run(R"(
insert into tavro_fin.credito_indefinido (id_credito_indefinido, sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (1, 1000, 1, 'I', 500);
insert into tavro_fin.credito_indefinido (id_credito_indefinido, sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (2, 1004, 1, 'I', 300);
insert into tavro_fin.credito_indefinido (id_credito_indefinido, sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (3, 1000, 1, 'A', 40);
insert into tavro_fin.credito_indefinido (id_credito_indefinido, sequencial_movimento_bancario, codigo_cliente, tipo, valor) values (4, 1004, 1, 'A', 60);
)");
    // Company 1: 500 and 40; company 2: 300 and 60; company 0: 800 and 100.
    const auto one = runStatement(1);
    // Company 1 counts only the credits on its own account's movements.
    EXPECT_TRUE(sameAmount(amountOf(one, 202, "CI"), 500));
    EXPECT_TRUE(sameAmount(amountOf(one, 202, "AC"), 40));
    const auto all = runStatement(0);
    // Company 0 adds both companies: 500 + 300 = 800 and 40 + 60 = 100.
    EXPECT_TRUE(sameAmount(amountOf(all, 202, "CI"), 800));
    EXPECT_TRUE(sameAmount(amountOf(all, 202, "AC"), 100));
}

// --- DEVOLUCOES DE VENDAS -------------------------------------------------------------------

// Return note 800 of company 1 (1000, entered 05/03) with its bulletin 1.
const char* const kSalesReturn = R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_cliente, situacao, data_emissao, data_entrada, valor_total) values (800, 1, 800, 1, 1, 'F', to_date('05/03/2024','DD/MM/YYYY'), to_date('05/03/2024','DD/MM/YYYY'), 1000);
insert into tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, codigo_cliente) values (1, 800, 1);
)";

// An AmountCase fixture for the DEVOLUCOES DE VENDAS line.
class SalesReturn : public BalanceSheetStatement,
                    public ::testing::WithParamInterface<AmountCase> {};

TEST_P(SalesReturn, ReturnsLessRebatesCompensationsAndReimbursements) {
    // kSalesReturn comes first, because the cases update its note or add bulletins and payments to
    // it.
    db->run(kSalesReturn);
    db->run(GetParam().rows);
    const auto lines = runStatement(GetParam().company);
    // Group 203 with origin DV.
    const auto returns = linesOf(lines, 203, "DV");
    ASSERT_EQ(returns.size(), 1u);
    EXPECT_EQ(returns[0].title, "DEVOLUCOES DE VENDAS");
    EXPECT_TRUE(sameAmount(returns[0].saldo, GetParam().expected));
    // Every case must give an amount, because expected is dereferenced here. The line counts
    // against the result, so computed is its negation.
    EXPECT_TRUE(sameAmount(returns[0].computed, -*GetParam().expected));
}

// For the cases without notes: a note entered after the date prints 0, not an empty amount.
// Company 2's own return shows 0 when company 2 is chosen. A rebate or compensation dated after
// the date leaves the full 1000.
INSTANTIATE_TEST_SUITE_P(
    Terms, SalesReturn,
    ::testing::Values(AmountCase{"a return", "", 1, 1000.0},
                      // Company 1's returns whatever company is chosen.
                      AmountCase{"a return, other company chosen", "", 2, 1000.0},
                      AmountCase{"entered after the date",
                                 "update tavro_mat.nota_entrada set data_entrada = "
                                 "to_date('20/03/2024','DD/MM/YYYY');\n",
                                 1, 0.0},
                      AmountCase{"a return of company 2",
                                 "update tavro_mat.nota_entrada set codigo_empresa = 2;\n", 2, 0.0},
                      // Rebate of 100 (06/03): 1000 - 100; reversed by 40 (08/03): + 40.
                      AmountCase{"a rebate", R"(
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, id_boletim_ocorrencia_dev, codigo_instrucao_cobranca, data, complemento) values (1, 1, 10, to_date('06/03/2024','DD/MM/YYYY'), '100');
)",
                                 1, 900.0},
                      AmountCase{"a rebate partly reversed", R"(
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, id_boletim_ocorrencia_dev, codigo_instrucao_cobranca, data, complemento) values (1, 1, 10, to_date('06/03/2024','DD/MM/YYYY'), '100');
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, id_boletim_ocorrencia_dev, codigo_instrucao_cobranca, data, complemento) values (2, 1, 11, to_date('08/03/2024','DD/MM/YYYY'), '40');
)",
                                 1, 940.0},
                      AmountCase{"a rebate after the date", R"(
insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, id_boletim_ocorrencia_dev, codigo_instrucao_cobranca, data, complemento) values (1, 1, 10, to_date('20/03/2024','DD/MM/YYYY'), '100');
)",
                                 1, 1000.0},
                      // Invoice payment 1 (200, 09/03) through transaction 1, recorded twice for
                      // the note: counted once, 1000 - 200.
                      AmountCase{"compensated", R"(
insert into tavro_fin.pagamento_fatura (id_pagamento_fatura, data, valor_bruto) values (1, to_date('09/03/2024','DD/MM/YYYY'), 200);
insert into tavro_fin.transacao_pagar_efetuada (id_transacao_pagamento, id_pagamento_fatura) values (1, 1);
insert into tavro_fin.transacao_receber_pagar (id_transacao_receber_pagar, sequencial_nota_entrada, id_transacao_pagamento) values (1, 800, 1);
insert into tavro_fin.transacao_receber_pagar (id_transacao_receber_pagar, sequencial_nota_entrada, id_transacao_pagamento) values (2, 800, 1);
)",
                                 1, 800.0},
                      AmountCase{"compensated after the date", R"(
insert into tavro_fin.pagamento_fatura (id_pagamento_fatura, data, valor_bruto) values (1, to_date('20/03/2024','DD/MM/YYYY'), 200);
insert into tavro_fin.transacao_pagar_efetuada (id_transacao_pagamento, id_pagamento_fatura) values (1, 1);
insert into tavro_fin.transacao_receber_pagar (id_transacao_receber_pagar, sequencial_nota_entrada, id_transacao_pagamento) values (1, 800, 1);
)",
                                 1, 1000.0},
                      // The compensated term reads every company: a return note of company 2 (with
                      // its own bulletin) compensated by 200 lowers company 1's 1000 to 800.
                      AmountCase{"compensated, note of company 2", R"(
insert into tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, sequencial_categoria_entrada, codigo_cliente, situacao, data_emissao, data_entrada, valor_total) values (801, 2, 801, 1, 1, 'F', to_date('05/03/2024','DD/MM/YYYY'), to_date('05/03/2024','DD/MM/YYYY'), 500);
insert into tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, codigo_cliente) values (2, 801, 1);
insert into tavro_fin.pagamento_fatura (id_pagamento_fatura, data, valor_bruto) values (1, to_date('09/03/2024','DD/MM/YYYY'), 200);
insert into tavro_fin.transacao_pagar_efetuada (id_transacao_pagamento, id_pagamento_fatura) values (1, 1);
insert into tavro_fin.transacao_receber_pagar (id_transacao_receber_pagar, sequencial_nota_entrada, id_transacao_pagamento) values (1, 801, 1);
)",
                                 1, 800.0},
                      // A payable of the note's due date paid 150 on 10/03: 1000 - 150.
                      AmountCase{"reimbursed", R"(
insert into tavro_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, numero_titulo, origem, situacao_aprovacao, codigo_fornecedor, sequencial_nota_entrada, data_emissao, valor) values (810, 1, 'D810', 'D', 'A', 1, 800, to_date('05/03/2024','DD/MM/YYYY'), 150);
insert into tavro_mat.vencimentos_nota (id_vencimento_nota, sequencial_nota_entrada, sequencial_titulo_pagar, valor) values (1, 800, 810, 150);
insert into tavro_fin.pagamento_titulo (id_pagamento_titulo, sequencial_titulo_pagar, codigo_tipo_baixa, data, valor_bruto, valor_liquido) values (1, 810, 1, to_date('10/03/2024','DD/MM/YYYY'), 150, 150);
)",
                                 1, 850.0},
                      // Two bulletins on the note: its 1000 counts once per bulletin.
                      AmountCase{"two bulletins", R"(
insert into tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_nota_entrada, codigo_cliente) values (2, 800, 1);
)",
                                 1, 2000.0}),
    [](const auto& info) {
        // Same renaming again: "two bulletins" becomes two_bulletins.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// --- Failures ---------------------------------------------------------------------------------

TEST_F(BalanceSheetStatement, AnUnreadableRebateFailsTheStatementAndLeavesItClosed) {
    db->run(kSalesReturn);
    // complemento carries the rebate as text, '100' and '40' in the sales-return cases. 'CEM' here
    // is not a number.
    db->run(
        "insert into tavro_fin.instrucao_titulo (id_instrucao_titulo, id_boletim_ocorrencia_dev, "
        "codigo_instrucao_cobranca, data, complemento) values (1, 1, 10, "
        "to_date('06/03/2024','DD/MM/YYYY'), 'CEM');\n");
    // The query is built directly, so the exception reaches the test and the query's state can be
    // checked afterwards.
    engine::Query q("Data_Base");
    q.setSql(reports::balanceSheetStatement());
    // The company goes in as a float and the date as a date-time, under the two parameter names
    // the statement expects.
    q.paramByName("CODIGO_EMPRESA").setFloat(1);
    q.paramByName("DATA_BASE").setDateTime(referenceDate());
    // The failure may come at open or while fetching rows, so both sit inside the check.
    EXPECT_THROW(
        {
            q.open();
            while (!q.eof()) q.next();
        },
        engine::DatabaseError);
    // After the error the query is not left open.
    EXPECT_FALSE(q.active());
}

// --- The company list ---------------------------------------------------------------------------

TEST_F(BalanceSheetStatement, CompanyListShowsTheCompaniesTheUserMaySeeInCodeOrder) {
    engine::Query q("Data_Base");
    // The company list takes no parameters here.
    q.setSql(reports::balanceSheetCompanies());
    q.open();
    std::vector<std::pair<double, std::string>> rows;
    // Reads every row in the order the query returns.
    for (; !q.eof(); q.next())
        rows.emplace_back(q.fieldByName("CODIGO_EMPRESA").asFloat(),
                          q.fieldByName("RAZAO_SOCIAL").asString());
    // The name comes formatted with the code in parentheses, padded to two digits after a space,
    // the same text the report header prints.
    const std::vector<std::pair<double, std::string>> expected = {{1, "( 01) ALFA INDUSTRIA LTDA"},
                                                                  {2, "( 02) BETA COMERCIO LTDA"}};
    // Only companies 1 and 2, in code order.
    EXPECT_EQ(rows, expected);
}

}  // namespace
