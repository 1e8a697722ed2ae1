#include "demo/demo_database.h"

#include <cmath>

#include "demo/demo_generator.h"
#include "engine/database_error.h"
#include "engine/sqlite/sqlite_connection.h"
#include "suite/new_database_files.h"
#include "suite/schema.h"

namespace demo {

void createDemoDatabase(const std::string& path, int scale, std::uint64_t seed) {
    if (scale < 1 || scale > 1000) {
        throw engine::DatabaseError("A escala do banco de demonstração deve estar entre 1 e 1000.");
    }
    suite::NewDatabaseFiles files(path, "banco de demonstração");
    {
        engine::sqlite::SqliteConnection connection(files.path(), true);
        suite::Schema::create(connection);
        DemoGenerator::Options options;
        options.scale = scale;
        options.seed = seed;
        options.today = std::floor(connection.now());
        files.writeLogins(DemoGenerator(connection, options).run());
    }
    files.commit();
}

}  // namespace demo
