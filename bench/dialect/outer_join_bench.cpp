// bench_dialect [rows [scale...]]: prints the time of the balance sheet's CLIENTES branch over
// demo databases (default scales 1 and 4) and of a translated three-way outer join (written with
// the server's (+) markers, tables in reverse order), each beside the hand-written SQLite query
// over the same rows, their ratio, and the uncached translation time of the longest statement
// the module sends.

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/dialect/clientes_bench.h"
#include "engine/dialect/oracle_translator.h"
#include "suite/schema.h"
#include "tests/dialect/module_statements.h"

namespace {

using Clock = std::chrono::steady_clock;

void exec(sqlite3* db, engine::dialect::OracleTranslator& t, const std::string& sql) {
    for (const auto& step : t.translate(sql, db)->steps) {
        char* err = nullptr;
        if (sqlite3_exec(db, step.sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", err, step.sql.c_str());
            std::exit(1);
        }
    }
}

// Runs a query to its end, reading every column; returns the rows read.
long long drain(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    long long rows = 0;
    long long sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c) sink += sqlite3_column_type(st, c);
    }
    sqlite3_finalize(st);
    // Column types are never negative; the test keeps the reads from being optimised away.
    return sink < 0 ? -1 : rows;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::vector<int> scales;
    for (int i = 2; i < argc; ++i) scales.push_back(std::atoi(argv[i]));
    if (scales.empty()) scales = {1, 4};
    // with the suite's own routines, before the stand-ins below take their names
    const int differing = runClientesBench(scales);
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    engine::dialect::OracleTranslator translator;
    translator.install(db);

    exec(db, translator, "create table tavro.a (id number(10) primary key, val varchar2(20))");
    exec(db, translator,
         "create table tavro.b (id number(10) primary key, a_id number(10), val varchar2(20))");
    exec(db, translator,
         "create table tavro.c (id number(10) primary key, b_id number(10), val varchar2(20))");
    exec(db, translator, "create index tavro.ix_b_a on tavro.b (a_id)");
    exec(db, translator, "create index tavro.ix_c_b on tavro.c (b_id)");
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins[3];
    sqlite3_prepare_v2(db, "INSERT INTO \"tavro.a\" VALUES (?1, 'a' || ?1)", -1, &ins[0], nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO \"tavro.b\" VALUES (?1, ?2, 'b' || ?1)", -1, &ins[1],
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO \"tavro.c\" VALUES (?1, ?2, 'c' || ?1)", -1, &ins[2],
                       nullptr);
    for (int i = 1; i <= n; ++i) {
        sqlite3_bind_int(ins[0], 1, i);
        sqlite3_step(ins[0]);
        sqlite3_reset(ins[0]);
        if (i % 3 != 0) {  // two a rows in three have a b row
            sqlite3_bind_int(ins[1], 1, i);
            sqlite3_bind_int(ins[1], 2, i);
            sqlite3_step(ins[1]);
            sqlite3_reset(ins[1]);
        }
        if (i % 2 == 0) {  // every other b id has a c row
            sqlite3_bind_int(ins[2], 1, i);
            sqlite3_bind_int(ins[2], 2, i);
            sqlite3_step(ins[2]);
            sqlite3_reset(ins[2]);
        }
    }
    for (auto* s : ins) sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);

    const std::string oracle =
        "select a.id, a.val, b.id, b.val, c.id, c.val from tavro.c c, tavro.b b, tavro.a a "
        "where c.b_id(+) = b.id and b.a_id(+) = a.id";
    const std::string handWritten =
        "SELECT a.id, a.val, b.id, b.val, c.id, c.val FROM \"tavro.a\" a "
        "LEFT JOIN \"tavro.b\" b ON b.a_id = a.id LEFT JOIN \"tavro.c\" c ON c.b_id = b.id";

    std::vector<double> translatedTimes, handTimes;
    long long rowsTranslated = 0, rowsHand = 0;
    for (int rep = 0; rep < 7; ++rep) {
        auto t0 = Clock::now();
        const auto translated = translator.translate(oracle, db);  // cached after the first run
        rowsTranslated = drain(db, translated->steps[0].sql);
        auto t1 = Clock::now();
        rowsHand = drain(db, handWritten);
        auto t2 = Clock::now();
        translatedTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        handTimes.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const double tt = median(translatedTimes), th = median(handTimes);
    std::printf(
        "three-way outer join over %d rows per table: translated %.2f ms (%lld rows), hand-written "
        "%.2f ms "
        "(%lld rows), ratio %.3f\n",
        n, tt, rowsTranslated, th, rowsHand, tt / th);
    std::printf("translated SQL: %s\n", translator.translate(oracle, db)->steps[0].sql.c_str());

    // uncached translation of the longest statement the module sends, over the suite's tables
    for (const auto& statement : suite::Schema::statements()) exec(db, translator, statement);
    const dialect_test::ModuleStatement* longest = nullptr;
    for (const auto& s : dialect_test::moduleStatements())
        if (!longest || s.sql.size() > longest->sql.size()) longest = &s;
    const int reps = 200;
    auto t0 = Clock::now();
    for (int i = 0; i < reps; ++i)
        (void)engine::dialect::OracleTranslator::translateUncached(longest->sql, db);
    auto t1 = Clock::now();
    const double perCall = std::chrono::duration<double, std::micro>(t1 - t0).count() / reps;
    auto c0 = Clock::now();
    for (int i = 0; i < reps; ++i) (void)translator.translate(longest->sql, db);
    auto c1 = Clock::now();
    std::printf(
        "longest statement (%s, %zu characters): uncached translation %.1f us, cached %.2f us\n",
        longest->name, longest->sql.size(), perCall,
        std::chrono::duration<double, std::micro>(c1 - c0).count() / reps);
    sqlite3_close(db);
    return differing == 0 ? 0 : 1;
}
