#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/param_list.h"

namespace engine {

class Connection;
class Database;

// An open connection lent between components. Owned by the session that opened it; components
// that borrow it never close it.
class DatabaseHandle {
public:
    ~DatabaseHandle();
    DatabaseHandle(const DatabaseHandle&) = delete;
    DatabaseHandle& operator=(const DatabaseHandle&) = delete;

    class Session& session() const {
        return *session_;
    }
    Connection& connection() const { return *connection_; }

private:
    friend class Session;
    friend class Database;
    DatabaseHandle(Session& session, std::unique_ptr<Connection> connection);

    Session* session_;
    std::unique_ptr<Connection> connection_;
    std::set<Database*> borrowers_;  // detached before the connection closes
};

// A database engine session. Handles it opens belong to it; components of another session
// refuse them.
class Session {
public:
    explicit Session(std::string name);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The module's default session, "Default".
    static Session& defaultSession();

    const std::string& name() const { return name_; }
    // Opens a connection through the named driver. Throws DatabaseError.
    DatabaseHandle* open(std::string_view driverName, const ParamList& params);
    // Closes a handle this session opened; components borrowing it are detached first.
    void close(DatabaseHandle* handle);
    bool owns(const DatabaseHandle* handle) const;

private:
    std::string name_;
    std::map<const DatabaseHandle*, std::unique_ptr<DatabaseHandle>> handles_;
};

}  // namespace engine
