#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver.h"
#include "engine/value.h"

struct sqlite3;

namespace engine {

class ServerState;

// What a server routine sees of the connection that calls it.
class RoutineContext {
public:
    virtual ~RoutineContext() = default;
    // Runs a statement in the server's dialect on the same connection and returns its rows.
    virtual std::vector<std::vector<Value>> query(std::string_view sql,
                                                  const std::vector<BoundParam>& params = {}) = 0;
    virtual void run(std::string_view sql, const std::vector<BoundParam>& params = {}) = 0;
    // The embedded database itself, for routines that need plain SQLite.
    virtual sqlite3* sqliteHandle() = 0;
    // Session state kept per connection (current company, formats, role, collections...).
    virtual ServerState& state() = 0;
    // The server's clock: one value for the whole statement being run.
    virtual double now() = 0;
};

enum class RoutineKind { Function, Procedure, TableFunction };

// A server routine: package function, procedure or table function, named with its schema
// (two or three parts, e.g. "TAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO"); case is ignored.
struct RoutineDef {
    std::string name;
    RoutineKind kind = RoutineKind::Function;
    FieldType resultType = FieldType::Float;  // of a function
    std::vector<ColumnInfo> columns;          // of a table function
    int minArgs = 0;
    int maxArgs = 0;
    bool deterministic = false;
    // Function or procedure (a procedure returns null).
    std::function<Value(RoutineContext&, std::span<const Value>)> call;
    // Table function: its rows.
    std::function<std::vector<std::vector<Value>>(RoutineContext&, std::span<const Value>)> rows;
};

// Routines the embedded server offers on every connection, and the hooks that run when a
// connection opens (login check, session defaults). The suite's server side fills it.
class RoutineRegistry {
public:
    static RoutineRegistry& global();

    void add(RoutineDef def);  // replaces a routine of the same name
    const RoutineDef* find(std::string_view qualifiedName) const;
    std::vector<const RoutineDef*> all() const;

    using ConnectHook = std::function<void(RoutineContext&, const ParamList&)>;
    void addConnectHook(ConnectHook hook);
    const std::vector<ConnectHook>& connectHooks() const { return hooks_; }

    // The schema where a table named without one is looked for when no table has the name as
    // written (the server side's general schema); empty: nowhere else.
    void setDefaultSchema(std::string schema) { defaultSchema_ = std::move(schema); }
    const std::string& defaultSchema() const { return defaultSchema_; }

private:
    std::vector<std::unique_ptr<RoutineDef>> defs_;
    std::vector<ConnectHook> hooks_;
    std::string defaultSchema_;
};

}  // namespace engine
