// Registers the suite's server routines and its default schema when the engine library loads.
#include "engine/routine_registry.h"
#include "suite/finance_routines.h"
#include "suite/session_routines.h"
#include "suite/stock_routines.h"

namespace suite {
namespace {

struct RoutineRegistrar {
    RoutineRegistrar() {
        auto& registry = engine::RoutineRegistry::global();
        // the general tables (companies, parameters, the one-row table) are found by name alone
        registry.setDefaultSchema("TAVRO");
        SessionRoutines::registerAll(registry);
        FinanceRoutines::registerAll(registry);
        StockRoutines::registerAll(registry);
    }
};

const RoutineRegistrar registrar;

}  // namespace
}  // namespace suite
