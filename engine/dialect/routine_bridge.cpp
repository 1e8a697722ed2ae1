#include "engine/dialect/routine_bridge.h"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "engine/database_error.h"
#include "engine/dialect/calendar.h"
#include "engine/immortal.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"
#include "engine/server_state.h"
#include "engine/sqlite/sqlite_value.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

// A session for a plain SQLite handle.
class DetachedContext : public RoutineContext {
public:
    explicit DetachedContext(sqlite3* db) : db_(db) {}
    std::vector<std::vector<Value>> query(std::string_view,
                                          const std::vector<BoundParam>&) override {
        ServerErrors::raise(ServerError::NotConnected);
    }
    void run(std::string_view, const std::vector<BoundParam>&) override {
        ServerErrors::raise(ServerError::NotConnected);
    }
    sqlite3* sqliteHandle() override { return db_; }
    ServerState& state() override { return state_; }
    double now() override { return Calendar::nowLocal(); }

private:
    sqlite3* db_;
    ServerState state_;
};

// The session of each handle set up through install(): the connection's own, or a detached one
// the bridge owns. An entry leaves when its handle closes, which may happen from the exit
// handlers.
struct Host {
    sqlite3* db;
    RoutineContext* session;
    std::unique_ptr<DetachedContext> owned;
};

std::mutex& hostsMutex() {
    static Immortal<std::mutex> m;
    return m.get();
}
std::map<sqlite3*, Host*>& hosts() {
    static Immortal<std::map<sqlite3*, Host*>> m;
    return m.get();
}

// How many routines each connection has, to notice routines registered after it opened. A new
// connection that gets the handle of a closed one resets its entry (install runs first).
std::map<sqlite3*, std::size_t>& installedCounts() {
    static Immortal<std::map<sqlite3*, std::size_t>> m;
    return m.get();
}

// The SQL function that holds a handle's host entry: SQLite drops it (and a detached session with
// it) when the handle closes. It needs a body; a function registered without one is a deletion.
void sessionHolder(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

void dropHost(void* p) {
    auto* host = static_cast<Host*>(p);
    {
        std::lock_guard lock(hostsMutex());
        auto it = hosts().find(host->db);
        if (it != hosts().end() && it->second == host) hosts().erase(it);
    }
    delete host;
}

// What a routine's SQL function carries: the routine, and the session of the connection it was
// installed on (found once, not at every call).
struct RoutineCall {
    const RoutineDef* def;
    RoutineContext* session;
};

void dropRoutineCall(void* p) { delete static_cast<RoutineCall*>(p); }

void callRoutine(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const auto* call = static_cast<const RoutineCall*>(sqlite3_user_data(ctx));
    const RoutineDef* def = call->def;
    try {
        if (argc < def->minArgs || argc > def->maxArgs)
            ServerErrors::raise(ServerError::PlsWrongArguments, {def->name});
        // the arguments of a call are few: on the stack
        constexpr int kInline = 8;
        Value inlineArgs[kInline];
        std::vector<Value> manyArgs;
        Value* args = inlineArgs;
        if (argc > kInline) {
            manyArgs.resize(static_cast<std::size_t>(argc));
            args = manyArgs.data();
        }
        for (int i = 0; i < argc; ++i) args[i] = sqlite::valueOf(argv[i]);
        if (!def->call) ServerErrors::raise(ServerError::PlsUndeclared, {def->name});
        sqlite::resultValue(
            ctx, def->call(*call->session,
                           std::span<const Value>(args, static_cast<std::size_t>(argc))));
    } catch (const DatabaseError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::exception& e) {
        sqlite3_result_error(
            ctx, ServerErrors::message(ServerError::NumericOrValueError, {e.what()}).c_str(), -1);
    }
}

// ---- table functions

struct RoutineTable {
    sqlite3_vtab base{};
    const RoutineDef* def = nullptr;
    sqlite3* db = nullptr;
    int columns = 0;
};

struct RoutineCursor {
    sqlite3_vtab_cursor base{};
    std::vector<std::vector<Value>> rows;
    std::size_t at = 0;
};

int tableConnect(sqlite3* db, void* aux, int, const char* const*, sqlite3_vtab** out, char** err) {
    const auto* def = static_cast<const RoutineDef*>(aux);
    std::string ddl = "CREATE TABLE x(";
    bool first = true;
    for (const auto& c : def->columns) {
        ddl += (first ? "" : ", ") + quoteIdentifier(lowerAscii(c.name));
        first = false;
    }
    for (int i = 0; i < def->maxArgs; ++i)
        ddl += (first ? "" : ", ") + std::string("ctb_arg") + std::to_string(i) + " HIDDEN",
            first = false;
    ddl += ")";
    const int rc = sqlite3_declare_vtab(db, ddl.c_str());
    if (rc != SQLITE_OK) {
        *err = sqlite3_mprintf("%s", ServerErrors::text(ServerError::TableFunctionColumns));
        return rc;
    }
    auto* t = new RoutineTable();
    t->def = def;
    t->db = db;
    t->columns = static_cast<int>(def->columns.size());
    *out = &t->base;
    return SQLITE_OK;
}

int tableBestIndex(sqlite3_vtab* vt, sqlite3_index_info* info) {
    auto* t = reinterpret_cast<RoutineTable*>(vt);
    int mask = 0;
    // arguments are the hidden columns, in order
    std::vector<int> byArg(static_cast<std::size_t>(t->def->maxArgs), -1);
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        const int arg = c.iColumn - t->columns;
        if (arg < 0) continue;
        if (!c.usable) return SQLITE_CONSTRAINT;
        if (c.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        byArg[static_cast<std::size_t>(arg)] = i;
        mask |= 1 << arg;
    }
    int next = 1;
    for (std::size_t a = 0; a < byArg.size(); ++a) {
        if (byArg[a] < 0) continue;
        info->aConstraintUsage[byArg[a]].argvIndex = next++;
        info->aConstraintUsage[byArg[a]].omit = 1;
    }
    info->idxNum = mask;
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int tableDisconnect(sqlite3_vtab* vt) {
    delete reinterpret_cast<RoutineTable*>(vt);
    return SQLITE_OK;
}

int tableOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    auto* c = new RoutineCursor();
    *out = &c->base;
    return SQLITE_OK;
}

int tableClose(sqlite3_vtab_cursor* cur) {
    delete reinterpret_cast<RoutineCursor*>(cur);
    return SQLITE_OK;
}

int tableFilter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv) {
    auto* c = reinterpret_cast<RoutineCursor*>(cur);
    auto* t = reinterpret_cast<RoutineTable*>(cur->pVtab);
    std::vector<Value> args;
    int k = 0;
    int count = 0;
    for (int a = 0; a < t->def->maxArgs; ++a)
        if (idxNum & (1 << a)) count = a + 1;
    for (int a = 0; a < count; ++a)
        args.push_back((idxNum & (1 << a)) && k < argc ? sqlite::valueOf(argv[k++]) : Value());
    try {
        if (count < t->def->minArgs)
            ServerErrors::raise(ServerError::PlsWrongArguments, {t->def->name});
        c->rows = t->def->rows ? t->def->rows(RoutineBridge::contextOf(t->db), args)
                               : std::vector<std::vector<Value>>{};
        c->at = 0;
    } catch (const std::exception& e) {
        sqlite3_free(cur->pVtab->zErrMsg);
        cur->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int tableNext(sqlite3_vtab_cursor* cur) {
    ++reinterpret_cast<RoutineCursor*>(cur)->at;
    return SQLITE_OK;
}

int tableEof(sqlite3_vtab_cursor* cur) {
    auto* c = reinterpret_cast<RoutineCursor*>(cur);
    return c->at >= c->rows.size();
}

int tableColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int i) {
    auto* c = reinterpret_cast<RoutineCursor*>(cur);
    const auto& row = c->rows[c->at];
    if (i >= 0 && static_cast<std::size_t>(i) < row.size())
        sqlite::resultValue(ctx, row[static_cast<std::size_t>(i)]);
    else
        sqlite3_result_null(ctx);
    return SQLITE_OK;
}

int tableRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid) {
    *rowid = static_cast<sqlite3_int64>(reinterpret_cast<RoutineCursor*>(cur)->at + 1);
    return SQLITE_OK;
}

const sqlite3_module kTableModule = {0,        // iVersion
                                     nullptr,  // xCreate: eponymous only
                                     tableConnect,
                                     tableBestIndex,
                                     tableDisconnect,
                                     nullptr /* xDestroy */,
                                     tableOpen,
                                     tableClose,
                                     tableFilter,
                                     tableNext,
                                     tableEof,
                                     tableColumn,
                                     tableRowid,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

}  // namespace

RoutineContext& RoutineBridge::contextOf(sqlite3* db) {
    std::lock_guard lock(hostsMutex());
    auto it = hosts().find(db);
    if (it != hosts().end()) return *it->second->session;
    // not set up through install(): a context that lives as long as the process
    static std::map<sqlite3*, std::unique_ptr<DetachedContext>> orphans;
    auto& slot = orphans[db];
    if (!slot) slot = std::make_unique<DetachedContext>(db);
    return *slot;
}

void RoutineBridge::refresh(sqlite3* db) {
    const std::size_t registered = RoutineRegistry::global().all().size();
    {
        std::lock_guard lock(hostsMutex());
        auto it = installedCounts().find(db);
        if (it == installedCounts().end() || it->second == registered) return;
    }
    installRoutines(db);
}

void RoutineBridge::install(sqlite3* db, RoutineContext* session) {
    bool hosted;
    {
        std::lock_guard lock(hostsMutex());
        hosted = hosts().count(db) > 0;
    }
    // A handle keeps the session it was first set up with: installing again (a plain handle's
    // functions on a connection's handle) must not take the connection's session away.
    if (!hosted) {
        auto host = std::make_unique<Host>(Host{db, session, nullptr});
        if (!session) {
            host->owned = std::make_unique<DetachedContext>(db);
            host->session = host->owned.get();
        }
        {
            std::lock_guard lock(hostsMutex());
            hosts()[db] = host.get();
        }
        // SQLite owns the entry from here, and drops it with the handle
        sqlite3_create_function_v2(db, "ctb_session", 0, SQLITE_UTF8, host.release(), sessionHolder,
                                   nullptr, nullptr, dropHost);
    }
    installRoutines(db);
}

void RoutineBridge::installRoutines(sqlite3* db) {
    const auto routines = RoutineRegistry::global().all();
    {
        std::lock_guard lock(hostsMutex());
        installedCounts()[db] = routines.size();
    }
    for (const RoutineDef* def : routines) {
        const std::string name = lowerAscii(def->name);
        if (def->kind == RoutineKind::TableFunction) {
            sqlite3_create_module_v2(db, name.c_str(), &kTableModule, const_cast<RoutineDef*>(def),
                                     nullptr);
        } else {
            const int flags = SQLITE_UTF8 | (def->deterministic ? SQLITE_DETERMINISTIC : 0);
            // SQLite owns the call's data from here, and drops it with the function
            auto call = std::make_unique<RoutineCall>(RoutineCall{def, &contextOf(db)});
            sqlite3_create_function_v2(db, name.c_str(), -1, flags, call.release(), callRoutine,
                                       nullptr, nullptr, dropRoutineCall);
        }
    }
}

}  // namespace engine::dialect
