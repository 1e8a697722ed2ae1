#include "suite/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

#include "engine/param_list.h"
#include "engine/sqlite/sqlite_driver.h"
#include "suite/stock_routines.h"
#include "suite_fixture.h"

using namespace suite_test;

namespace {

struct TableColumns {
    const char* table;
    std::vector<const char*> columns;
};

// Every table and column the module's statements, helpers and error handling read.
const std::vector<TableColumns> kNamedByTheModule = {
    {"tavro.tavro_session", {"name", "c_value", "n_value"}},
    {"tavro.config_tavro", {"moeda_nacional"}},
    {"tavro.dual", {"dummy"}},
    {"tavro_fis.empresa", {"codigo_empresa", "razao_social", "logotipo"}},
    {"tavro_fis.inconsistencia_contabilizacao",
     {"codigo_empresa", "data", "chave", "especie", "documento", "descricao_erro"}},
    {"tavro_fis.conta_contabil",
     {"conta", "descricao", "codigo_grupo_empenho", "codigo_conta_contabil"}},
    {"tavro_fin.conta_corrente",
     {"sequencial_conta_corrente", "numero_conta", "digito", "nome", "sequencial_agencia", "ativa",
      "incide_fluxo", "codigo_empresa"}},
    {"tavro_fin.agencia", {"sequencial_agencia", "codigo_banco"}},
    {"tavro_fin.banco", {"codigo_banco", "nome"}},
    {"tavro_fin.saldo_conta",
     {"sequencial_conta_corrente", "data", "valor_debito", "valor_credito"}},
    {"tavro_fin.titulo_receber",
     {"sequencial_titulo_receber", "origem", "codigo_empresa", "id_especie_cobranca",
      "sequencial_especie_titulo", "data_emissao", "data_baixa", "codigo_empenho", "codigo_cliente",
      "id_contrato", "numero_titulo", "valor", "codigo_indice", "valor_fechamento_cambio"}},
    {"tavro_fin.especie_cobranca", {"id_especie_cobranca", "descricao"}},
    {"tavro_fin.especie_titulo", {"sequencial_especie_titulo"}},
    {"tavro_fin.relacionamento_titulo_receber",
     {"sequencial_titulo_receber", "sequencial_nota_saida"}},
    {"tavro_fin.recebimento_titulo",
     {"id_recebimento_titulo", "sequencial_titulo_receber", "sequencial_movimento_bancario", "data",
      "valor_liquido", "codigo_tipo_baixa", "desconto1", "desconto2", "acrescimo1", "acrescimo2"}},
    {"tavro_fin.recebimento_fatura",
     {"valor_bruto", "codigo_tipo_baixa", "sequencial_titulo_receber", "data"}},
    {"tavro_fin.tipo_baixa", {"codigo_tipo_baixa"}},
    {"tavro_fin.cliente", {"codigo_cliente", "razao_social"}},
    {"tavro_fin.contrato", {"id_contrato", "id_tipo_contrato"}},
    {"tavro_fin.tipo_contrato", {"id_tipo_contrato", "tipo"}},
    {"tavro_fin.titulo_pagar",
     {"sequencial_titulo_pagar", "origem", "situacao_aprovacao", "codigo_fornecedor",
      "codigo_empresa", "numero_titulo", "data_emissao", "data_baixa", "valor", "codigo_indice",
      "valor_fechamento_cambio", "sequencial_nota_entrada", "id_contrato"}},
    {"tavro_fin.custo_titulo_pagar",
     {"sequencial_titulo_pagar", "codigo_empenho", "valor", "codigo_objeto_custo"}},
    {"tavro_fin.adiantamento_fornecedor",
     {"id_adiantamento_fornecedor", "sequencial_titulo_pagar", "valor_adiantamento"}},
    {"tavro_fin.adiantamento_resarcimento",
     {"id_adiantamento_fornecedor", "sequencial_titulo_receber"}},
    {"tavro_ven.adiantamento_viagem", {"id_adiantamento_fornecedor"}},
    {"tavro_fin.pagamento_tit_com_adiantamento",
     {"sequencial_titulo_adiantamento", "sequencial_titulo_pagar", "id_transacao_titulo_pagar",
      "valor_pago"}},
    {"tavro_fin.transacao_titulo_pagar", {"id_transacao_titulo_pagar", "data"}},
    {"tavro_fin.historico_ocorrencia",
     {"sequencial_titulo_pagar", "id_ocorrencia_pagar", "observacao", "complemento"}},
    {"tavro_fin.parametros", {"codigo_empresa", "ocorrencia_adiantamento"}},
    {"tavro_fin.movimento_bancario",
     {"sequencial_movimento_bancario", "sequencial_conta_corrente", "data", "documento", "valor",
      "codigo_especie_movimento", "codigo_objeto_custo", "codigo_empenho", "codigo_historico",
      "origem"}},
    {"tavro_fin.especie_movimento", {"codigo_especie_movimento", "tipo"}},
    {"tavro_fin.historico_bancario",
     {"codigo_historico_bancario", "codigo_empenho", "transferencia"}},
    {"tavro_fin.credito_indefinido",
     {"id_credito_indefinido", "sequencial_movimento_bancario", "codigo_cliente", "tipo", "valor",
      "data_identificacao", "usuario_estorno", "data_devolucao"}},
    {"tavro_fin.credito_identificado", {"id_credito_indefinido", "id_recebimento_titulo"}},
    {"tavro_fin.credito_identificado_devolucao",
     {"id_credito_indefinido", "sequencial_movimento_bancario"}},
    {"tavro_fin.movimento_cheque_pre", {"sequencial_movimento_bancario", "data", "valor_liquido"}},
    {"tavro_fin.instrucao_titulo",
     {"id_boletim_ocorrencia_dev", "codigo_instrucao_cobranca", "data", "complemento",
      "sequencial_titulo_receber"}},
    {"tavro_fin.instrucao_cobranca",
     {"codigo_instrucao_cobranca", "tipo_modificacao", "campo_modificacao"}},
    {"tavro_fin.transacao_receber_pagar", {"sequencial_nota_entrada", "id_transacao_pagamento"}},
    {"tavro_fin.transacao_pagar_efetuada", {"id_transacao_pagamento", "id_pagamento_fatura"}},
    {"tavro_fin.pagamento_fatura", {"id_pagamento_fatura", "data", "valor_bruto"}},
    {"tavro_fin.pagamento_titulo",
     {"sequencial_titulo_pagar", "data", "valor_bruto", "valor_liquido", "desconto1", "desconto2",
      "acrescimo1", "acrescimo2", "sequencial_movimento_bancario", "codigo_tipo_baixa"}},
    {"tavro_mat.nota_saida",
     {"sequencial_nota_saida", "situacao", "nota_saida", "valor_total", "id_nota_fiscal",
      "codigo_fornecedor", "data_emissao"}},
    {"tavro_mat.nota_devolucao", {"sequencial_nota_saida"}},
    {"tavro_mat.nota_entrada",
     {"sequencial_nota_entrada", "nota_entrada", "data_entrada", "data_emissao", "valor_total",
      "codigo_empresa", "codigo_cliente", "situacao", "sequencial_categoria_entrada"}},
    {"tavro_mat.categoria_nota_entrada", {"sequencial_categoria_entrada"}},
    {"tavro_mat.item_entrada",
     {"sequencial_nota_entrada", "codigo_material", "quantidade", "unidade_entrada",
      "valor_mercadoria", "valor_ipi", "valor_icms_st", "valor_frete", "despesas_acessorias",
      "desconto_nota"}},
    {"tavro_mat.vencimentos_nota",
     {"sequencial_titulo_pagar", "sequencial_nota_entrada", "valor_pago"}},
    {"tavro_mat.fornecedor", {"codigo_fornecedor", "razao_social"}},
    {"tavro_mat.material",
     {"codigo_material", "codigo_grupo", "codigo_familia", "aplicacao_direta", "tipo_material"}},
    {"tavro_mat.familia", {"codigo_familia"}},
    {"tavro_mat.grupo", {"codigo_grupo", "codigo_familia", "nome"}},
    {"tavro_mat.almoxarifado", {"codigo_almoxarifado", "codigo_empresa", "nome"}},
    {"tavro_mat.estoque", {"codigo_almoxarifado", "codigo_material"}},
    {"tavro_ven.produto", {"codigo_material"}},
    {"tavro_ven.boletim_ocorrencia_dev",
     {"id_boletim_ocorrencia_dev", "sequencial_nota_entrada", "codigo_cliente"}},
    {"tavro_nfe.nota_fiscal", {"id_nota_fiscal"}},
    {"tavro_nfe.item_nota",
     {"id_nota_fiscal", "codigo_material", "quantidade_volumes", "quantidade", "total_item"}},
    {"tavro_ger.empenho", {"codigo_empenho", "codigo_grupo_empenho", "codigo_conta_contabil"}},
    {"tavro_ger.grupo_empenho", {"codigo_grupo_empenho", "tipo"}},
    {"tavro_ger.objeto_custo", {"codigo_objeto_custo", "descricao_objeto_custo"}},
};

std::set<std::string> columnsOf(sqlite3* db, const std::string& table) {
    std::set<std::string> columns;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT name FROM pragma_table_info(?)";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return columns;
}

class SchemaTest : public ::testing::Test {
protected:
    ScratchDir dir_;
};

TEST_F(SchemaTest, HoldsEveryTableAndColumnTheModuleNames) {
    SuiteDb db(dir_.file("suite.db"));
    for (const auto& entry : kNamedByTheModule) {
        const auto columns = columnsOf(db.connection().sqliteHandle(), entry.table);
        ASSERT_FALSE(columns.empty()) << "missing table " << entry.table;
        for (const char* column : entry.columns) {
            EXPECT_TRUE(columns.count(column)) << entry.table << "." << column;
        }
    }
}

TEST_F(SchemaTest, KeysHoldAndTheOneRowTableHasOneRow) {
    SuiteDb db(dir_.file("suite.db"));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"tavro.dual\""), 1);
    // A primary key refuses a duplicate, a foreign key an orphan.
    db.exec("INSERT INTO \"tavro_fis.empresa\" (codigo_empresa, razao_social) VALUES (1, 'A')");
    EXPECT_NE(errorOf([&] {
                  db.exec(
                      "INSERT INTO \"tavro_fis.empresa\" (codigo_empresa, razao_social) "
                      "VALUES (1, 'B')");
              }),
              "(no error)");
    EXPECT_NE(errorOf([&] {
                  db.exec(
                      "INSERT INTO \"tavro_mat.almoxarifado\" (codigo_almoxarifado, "
                      "codigo_empresa, nome) VALUES (4, 99, 'X')");
              }),
              "(no error)");
    // Statement joins and date ranges have their indexes.
    EXPECT_GE(db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                        "tbl_name = 'tavro_fin.titulo_receber' AND sql IS NOT NULL"),
              2);
}

TEST_F(SchemaTest, VersionIsRecordedAndRecognised) {
    const auto path = dir_.file("suite.db");
    {
        SuiteDb db(path);
        const auto info = suite::Schema::inspect(db.connection().sqliteHandle());
        EXPECT_EQ(info.kind, suite::SchemaInfo::Kind::Suite);
        EXPECT_EQ(info.version, suite::Schema::kVersion);
        // Creating again over a suite database is refused.
        EXPECT_NE(errorOf([&] { suite::Schema::create(db.connection()); }), "(no error)");
    }
    const auto info = suite::Schema::inspectFile(path);
    EXPECT_EQ(info.kind, suite::SchemaInfo::Kind::Suite);
    EXPECT_EQ(info.version, suite::Schema::kVersion);
}

// The unit-conversion routine's look-ups by upper-cased units and material read the index on
// all three, not the whole table nor every material's conversion of the pair; a database of the
// first schema gets that index when it is brought up to date.
TEST_F(SchemaTest, UnitConversionLookupsReadTheirIndexAlsoAfterAnUpgrade) {
    const auto path = dir_.file("suite.db");
    SuiteDb db(path);
    auto plan = [&](const char* lookup) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string("EXPLAIN QUERY PLAN ") + lookup;
        std::string out;
        if (sqlite3_prepare_v2(db.connection().sqliteHandle(), sql.c_str(), -1, &stmt, nullptr) !=
            SQLITE_OK)
            return std::string(sqlite3_errmsg(db.connection().sqliteHandle()));
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)) + std::string("\n");
        sqlite3_finalize(stmt);
        return out;
    };
    const char* lookups[] = {suite::StockRoutines::kOwnConversion,
                             suite::StockRoutines::kGeneralConversion};
    const std::string served =
        "USING INDEX ix_unidade_conversao_upper (<expr>=? AND <expr>=? AND "
        "codigo_material=?)";
    for (const char* lookup : lookups)
        EXPECT_NE(plan(lookup).find(served), std::string::npos) << plan(lookup);
    // The same database as the first schema made it.
    db.exec("DROP INDEX \"ix_unidade_conversao_upper\"");
    db.exec("DROP INDEX \"ix_nota_entrada_entrada\"");
    db.exec("DROP INDEX \"ix_titulo_pagar_origem_baixa\"");
    db.exec("UPDATE \"tavro.versao_esquema\" SET versao = 1");
    EXPECT_EQ(plan(lookups[0]).find("ix_unidade_conversao_upper"), std::string::npos);
    suite::Schema::ensureCurrent(db.connection());
    EXPECT_EQ(suite::Schema::inspect(db.connection().sqliteHandle()).version,
              suite::Schema::kVersion);
    EXPECT_EQ(
        db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ix_nota_entrada_entrada'"), 1);
    EXPECT_EQ(
        db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ix_titulo_pagar_origem_baixa'"),
        1);
    for (const char* lookup : lookups)
        EXPECT_NE(plan(lookup).find(served), std::string::npos) << plan(lookup);
}

TEST_F(SchemaTest, AScratchFileIsNoSuiteDatabase) {
    const auto path = dir_.file("scratch.db");
    {
        engine::sqlite::SqliteConnection c(path, true);
        c.execRaw("CREATE TABLE t (a)");
    }
    EXPECT_EQ(suite::Schema::inspectFile(path).kind, suite::SchemaInfo::Kind::NotSuite);
    EXPECT_NE(errorOf([&] { suite::Schema::inspectFile(dir_.file("missing.db")); }), "(no error)");
}

TEST_F(SchemaTest, ANewerSchemaIsRefusedOnConnect) {
    const auto path = dir_.file("suite.db");
    {
        SuiteDb db(path);
        db.exec("INSERT INTO \"tavro.versao_esquema\" (versao, aplicado_em) VALUES (" +
                std::to_string(suite::Schema::kVersion + 1) + ", 0)");
    }
    engine::sqlite::SqliteDriver driver;
    const auto message = errorOf([&] {
        driver.connect(
            engine::ParamList::fromText("SERVER NAME=" + path + "\nUSER NAME=X\nPASSWORD=Y"));
    });
    EXPECT_NE(message.find("versão mais nova"), std::string::npos) << message;
}

TEST_F(SchemaTest, ASuiteDatabaseWithoutVersionRowIsRefused) {
    const auto path = dir_.file("suite.db");
    SuiteDb db(path);
    db.exec("DELETE FROM \"tavro.versao_esquema\"");
    const auto message = errorOf([&] { suite::Schema::ensureCurrent(db.connection()); });
    EXPECT_NE(message.find("versão do seu esquema"), std::string::npos) << message;
}

TEST_F(SchemaTest, DdlStatementsUseTheServersTypes) {
    const auto statements = suite::Schema::statements();
    ASSERT_GT(statements.size(), 60u);
    bool number = false, varchar = false, dateType = false, blob = false;
    for (const auto& s : statements) {
        EXPECT_EQ(s.find(';'), std::string::npos) << s;
        number |= s.find("NUMBER(15,2)") != std::string::npos;
        varchar |= s.find("VARCHAR2(") != std::string::npos;
        dateType |= s.find(" DATE ") != std::string::npos;
        blob |= s.find(" BLOB") != std::string::npos;
    }
    EXPECT_TRUE(number && varchar && dateType && blob);
}

}  // namespace
