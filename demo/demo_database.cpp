#include "demo/demo_database.h"

#include <algorithm>
#include <cmath>

#include "demo/demo_generator.h"
#include "engine/database_error.h"
#include "engine/sqlite/sqlite_connection.h"
#include "suite/new_database_files.h"
#include "suite/schema.h"
#include "suite/settings_file.h"

namespace demo {

namespace {

// The SQLite page cache a creation needs so that its one transaction is not read back from
// disk: the whole file (about 14 MB per unit of scale), within reason.
long long cacheKibibytes(int scale) {
    const long long wanted = 16 * 1024LL * (scale + 1);
    return std::min(wanted, 1024 * 1024LL);
}

}  // namespace

DemoFiles inspectDemoFiles(const std::string& path) {
    return suite::NewDatabaseFiles::inspect(path);
}

void removeIncompleteDemo(const std::string& path) {
    suite::NewDatabaseFiles::removeIncomplete(path);
}

void createDemoDatabase(const std::string& path, int scale, std::uint64_t seed,
                        const Progress& progress) {
    if (scale < 1 || scale > 1000) {
        throw engine::DatabaseError("A escala do banco de demonstração deve estar entre 1 e 1000.");
    }
    suite::NewDatabaseFiles files(path, "banco de demonstração");
    {
        engine::sqlite::SqliteConnection connection(files.path(), true);
        suite::Schema::create(connection, false);
        // A file nobody sees until it is complete: no journal, no waiting for the disk until
        // the end, and a page cache that holds the load.
        connection.execRaw("PRAGMA journal_mode = OFF");
        connection.execRaw("PRAGMA synchronous = OFF");
        connection.execRaw("PRAGMA cache_size = -" + std::to_string(cacheKibibytes(scale)));
        DemoGenerator::Options options;
        options.scale = scale;
        options.seed = seed;
        options.today = std::floor(connection.now());
        if (progress) options.progress = [&progress](double f) { progress(0.9 * f); };
        files.writeLogins(DemoGenerator(connection, options).run());
        suite::Schema::createIndexes(connection);
        suite::Schema::useWriteAheadLog(connection.sqliteHandle());
    }
    if (progress) progress(1.0);
    files.commit();
}

DemoFiles ensureDemoDatabase(const std::string& path, int scale, std::uint64_t seed,
                             const std::function<void(DemoFiles)>& starting,
                             const Progress& progress) {
    const DemoFiles found = inspectDemoFiles(path);
    if (found == DemoFiles::Complete) return found;
    if (starting) starting(found);
    if (found == DemoFiles::Incomplete) removeIncompleteDemo(path);
    try {
        createDemoDatabase(path, scale, seed, progress);
    } catch (const engine::DatabaseError&) {
        if (inspectDemoFiles(path) != DemoFiles::Complete) throw;
    }
    return found;
}

}  // namespace demo
