#include "engine/database.h"

#include "engine/alias_registry.h"
#include "engine/database_error.h"
#include "engine/query.h"
#include "engine/session.h"

namespace engine {
namespace {

const char* const kOpenDatabase = "Cannot perform this operation on an open database";

}  // namespace

Database::Database(std::string aliasName, Session* session)
    : session_(session ? session : &Session::defaultSession()) {
    setAliasName(std::move(aliasName));
}

Database::~Database() {
    try {
        close();
    } catch (...) {
        // Closing an own connection does not fail in practice; a destructor must not throw.
    }
    AliasRegistry::remove(this);
}

void Database::setAliasName(std::string aliasName) {
    if (connected()) throw DatabaseError(kOpenDatabase);
    AliasRegistry::remove(this);
    aliasName_ = std::move(aliasName);
    if (!aliasName_.empty()) AliasRegistry::add(this);
}

void Database::setDriverName(std::string driverName) {
    if (connected()) throw DatabaseError(kOpenDatabase);
    driverName_ = std::move(driverName);
}

void Database::setParams(ParamList params) {
    if (connected()) throw DatabaseError(kOpenDatabase);
    params_ = std::move(params);
}

void Database::attachHandle(DatabaseHandle* handle) {
    if (!handle) return;
    if (connected()) throw DatabaseError(kOpenDatabase);
    if (&handle->session() != session_ || !session_->owns(handle))
        throw DatabaseError("Database handle owned by a different session");
    borrowed_ = handle;
    handle->borrowers_.insert(this);
    state_ = State::Borrowing;
}

void Database::detachHandle() {
    if (state_ != State::Borrowing) return;
    disconnectDatasets();
    borrowed_->borrowers_.erase(this);
    borrowed_ = nullptr;
    state_ = State::NotConnected;
}

void Database::forgetHandle(DatabaseHandle* handle) {
    if (handle != borrowed_ && handle != own_) return;
    disconnectDatasets();
    handle->borrowers_.erase(this);
    if (handle == borrowed_) borrowed_ = nullptr;
    if (handle == own_) own_ = nullptr;
    state_ = State::NotConnected;
}

void Database::close() {
    disconnectDatasets();
    if (state_ == State::Borrowing) {
        detachHandle();
    } else if (state_ == State::ConnectedByItself) {
        DatabaseHandle* own = own_;
        own_ = nullptr;
        state_ = State::NotConnected;
        if (own && session_->owns(own)) {
            own->borrowers_.erase(this);
            session_->close(own);
        }
    }
}

void Database::disconnectDatasets() {
    // A dataset may unregister itself while closing; walk a copy.
    for (Query* q : std::set<Query*>(datasets_)) q->disconnect();
}

Connection& Database::connection() {
    if (state_ == State::Borrowing) return borrowed_->connection();
    if (state_ == State::ConnectedByItself) return own_->connection();
    DatabaseHandle* h = session_->open(driverName_, params_);
    own_ = h;
    h->borrowers_.insert(this);  // so that closing it from the session leaves us consistent
    state_ = State::ConnectedByItself;
    // Runs once per own connection; a failure reaches the caller and the connection stays.
    if (afterConnect_) afterConnect_(*this);
    return own_->connection();
}

}  // namespace engine
