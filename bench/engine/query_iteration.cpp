// Iterates 1,000,000 rows of three columns through engine::Query and through the SQLite C API
// directly, in one run, and prints the ratio.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/sqlite/statement_translator.h"

namespace {

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    char dir[] = "/tmp/ctb-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string path = std::string(dir) + "/bench.db";

    // Build the data once with the C API.
    bench::fillTable(path, "create table big (id number, name varchar2(20), amount number(15,2))",
                     "insert into big values (?, ?, ?)", 0, rows,
                     [](int i) { return "name " + std::to_string(i % 1000); });
    const char* sql = "select id, name, amount from big";

    // Direct: the same rows, the same values taken out of each column.
    auto direct = [&](double& sum, std::size_t& chars) {
        sqlite3* db = nullptr;
        bench::must(sqlite3_open(path.c_str(), &db), db);
        sqlite3_stmt* st = nullptr;
        bench::must(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db);
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_double(st, 0) + sqlite3_column_double(st, 2);
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            chars +=
                std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, 1))).size();
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    };
    // Through the engine: session, database component, query, fields. As a query is opened by
    // default (every row kept, so that navigation can move back), or read once from the first
    // row to the last (uni-directional).
    auto viaQuery = [&](double& sum, std::size_t& chars, bool uniDirectional) {
        engine::Database db("Bench");
        db.setDriverName("SQLITE");
        db.setParams(engine::ParamList::fromText("SERVER NAME=" + path));
        engine::Query q("Bench");
        q.setUniDirectional(uniDirectional);
        q.setSql(sql);
        q.open();
        engine::Field& id = q.field(0);
        engine::Field& name = q.field(1);
        engine::Field& amount = q.field(2);
        for (; !q.eof(); q.next()) {
            sum += id.asFloat() + amount.asFloat();
            chars += name.value().textValue().size();
        }
    };

    // Alternate the two readings and take each one's median, so that a busy moment of the
    // machine does not decide the ratio.
    const int runs = 5;
    std::vector<double> directTimes, queryTimes, forwardTimes;
    bool same = true;
    for (int r = 0; r < runs; ++r) {
        double directSum = 0, querySum = 0, forwardSum = 0;
        std::size_t directChars = 0, queryChars = 0, forwardChars = 0;
        auto t0 = std::chrono::steady_clock::now();
        direct(directSum, directChars);
        auto t1 = std::chrono::steady_clock::now();
        viaQuery(querySum, queryChars, false);
        auto t2 = std::chrono::steady_clock::now();
        viaQuery(forwardSum, forwardChars, true);
        auto t3 = std::chrono::steady_clock::now();
        directTimes.push_back(seconds(t0, t1));
        queryTimes.push_back(seconds(t1, t2));
        forwardTimes.push_back(seconds(t2, t3));
        same = same && directSum == querySum && directChars == queryChars &&
               directSum == forwardSum && directChars == forwardChars;
    }
    std::sort(directTimes.begin(), directTimes.end());
    std::sort(queryTimes.begin(), queryTimes.end());
    std::sort(forwardTimes.begin(), forwardTimes.end());
    const double directMedian = directTimes[runs / 2], queryMedian = queryTimes[runs / 2];
    const double forwardMedian = forwardTimes[runs / 2];
    std::printf("rows: %d, runs: %d (medians)\n", rows, runs);
    std::printf("sqlite C API: %.3f s\n", directMedian);
    std::printf("engine Query: %.3f s\n", queryMedian);
    std::printf("engine Query, uni-directional: %.3f s\n", forwardMedian);
    std::printf("ratio (Query / C API): %.2f (target at most 1.5)\n", queryMedian / directMedian);
    std::printf("ratio (uni-directional Query / C API): %.2f\n", forwardMedian / directMedian);

    // Opening a one-row query of 40 columns again and again: what an open costs by itself.
    std::string wide = "select ";
    for (int c = 0; c < 40; ++c) wide += (c ? ", " : "") + std::string("id c") + std::to_string(c);
    wide += " from big where id = 7";
    const int opens = 2000;
    double openSum = 0;
    engine::Database openDb("BenchOpen");
    openDb.setDriverName("SQLITE");
    openDb.setParams(engine::ParamList::fromText("SERVER NAME=" + path));
    std::vector<double> openTimes;
    for (int r = 0; r < runs; ++r) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < opens; ++i) {
            engine::Query q("BenchOpen");
            q.setSql(wide);
            q.open();
            openSum += q.field(39).asFloat();
        }
        openTimes.push_back(seconds(t0, std::chrono::steady_clock::now()) / opens);
    }
    std::sort(openTimes.begin(), openTimes.end());
    std::printf("open of a one-row query of 40 columns: %.1f us (sum %.0f)\n",
                openTimes[runs / 2] * 1e6, openSum);
    if (!same) {
        std::fprintf(stderr, "the two readings differ\n");
        return 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
