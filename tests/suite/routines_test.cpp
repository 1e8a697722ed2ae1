#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "suite/finance_routines.h"
#include "suite/rounding.h"
#include "suite/stock_routines.h"
#include "suite_fixture.h"

using namespace suite_test;
using engine::Value;

namespace {

std::optional<double> asOptional(const Value& v) {
    if (v.isNull()) return std::nullopt;
    return v.asFloat();
}

// Titles, settlements, bank balances, index values and stock movements small enough to follow
// by hand; dates at month ends and settlements on the reference day itself.
class RoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<SuiteDb>(dir_.file("suite.db"));
        const auto d = [](int y, int m, int dd) { return dayText(y, m, dd); };
        db_->exec(
            "INSERT INTO \"tavro_fis.empresa\" (codigo_empresa, razao_social) VALUES "
            "(1, 'UM'), (2, 'DOIS');"
            "INSERT INTO \"tavro_fin.cliente\" (codigo_cliente, razao_social) VALUES (1, 'C');"
            "INSERT INTO \"tavro_mat.fornecedor\" (codigo_fornecedor, razao_social) "
            "VALUES (1, 'F');"
            "INSERT INTO \"tavro_fin.especie_cobranca\" VALUES (1, 'CARTEIRA');"
            "INSERT INTO \"tavro_ger.empenho\" (codigo_empenho, descricao) VALUES (31, 'CLI');"
            "INSERT INTO \"tavro_fin.tipo_baixa\" VALUES (1, 'NORMAL'), (2, 'CANCELAMENTO');"
            "INSERT INTO \"tavro_fin.instrucao_cobranca\" VALUES "
            "(10, 'ABATIMENTO', 'A', 'A'), (11, 'ESTORNO ABATIMENTO', 'A', 'S'), "
            "(20, 'PRORROGACAO', 'V', 'A');");
        // Receivable 100: 1000.00 issued 10/01/2024.
        db_->exec(
            "INSERT INTO \"tavro_fin.titulo_receber\" (sequencial_titulo_receber, "
            "codigo_empresa, numero_titulo, origem, codigo_cliente, id_especie_cobranca, "
            "codigo_empenho, data_emissao, valor) VALUES "
            "(100, 1, '100', 'F', 1, 1, 31, " +
            d(2024, 1, 10) +
            ", 1000.00),"
            "(101, 1, '101', 'D', 1, 1, 31, " +
            d(2024, 3, 1) +
            ", 250.00),"
            "(102, 1, '102', 'F', 1, 1, 31, " +
            d(2024, 1, 1) +
            ", 0.3);"
            "INSERT INTO \"tavro_fin.recebimento_titulo\" (id_recebimento_titulo, "
            "sequencial_titulo_receber, codigo_tipo_baixa, data, valor_bruto, valor_liquido) "
            "VALUES (1, 100, 1, " +
            d(2024, 1, 31) +
            ", 300.10, 290.10),"
            "(2, 100, 1, " +
            d(2024, 2, 29) +
            ", 200.20, 210.00),"
            "(3, 101, 1, " +
            d(2024, 3, 31) +
            ", 100.00, 100.00),"
            "(4, 102, 1, " +
            d(2024, 1, 2) +
            ", 0.1, 0.1),"
            "(5, 102, 1, " +
            d(2024, 1, 3) +
            ", 0.2, 0.2);"
            "INSERT INTO \"tavro_fin.recebimento_fatura\" VALUES "
            "(1, 100, 2, " +
            d(2024, 3, 15) +
            ", 100.00);"
            "INSERT INTO \"tavro_fin.instrucao_titulo\" (id_instrucao_titulo, "
            "sequencial_titulo_receber, codigo_instrucao_cobranca, data, complemento) VALUES "
            "(1, 100, 10, " +
            d(2024, 2, 10) +
            ", '50'),"
            "(2, 100, 11, " +
            d(2024, 2, 20) +
            ", '20,5'),"
            "(3, 100, 20, " +
            d(2024, 2, 5) + ", '999');");
        // Payable 200 (500.00), advance title 300 paying 200 and 201.
        db_->exec(
            "INSERT INTO \"tavro_fin.titulo_pagar\" (sequencial_titulo_pagar, codigo_empresa, "
            "numero_titulo, origem, codigo_fornecedor, data_emissao, valor) VALUES "
            "(200, 1, '200', 'M', 1, " +
            d(2024, 1, 5) +
            ", 500.00),"
            "(201, 1, '201', 'D', 1, " +
            d(2024, 3, 1) +
            ", 40.00),"
            "(300, 1, '300', 'A', 1, " +
            d(2024, 1, 2) +
            ", 1000.00);"
            "INSERT INTO \"tavro_fin.pagamento_titulo\" (id_pagamento_titulo, "
            "sequencial_titulo_pagar, codigo_tipo_baixa, data, valor_bruto, desconto1, "
            "valor_liquido) VALUES (1, 200, 1, " +
            d(2024, 1, 31) +
            ", 120.00, 5.00, 115.00);"
            "INSERT INTO \"tavro_fin.transacao_titulo_pagar\" VALUES "
            "(1, " +
            d(2024, 2, 29) + "), (2, " + d(2024, 3, 31) +
            ");"
            "INSERT INTO \"tavro_fin.pagamento_tit_com_adiantamento\" VALUES "
            "(1, 300, 200, 1, 80.00), (2, 300, 201, 2, 33.33);"
            "INSERT INTO \"tavro_fin.adiantamento_fornecedor\" VALUES (1, 300, 1000.00), "
            "(2, 300, 0.01);"
            "INSERT INTO \"tavro_fin.adiantamento_resarcimento\" VALUES (1, 1, 101);");
        // Current account 11 and its daily balances.
        db_->exec(
            "INSERT INTO \"tavro_fin.banco\" VALUES (1, 'B');"
            "INSERT INTO \"tavro_fin.agencia\" (sequencial_agencia, codigo_banco) VALUES (1, 1);"
            "INSERT INTO \"tavro_fin.conta_corrente\" (sequencial_conta_corrente, "
            "sequencial_agencia, codigo_empresa, numero_conta, nome, saldo_inicial) VALUES "
            "(11, 1, 1, '1', 'CONTA', 1000.00);"
            "INSERT INTO \"tavro_fin.saldo_conta\" VALUES "
            "(11, " +
            d(2024, 1, 31) + ", 100.10, 50.05), (11, " + d(2024, 2, 1) + ", 0, 200.00);");
        // Currencies.
        db_->exec(
            "INSERT INTO \"tavro_fin.indice\" (codigo_indice, descricao) VALUES (1, 'REAL'), "
            "(2, 'DOLAR');"
            "INSERT INTO \"tavro.config_tavro\" VALUES (1, 1);"
            "INSERT INTO \"tavro_fin.cotacao_indice\" VALUES (2, " +
            d(2024, 1, 31) +
            ", 4.9512),"
            "(2, " +
            d(2024, 2, 2) + ", 4.97);");
        // Stock of material 501 in warehouses 4 and 8 (company 1) and 12 (company 2).
        db_->exec(
            "INSERT INTO \"tavro_mat.familia\" VALUES (1, 'F');"
            "INSERT INTO \"tavro_mat.grupo\" VALUES (11, 1, 'G');"
            "INSERT INTO \"tavro_mat.material\" (codigo_material, descricao, codigo_familia, "
            "codigo_grupo, tipo_material, unidade_estoque) VALUES (501, 'M', 1, 11, 'P', 'KG');"
            "INSERT INTO \"tavro_mat.almoxarifado\" VALUES (1, 1, 'CONSUMO'), (4, 1, 'QUATRO'), "
            "(8, 1, 'OITO'), (12, 2, 'DOZE');"
            "INSERT INTO \"tavro_mat.estoque\" (codigo_almoxarifado, codigo_material) VALUES "
            "(4, 501), (8, 501), (12, 501);"
            "INSERT INTO \"tavro_mat.movimento_estoque\" (id_movimento_estoque, "
            "codigo_almoxarifado, codigo_material, data, tipo, quantidade, quantidade_volumes, "
            "valor_total) VALUES "
            "(1, 4, 501, " +
            d(2024, 1, 10) +
            ", 'E', 100, 10, 1000.00),"
            "(2, 4, 501, " +
            d(2024, 1, 31) +
            ", 'S', 40, 4, NULL),"
            "(3, 8, 501, " +
            d(2024, 1, 31) +
            ", 'E', 50, 5, 800.00),"
            "(4, 12, 501, " +
            d(2024, 1, 15) +
            ", 'E', 10, 1, 1000.00),"
            "(5, 4, 501, " +
            d(2024, 2, 29) +
            ", 'E', 60, 6, 660.00);"
            "INSERT INTO \"tavro_mat.unidade_conversao\" VALUES "
            "(1, NULL, 'SC', 'KG', 50), (2, NULL, 'CX', 'KG', 10), (3, 501, 'CX', 'KG', 12);");
    }

    engine::RoutineContext& ctx() { return db_->connection(); }

    ScratchDir dir_;
    std::unique_ptr<SuiteDb> db_;
};

struct DatedCase {
    double title;
    int y, m, d;
    double fraction;  // time of day
    std::optional<double> expected;
};

TEST_F(RoutinesTest, OpenAmountOfAReceivable) {
    const DatedCase cases[] = {
        {100, 2024, 1, 30, 0, 1000.00},
        {100, 2024, 1, 31, 0, 699.90},     // received on the reference day itself
        {100, 2024, 1, 31, 0.75, 699.90},  // a time of day changes nothing
        {100, 2024, 2, 10, 0, 649.90},     // rebate
        {100, 2024, 2, 20, 0, 670.40},     // rebate partly reversed ("20,5")
        {100, 2024, 2, 29, 0, 470.20},     // leap-year month end
        {100, 2024, 3, 15, 0, 370.20},     // written off
        {102, 2024, 1, 3, 0, 0.0},         // 0.3 - 0.1 - 0.2 is exactly zero
        {999, 2024, 1, 31, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = call(ctx(), "tavro_fin.pkg_titulo_receber.valor_aberto",
                            {num(c.title), Value::fromDateTime(day(c.y, c.m, c.d) + c.fraction)});
        EXPECT_EQ(asOptional(v), c.expected) << c.title << " " << c.d << "/" << c.m;
    }
    EXPECT_TRUE(
        call(ctx(), "TAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", {num(100), Value()}).isNull());
}

TEST_F(RoutinesTest, OpenAmountOfAPayable) {
    const DatedCase cases[] = {
        {200, 2024, 1, 30, 0, 500.00},
        {200, 2024, 1, 31, 0, 380.00},  // gross amount paid, not the net after discount
        {200, 2024, 2, 28, 0, 380.00},
        {200, 2024, 2, 29, 0, 300.00},  // paid with the advance on the day
        {201, 2024, 3, 31, 0, 6.67},
        {999, 2024, 1, 31, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = call(ctx(), "TAVRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO",
                            {num(c.title), date(c.y, c.m, c.d)});
        EXPECT_EQ(asOptional(v), c.expected) << c.title << " " << c.d << "/" << c.m;
    }
}

TEST_F(RoutinesTest, AdvanceCompensatedAndReimbursed) {
    const DatedCase compensated[] = {
        {300, 2024, 2, 28, 0, 0.0},
        {300, 2024, 2, 29, 0, 80.00},
        {300, 2024, 3, 31, 0, 113.33},
        {200, 2024, 3, 31, 0, 0.0},  // a title that paid nothing with advances
        {999, 2024, 3, 31, 0, std::nullopt},
    };
    for (const auto& c : compensated) {
        const auto v = call(ctx(), "TAVRO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO",
                            {num(c.title), date(c.y, c.m, c.d)});
        EXPECT_EQ(asOptional(v), c.expected) << c.title << " " << c.d << "/" << c.m;
    }
    const DatedCase reimbursed[] = {
        {1, 2024, 2, 29, 0, 0.0},    // the reimbursing receivable is not issued yet
        {1, 2024, 3, 30, 0, 0.0},    // issued, nothing received
        {1, 2024, 3, 31, 0, 100.0},  // received on the day
        {2, 2024, 3, 31, 0, 0.0},    // an advance record without reimbursement
        {9, 2024, 3, 31, 0, std::nullopt},
    };
    for (const auto& c : reimbursed) {
        const auto v = call(ctx(), "TAVRO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO",
                            {num(c.title), date(c.y, c.m, c.d)});
        EXPECT_EQ(asOptional(v), c.expected) << c.title << " " << c.d << "/" << c.m;
    }
}

TEST_F(RoutinesTest, BalanceCarriedIntoTheDate) {
    const DatedCase cases[] = {
        {11, 2024, 1, 31, 0, 1000.00},  // that day's movements are not carried in
        {11, 2024, 2, 1, 0, 949.95},   {11, 2024, 2, 1, 0.5, 949.95},
        {11, 2024, 2, 2, 0, 1149.95},  {12, 2024, 2, 2, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = call(ctx(), "tavro_fin.saldo_anterior",
                            {num(c.title), Value::fromDateTime(day(c.y, c.m, c.d) + c.fraction)});
        EXPECT_EQ(asOptional(v), c.expected) << c.d << "/" << c.m;
    }
}

TEST_F(RoutinesTest, IndexValueAtADate) {
    const DatedCase cases[] = {
        {2, 2024, 1, 30, 0, std::nullopt}, {2, 2024, 1, 31, 0, 4.9512},
        {2, 2024, 2, 1, 0, 4.9512},                                  // the last value before
        {2, 2024, 2, 2, 0, 4.97},          {1, 2020, 1, 1, 0, 1.0},  // the national currency
    };
    for (const auto& c : cases) {
        const auto v = call(ctx(), "TAVRO_FIN.VALOR_INDICE", {num(c.title), date(c.y, c.m, c.d)});
        EXPECT_EQ(asOptional(v), c.expected) << c.title << " " << c.d << "/" << c.m;
    }
}

TEST_F(RoutinesTest, StockBalanceAndAverageCost) {
    struct Case {
        double warehouse;
        int y, m, d;
        std::optional<double> expected;
    };
    const Case balances[] = {
        {4, 2024, 1, 9, 0.0},    {4, 2024, 1, 10, 100.0}, {4, 2024, 1, 31, 60.0},
        {4, 2024, 2, 29, 120.0}, {8, 2024, 1, 30, 0.0},   {1, 2024, 2, 29, std::nullopt},
    };
    for (const auto& c : balances) {
        const auto v = call(ctx(), "TAVRO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO",
                            {num(501), num(c.warehouse), date(c.y, c.m, c.d)});
        EXPECT_EQ(asOptional(v), c.expected) << c.warehouse << " " << c.d << "/" << c.m;
    }
    struct CostCase {
        int y, m, d;
        double company;
        std::optional<double> expected;
    };
    const CostCase costs[] = {
        {2024, 1, 9, 1, std::nullopt}, {2024, 1, 10, 1, 10.0},
        {2024, 1, 31, 1, 12.0},       // (100 x 10 + 800) / 150, the day's entry before its exit
        {2024, 2, 29, 1, 11.647059},  // (110 x 12 + 660) / 170, rounded to 6 places
        {2024, 2, 29, 2, 100.0},      // another company's warehouses are apart
    };
    for (const auto& c : costs) {
        const auto v =
            call(ctx(), "tavro_mat.custo_medio", {num(501), date(c.y, c.m, c.d), num(c.company)});
        EXPECT_EQ(asOptional(v), c.expected) << c.company << " " << c.d << "/" << c.m;
    }
}

TEST_F(RoutinesTest, StockTableFunctionGivesAtMostOneRow) {
    auto rows = callTable(ctx(), "tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual",
                          {num(1), num(4), num(501), date(2024, 1, 31)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].asFloat(), 6.0);
    const auto* def = engine::RoutineRegistry::global().find(
        "TAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL");
    ASSERT_TRUE(def);
    ASSERT_EQ(def->columns.size(), 1u);
    EXPECT_EQ(def->columns[0].name, "QUANTIDADE");
    // A warehouse of another company, or without a stock record: no row.
    EXPECT_TRUE(callTable(ctx(), "tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual",
                          {num(2), num(4), num(501), date(2024, 1, 31)})
                    .empty());
    EXPECT_TRUE(callTable(ctx(), "tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual",
                          {num(1), num(1), num(501), date(2024, 1, 31)})
                    .empty());
}

TEST_F(RoutinesTest, QuantityConvertedToTheStockUnit) {
    struct Case {
        double material;
        double quantity;
        Value unit;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {501, 3, text("CX"), 36.0},  // the material's own conversion wins over the general one
        {501, 2, text("sc"), 100.0},
        {501, 7, text("KG"), 7.0},
        {501, 7, Value(), 7.0},
        {501, 2, text("PCT"), std::nullopt},
        {777, 2, text("CX"), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = call(ctx(), "tavro_mat.pkg_conta_corrente_estoque.quantidade_convertida",
                            {num(c.material), num(c.quantity), c.unit});
        EXPECT_EQ(asOptional(v), c.expected) << c.material << " " << c.unit.asText();
    }
}

TEST(Rounding, HalfAwayFromZeroOnTheDecimalValue) {
    struct Case {
        double value;
        int places;
        double expected;
    };
    const Case cases[] = {
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},
        {0.1 + 0.2 - 0.3, 2, 0.0},
        {1234567.125, 2, 1234567.13},
        {2.5, 0, 3.0},
        {-0.004, 2, 0.0},
        {11.6470588235, 6, 11.647059},
    };
    for (const auto& c : cases) {
        const double r = suite::Rounding::round(c.value, c.places);
        EXPECT_EQ(r, c.expected) << c.value;
        EXPECT_FALSE(std::signbit(r) && r == 0) << "negative zero for " << c.value;
    }
}

TEST(RoutineRegistry, EveryServerRoutineIsRegistered) {
    const char* names[] = {
        "TAVRO.PKG_TAVRO.SET_EMPRESA",
        "TAVRO.PKG_TAVRO.GET_EMPRESA",
        "TAVRO.SET_NLS_PARAMETERS",
        "tavro.permissao_empresa",
        "tavro.pkg_erro.mensagem_erro",
        "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia",
        "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia",
        "TAVRO_FIS.PKG_CONTABILIZACAO_ONLINE.CONTABILIZA_MOVIMENTOS",
        "tavro_fin.saldo_anterior",
        "tavro_fin.pkg_titulo_receber.valor_aberto",
        "tavro_fin.pkg_titulo_pagar.valor_aberto",
        "TAVRO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento",
        "TAVRO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO",
        "TAVRO_FIN.VALOR_INDICE",
        "tavro_mat.estoque_atual_almoxarifado",
        "tavro_mat.custo_medio",
        "tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual",
        "tavro_mat.pkg_conta_corrente_estoque.quantidade_convertida",
        "SYS.SET_ROLE",
    };
    for (const char* name : names) {
        EXPECT_NE(engine::RoutineRegistry::global().find(name), nullptr) << name;
    }
    EXPECT_FALSE(engine::RoutineRegistry::global().connectHooks().empty());
}

}  // namespace
