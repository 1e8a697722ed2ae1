#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver.h"
#include "engine/value.h"

struct sqlite3;

namespace engine {
class RoutineContext;
}

namespace engine::sqlite {

// What a `?` placeholder of a translated step takes: a parameter of the caller by name, or a
// value the translator fixed.
struct Binding {
    std::string paramName;  // in capitals; empty when `literal` is used
    Value literal;
};

struct TranslatedStep {
    std::string sql;                // SQLite SQL, placeholders `?N` numbered from 1
    std::vector<Binding> bindings;  // the binding of ?N at N - 1
    std::vector<ColumnInfo>
        columns;  // result columns as the server reports them; empty: ask SQLite
    // Bind by SQLite's own parameter names (`:name`) instead of `bindings` (pass-through).
    bool bindByName = false;
};

// A statement of the server's dialect as SQLite runs it: steps run in order, the last one may
// return rows.
struct TranslatedStatement {
    std::vector<TranslatedStep> steps;
    bool cacheable = true;  // false when it holds a secret (SET ROLE): never kept in a cache
};

// Turns the server's dialect into SQLite. Throws DatabaseError with a server-style message for
// what it cannot translate. The translator keeps its own cache by statement text (it knows when
// the catalog changed); the driver keeps prepared statements by translated text.
class StatementTranslator {
public:
    virtual ~StatementTranslator() = default;
    virtual std::shared_ptr<const TranslatedStatement> translate(std::string_view sql,
                                                                 sqlite3* db) = 0;
    // Registers the dialect's functions on a new connection. `session` is what server routines
    // called from its statements see of it; null for a plain handle (tests, tools), which gets
    // a session of its own.
    virtual void install(sqlite3* db, RoutineContext* session = nullptr) {
        (void)db;
        (void)session;
    }
};

// The translator the embedded driver uses; pass-through until one is installed.
void setStatementTranslator(std::shared_ptr<StatementTranslator> translator);
std::shared_ptr<StatementTranslator> statementTranslator();

}  // namespace engine::sqlite
