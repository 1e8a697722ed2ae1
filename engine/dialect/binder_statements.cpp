#include <algorithm>

#include "engine/dialect/binder.h"
#include "engine/dialect/binder_internal.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/expr_walk.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"

namespace engine::dialect {

using namespace binding;

// One function per kind of statement that names tables: its target and what it writes.

void Binder::bindInsert(Statement& st) {
    bindTableItem(*st.table);
    if (st.table->kind == TableRef::Kind::Dual)
        ServerErrors::raise(ServerError::InsufficientPrivileges);
    st.table->sqlAlias = nextAlias();
    std::vector<std::string> listed;
    for (const auto& c : st.columns) {
        bool ok = false;
        for (const auto& tc : st.table->columns) ok = ok || tc.name == c.text;
        if (!ok) invalidIdentifier({c});
        listed.push_back(c.text);
    }
    refuseDuplicates(listed);
    Scope empty;
    for (auto& row : st.values) {
        for (auto& e : row) bindExpr(*e, empty);
        // a value the column's type cannot take (a number into a DATE column)
        for (std::size_t i = 0; i < row.size(); ++i) {
            const SourceColumn* target = nullptr;
            if (st.columns.empty() && i < st.table->columns.size()) target = &st.table->columns[i];
            for (const auto& tc : st.table->columns)
                if (i < st.columns.size() && tc.name == st.columns[i].text) target = &tc;
            if (target) checkConvertible(row[i]->type, target->type);
        }
    }
    if (st.select) bindSelect(*st.select, nullptr);
}

// The table an UPDATE or DELETE writes, as the scope of its expressions.
Binder::Scope Binder::bindWriteTarget(Statement& st) {
    bindTableItem(*st.table);
    if (st.table->kind == TableRef::Kind::Dual)
        ServerErrors::raise(ServerError::InsufficientPrivileges);
    st.table->sqlAlias = nextAlias();
    Scope scope;
    scope.items.push_back(st.table.get());
    return scope;
}

void Binder::bindUpdate(Statement& st) {
    Scope scope = bindWriteTarget(st);
    std::vector<std::string> assigned;
    for (auto& [name, e] : st.assignments) {
        const SourceColumn* target = nullptr;
        for (const auto& tc : st.table->columns)
            if (tc.name == name.text) target = &tc;
        if (!target) invalidIdentifier({name});
        assigned.push_back(name.text);
        bindExpr(*e, scope);
        checkConvertible(e->type, target->type);
    }
    refuseDuplicates(assigned);
    if (st.where) bindExpr(*st.where, scope);
}

void Binder::bindDelete(Statement& st) {
    Scope scope = bindWriteTarget(st);
    if (st.where) bindExpr(*st.where, scope);
}

void Binder::bindCreateTable(Statement& st) {
    if (catalog_.columns(physicalName(st.table->name))) ServerErrors::raise(ServerError::NameInUse);
    std::vector<std::string> defined;
    int primaryKeys = 0;
    for (const auto& c : st.columnDefs) {
        defined.push_back(c.name.text);
        primaryKeys += c.primaryKey ? 1 : 0;
    }
    refuseDuplicates(defined);
    for (const auto& k : st.constraints) {
        primaryKeys += k.kind == "PRIMARY KEY" ? 1 : 0;
        std::vector<std::string> keyColumns;
        for (const auto& n : k.columns) {
            if (std::find(defined.begin(), defined.end(), n.text) == defined.end())
                invalidIdentifier({n});
            keyColumns.push_back(n.text);
        }
        refuseDuplicates(keyColumns);
    }
    if (primaryKeys > 1) ServerErrors::raise(ServerError::OnePrimaryKey);
    for (auto& c : st.columnDefs) {
        if (c.defaultValue) {
            if (ExprWalk::find(*c.defaultValue, [](const Expr& x) { return x.select != nullptr; }))
                ServerErrors::raise(ServerError::SubqueryInDefault);
            Scope empty;
            bindExpr(*c.defaultValue, empty);
        }
    }
    // checks read the new table's own columns
    st.table->kind = TableRef::Kind::Table;
    st.table->physical = physicalName(st.table->name);
    st.table->sqlAlias = st.table->physical;
    for (const auto& c : st.columnDefs)
        st.table->columns.push_back(
            Catalog::declaredColumn(c.name.text, lower(c.name.text), c.typeName));
    for (auto& c : st.constraints) {
        if (!c.references.empty()) c.references = {Name{resolveReferenced(c.references, st), true}};
        if (c.check) {
            Scope scope;
            scope.items.push_back(st.table.get());
            bindExpr(*c.check, scope);
            refuseSessionDependence(*c.check);
        }
    }
    if (st.select) {
        bindSelect(*st.select, nullptr);
        // the new table's columns: named ones, each once
        const Select* leftmost = st.select.get();
        while (!leftmost->block) leftmost = leftmost->left.get();
        std::vector<std::string> names;
        for (const auto& item : leftmost->block->items)
            if (!item.hasAlias && item.expr->kind != Expr::Kind::Column)
                ServerErrors::raise(ServerError::ColumnAliasNeeded);
        for (const auto& c : st.select->output) names.push_back(c.name);
        refuseDuplicates(names);
    }
}

void Binder::bindCreateIndex(Statement& st) {
    bindTableItem(*st.table);
    if (st.table->kind == TableRef::Kind::Dual)
        ServerErrors::raise(ServerError::InsufficientPrivileges);
    if (catalog_.indexExists(physicalName(st.indexName)))
        ServerErrors::raise(ServerError::NameInUse);
    st.table->sqlAlias = "";
    {
        std::vector<std::string> indexed;
        for (const auto& item : st.indexColumns)
            if (item.expr->kind == Expr::Kind::Column && !item.expr->names.empty())
                indexed.push_back(item.expr->names.back().text);
        refuseDuplicates(indexed);
    }
    for (auto& item : st.indexColumns) {
        if (item.expr->kind != Expr::Kind::Column || item.expr->names.size() != 1)
            ServerErrors::raise(ServerError::InvalidIdentifier);
        Scope scope;
        scope.items.push_back(st.table.get());
        bindExpr(*item.expr, scope);
    }
}

void Binder::bindDropTable(Statement& st) {
    if (!catalog_.columns(physicalName(st.table->name)))
        ServerErrors::raise(ServerError::TableNotFound);
}

void Binder::bindDropIndex(Statement& st) {
    if (!catalog_.indexExists(physicalName(st.indexName)))
        ServerErrors::raise(ServerError::IndexNotFound);
}

// A routine call inside a block.
void Binder::bindCall(Statement& st) {
    std::string name;
    for (const auto& n : st.call->names) name += (name.empty() ? "" : ".") + n.text;
    const RoutineDef* def = RoutineRegistry::global().find(name);
    if (!def || def->kind == RoutineKind::TableFunction)
        ServerErrors::raise(ServerError::PlsUndeclaredAt, {st.call->op, name});
    Scope empty;
    bindFunction(*st.call, empty);
}

}  // namespace engine::dialect
