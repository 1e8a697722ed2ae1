#include "suite/stock_routines.h"

#include <cmath>
#include <span>

#include "engine/routine_registry.h"
#include "engine/text_rules.h"
#include "suite/rounding.h"
#include "suite/routine_values.h"
#include "suite/sql_statement.h"

namespace suite {

namespace {

using engine::RoutineContext;
using engine::Value;

bool anyNull(std::span<const Value> args) {
    for (const auto& arg : args) {
        if (arg.isNull()) return true;
    }
    return false;
}

}  // namespace

std::optional<double> StockRoutines::estoqueAtualAlmoxarifado(RoutineContext& ctx, double material,
                                                              double warehouse, double date) {
    SqlStatement stmt(
        ctx,
        "SELECT (SELECT total(CASE m.tipo WHEN 'E' THEN m.quantidade ELSE -m.quantidade END) "
        "  FROM \"tavro_mat.movimento_estoque\" m WHERE m.codigo_almoxarifado = "
        "e.codigo_almoxarifado AND m.codigo_material = e.codigo_material AND m.data < ?1) "
        "FROM \"tavro_mat.estoque\" e WHERE e.codigo_almoxarifado = ?2 AND e.codigo_material = ?3");
    stmt.bind(1, RoutineValues::endOfDay(date)).bind(2, warehouse).bind(3, material);
    if (!stmt.step()) return std::nullopt;
    return Rounding::round(stmt.getDouble(0), 6);
}

std::optional<double> StockRoutines::custoMedio(RoutineContext& ctx, double material, double date,
                                                double company) {
    SqlStatement stmt(ctx,
                      "SELECT m.tipo, m.quantidade, m.valor_total "
                      "FROM \"tavro_mat.movimento_estoque\" m "
                      "JOIN \"tavro_mat.almoxarifado\" a ON a.codigo_almoxarifado = "
                      "m.codigo_almoxarifado "
                      "WHERE m.codigo_material = ? AND a.codigo_empresa = ? AND m.data < ? "
                      "ORDER BY m.data, m.tipo, m.id_movimento_estoque");
    stmt.bind(1, material).bind(2, company).bind(3, RoutineValues::endOfDay(date));
    double quantity = 0;
    std::optional<double> average;
    while (stmt.step()) {
        const double moved = stmt.getDouble(1);
        if (stmt.getText(0) == "E") {
            if (!stmt.isNull(2)) {
                const double value = stmt.getDouble(2);
                const double before = quantity > 0 ? quantity * average.value_or(0) : 0;
                const double after = std::fmax(quantity, 0) + moved;
                if (after > 0) average = (before + value) / after;
            }
            quantity += moved;
        } else {
            quantity -= moved;
        }
    }
    if (!average) return std::nullopt;
    return Rounding::round(*average, 6);
}

std::optional<double> StockRoutines::saldoVolumes(RoutineContext& ctx, double company,
                                                  double warehouse, double material, double date) {
    SqlStatement stmt(
        ctx,
        "SELECT (SELECT total(CASE m.tipo WHEN 'E' THEN m.quantidade_volumes "
        "ELSE -m.quantidade_volumes END) "
        "  FROM \"tavro_mat.movimento_estoque\" m WHERE m.codigo_almoxarifado = "
        "e.codigo_almoxarifado AND m.codigo_material = e.codigo_material AND m.data < ?1) "
        "FROM \"tavro_mat.estoque\" e JOIN \"tavro_mat.almoxarifado\" a "
        "  ON a.codigo_almoxarifado = e.codigo_almoxarifado "
        "WHERE e.codigo_almoxarifado = ?2 AND e.codigo_material = ?3 AND a.codigo_empresa = ?4");
    stmt.bind(1, RoutineValues::endOfDay(date))
        .bind(2, warehouse)
        .bind(3, material)
        .bind(4, company);
    if (!stmt.step()) return std::nullopt;
    return Rounding::round(stmt.getDouble(0), 4);
}

std::optional<double> StockRoutines::quantidadeConvertida(RoutineContext& ctx, double material,
                                                          double quantity,
                                                          const std::string& unit) {
    std::string stockUnit;
    {
        SqlStatement stmt(ctx,
                          "SELECT unidade_estoque FROM \"tavro_mat.material\" "
                          "WHERE codigo_material = ?");
        stmt.bind(1, material);
        if (!stmt.step()) return std::nullopt;
        stockUnit = engine::upperAscii(stmt.getText(0));
    }
    const std::string from = engine::upperAscii(unit);
    if (from.empty() || from == stockUnit) return quantity;
    // A conversion of the material itself wins over the general one.
    for (const char* sql : {kOwnConversion, kGeneralConversion}) {
        SqlStatement stmt(ctx, sql);
        stmt.bind(1, from).bind(2, stockUnit);
        if (sql == kOwnConversion) stmt.bind(3, material);
        if (stmt.step()) return Rounding::round(quantity * stmt.getDouble(0), 6);
    }
    return std::nullopt;
}

void StockRoutines::registerAll(engine::RoutineRegistry& registry) {
    using engine::FieldType;
    using engine::RoutineDef;
    using engine::RoutineKind;
    {
        RoutineDef def;
        def.name = "TAVRO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO";
        def.resultType = FieldType::Float;
        def.minArgs = def.maxArgs = 3;
        def.call = [](RoutineContext& ctx, std::span<const Value> args) -> Value {
            if (anyNull(args)) return {};
            return RoutineValues::fromOptional(estoqueAtualAlmoxarifado(
                ctx, args[0].asFloat(), args[1].asFloat(), args[2].asDateTime()));
        };
        registry.add(std::move(def));
    }
    {
        RoutineDef def;
        def.name = "TAVRO_MAT.CUSTO_MEDIO";
        def.resultType = FieldType::Float;
        def.minArgs = def.maxArgs = 3;
        def.call = [](RoutineContext& ctx, std::span<const Value> args) -> Value {
            if (anyNull(args)) return {};
            return RoutineValues::fromOptional(
                custoMedio(ctx, args[0].asFloat(), args[1].asDateTime(), args[2].asFloat()));
        };
        registry.add(std::move(def));
    }
    {
        RoutineDef def;
        def.name = "TAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL";
        def.kind = RoutineKind::TableFunction;
        def.columns = {{"QUANTIDADE", FieldType::Float}};
        def.minArgs = def.maxArgs = 4;
        def.rows = [](RoutineContext& ctx, std::span<const Value> args) {
            std::vector<std::vector<Value>> rows;
            if (anyNull(args)) return rows;
            if (auto volumes = saldoVolumes(ctx, args[0].asFloat(), args[1].asFloat(),
                                            args[2].asFloat(), args[3].asDateTime())) {
                rows.push_back({Value::fromFloat(*volumes)});
            }
            return rows;
        };
        registry.add(std::move(def));
    }
    {
        RoutineDef def;
        def.name = "TAVRO_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA";
        def.resultType = FieldType::Float;
        def.minArgs = def.maxArgs = 3;
        def.call = [](RoutineContext& ctx, std::span<const Value> args) -> Value {
            if (args[0].isNull() || args[1].isNull()) return {};
            return RoutineValues::fromOptional(
                quantidadeConvertida(ctx, args[0].asFloat(), args[1].asFloat(),
                                     args[2].isNull() ? std::string() : args[2].asText()));
        };
        registry.add(std::move(def));
    }
}

}  // namespace suite
