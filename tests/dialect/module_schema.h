/*
 * Supplies two fixtures for exercising the SQL translator: a list of table definitions, and a set
 * of routine definitions placed in the engine's process-wide RoutineRegistry. moduleTables hands
 * out one shared, lazily built vector of DDL fragments. registerModuleRoutines adds functions,
 * procedures, one table function and a role procedure. Their bodies compute results from their
 * arguments through asNumber, or from the per-context state. SET_EMPRESA and GET_EMPRESA share the
 * state key "empresa", so GET_EMPRESA yields null until SET_EMPRESA has run against the same
 * state.
 */
#pragma once

// The suite's tables the module's statements read, in the server's DDL (only the columns the
// statements use), and stand-ins for the server routines they call, for tests, benchmarks and
// the fuzzer of the translator.

#include <span>
#include <string>
#include <vector>

#include "engine/database_error.h"
#include "engine/routine_registry.h"
#include "engine/server_state.h"

namespace dialect_test {

// Builds the vector once, on the first call; C++ initialises a local static once even under
// concurrent calls. It returns the vector by const reference, so every caller sees the same
// objects for the life of the program. Each element has the form "schema.table (column type, ...)"
// in Oracle types, and a few tables carry primary key or references clauses.
inline const std::vector<std::string>& moduleTables() {
    // Adjacent string literals join into one element up to the next comma, and the split across
    // lines adds no separator of its own. So each piece carries the space it needs, as with
    // "...chave " followed by "number(10)". Leaving out a comma between two entries would fuse
    // them into one malformed definition with no compile error.
    static const std::vector<std::string> t = {
        "tavro.tavro_session (name varchar2(100), c_value varchar2(4000), n_value number)",
        "tavro.config_tavro (moeda_nacional number(5))",
        "tavro_fis.empresa (codigo_empresa number(4) primary key, razao_social varchar2(60), "
        "logotipo blob)",
        "tavro_fis.conta_contabil (conta number(10) primary key, descricao varchar2(60), "
        "codigo_grupo_empenho number(5), "
        "codigo_conta_contabil number(10))",
        "tavro_fis.inconsistencia_contabilizacao (codigo_empresa number(4), data date, chave "
        "number(10), especie varchar2(30), "
        "documento varchar2(30), descricao_erro varchar2(4000))",
        "tavro_fin.banco (codigo_banco number(5) primary key, nome varchar2(60))",
        "tavro_fin.agencia (sequencial_agencia number(10) primary key, codigo_banco number(5) "
        "references tavro_fin.banco)",
        "tavro_fin.conta_corrente (sequencial_conta_corrente number(10) primary key, numero_conta "
        "varchar2(20), digito varchar2(2), "
        "nome varchar2(60), sequencial_agencia number(10), ativa char(1), incide_fluxo number(1), "
        "codigo_empresa number(4))",
        "tavro_fin.saldo_conta (sequencial_conta_corrente number(10), data date, valor_debito "
        "number(15,2), valor_credito number(15,2))",
        "tavro_fin.titulo_receber (sequencial_titulo_receber number(10) primary key, origem "
        "char(1), codigo_empresa number(4), "
        "id_especie_cobranca number(5), sequencial_especie_titulo number(5), data_emissao date, "
        "data_baixa date, codigo_empenho number(10), "
        "codigo_cliente number(10), id_contrato number(10), numero_titulo varchar2(20), valor "
        "number(15,2), codigo_indice number(5), "
        "valor_fechamento_cambio number(15,6))",
        "tavro_fin.especie_cobranca (id_especie_cobranca number(5), descricao varchar2(60))",
        "tavro_fin.especie_titulo (sequencial_especie_titulo number(5))",
        "tavro_fin.relacionamento_titulo_receber (sequencial_titulo_receber number(10), "
        "sequencial_nota_saida number(10))",
        "tavro_fin.recebimento_titulo (id_recebimento_titulo number(10), sequencial_titulo_receber "
        "number(10), "
        "sequencial_movimento_bancario number(10), data date, valor_liquido number(15,2), "
        "codigo_tipo_baixa number(5), "
        "desconto1 number(15,2), desconto2 number(15,2), acrescimo1 number(15,2), acrescimo2 "
        "number(15,2))",
        "tavro_fin.recebimento_fatura (sequencial_titulo_receber number(10), codigo_tipo_baixa "
        "number(5), data date, valor_bruto number(15,2))",
        "tavro_fin.tipo_baixa (codigo_tipo_baixa number(5))",
        "tavro_fin.cliente (codigo_cliente number(10), razao_social varchar2(60))",
        "tavro_fin.contrato (id_contrato number(10), id_tipo_contrato number(5))",
        "tavro_fin.tipo_contrato (id_tipo_contrato number(5), tipo varchar2(2))",
        "tavro_fin.titulo_pagar (sequencial_titulo_pagar number(10) primary key, origem char(1), "
        "situacao_aprovacao char(1), "
        "codigo_fornecedor number(10), codigo_empresa number(4), numero_titulo varchar2(20), "
        "data_emissao date, data_baixa date, "
        "valor number(15,2), codigo_indice number(5), valor_fechamento_cambio number(15,6), "
        "sequencial_nota_entrada number(10), "
        "id_contrato number(10))",
        "tavro_fin.custo_titulo_pagar (sequencial_titulo_pagar number(10), codigo_empenho "
        "number(10), valor number(15,2), "
        "codigo_objeto_custo number(10))",
        "tavro_fin.adiantamento_fornecedor (id_adiantamento_fornecedor number(10), "
        "sequencial_titulo_pagar number(10), "
        "valor_adiantamento number(15,2))",
        "tavro_fin.adiantamento_resarcimento (id_adiantamento_fornecedor number(10), "
        "sequencial_titulo_receber number(10))",
        "tavro_ven.adiantamento_viagem (id_adiantamento_fornecedor number(10))",
        "tavro_fin.pagamento_tit_com_adiantamento (sequencial_titulo_adiantamento number(10), "
        "sequencial_titulo_pagar number(10), "
        "id_transacao_titulo_pagar number(10), valor_pago number(15,2))",
        "tavro_fin.transacao_titulo_pagar (id_transacao_titulo_pagar number(10), data date)",
        "tavro_fin.historico_ocorrencia (sequencial_titulo_pagar number(10), id_ocorrencia_pagar "
        "number(10), observacao varchar2(200), "
        "complemento varchar2(60))",
        "tavro_fin.parametros (codigo_empresa number(4), ocorrencia_adiantamento number(10))",
        "tavro_fin.movimento_bancario (sequencial_movimento_bancario number(10) primary key, "
        "sequencial_conta_corrente number(10), "
        "data date, documento varchar2(20), valor number(15,2), codigo_especie_movimento "
        "number(5), codigo_objeto_custo number(10), "
        "codigo_empenho number(10), codigo_historico number(10), origem char(1))",
        "tavro_fin.especie_movimento (codigo_especie_movimento number(5), tipo char(1))",
        "tavro_fin.historico_bancario (codigo_historico_bancario number(10), codigo_empenho "
        "number(10), transferencia number(1))",
        "tavro_fin.credito_indefinido (id_credito_indefinido number(10), "
        "sequencial_movimento_bancario number(10), "
        "codigo_cliente number(10), tipo char(1), valor number(15,2), data_identificacao date, "
        "usuario_estorno varchar2(30), "
        "data_devolucao date)",
        "tavro_fin.credito_identificado (id_credito_indefinido number(10), id_recebimento_titulo "
        "number(10))",
        "tavro_fin.credito_identificado_devolucao (id_credito_indefinido number(10), "
        "sequencial_movimento_bancario number(10))",
        "tavro_fin.movimento_cheque_pre (sequencial_movimento_bancario number(10), data date, "
        "valor_liquido number(15,2))",
        "tavro_fin.instrucao_titulo (id_boletim_ocorrencia_dev number(10), "
        "sequencial_titulo_receber number(10), "
        "codigo_instrucao_cobranca number(5), data date, complemento varchar2(60))",
        "tavro_fin.instrucao_cobranca (codigo_instrucao_cobranca number(5), tipo_modificacao "
        "char(1), campo_modificacao char(1))",
        "tavro_fin.transacao_receber_pagar (sequencial_nota_entrada number(10), "
        "id_transacao_pagamento number(10))",
        "tavro_fin.transacao_pagar_efetuada (id_transacao_pagamento number(10), "
        "id_pagamento_fatura number(10))",
        "tavro_fin.pagamento_fatura (id_pagamento_fatura number(10), data date, valor_bruto "
        "number(15,2))",
        "tavro_fin.pagamento_titulo (sequencial_titulo_pagar number(10), "
        "sequencial_movimento_bancario number(10), data date, "
        "valor_bruto number(15,2), valor_liquido number(15,2), codigo_tipo_baixa number(5), "
        "desconto1 number(15,2), "
        "desconto2 number(15,2), acrescimo1 number(15,2), acrescimo2 number(15,2))",
        "tavro_mat.nota_saida (sequencial_nota_saida number(10), nota_saida number(10), situacao "
        "char(1), data_emissao date, "
        "valor_total number(15,2), codigo_fornecedor number(10), id_nota_fiscal number(10))",
        "tavro_mat.nota_devolucao (sequencial_nota_saida number(10))",
        "tavro_mat.nota_entrada (sequencial_nota_entrada number(10), nota_entrada number(10), "
        "data_entrada date, data_emissao date, "
        "valor_total number(15,2), codigo_empresa number(4), codigo_cliente number(10), situacao "
        "char(1), "
        "sequencial_categoria_entrada number(10))",
        "tavro_mat.categoria_nota_entrada (sequencial_categoria_entrada number(10))",
        "tavro_mat.item_entrada (sequencial_nota_entrada number(10), codigo_material number(10), "
        "quantidade number(15,4), "
        "unidade_entrada varchar2(6), valor_mercadoria number(15,2), valor_ipi number(15,2), "
        "valor_icms_st number(15,2), "
        "valor_frete number(15,2), despesas_acessorias number(15,2), desconto_nota number(15,2))",
        "tavro_mat.vencimentos_nota (sequencial_titulo_pagar number(10), sequencial_nota_entrada "
        "number(10), valor_pago number(15,2))",
        "tavro_mat.fornecedor (codigo_fornecedor number(10), razao_social varchar2(60))",
        "tavro_mat.material (codigo_material number(10), codigo_grupo number(5), codigo_familia "
        "number(5), aplicacao_direta number(1), "
        "tipo_material char(1))",
        "tavro_mat.familia (codigo_familia number(5))",
        "tavro_mat.grupo (codigo_grupo number(5), codigo_familia number(5), nome varchar2(60))",
        "tavro_mat.almoxarifado (codigo_almoxarifado number(5), codigo_empresa number(4), nome "
        "varchar2(60))",
        "tavro_mat.estoque (codigo_almoxarifado number(5), codigo_material number(10))",
        "tavro_ven.produto (codigo_material number(10))",
        "tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev number(10), "
        "sequencial_nota_entrada number(10), codigo_cliente number(10))",
        "tavro_nfe.nota_fiscal (id_nota_fiscal number(10))",
        "tavro_nfe.item_nota (id_nota_fiscal number(10), codigo_material number(10), "
        "quantidade_volumes number(15,4), "
        "quantidade number(15,4), total_item number(15,2))",
        "tavro_ger.empenho (codigo_empenho number(10), codigo_grupo_empenho number(5), "
        "codigo_conta_contabil number(10))",
        "tavro_ger.grupo_empenho (codigo_grupo_empenho number(5), tipo char(1))",
        "tavro_ger.objeto_custo (codigo_objeto_custo number(10), descricao_objeto_custo "
        "varchar2(60))",
    };
    return t;
}

// Reduces a Value to a double for the routine bodies below. Float comes back unchanged, Integer is
// converted (7 becomes 7.0), and DateTime yields whatever double dateTimeValue returns.
inline double asNumber(const engine::Value& v) {
    switch (v.kind()) {
        case engine::Value::Kind::Float:
            return v.floatValue();
        case engine::Value::Kind::Integer:
            return static_cast<double>(v.integerValue());
        case engine::Value::Kind::DateTime:
            return v.dateTimeValue();
        // Every other kind, null and text included, becomes 0 rather than an error, so a routine
        // handed a null or a string argument computes with 0.
        default:
            return 0;
    }
}

// Stand-ins for the server's routines, with simple rules: enough for statements to run.
inline void registerModuleRoutines() {
    // The two helpers capture reg by reference; they are only invoked inside this function, while
    // reg is alive.
    auto& reg = engine::RoutineRegistry::global();
    // Registers a Function with a fixed argument count, a declared result type, and a callable
    // that receives the routine context and the arguments as a span.
    auto fn =
        [&](const char* name, int args, engine::FieldType type,
            std::function<engine::Value(engine::RoutineContext&, std::span<const engine::Value>)>
                call) {
            engine::RoutineDef d;
            d.name = name;
            d.kind = engine::RoutineKind::Function;
            // Chained assignment sets both bounds to args, giving each routine one fixed arity.
            // The counts below must agree with how the statements call them, for example 2 for
            // saldo_anterior(c.sequencial_conta_corrente, :data_base).
            d.minArgs = d.maxArgs = args;
            d.resultType = type;
            d.call = std::move(call);
            reg.add(std::move(d));
        };
    auto proc =
        [&](const char* name, int args,
            std::function<void(engine::RoutineContext&, std::span<const engine::Value>)> call) {
            engine::RoutineDef d;
            d.name = name;
            d.kind = engine::RoutineKind::Procedure;
            d.minArgs = d.maxArgs = args;
            // RoutineDef::call returns a Value, so the void body is wrapped in a lambda that runs
            // it and then returns a default-constructed Value. call is captured by value because
            // the parameter goes out of scope when proc returns, while the wrapper stays in the
            // registry.
            d.call = [call](engine::RoutineContext& c, std::span<const engine::Value> a) {
                call(c, a);
                return engine::Value();
            };
            reg.add(std::move(d));
        };
    using F = engine::FieldType;
    using V = engine::Value;
    // asNumber(a[0]) == 99 gives 0, and any other number gives 1. A null or text argument is
    // reduced to 0 and so also gives 1. The empresas_4_2 statement keeps the rows where this
    // returns 1.
    fn("TAVRO.PERMISSAO_EMPRESA", 1, F::Float,
       [](auto&, auto a) { return V::fromInteger(asNumber(a[0]) == 99 ? 0 : 1); });
    // get<double> yields a pointer that is null when "empresa" is absent, and the routine then
    // returns a null Value, so a fresh state answers null.
    fn("TAVRO.PKG_TAVRO.GET_EMPRESA", 0, F::Float, [](engine::RoutineContext& c, auto) {
        auto* e = c.state().get<double>("empresa");
        return e ? V::fromFloat(*e) : V();
    });
    // Stores the argument as a double, the type GET_EMPRESA asks for. SET_EMPRESA(3) followed by
    // GET_EMPRESA in the same state returns 3.0.
    proc("TAVRO.PKG_TAVRO.SET_EMPRESA", 1,
         [](engine::RoutineContext& c, auto a) { c.state().set("empresa", asNumber(a[0])); });
    // Takes no arguments and writes two text settings into the state: a day/month/year date
    // format, and a comma-then-period pair of numeric characters.
    proc("TAVRO.SET_NLS_PARAMETERS", 0, [](engine::RoutineContext& c, auto) {
        c.state().set("NLS_DATE_FORMAT", std::string("DD/MM/YYYY"));
        c.state().set("NLS_NUMERIC_CHARACTERS", std::string(",."));
    });
    // Null in gives null out; otherwise the text is prefixed, so 'falha' becomes 'Mensagem:
    // falha'. The isNull test runs first, so textValue is read only from a non-null value.
    fn("TAVRO.PKG_ERRO.MENSAGEM_ERRO", 1, F::String, [](auto&, auto a) {
        return a[0].isNull() ? V() : V::fromText("Mensagem: " + a[0].textValue());
    });
    // Both inconsistency procedures take no arguments and do nothing. The blocks that call them
    // therefore complete, and in zera_inconsistencia the DELETE that follows still runs.
    proc("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, [](auto&, auto) {});
    proc("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, [](auto&, auto) {});
    // Scales the first argument by 100 and ignores the date, so account 3 yields 300.0.
    fn("TAVRO_FIN.SALDO_ANTERIOR", 2, F::Float,
       [](auto&, auto a) { return V::fromFloat(asNumber(a[0]) * 100); });
    // Both open-value functions multiply the title number by 10 and ignore the date: title 12
    // gives 120.0.
    fn("TAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", 2, F::Float,
       [](auto&, auto a) { return V::fromFloat(asNumber(a[0]) * 10); });
    fn("TAVRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO", 2, F::Float,
       [](auto&, auto a) { return V::fromFloat(asNumber(a[0]) * 10); });
    // Returns 0.0 for any arguments, as does the function registered after it.
    fn("TAVRO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO", 2, F::Float,
       [](auto&, auto) { return V::fromFloat(0); });
    fn("TAVRO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO", 2, F::Float,
       [](auto&, auto) { return V::fromFloat(0); });
    // Returns 5.25 for any index and date.
    fn("TAVRO_FIN.VALOR_INDICE", 2, F::Float, [](auto&, auto) { return V::fromFloat(5.25); });
    // Adds the first two arguments and ignores the third, so material 10 in almoxarifado 4 gives
    // 14.0.
    fn("TAVRO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", 3, F::Float,
       [](auto&, auto a) { return V::fromFloat(asNumber(a[0]) + asNumber(a[1])); });
    // Returns 1.5 for any material, date and company. In the balance sheet's stock branch, the
    // example above therefore becomes 14 × 1.5 = 21.
    fn("TAVRO_MAT.CUSTO_MEDIO", 3, F::Float, [](auto&, auto) { return V::fromFloat(1.5); });
    // Doubles the second argument and ignores the other two, so 2.5 becomes 5.0.
    fn("TAVRO_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA", 3, F::Float,
       [](auto&, auto a) { return V::fromFloat(asNumber(a[1]) * 2); });
    // Assembled by hand because fn and proc only create the Function and Procedure kinds. It takes
    // four arguments and returns one Float column, QUANTIDADE.
    engine::RoutineDef tf;
    tf.name = "TAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL";
    tf.kind = engine::RoutineKind::TableFunction;
    tf.minArgs = tf.maxArgs = 4;
    tf.columns = {{"QUANTIDADE", F::Float}};
    // Every call yields exactly one row holding three times the third argument, so 2 becomes 6.0.
    tf.rows = [](engine::RoutineContext&, std::span<const engine::Value> a) {
        return std::vector<std::vector<V>>{{V::fromFloat(asNumber(a[2]) * 3)}};
    };
    reg.add(std::move(tf));
    // Takes a role name and a password. Unless the second argument is non-null and equals one
    // fixed text, it throws DatabaseError with an ORA-01979 message naming the role. On success it
    // records the role name under "role" in the state.
    engine::RoutineDef role;
    role.name = "SYS.SET_ROLE";
    role.kind = engine::RoutineKind::Procedure;
    role.minArgs = role.maxArgs = 2;
    role.call = [](engine::RoutineContext& c, std::span<const engine::Value> a) {
        // The null test is evaluated first, so textValue is never called on a null second
        // argument.
        if (a[1].isNull() || a[1].textValue() != "Segredo1")
            throw engine::DatabaseError("ORA-01979: missing or invalid password for role '" +
                                        a[0].textValue() + "'");
        c.state().set("role", a[0].textValue());
        return engine::Value();
    };
    reg.add(std::move(role));
}

}  // namespace dialect_test
