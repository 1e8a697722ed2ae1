// A routine's value that a subquery computes is computed once per row, however many places of
// the query reading the subquery use it (SQLite would otherwise merge the subquery in and call
// the routine for each of them).
#include <gtest/gtest.h>

#include <atomic>

#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

std::atomic<int> calls{0};

void registerCounter() {
    static const bool registered = [] {
        engine::RoutineDef def;
        def.name = "TAVRO.TESTE_CONTA_CHAMADAS";
        def.kind = engine::RoutineKind::Function;
        def.minArgs = def.maxArgs = 1;
        def.resultType = engine::FieldType::Float;
        def.call = [](engine::RoutineContext&, std::span<const engine::Value> a) {
            ++calls;
            return a[0];
        };
        engine::RoutineRegistry::global().add(def);
        return true;
    }();
    (void)registered;
}

TEST(RoutineOnce, ASubquerysRoutineRunsOncePerRow) {
    registerCounter();
    Db db;
    db.run("create table tavro.n (id number)");
    for (int i = 1; i <= 4; ++i) db.run("insert into tavro.n values (" + std::to_string(i) + ")");
    calls = 0;
    // v is used by the condition and by both sums: four rows, four calls
    const auto r = db.run(
        "select sum(v), sum(v) from (select tavro.teste_conta_chamadas(id) v from tavro.n) "
        "where v > 1");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], "9");  // 2 + 3 + 4
    EXPECT_EQ(calls.load(), 4);
    // used once: the query is left to SQLite as it is
    calls = 0;
    db.run("select v from (select tavro.teste_conta_chamadas(id) v from tavro.n)");
    EXPECT_EQ(calls.load(), 4);
}

}  // namespace
