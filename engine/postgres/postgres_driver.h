#pragma once

#include <memory>
#include <string>

#include "engine/driver.h"

namespace engine::postgres {

// The server driver over libpq: `SERVER NAME` is a libpq connection URI
// (`postgresql://user@host:port/dbname`, or libpq's `key=value` form), read with libpq's own
// conventions (PGHOST, PGPORT, the password file ~/.pgpass or PGPASSFILE, sslmode). Registered as
// "POSTGRESQL" and "POSTGRES".
class PostgresDriver : public Driver {
public:
    std::string name() const override { return "POSTGRESQL"; }
    std::unique_ptr<Connection> connect(const ParamList& params) override;

    // The server a connection string names, fit to be shown or logged: user, host, port and
    // database, never a password ("postgresql://ADMIN@/tavro?host=/run/postgresql"); a string
    // libpq cannot read is not shown at all.
    static std::string displayName(const std::string& uri);

    // Registers the driver under its names; idempotent.
    static void registerSelf();
};

}  // namespace engine::postgres
