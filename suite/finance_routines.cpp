#include "suite/finance_routines.h"

#include <cmath>
#include <span>

#include "engine/routine_registry.h"
#include "suite/rounding.h"
#include "suite/routine_values.h"
#include "suite/sql_statement.h"

namespace suite {

namespace {

using engine::RoutineContext;
using engine::Value;

// A function of (number, date) whose null arguments give null.
engine::RoutineDef numberDateFunction(const char* name,
                                      std::optional<double> (*compute)(RoutineContext&, double,
                                                                       double)) {
    engine::RoutineDef def;
    def.name = name;
    def.kind = engine::RoutineKind::Function;
    def.resultType = engine::FieldType::Float;
    def.minArgs = 2;
    def.maxArgs = 2;
    def.call = [compute](RoutineContext& ctx, std::span<const Value> args) -> Value {
        if (args[0].isNull() || args[1].isNull()) return {};
        return RoutineValues::fromOptional(compute(ctx, args[0].asFloat(), args[1].asDateTime()));
    };
    return def;
}

}  // namespace

std::optional<double> FinanceRoutines::saldoAnterior(RoutineContext& ctx, double account,
                                                     double date) {
    SqlStatement stmt(ctx,
                      "SELECT c.saldo_inicial + (SELECT total(s.valor_credito - s.valor_debito) "
                      "FROM \"tavro_fin.saldo_conta\" s WHERE s.sequencial_conta_corrente = "
                      "c.sequencial_conta_corrente AND s.data < ?) "
                      "FROM \"tavro_fin.conta_corrente\" c WHERE c.sequencial_conta_corrente = ?");
    stmt.bind(1, std::floor(date)).bind(2, account);
    if (!stmt.step()) return std::nullopt;
    return Rounding::cents(stmt.getDouble(0));
}

std::optional<double> FinanceRoutines::valorAbertoReceber(RoutineContext& ctx, double title,
                                                          double date) {
    SqlStatement stmt(
        ctx,
        "SELECT t.valor "
        "- (SELECT total(r.valor_bruto) FROM \"tavro_fin.recebimento_titulo\" r "
        "   WHERE r.sequencial_titulo_receber = t.sequencial_titulo_receber AND r.data < ?1) "
        "- (SELECT total(f.valor_bruto) FROM \"tavro_fin.recebimento_fatura\" f "
        "   WHERE f.sequencial_titulo_receber = t.sequencial_titulo_receber AND f.data < ?1) "
        "- (SELECT total(CASE ic.tipo_modificacao "
        "     WHEN 'A' THEN CAST(replace(i.complemento, ',', '.') AS REAL) "
        "     WHEN 'S' THEN -CAST(replace(i.complemento, ',', '.') AS REAL) END) "
        "   FROM \"tavro_fin.instrucao_titulo\" i JOIN \"tavro_fin.instrucao_cobranca\" ic "
        "     ON ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca "
        "   WHERE i.sequencial_titulo_receber = t.sequencial_titulo_receber "
        "     AND ic.campo_modificacao = 'A' AND i.data < ?1) "
        "FROM \"tavro_fin.titulo_receber\" t WHERE t.sequencial_titulo_receber = ?2");
    stmt.bind(1, RoutineValues::endOfDay(date)).bind(2, title);
    if (!stmt.step()) return std::nullopt;
    return Rounding::cents(stmt.getDouble(0));
}

std::optional<double> FinanceRoutines::valorAbertoPagar(RoutineContext& ctx, double title,
                                                        double date) {
    SqlStatement stmt(
        ctx,
        "SELECT t.valor "
        "- (SELECT total(p.valor_bruto) FROM \"tavro_fin.pagamento_titulo\" p "
        "   WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND p.data < ?1) "
        "- (SELECT total(a.valor_pago) FROM \"tavro_fin.pagamento_tit_com_adiantamento\" a "
        "   JOIN \"tavro_fin.transacao_titulo_pagar\" tr "
        "     ON tr.id_transacao_titulo_pagar = a.id_transacao_titulo_pagar "
        "   WHERE a.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND tr.data < ?1) "
        "FROM \"tavro_fin.titulo_pagar\" t WHERE t.sequencial_titulo_pagar = ?2");
    stmt.bind(1, RoutineValues::endOfDay(date)).bind(2, title);
    if (!stmt.step()) return std::nullopt;
    return Rounding::cents(stmt.getDouble(0));
}

std::optional<double> FinanceRoutines::valorCompensacaoAdiantamento(RoutineContext& ctx,
                                                                    double title, double date) {
    SqlStatement stmt(
        ctx,
        "SELECT (SELECT total(a.valor_pago) FROM \"tavro_fin.pagamento_tit_com_adiantamento\" a "
        "   JOIN \"tavro_fin.transacao_titulo_pagar\" tr "
        "     ON tr.id_transacao_titulo_pagar = a.id_transacao_titulo_pagar "
        "   WHERE a.sequencial_titulo_adiantamento = t.sequencial_titulo_pagar AND tr.data < ?1) "
        "FROM \"tavro_fin.titulo_pagar\" t WHERE t.sequencial_titulo_pagar = ?2");
    stmt.bind(1, RoutineValues::endOfDay(date)).bind(2, title);
    if (!stmt.step()) return std::nullopt;
    return Rounding::cents(stmt.getDouble(0));
}

std::optional<double> FinanceRoutines::valorRessarcimento(RoutineContext& ctx, double advance,
                                                          double date) {
    {
        SqlStatement exists(ctx,
                            "SELECT 1 FROM \"tavro_fin.adiantamento_fornecedor\" "
                            "WHERE id_adiantamento_fornecedor = ?");
        exists.bind(1, advance);
        if (!exists.step()) return std::nullopt;
    }
    std::vector<std::pair<double, double>> titles;  // sequence, value
    {
        SqlStatement stmt(ctx,
                          "SELECT t.sequencial_titulo_receber, t.valor "
                          "FROM \"tavro_fin.adiantamento_resarcimento\" r "
                          "JOIN \"tavro_fin.titulo_receber\" t "
                          "  ON t.sequencial_titulo_receber = r.sequencial_titulo_receber "
                          "WHERE r.id_adiantamento_fornecedor = ? AND t.data_emissao < ?");
        stmt.bind(1, advance).bind(2, RoutineValues::endOfDay(date));
        while (stmt.step()) titles.emplace_back(stmt.getDouble(0), stmt.getDouble(1));
    }
    double reimbursed = 0;
    for (const auto& [sequence, value] : titles) {
        reimbursed += value - valorAbertoReceber(ctx, sequence, date).value_or(value);
    }
    return Rounding::cents(reimbursed);
}

std::optional<double> FinanceRoutines::valorIndice(RoutineContext& ctx, double index, double date) {
    {
        SqlStatement national(ctx, "SELECT 1 FROM \"tavro.config_tavro\" WHERE moeda_nacional = ?");
        national.bind(1, index);
        if (national.step()) return 1.0;
    }
    SqlStatement stmt(ctx,
                      "SELECT valor FROM \"tavro_fin.cotacao_indice\" WHERE codigo_indice = ? "
                      "AND data < ? ORDER BY data DESC LIMIT 1");
    stmt.bind(1, index).bind(2, RoutineValues::endOfDay(date));
    if (!stmt.step()) return std::nullopt;
    return stmt.getDouble(0);
}

void FinanceRoutines::registerAll(engine::RoutineRegistry& registry) {
    registry.add(numberDateFunction("TAVRO_FIN.SALDO_ANTERIOR", saldoAnterior));
    registry.add(
        numberDateFunction("TAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO", valorAbertoReceber));
    registry.add(numberDateFunction("TAVRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO", valorAbertoPagar));
    registry.add(numberDateFunction("TAVRO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO",
                                    valorCompensacaoAdiantamento));
    registry.add(numberDateFunction("TAVRO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO",
                                    valorRessarcimento));
    registry.add(numberDateFunction("TAVRO_FIN.VALOR_INDICE", valorIndice));
}

}  // namespace suite
