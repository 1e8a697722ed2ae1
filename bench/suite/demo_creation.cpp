// Time to create the demo database at scale 1 and 10, and the peak memory of each creation.
// Each scale runs in a child process, so that its peak resident size is its own.
//   bench_demo_creation [scale...]      (default: 1 10)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "suite/demo_database.h"

namespace {

int createIn(const std::string& dir, int scale) {
    try {
        suite::createDemoDatabase(dir + "/demo.db", scale, 42);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scale %d: %s\n", scale, e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> scales;
    for (int i = 1; i < argc; ++i) scales.push_back(std::atoi(argv[i]));
    if (scales.empty()) scales = {1, 10};
    std::printf("%-6s %10s %14s %14s\n", "scale", "seconds", "peak RSS (MB)", "file (MB)");
    int failures = 0;
    for (int scale : scales) {
        char pattern[] = "/tmp/ctb-bench-demo-XXXXXX";
        const std::string dir = mkdtemp(pattern);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) _exit(createIn(dir, scale));
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::error_code ignored;
        const auto size = std::filesystem::file_size(dir + "/demo.db", ignored);
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok) {
            std::printf("%-6d %10.2f %14.1f %14.1f\n", scale, seconds, usage.ru_maxrss / 1024.0,
                        static_cast<double>(size) / (1024.0 * 1024.0));
        } else {
            std::printf("%-6d failed\n", scale);
            ++failures;
        }
        std::filesystem::remove_all(dir, ignored);
    }
    return failures ? 1 : 0;
}
