#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/param_list.h"

namespace engine {

class Connection;
class DatabaseHandle;
class Query;
class Session;

// The component behind an alias: it either connects by itself with its parameter list or
// borrows a handle that another component opened. Queries naming its alias run on whatever
// connection it holds at that moment.
class Database {
public:
    enum class State { NotConnected, ConnectedByItself, Borrowing };

    explicit Database(std::string aliasName = {}, Session* session = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& aliasName() const { return aliasName_; }
    void setAliasName(std::string aliasName);
    const std::string& driverName() const { return driverName_; }
    void setDriverName(std::string driverName);
    Session& session() const { return *session_; }

    const ParamList& params() const { return params_; }
    // Refused while connected: "Cannot perform this operation on an open database".
    void setParams(ParamList params);

    State state() const { return state_; }
    bool connected() const { return state_ != State::NotConnected; }

    // Borrows a handle: the component reports itself connected and runs no connect handler.
    // A null handle attaches nothing. Refuses a handle of another session and any attach while
    // connected.
    void attachHandle(DatabaseHandle* handle);
    // Forgets a borrowed handle without closing the connection under it.
    void detachHandle();
    DatabaseHandle* handle() const { return borrowed_; }

    // Disconnects the datasets, then forgets a borrowed handle or closes an own connection.
    void close();
    void disconnectDatasets();

    // Runs after the component opened a connection of its own (never for a borrowed handle).
    // A failure propagates to whatever needed the connection; the connection stays open.
    void setAfterConnect(std::function<void(Database&)> handler) {
        afterConnect_ = std::move(handler);
    }

    // The connection queries run on; connects by itself when nothing is attached.
    Connection& connection();

    void registerDataset(Query* query) { datasets_.insert(query); }
    void unregisterDataset(Query* query) { datasets_.erase(query); }
    std::size_t datasetCount() const { return datasets_.size(); }

private:
    friend class DatabaseHandle;
    void forgetHandle(DatabaseHandle* handle);  // the handle's owner is closing it

    std::string aliasName_;
    std::string driverName_ = "ORACLE";
    Session* session_;
    ParamList params_;
    State state_ = State::NotConnected;
    DatabaseHandle* borrowed_ = nullptr;
    DatabaseHandle* own_ = nullptr;  // opened by this component in its session
    std::function<void(Database&)> afterConnect_;
    std::set<Query*> datasets_;
};

}  // namespace engine
