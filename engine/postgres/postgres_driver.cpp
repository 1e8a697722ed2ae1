#include "engine/postgres/postgres_driver.h"

#include <libpq-fe.h>

#include "engine/database_error.h"
#include "engine/postgres/postgres_connection.h"

namespace engine::postgres {

std::unique_ptr<Connection> PostgresDriver::connect(const ParamList& params) {
    const std::string uri = params.valueOr("SERVER NAME", "");
    if (uri.empty())
        throw DatabaseError("ORA-12154: TNS:could not resolve the connect identifier specified");
    return std::make_unique<PostgresConnection>(uri);
}

std::string PostgresDriver::displayName(const std::string& uri) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
    if (!options) {
        PQfreemem(error);
        return "(a connection string that cannot be read)";
    }
    std::string user, host, port, dbname;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        const std::string_view key = o->keyword;
        if (key == "user") user = o->val;
        if (key == "host") host = o->val;
        if (key == "port") port = o->val;
        if (key == "dbname") dbname = o->val;
    }
    PQconninfoFree(options);
    std::string shown = "postgresql://" + (user.empty() ? "" : user + "@");
    const bool socket = !host.empty() && host[0] == '/';
    if (!socket) shown += host;
    if (!port.empty()) shown += ":" + port;
    shown += "/" + dbname;
    if (socket) shown += "?host=" + host;
    return shown;
}

void PostgresDriver::registerSelf() {
    static const bool registered = [] {
        auto driver = std::make_shared<PostgresDriver>();
        DriverRegistry::add("POSTGRESQL", driver);
        DriverRegistry::add("POSTGRES", driver);
        return true;
    }();
    (void)registered;
}

namespace {
// The server driver is there as soon as the engine library is loaded.
const bool kRegistered = (PostgresDriver::registerSelf(), true);
}  // namespace

}  // namespace engine::postgres
