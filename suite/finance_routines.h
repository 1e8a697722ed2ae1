#pragma once

#include <optional>

namespace engine {
class RoutineContext;
class RoutineRegistry;
}  // namespace engine

namespace suite {

// The financial package functions. Every "at the date" means up to the end of that day: a
// settlement dated on the reference day counts. Amounts come back rounded to the cent.
class FinanceRoutines {
public:
    static void registerAll(engine::RoutineRegistry& registry);

    // Opening balance of the current account plus every day's credits minus debits before the
    // date's day. Null for an unknown account.
    static std::optional<double> saldoAnterior(engine::RoutineContext& ctx, double account,
                                               double date);
    // Value minus principal received, written off and rebated (rebate reversals add back), up to
    // the date. Null for an unknown title.
    static std::optional<double> valorAbertoReceber(engine::RoutineContext& ctx, double title,
                                                    double date);
    // Value minus principal paid and amounts paid with supplier advances, up to the date.
    static std::optional<double> valorAbertoPagar(engine::RoutineContext& ctx, double title,
                                                  double date);
    // What an advance title paid of other titles up to the date.
    static std::optional<double> valorCompensacaoAdiantamento(engine::RoutineContext& ctx,
                                                              double title, double date);
    // What the receivables that reimburse a supplier advance have received up to the date.
    static std::optional<double> valorRessarcimento(engine::RoutineContext& ctx, double advance,
                                                    double date);
    // The index's latest value on or before the date; 1 for the national currency.
    static std::optional<double> valorIndice(engine::RoutineContext& ctx, double index,
                                             double date);
};

}  // namespace suite
