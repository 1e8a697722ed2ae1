// The income statement's five statements, as the module ships them, over the fixture of
// income_statement_fixture.sql. Every expected figure is worked out by hand beside its case.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/database_error.h"
#include "engine/query.h"
#include "report_database.h"
#include "reports/report_statements.h"
#include "statement_rows.h"

namespace {

class IncomeStatementSql : public ::testing::Test {
protected:
    static void SetUpTestSuite() { incomeStatementDatabase(); }

    // Opens `sql` over the module's alias with the parameters typed as the run routine types
    // them.
    static std::unique_ptr<engine::Query> open(std::string_view sql, double company, double date,
                                               int costObjects = 0) {
        auto q = std::make_unique<engine::Query>("Data_Base");
        q->setSql(sql);
        if (auto* p = q->findParam("codigo_empresa")) p->setFloat(company);
        if (auto* p = q->findParam("data_base")) p->setDateTime(date);
        if (auto* p = q->findParam("listar_objeto_custo")) p->setInteger(costObjects);
        return q;
    }
    static std::unique_ptr<engine::Query> grossProfit(double company, double date, double sales,
                                                      double opening, double purchases,
                                                      double closing) {
        auto q = open(reports::sql::ctb003_lucro_bruto_atualizado, company, date);
        q->paramByName("receitas_vendas").setFloat(sales);
        q->paramByName("estoque_inicial").setFloat(opening);
        q->paramByName("compras").setFloat(purchases);
        q->paramByName("estoque_final").setFloat(closing);
        q->open();
        return q;
    }
};

const double kMarch15 = ReportDatabase::day(2024, 3, 15);
const double kMarch1 = ReportDatabase::day(2024, 3, 1);

const std::vector<const char*> kMovementColumns = {"CODIGO_FAMILIA",
                                                   "CODIGO_GRUPO",
                                                   "NOME_GRUPO",
                                                   "QUANTIDADE_ESTOQUE_INICIAL",
                                                   "PESO_ESTOQUE_INICIAL",
                                                   "VALOR_ESTOQUE_INICIAL",
                                                   "COMPRA_QUANTIDADE",
                                                   "COMPRA_PESO",
                                                   "COMPRA_VALOR",
                                                   "VENDA_QUANTIDADE",
                                                   "VENDA_PESO",
                                                   "VENDA_VALOR",
                                                   "QUANTIDADE_ESTOQUE_FINAL",
                                                   "PESO_ESTOQUE_FINAL",
                                                   "VALOR_ESTOQUE_FINAL",
                                                   "RECEITAS_VENDAS",
                                                   "COMPRAS",
                                                   "ESTOQUE_INICIAL",
                                                   "ESTOQUE_FINAL"};

TEST_F(IncomeStatementSql, CompanyListHasTheUsersCompaniesWithTheirListText) {
    auto q = open(reports::sql::ctb003_empresa, 0, 0);
    q->open();
    // Company 3 is not granted to the login; the code prints as a blank and two digits.
    expectRows(*q, {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "DESCRICAO"},
               {{1.0, std::string("( 01) ALFA INDÚSTRIA LTDA"), std::string("ALFA INDÚSTRIA LTDA")},
                {2.0, std::string("( 02) BETA COMÉRCIO LTDA"), std::string("BETA COMÉRCIO LTDA")}});
}

TEST_F(IncomeStatementSql, MovementByFamilyAndGroupOfCompany1) {
    auto q = open(reports::sql::ctb003_movimento_familia_grupo, 1, kMarch15);
    q->open();
    // Group 10 (material 100, two products: every stock row counts twice; 103 'M' and 104 applied
    // directly do not count):
    //   opening 2024-02-29: wh4 volumes 2, weight 10, average cost 10 -> 100; wh8 nothing
    //     -> quantity (2+0)*2 = 4, weight (10+0)*2 = 20, value (100+0)*2 = 200
    //   closing 2024-03-15: wh4 volumes 2+2 = 4, weight 20; wh8 volumes 1, weight 5; average
    //     cost 10 -> (10*10+60)/15 -> (15*160/15+140)/25 = 12 -> values 240 and 60
    //     -> quantity (4+1)*2 = 10, weight (20+5)*2 = 50, value (240+60)*2 = 600
    //   purchases: item 7002, 20 KG (the stock unit), 50 * 1000/1000 * 600/1000 = 30
    //   sales: item 6001 (600 of 1000) under receivables 1001 and 1002: volumes 3+3 = 6,
    //     weight 30+30 = 60, value 500*0.6 + 500*0.6 = 600
    // Group 11 (material 101 in wh4 only; warehouse 5 does not count, its entry at the same unit
    // cost keeps the average at 10): opening volumes 4, weight 8, value 80; the exit of 2 on
    // 03-10 leaves volumes 3, weight 6, value 60.
    // Group 20 (material 102): its stock is 0 at both dates, so the stock branch drops it;
    //   purchases: item 7001, 50 CX = 50*12 UN (the material's own factor, not the general 10),
    //     (800+100+50) * 1 * 0.6 = 570; sales: item 6002 twice: volumes 20, weight 20,
    //     value 200+200 = 400.
    // Receivable 1003 has no note: "TITULOS AVULSOS", no family or group, value 250, listed last.
    // Left out: 1004 (02-29), 1005 (03-16), 1008 (cancelled note), notes 701 (company 2) and
    // 702 (not finished).
    // Totals: sales 600+400+250 = 1250, purchases 30+570 = 600, opening 200+80 = 280, closing
    // 600+60 = 660.
    const Null n;
    const std::string noGroup = "TITULOS AVULSOS";
    expectRows(*q, kMovementColumns,
               {{1.0, 10.0, std::string("CHAPAS"), 4.0, 20.0, 200.0, 20.0, 20.0, 30.0, 6.0, 60.0,
                 600.0, 10.0, 50.0, 600.0, 1250.0, 600.0, 280.0, 660.0},
                {1.0, 11.0, std::string("TUBOS"), 4.0, 8.0, 80.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 3.0,
                 6.0, 60.0, 1250.0, 600.0, 280.0, 660.0},
                {2.0, 20.0, std::string("FILMES"), 0.0, 0.0, 0.0, 50.0, 600.0, 570.0, 20.0, 20.0,
                 400.0, 0.0, 0.0, 0.0, 1250.0, 600.0, 280.0, 660.0},
                {n, n, noGroup, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, n, n, 250.0, 0.0, 0.0, 0.0, 1250.0,
                 600.0, 280.0, 660.0}});
}

TEST_F(IncomeStatementSql, Company2ReadsThePurchasesOfCompany1) {
    auto q = open(reports::sql::ctb003_movimento_familia_grupo, 2, kMarch15);
    q->open();
    // Company 2 has no warehouse 4 or 8: no stock. Purchases are company 1's note 700 (groups
    // 10 and 20 as for company 1), never its own note 701. Its only sale is receivable 1007,
    // 300, without a note. Totals: sales 300, purchases 600, stocks 0.
    const Null n;
    expectRows(*q, kMovementColumns,
               {{1.0, 10.0, std::string("CHAPAS"), 0.0, 0.0, 0.0, 20.0, 20.0, 30.0, 0.0, 0.0, 0.0,
                 0.0, 0.0, 0.0, 300.0, 600.0, 0.0, 0.0},
                {2.0, 20.0, std::string("FILMES"), 0.0, 0.0, 0.0, 50.0, 600.0, 570.0, 0.0, 0.0, 0.0,
                 0.0, 0.0, 0.0, 300.0, 600.0, 0.0, 0.0},
                {n, n, std::string("TITULOS AVULSOS"), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, n, n, 300.0,
                 0.0, 0.0, 0.0, 300.0, 600.0, 0.0, 0.0}});
}

TEST_F(IncomeStatementSql, BaseDateOnTheFirstDayOfTheMonth) {
    auto q = open(reports::sql::ctb003_movimento_familia_grupo, 1, kMarch1);
    q->open();
    // Period: 2024-03-01 alone; opening stock on 2024-02-29 as before.
    // Group 10 closing on 03-01 (the entry of that day counts): wh4 volumes 2, weight 10; wh8
    //   volumes 1, weight 5; average cost (10*10+60)/15 = 10.666667 (6 decimals) -> values
    //   106.66667 and 53.333335 -> quantity 3*2 = 6, weight 15*2 = 30,
    //   value (106.66667+53.333335)*2 = 320.00001.
    //   Sales: receivable 1002 only (1001 is of 03-02): volumes 3, weight 30, value 300.
    // Group 11: nothing moved yet: 4, 8, 80 at both dates.
    // Group 20: receivable 1002's share of item 6002: 10, 10, 200. No purchase on 03-01.
    // Totals: sales 500, purchases 0, opening 280, closing 320.00001 + 80 = 400.00001.
    expectRows(*q, kMovementColumns,
               {{1.0, 10.0, std::string("CHAPAS"), 4.0, 20.0, 200.0, 0.0, 0.0, 0.0, 3.0, 30.0,
                 300.0, 6.0, 30.0, 320.00001, 500.0, 0.0, 280.0, 400.00001},
                {1.0, 11.0, std::string("TUBOS"), 4.0, 8.0, 80.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4.0,
                 8.0, 80.0, 500.0, 0.0, 280.0, 400.00001},
                {2.0, 20.0, std::string("FILMES"), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0, 10.0, 200.0,
                 0.0, 0.0, 0.0, 500.0, 0.0, 280.0, 400.00001}});
}

const std::vector<const char*> kGrossProfitColumns = {
    "RECEITAS_VENDAS",   "DEVOLUCAO_VENDAS",      "RECEITA_LIQUIDA",   "ESTOQUE_INICIAL",
    "COMPRAS",           "DEVOLUCAO_COMPRAS",     "ESTOQUE_FINAL",     "CMV",
    "LUCRO_BRUTO",       "DESCONTOS_CONCEDIDOS",  "JUROS_COBRADOS",    "ABATIMENTO_CONCEDIDO",
    "ABATIMENTO_ACORDO", "BAIXA_CANCELAMENTO",    "DESCONTOS_OBTIDOS", "JUROS_PAGOS",
    "RECEITAS_DIVERSAS", "LUCRO_BRUTO_ATUALIZADO"};

TEST_F(IncomeStatementSql, GrossProfitOfCompany1) {
    // Sales, stocks and purchases are the movement list's totals (1250, 280, 600, 660).
    auto q = grossProfit(1, kMarch15, 1250, 280, 600, 660);
    ASSERT_EQ(q->fieldCount(), 18);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(q->field(i).fieldName(), kGrossProfitColumns[i]);
    // Sales returns: note 704 of company 1, 80 (705 is company 2's).   Net revenue 1250-80 = 1170
    // Purchase returns: note 652, 35, whatever its company.
    // CMV = 280 + 600 - 35 - 660 = 185.                               Gross profit 1170-185 = 985
    // Discounts given: receipt 1 (10+0), receipt 2 (0+0), receipt 3 (3+null: left out), and
    //   receipt 4 through the undefined credit (2+0), which the first branch leaves out although
    //   it names a bank movement: 10 + 2 = 12.
    // Interest received: 0 + (5+2.5) + (1+null: left out) + 4 = 11.5.
    // Rebates: instruction 1 (15) and 3 (4, company 2's receivable: no company condition);
    //   12 excluded, 7 changes no amount: 19.   Agreement (36): 20.
    // Write-offs: the February receivable 1004 cancelled in March: 99.
    // Supplier discounts: payment of 800 (20+5) on its 57 line only: 25; interest paid: payment
    //   of 803 (3+1) = 4; the loan 804 (account 49) neither.
    // Other revenues: 1006 ('O', 120) + 1009 ('D', 30) = 150 (1010 is company 2's).
    // Updated: 985 - 12 + 11.5 - 19 - 20 - 99 + 25 - 4 + 150 = 1017.5
    expectRows(*q, kGrossProfitColumns,
               {{1250.0, 80.0, 1170.0, 280.0, 600.0, 35.0, 660.0, 185.0, 985.0, 12.0, 11.5, 19.0,
                 20.0, 99.0, 25.0, 4.0, 150.0, 1017.5}});
}

TEST_F(IncomeStatementSql, GrossProfitOfCompany2CountsMissingSumsAsZero) {
    // Movement totals of company 2: sales 300, no stock, purchases 600 (company 1's).
    auto q = grossProfit(2, kMarch15, 300, 0, 600, 0);
    // Sales returns: note 705, 45 -> net revenue 255. Purchase returns 35 (no company).
    // CMV = 0 + 600 - 35 - 0 = 565; gross profit 255 - 565 = -310.
    // No receipt, write-off or payment of company 2: those sums are null. Rebates 19 and the
    // agreement 20 carry no company condition. Other revenues: 1010, 11.
    // Updated: -310 - 0 + 0 - 19 - 20 - 0 + 0 - 0 + 11 = -338.
    const Null n;
    expectRows(*q, kGrossProfitColumns,
               {{300.0, 45.0, 255.0, 0.0, 600.0, 35.0, 0.0, 565.0, -310.0, n, n, 19.0, 20.0, n, n,
                 n, 11.0, -338.0}});
}

TEST_F(IncomeStatementSql, GrossProfitOfAMonthWithoutReturnsOrSettlements) {
    // Company 2 in May: the parameters and nothing else. Net revenue equals sales (the missing
    // returns count as zero) and the updated gross profit equals the gross profit.
    auto q = grossProfit(2, ReportDatabase::day(2024, 5, 31), 40, 0, 0, 0);
    const Null n;
    expectRows(*q, kGrossProfitColumns,
               {{40.0, n, 40.0, 0.0, 0.0, n, 0.0, 0.0, 40.0, n, n, n, n, n, n, n, n, 40.0}});
}

TEST_F(IncomeStatementSql, PurchaseReturnsWithoutSupplierCountCancelledOnesDoNot) {
    // June, company 2, no movement totals: only the purchase returns of June. Note 660 names no
    // supplier and counts (7); 661 is cancelled and 662 is of July 1st. CMV = 0 + 0 - 7 - 0 = -7,
    // gross profit 0 - (-7) = 7, updated 7.
    auto q = grossProfit(2, ReportDatabase::day(2024, 6, 30), 0, 0, 0, 0);
    const Null n;
    expectRows(*q, kGrossProfitColumns,
               {{0.0, n, 0.0, 0.0, 0.0, 7.0, 0.0, -7.0, 7.0, n, n, n, n, n, n, n, n, 7.0}});
}

const std::vector<const char*> kExpenseColumns = {"CODIGO_EMPENHO",
                                                  "CONTA_CONTABIL",
                                                  "CODIGO_OBJETO_CUSTO",
                                                  "DESCRICAO_OBJETO_CUSTO",
                                                  "CREDITO",
                                                  "DEBITO",
                                                  "SALDO",
                                                  "VALOR_TOTAL",
                                                  "PERCENTUAL"};

// Company 1, March 1st to 15th. The expense rows:
//   bank movement 5020: debit 40 on the history's account 310, cost object 1
//   bank movement 5021: credit 25 on the movement's own account 320, no cost object
//   bank movement 5026: debit 12 on the movement's account 330 (not its history's 310), object 2
//   payment of 800: 975 * 400/1000 = 390 on its account-300 line, cost object 1 (its 57 line is
//     the purchase); payments of 803 (57) and 804 (the loan account 49) give nothing
//   advance 805 settled on note 706: 150 * 300/300 = 150 on account 330, no cost object
//   left out: 5022 (a transfer), 5023 (account 66), 5024 (02-29), 5025 (company 2), the
//     receipts and payments themselves (origins 'R' and 'P')
// Total: credits 25, debits 390+40+12+150 = 592 -> 25 - 592 = -567.
TEST_F(IncomeStatementSql, ExpensesWithoutTheCostObjectBreakdown) {
    auto q = open(reports::sql::ctb003_despesas, 1, kMarch15, 0);
    q->open();
    // One row per account, all "SEM OBJETO DE CUSTO", by account code. Shares (5 decimals):
    //   -390/-567*100 = 68.78307, -40/-567*100 = 7.05467, 25/-567*100 = -4.40917,
    //   -162/-567*100 = 28.57143 (330: 12 + 150)
    const Null n;
    const std::string none = "SEM OBJETO DE CUSTO";
    expectRows(
        *q, kExpenseColumns,
        {{300.0, std::string("ALUGUEL"), n, none, n, 390.0, -390.0, -567.0, 68.78307},
         {310.0, std::string("TARIFAS BANCARIAS"), n, none, n, 40.0, -40.0, -567.0, 7.05467},
         {320.0, std::string("RECEITAS FINANCEIRAS"), n, none, 25.0, n, 25.0, -567.0, -4.40917},
         {330.0, std::string("ENERGIA ELETRICA"), n, none, n, 162.0, -162.0, -567.0, 28.57143}});
}

TEST_F(IncomeStatementSql, ExpensesByCostObject) {
    auto q = open(reports::sql::ctb003_despesas, 1, kMarch15, 1);
    q->open();
    // Cost object 1 (300, 310), then 2 (330: 12), then the rows without one, after all cost
    // objects (320; 330: 150). Shares: 12/567*100 = 2.11640, 150/567*100 = 26.45503.
    const Null n;
    const std::string none = "SEM OBJETO DE CUSTO";
    const std::string admin = "ADMINISTRATIVO";
    expectRows(
        *q, kExpenseColumns,
        {{300.0, std::string("ALUGUEL"), 1.0, admin, n, 390.0, -390.0, -567.0, 68.78307},
         {310.0, std::string("TARIFAS BANCARIAS"), 1.0, admin, n, 40.0, -40.0, -567.0, 7.05467},
         {330.0, std::string("ENERGIA ELETRICA"), 2.0, std::string("FABRICA"), n, 12.0, -12.0,
          -567.0, 2.11640},
         {320.0, std::string("RECEITAS FINANCEIRAS"), n, none, 25.0, n, 25.0, -567.0, -4.40917},
         {330.0, std::string("ENERGIA ELETRICA"), n, none, n, 150.0, -150.0, -567.0, 26.45503}});
    // Rows are numbered within their cost object (1 and 2 for object 1, 1 for the others).
    std::vector<std::vector<long long>> numbers(3);
    for (q->first(); !q->eof(); q->next()) {
        const engine::Field& object = q->fieldByName("CODIGO_OBJETO_CUSTO");
        const std::size_t slot =
            object.isNull() ? 2 : static_cast<std::size_t>(object.asInteger() - 1);
        numbers[slot].push_back(q->fieldByName("LINHA_OBJETO_CUSTO").asInteger());
    }
    std::sort(numbers[0].begin(), numbers[0].end());
    std::sort(numbers[2].begin(), numbers[2].end());
    EXPECT_EQ(numbers, (std::vector<std::vector<long long>>{{1, 2}, {1}, {1, 2}}));
}

TEST_F(IncomeStatementSql, ExpensesOfTheFirstDayAndOfAnotherCompany) {
    // 03-01 alone: movement 5020 (40 on 310); 5024 of 02-29 is out. Share 100.
    const Null n;
    const std::string none = "SEM OBJETO DE CUSTO";
    auto first = open(reports::sql::ctb003_despesas, 1, kMarch1, 0);
    first->open();
    expectRows(*first, kExpenseColumns,
               {{310.0, std::string("TARIFAS BANCARIAS"), n, none, n, 40.0, -40.0, -40.0, 100.0}});
    // Company 2: movement 5025 only.
    auto other = open(reports::sql::ctb003_despesas, 2, kMarch15, 1);
    other->open();
    expectRows(*other, kExpenseColumns,
               {{310.0, std::string("TARIFAS BANCARIAS"), 2.0, std::string("FABRICA"), n, 33.0,
                 -33.0, -33.0, 100.0}});
}

TEST_F(IncomeStatementSql, ExpensesWhoseCreditsEqualTheirDebitsHaveShare0) {
    // Company 2 in April: 50 in and 50 out on account 310; the total is 0, the share 0 instead
    // of a division by zero.
    auto q = open(reports::sql::ctb003_despesas, 2, ReportDatabase::day(2024, 4, 30), 0);
    ASSERT_NO_THROW(q->open());
    expectRows(*q, kExpenseColumns,
               {{310.0, std::string("TARIFAS BANCARIAS"), Null{},
                 std::string("SEM OBJETO DE CUSTO"), 50.0, 50.0, 0.0, 0.0, 0.0}});
}

TEST_F(IncomeStatementSql, PaymentsOfAdvancesAndLoansAreNeitherExpensesNorSupplierDiscounts) {
    // Company 1 in June. Expenses: only the payment of 809, 50 * 50/50 = 50 on account 300; the
    // advance 806 (origin 'A') and the loan 807 (account 362) are left out, and so are the bank
    // movements of the payments themselves (origin 'P').
    auto expenses = open(reports::sql::ctb003_despesas, 1, ReportDatabase::day(2024, 6, 30), 0);
    expenses->open();
    expectRows(*expenses, kExpenseColumns,
               {{300.0, std::string("ALUGUEL"), Null{}, std::string("SEM OBJETO DE CUSTO"), Null{},
                 50.0, -50.0, -50.0, 100.0}});
    // Supplier discounts and interest: the payment of 810 on account 57 (2 and 1); the advance
    // 808, also on 57, gives nothing. Purchase returns of June: 7 (no company condition).
    // CMV = -7, gross profit 7; updated 7 + 2 - 1 = 8.
    auto q = grossProfit(1, ReportDatabase::day(2024, 6, 30), 0, 0, 0, 0);
    const Null n;
    expectRows(*q, kGrossProfitColumns,
               {{0.0, n, 0.0, 0.0, 0.0, 7.0, 0.0, -7.0, 7.0, n, n, n, n, n, 2.0, 1.0, n, 8.0}});
}

TEST_F(IncomeStatementSql, NetProfitAndItsShareOfSales) {
    struct Case {
        double grossProfit, expenses, sales;
        Cell net, share;
    };
    const Case cases[] = {
        {1017.5, -567, 1250, 450.5, 36.04},  // 1017.5 + (-567) = 450.5; 450.5/1250*100 = 36.04
        {-338, -33, 300, -371.0, -123.666666667},  // -371/300*100
        {40, 0, 40, 40.0, 100.0},                  // no expenses: net = updated gross profit
        {25, -5, 0, 20.0, 0.0},                    // no sales: share 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grossProfit);
        engine::Query q("Data_Base");
        q.setSql(reports::sql::ctb003_lucro_liquido);
        q.paramByName("lucro_bruto").setFloat(c.grossProfit);
        q.paramByName("total_despesas").setFloat(c.expenses);
        q.paramByName("valor_Venda").setFloat(c.sales);
        q.open();
        expectRows(q, {"LUCRO_BRUTO", "LUCRO_LIQUIDO", "PERC_SOBRE_FATURAMENTO"},
                   {{c.grossProfit, c.net, c.share}});
    }
}

}  // namespace
