#pragma once

#include <string>
#include <vector>

#include "engine/dialect/ast.h"
#include "engine/dialect/function_table.h"

namespace engine::dialect {

class Catalog;

// Resolves names of a parsed statement against the catalog and the routine registry, expands
// stars, types every expression as the server would, and runs the rewrites (outer-join markers
// into joins, ROWNUM limits).
//
// Table names: `schema.table` is the SQLite table "schema.table" (lower case). An unqualified
// name is looked up as written, then in the catalog's default schema. DUAL (also `schema.dual` when
// no such table exists) is a built-in one-row table. Unknown tables give ORA-00942, unknown columns
// and routines ORA-00904.
class Binder {
public:
    explicit Binder(Catalog& catalog) : catalog_(catalog) {}

    void bindStatement(Statement& st);
    // The physical table of a name, or empty for DUAL; throws ORA-00942 when there is none.
    std::string resolveTable(const std::vector<Name>& name);
    static std::string physicalName(const std::vector<Name>& name);
    static std::string quotedNames(const std::vector<Name>& name);  // "A"."B" as in messages

private:
    struct Scope {
        std::vector<TableRef*> items;
        Scope* parent = nullptr;
    };

    // statements: binder_statements.cpp
    void bindInsert(Statement& st);
    void bindUpdate(Statement& st);
    void bindDelete(Statement& st);
    Scope bindWriteTarget(Statement& st);
    void bindCreateTable(Statement& st);
    void bindCreateIndex(Statement& st);
    void bindDropTable(Statement& st);
    void bindDropIndex(Statement& st);
    void bindCall(Statement& st);

    // queries: binder_queries.cpp
    void bindSelect(Select& s, Scope* outer);
    void bindSetOperation(Select& s);  // a set operation whose branches are bound
    void bindBlock(QueryBlock& qb, std::vector<OrderItem>* orderBy, Scope* outer);
    void bindTableRef(TableRef& t, Scope* outer, std::vector<TableRef*>& leaves);
    void bindTableItem(TableRef& t);
    std::string resolveReferenced(const std::vector<Name>& name, const Statement& st);
    void extractRownum(QueryBlock& qb);
    void checkGrouping(QueryBlock& qb, const std::vector<OrderItem>* orderBy,
                       const std::vector<TableRef*>& leaves);

    // expressions: binder_expressions.cpp
    void bindExpr(Expr& e, Scope& scope);
    void bindColumn(Expr& e, Scope& scope);
    void bindFunction(Expr& e, Scope& scope);
    void bindBuiltin(const FunctionDef& f, Expr& e, int argumentCount);
    void bindRowid(Expr& e, Scope& scope);
    TableRef* findItem(const std::vector<Name>& qualifier, Scope& scope, bool& found);
    std::string nextAlias();

    Catalog& catalog_;
    int aliasCounter_ = 0;
    int markersAllowed_ = 0;  // 1 while binding the WHERE clause of the current block
};

}  // namespace engine::dialect
