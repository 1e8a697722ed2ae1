#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/driver.h"
#include "engine/value.h"

namespace engine::postgres {

class PostgresConnection;

// What a `$N` placeholder of a translated step takes: a parameter of the caller by name, or a
// value the translator fixed.
struct Binding {
    std::string paramName;  // in capitals; empty when `literal` is used
    Value literal;
};

struct TranslatedStep {
    std::string sql;                // PostgreSQL SQL, placeholders `$N` numbered from 1
    std::vector<Binding> bindings;  // the binding of $N at N - 1
    // Result columns as the server reports them; empty, or a column of type Unknown: as
    // PostgreSQL describes it.
    std::vector<ColumnInfo> columns;
};

// A statement of the server's dialect as PostgreSQL runs it: steps run in order, the last one may
// return rows. The steps before the last run as one unit (all or nothing).
struct TranslatedStatement {
    std::vector<TranslatedStep> steps;
    bool cacheable = true;  // false when it holds a secret: never kept in a cache
};

// Turns the server's dialect into PostgreSQL's. Throws DatabaseError with a server-style message
// for what it cannot translate. `connection` is the connection the statement will run on, for
// what the translator must look up in the catalog (through its plain queries).
class StatementTranslator {
public:
    virtual ~StatementTranslator() = default;
    virtual std::shared_ptr<const TranslatedStatement> translate(
        std::string_view sql, PostgresConnection& connection) = 0;
    // Sets up a new connection (session settings, server functions it needs).
    virtual void install(PostgresConnection& connection) { (void)connection; }
};

// The translator the PostgreSQL driver uses; pass-through until one is installed: the statement
// goes to the server as it is, its `:name` parameters (outside literals, quoted names and
// comments) turned into `$N`.
void setStatementTranslator(std::shared_ptr<StatementTranslator> translator);
std::shared_ptr<StatementTranslator> statementTranslator();

// The pass-through's step for `sql`.
TranslatedStep passThroughStep(std::string_view sql);

}  // namespace engine::postgres
