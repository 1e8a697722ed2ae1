// Time to create the demo database at scale 1 and 10, the peak memory of each creation, and the
// time the two statements' main queries take over it at its last day.
// Each scale runs in a child process, so that its peak resident size is its own.
//   bench_demo_creation [scale...]      (default: 1 10)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "demo/demo_database.h"
#include "tests/dialect/module_statements.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since start, with fractions.
double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs in the child; the fixed seed 42 gives every scale the same data on each run, and the return
// value becomes the child's exit code.
int createIn(const std::string& dir, int scale) {
    try {
        demo::createDemoDatabase(dir + "/demo.db", scale, 42);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scale %d: %s\n", scale, e.what());
        return 1;
    }
}

// Runs the balance sheet and the income statement's queries at the demo's last day.
void timeStatements(const std::string& path, double& balance, double& income) {
    const auto connection = bench::connectToDemo(path);
    auto& c = *connection;
    // Rounded down to a whole day, as the creation does with its own today.
    const double today = std::floor(c.now());
    // One binding list serves all four queries.
    const std::vector<engine::BoundParam> bound = {
        {"DATA_BASE", engine::Value::fromDateTime(today)},
        {"CODIGO_EMPRESA", engine::Value::fromFloat(1)},
        {"LISTAR_OBJETO_CUSTO", engine::Value::fromInteger(1)},
        {"RECEITAS_VENDAS", engine::Value::fromFloat(0)},
        {"ESTOQUE_INICIAL", engine::Value::fromFloat(0)},
        {"COMPRAS", engine::Value::fromFloat(0)},
        {"ESTOQUE_FINAL", engine::Value::fromFloat(0)}};
    auto start = Clock::now();
    c.query(dialect_test::balanceSheet(), bound);
    balance = since(start);
    start = Clock::now();
    // The three income statement queries are timed together as one figure.
    c.query(dialect_test::incomeStatementMovement(), bound);
    c.query(dialect_test::incomeStatementExpenses(), bound);
    c.query(dialect_test::incomeStatementGrossProfit(), bound);
    income = since(start);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> scales;
    // A scale that is not a number becomes 0, which the creation refuses, so its line reads
    // "failed".
    for (int i = 1; i < argc; ++i) scales.push_back(std::atoi(argv[i]));
    if (scales.empty()) scales = {1, 10};
    std::printf("%-6s %10s %14s %10s %12s %12s\n", "scale", "create s", "peak RSS MB", "file MB",
                "balance s", "income s");
    int failures = 0;
    for (int scale : scales) {
        char pattern[] = "/tmp/ctb-bench-demo-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        // Taken before the fork, so process creation counts in the creation time.
        const auto start = Clock::now();
        const pid_t child = fork();
        // _exit skips the stdio flush, so the child cannot print a second copy of the header still
        // buffered in stdout.
        if (child == 0) _exit(createIn(dir, scale));
        int status = 0;
        rusage usage{};
        // wait4 reports the resources of this child alone; ru_maxrss is in kilobytes on Linux,
        // hence the division by 1024 below.
        wait4(child, &status, 0, &usage);
        const double seconds = since(start);
        std::error_code ignored;
        // The error code keeps a missing file from throwing.
        const auto size = std::filesystem::file_size(dir + "/demo.db", ignored);
        // A child killed by a signal, or one that returns 1, counts as failed.
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok) {
            // Left at -1 in the output when the statements throw.
            double balance = -1, income = -1;
            try {
                timeStatements(dir + "/demo.db", balance, income);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "scale %d statements: %s\n", scale, e.what());
                ++failures;
            }
            std::printf("%-6d %10.2f %14.1f %10.1f %12.2f %12.2f\n", scale, seconds,
                        usage.ru_maxrss / 1024.0, static_cast<double>(size) / (1024.0 * 1024.0),
                        balance, income);
        } else {
            std::printf("%-6d failed\n", scale);
            ++failures;
        }
        // Each scale's directory is removed before the next scale starts.
        std::filesystem::remove_all(dir, ignored);
    }
    return failures ? 1 : 0;
}
