#include "engine/sqlite/sqlite_driver.h"

#include "engine/database_error.h"
#include "engine/name_compare.h"
#include "engine/server_errors.h"
#include "engine/sqlite/sqlite_connection.h"

namespace engine::sqlite {

std::unique_ptr<Connection> SqliteDriver::connect(const ParamList& params) {
    const std::string path = params.valueOr("SERVER NAME", "");
    if (path.empty()) ServerErrors::raise(ServerError::UnknownConnectIdentifier);
    const bool create = sameNameIgnoringCase(params.valueOr("CREATE", "FALSE"), "TRUE");
    auto connection = std::make_unique<SqliteConnection>(path, create);
    // The server side checks the login and sets up the session.
    for (const auto& hook : RoutineRegistry::global().connectHooks()) hook(*connection, params);
    return connection;
}

void SqliteDriver::registerSelf() {
    static const bool registered = [] {
        auto driver = std::make_shared<SqliteDriver>();
        DriverRegistry::add("SQLITE", driver);
        DriverRegistry::add("ORACLE", driver);
        return true;
    }();
    (void)registered;
}

namespace {
// The embedded driver is there as soon as the engine library is loaded.
const bool kRegistered = (SqliteDriver::registerSelf(), true);
}  // namespace

}  // namespace engine::sqlite
