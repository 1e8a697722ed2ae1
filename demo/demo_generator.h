#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "suite/new_database_files.h"

namespace engine {
class RoutineContext;
}

namespace demo {

// The logins a demo database was made with.
using DemoLogins = suite::Logins;

// Fills a database that holds the suite's schema and nothing else with a demo company: three
// companies (the demo user sees two), two years of operations up to `today`, about 1,000
// materials, 20,000 receivables and 10,000 payables per unit of `scale`. The data depend only on
// `seed`, `scale` and `today`; the logins are random.
class DemoGenerator {
public:
    struct Options {
        int scale = 1;
        std::uint64_t seed = 1;
        double today = 0;  // the last day of operations, a whole day number
    };

    DemoGenerator(engine::RoutineContext& ctx, Options options);
    ~DemoGenerator();
    DemoGenerator(const DemoGenerator&) = delete;
    DemoGenerator& operator=(const DemoGenerator&) = delete;

    // Inserts everything in one transaction; returns the logins it created.
    DemoLogins run();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace demo
