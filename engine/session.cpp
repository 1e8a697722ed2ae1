#include "engine/session.h"

#include "engine/database.h"
#include "engine/database_error.h"
#include "engine/driver.h"

namespace engine {

DatabaseHandle::DatabaseHandle(Session& session, std::unique_ptr<Connection> connection)
    : session_(&session), connection_(std::move(connection)) {}

DatabaseHandle::~DatabaseHandle() {
    // Borrowers forget the handle (and disconnect their datasets) before the connection goes.
    auto borrowers = borrowers_;
    for (Database* db : borrowers) db->forgetHandle(this);
}

Session::Session(std::string name) : name_(std::move(name)) {}

Session::~Session() = default;

Session& Session::defaultSession() {
    static Session session("Default");
    return session;
}

DatabaseHandle* Session::open(std::string_view driverName, const ParamList& params) {
    auto driver = DriverRegistry::find(driverName);
    if (!driver) throw DatabaseError("Driver not found: " + std::string(driverName));
    auto connection = driver->connect(params);
    std::unique_ptr<DatabaseHandle> handle(new DatabaseHandle(*this, std::move(connection)));
    DatabaseHandle* raw = handle.get();
    handles_.emplace(raw, std::move(handle));
    return raw;
}

void Session::close(DatabaseHandle* handle) {
    auto it = handles_.find(handle);
    if (it == handles_.end()) throw DatabaseError("Invalid database handle");
    // Destroy outside the map so that borrowers see a consistent session while detaching.
    auto owned = std::move(it->second);
    handles_.erase(it);
    owned.reset();
}

bool Session::owns(const DatabaseHandle* handle) const {
    return handles_.find(handle) != handles_.end();
}

}  // namespace engine
