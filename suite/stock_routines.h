#pragma once

#include <optional>
#include <string>

namespace engine {
class RoutineContext;
class RoutineRegistry;
}  // namespace engine

namespace suite {

// The stock package functions, computed from the stock movements ('E' in, 'S' out) up to the
// end of the date's day.
class StockRoutines {
public:
    static void registerAll(engine::RoutineRegistry& registry);

    // Balance in the stock unit of a material in a warehouse; null without a stock record.
    static std::optional<double> estoqueAtualAlmoxarifado(engine::RoutineContext& ctx,
                                                          double material, double warehouse,
                                                          double date);
    // Moving average unit cost over the company's warehouses; null before the first entry.
    static std::optional<double> custoMedio(engine::RoutineContext& ctx, double material,
                                            double date, double company);
    // Balance in volumes of a stock record of the company's warehouse; no row without one.
    static std::optional<double> saldoVolumes(engine::RoutineContext& ctx, double company,
                                              double warehouse, double material, double date);
    // A quantity in an entry unit converted to the material's stock unit; null when no
    // conversion is known.
    // The conversion of a unit into another by the units in capitals: the material's own, else
    // the general one. Two look-ups rather than one with an OR, so that the index on the
    // upper-cased units and the material serves each (a unit pair may have thousands of
    // materials' conversions).
    static constexpr const char* kOwnConversion =
        "SELECT fator FROM \"tavro_mat.unidade_conversao\" "
        "WHERE upper(unidade_origem) = ? AND upper(unidade_destino) = ? AND codigo_material = ? "
        "LIMIT 1";
    static constexpr const char* kGeneralConversion =
        "SELECT fator FROM \"tavro_mat.unidade_conversao\" "
        "WHERE upper(unidade_origem) = ? AND upper(unidade_destino) = ? AND codigo_material IS "
        "NULL "
        "LIMIT 1";
    static std::optional<double> quantidadeConvertida(engine::RoutineContext& ctx, double material,
                                                      double quantity, const std::string& unit);
};

}  // namespace suite
