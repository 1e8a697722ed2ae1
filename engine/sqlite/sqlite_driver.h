#pragma once

#include <memory>
#include <string>

#include "engine/driver.h"

namespace engine::sqlite {

// The embedded driver: `SERVER NAME` is the database file; `USER NAME` and `PASSWORD` are the
// login the server side checks. Registered as "SQLITE" and as "ORACLE", since it plays the
// suite's server.
class SqliteDriver : public Driver {
public:
    std::string name() const override { return "SQLITE"; }
    std::unique_ptr<Connection> connect(const ParamList& params) override;

    // Registers the driver under its names; idempotent.
    static void registerSelf();
};

}  // namespace engine::sqlite
