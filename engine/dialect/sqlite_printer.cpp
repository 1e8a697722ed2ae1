#include "engine/dialect/sqlite_printer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "engine/database_error.h"
#include "engine/dialect/binder.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/expr_walk.h"
#include "engine/dialect/function_table.h"
#include "engine/dialect/sql_functions.h"
#include "engine/name_compare.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

std::string lower(std::string_view s) { return engine::lowerAscii(s); }
std::string upper(std::string_view s) { return engine::upperAscii(s); }

bool isComparison(const std::string& op) {
    return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// A format model that formats a date (as opposed to a number). Digit places (9, 0) make a
// number model, whatever else it holds (99MI is a number with a trailing sign).
bool isDateFormat(const Expr& fmt) {
    if (fmt.kind != Expr::Kind::String) return false;
    std::string f;
    bool quoted = false;
    for (char c : upper(fmt.op)) {
        if (c == '"') quoted = !quoted;
        if (!quoted) f += c;
    }
    if (f.find_first_of("09") != std::string::npos) return false;
    for (const char* t : {"YY", "MM", "DD", "HH", "MI", "SS", "MON", "DAY", "RR", "Q", "WW", "J",
                          "IW", "IY", "CC", "W", "D", "Y"})
        if (f.find(t) != std::string::npos) return true;
    return false;
}

const char* const kNoop = "PRAGMA ctb_no_operation";

}  // namespace

// a default column name may hold a NUL, which the shared quoting turns into a blank
std::string SqlitePrinter::quoteIdentifier(const std::string& s) {
    return engine::quoteIdentifier(s);
}

std::string SqlitePrinter::quoteString(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'') r += '\'';
        if (c == '\0') {
            // NUL cannot stand in SQLite's text: a char() call
            r += "' || char(0) || '";
            continue;
        }
        r += c;
    }
    return r + "'";
}

std::string SqlitePrinter::routineFunctionName(const std::string& qualifiedName) {
    return quoteIdentifier(lower(qualifiedName));
}

// ?N takes the N-th binding of the step, wherever the printer writes it (it may write the parts
// of an expression in any order, or one part twice).
std::string SqlitePrinter::placeholder(sqlite::Binding binding) {
    bindings_.push_back(std::move(binding));
    return "?" + std::to_string(bindings_.size());
}

void SqlitePrinter::addStep(sqlite::TranslatedStatement& out, std::string sql,
                            std::vector<ColumnInfo> columns) {
    sqlite::TranslatedStep step;
    step.sql = std::move(sql);
    step.bindings = std::move(bindings_);
    bindings_.clear();
    step.columns = std::move(columns);
    out.steps.push_back(std::move(step));
}

sqlite::TranslatedStatement SqlitePrinter::statement(const Statement& st) {
    sqlite::TranslatedStatement out;
    statementSteps(st, out, false);
    if (st.kind == Statement::Kind::SetRole || st.kind == Statement::Kind::Commit ||
        st.kind == Statement::Kind::Rollback)
        out.cacheable = false;
    return out;
}

void SqlitePrinter::statementSteps(const Statement& st, sqlite::TranslatedStatement& out,
                                   bool inBlock) {
    using K = Statement::Kind;
    switch (st.kind) {
        case K::Select: {
            std::string sql = select(*st.select);
            std::vector<ColumnInfo> cols;
            for (const auto& c : st.select->output)
                cols.push_back(ColumnInfo{c.name, Catalog::fieldType(c.type), c.param});
            addStep(out, std::move(sql), std::move(cols));
            return;
        }
        case K::Insert: {
            const TableRef& t = *st.table;
            std::vector<const SourceColumn*> targets;
            if (st.columns.empty()) {
                for (const auto& c : t.columns) targets.push_back(&c);
            } else {
                for (const auto& n : st.columns)
                    for (const auto& c : t.columns)
                        if (c.name == n.text) targets.push_back(&c);
            }
            if (st.select) {
                if (st.select->output.size() > targets.size())
                    ServerErrors::raise(ServerError::TooManyValues);
                if (st.select->output.size() < targets.size())
                    ServerErrors::raise(ServerError::NotEnoughValues);
                addStep(out, insertSelect(t.physical, targets, *st.select));
                return;
            }
            std::string sql = "INSERT INTO " + quoteIdentifier(t.physical) + " (";
            for (std::size_t i = 0; i < targets.size(); ++i)
                sql += (i ? ", " : "") + quoteIdentifier(targets[i]->physical);
            sql += ") ";
            const auto& row = st.values.front();
            if (row.size() > targets.size()) ServerErrors::raise(ServerError::TooManyValues);
            if (row.size() < targets.size()) ServerErrors::raise(ServerError::NotEnoughValues);
            sql += "VALUES (";
            for (std::size_t i = 0; i < row.size(); ++i)
                sql += (i ? ", " : "") + assigned(*row[i], *targets[i], t.physical);
            sql += ")";
            addStep(out, std::move(sql));
            return;
        }
        case K::Update: {
            const TableRef& t = *st.table;
            std::string sql = "UPDATE " + quoteIdentifier(t.physical) + " AS " +
                              quoteIdentifier(t.sqlAlias) + " SET ";
            bool first = true;
            for (const auto& [name, e] : st.assignments) {
                const SourceColumn* col = nullptr;
                for (const auto& c : t.columns)
                    if (c.name == name.text) col = &c;
                sql += (first ? "" : ", ") + quoteIdentifier(col->physical) + " = " +
                       assigned(*e, *col, t.physical);
                first = false;
            }
            if (st.where) sql += " WHERE " + expr(*st.where);
            addStep(out, std::move(sql));
            return;
        }
        case K::Delete: {
            const TableRef& t = *st.table;
            std::string sql =
                "DELETE FROM " + quoteIdentifier(t.physical) + " AS " + quoteIdentifier(t.sqlAlias);
            if (st.where) sql += " WHERE " + expr(*st.where);
            addStep(out, std::move(sql));
            return;
        }
        case K::CreateTable: {
            addStep(out, createTable(st));
            if (!st.select) return;
            // the rows go in as into any table of those columns
            std::vector<SourceColumn> columns;
            for (const auto& c : st.select->output)
                columns.push_back(
                    Catalog::declaredColumn(c.name, lower(c.name), declaredType(c.type)));
            std::vector<const SourceColumn*> targets;
            for (const auto& c : columns) targets.push_back(&c);
            addStep(out, insertSelect(Binder::physicalName(st.table->name), targets, *st.select));
            return;
        }
        case K::CreateIndex: {
            std::string sql = std::string("CREATE ") + (st.unique ? "UNIQUE " : "") + "INDEX " +
                              quoteIdentifier(Binder::physicalName(st.indexName)) + " ON " +
                              quoteIdentifier(st.table->physical) + " (";
            for (std::size_t i = 0; i < st.indexColumns.size(); ++i)
                sql += (i ? ", " : "") + quoteIdentifier(st.indexColumns[i].expr->physical) +
                       (st.indexColumns[i].desc ? " DESC" : "");
            addStep(out, sql + ")");
            return;
        }
        case K::DropTable:
            addStep(out, "DROP TABLE " + quoteIdentifier(Binder::physicalName(st.table->name)));
            return;
        case K::DropIndex:
            addStep(out, "DROP INDEX " + quoteIdentifier(Binder::physicalName(st.indexName)));
            return;
        case K::Block:
            for (const auto& s : st.body) statementSteps(*s, out, true);
            if (out.steps.empty() || !out.steps.back().columns.empty() ||
                out.steps.back().sql.rfind("SELECT", 0) == 0)
                addStep(out, kNoop);
            return;
        case K::Call: {
            const Expr& call = *st.call;
            if (!call.routine || call.routine->kind != RoutineKind::Procedure)
                ServerErrors::raise(ServerError::PlsNotProcedureAt,
                                    {call.op, call.names.back().text});
            addStep(out,
                    "SELECT " + routineFunctionName(call.routine->name) + "(" + args(call) + ")");
            return;
        }
        case K::Null:
            return;
        case K::SetRole: {
            const RoutineDef* def = RoutineRegistry::global().find("SYS.SET_ROLE");
            if (!def) ServerErrors::raise(ServerError::RoleNotFound, {st.role});
            const std::string role = placeholder(sqlite::Binding{"", Value::fromText(st.role)});
            const std::string password = placeholder(
                !st.passwordBind.empty()
                    ? sqlite::Binding{upper(st.passwordBind), Value()}
                    : sqlite::Binding{
                          "", st.password.empty() ? Value() : Value::fromText(st.password)});
            addStep(out, "SELECT " + routineFunctionName(def->name) + "(" + role + ", " + password +
                             ")");
            addStep(out, kNoop);
            return;
        }
        case K::Commit:
        case K::Rollback:
            if (sqlite3_get_autocommit(db_))
                addStep(out, kNoop);
            else
                addStep(out, st.kind == K::Commit ? "COMMIT" : "ROLLBACK");
            (void)inBlock;
            return;
    }
}

// The declared type of a column that a query's result column of type `t` creates.
std::string SqlitePrinter::declaredType(SqlType t) {
    switch (t) {
        case SqlType::Number:
            return "NUMBER";
        case SqlType::Date:
            return "DATE";
        case SqlType::Clob:
            return "CLOB";
        case SqlType::Blob:
            return "BLOB";
        default:
            return "VARCHAR2(4000)";
    }
}

// INSERT INTO table (columns) of a query's rows, each value converted and checked as a stored
// value is (see assigned()). The query's columns are renamed by position first: their own names
// may repeat.
std::string SqlitePrinter::insertSelect(const std::string& table,
                                        const std::vector<const SourceColumn*>& targets,
                                        const Select& rows) {
    TableRef source;
    source.sqlAlias = "ctb_rows";
    std::string with = "WITH " + quoteIdentifier(source.sqlAlias) + " (";
    std::string sql = "INSERT INTO " + quoteIdentifier(table) + " (";
    std::string values;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Expr value;
        value.kind = Expr::Kind::Column;
        value.source = &source;
        value.physical = "c" + std::to_string(i + 1);
        value.type = rows.output[i].type;
        with += (i ? ", " : "") + quoteIdentifier(value.physical);
        sql += (i ? ", " : "") + quoteIdentifier(targets[i]->physical);
        values += (i ? ", " : "") + assigned(value, *targets[i], table);
    }
    return with + ") AS (" + select(rows) + ") " + sql + ") SELECT " + values + " FROM " +
           quoteIdentifier(source.sqlAlias);
}

std::string SqlitePrinter::createTable(const Statement& st) {
    const std::string physical = Binder::physicalName(st.table->name);
    std::string sql = "CREATE TABLE " + quoteIdentifier(physical) + " (";
    bool first = true;
    if (st.select) {
        for (const auto& c : st.select->output) {
            sql +=
                (first ? "" : ", ") + quoteIdentifier(lower(c.name)) + " " + declaredType(c.type);
            first = false;
        }
        return sql + ")";
    }
    for (const auto& c : st.columnDefs) {
        sql += (first ? "" : ", ") + quoteIdentifier(lower(c.name.text)) + " " + c.typeName;
        first = false;
        if (c.primaryKey) sql += " PRIMARY KEY";
        if (c.notNull) sql += " NOT NULL";
        if (c.unique) sql += " UNIQUE";
        if (c.defaultValue) sql += " DEFAULT (" + expr(*c.defaultValue) + ")";
    }
    int unnamed = 0;
    for (const auto& k : st.constraints) {
        if (k.kind == "CHECK") {
            // the server names a constraint that was given no name; its messages name it
            const std::string name = k.name.text.empty()
                                         ? "sys_c_" + physical.substr(physical.rfind('.') + 1) +
                                               "_" + std::to_string(++unnamed)
                                         : lower(k.name.text);
            sql += ", CONSTRAINT " + quoteIdentifier(name) + " CHECK (" + expr(*k.check) + ")";
            continue;
        }
        auto list = [&](const std::vector<Name>& names) {
            std::string r = "(";
            for (std::size_t i = 0; i < names.size(); ++i)
                r += (i ? ", " : "") + quoteIdentifier(lower(names[i].text));
            return r + ")";
        };
        sql += ", ";
        if (!k.name.text.empty()) sql += "CONSTRAINT " + quoteIdentifier(lower(k.name.text)) + " ";
        sql += k.kind + " " + list(k.columns);
        if (k.kind == "FOREIGN KEY") {
            sql += " REFERENCES " + quoteIdentifier(k.references[0].text);
            if (!k.referencesColumns.empty()) sql += " " + list(k.referencesColumns);
            if (k.onDeleteCascade) sql += " ON DELETE CASCADE";
            if (k.onDeleteSetNull) sql += " ON DELETE SET NULL";
        }
    }
    if (!bindings_.empty()) ServerErrors::raise(ServerError::BindInDefinition);
    return sql + ")";
}

// ------------------------------------------------------------------ queries

std::string SqlitePrinter::select(const Select& s) {
    if (s.block) return block(*s.block, &s.orderBy);
    // a chain of set operators nests on its first branch as deep as it is long: walk down that
    // spine with a list, then write the branches in their order
    std::vector<const Select*> spine{&s};
    for (const Select* x = s.left.get(); !x->block && !x->parenthesized && x->orderBy.empty();
         x = x->left.get())
        spine.push_back(x);
    std::string sql = branch(*spine.back()->left);
    for (auto it = spine.rbegin(); it != spine.rend(); ++it)
        sql += " " + ((*it)->setOp == "MINUS" ? std::string("EXCEPT") : (*it)->setOp) + " " +
               branch(*(*it)->right);
    if (!s.orderBy.empty()) {
        sql += " ORDER BY ";
        for (std::size_t i = 0; i < s.orderBy.size(); ++i)
            sql += (i ? ", " : "") + orderItem(s.orderBy[i], nullptr);
    }
    return sql;
}

std::string SqlitePrinter::branch(const Select& s) {
    if (s.block && s.orderBy.empty() && s.block->rownumConditions.empty())
        return block(*s.block, nullptr);
    if (!s.block && !s.parenthesized && s.orderBy.empty()) return select(s);
    return "SELECT * FROM (" + select(s) + ")";
}

std::string SqlitePrinter::orderItem(const OrderItem& o, const QueryBlock* qb) {
    (void)qb;
    std::string r = o.expr->outputRef >= 0 ? std::to_string(o.expr->outputRef + 1) : expr(*o.expr);
    const bool nullsFirst = o.nulls == 1 || (o.nulls == 0 && o.desc);
    return r + (o.desc ? " DESC" : " ASC") + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
}

// The number of rows the block's ROWNUM conditions keep (the most the first of them to fail
// lets through).
std::string SqlitePrinter::rownumLimit(const QueryBlock& qb) {
    std::string r;
    for (const auto& [op, value] : qb.rownumConditions)
        r += (r.empty() ? "" : ", ") + std::string("ctb_rownum_limit(") + quoteString(op) + ", " +
             expr(*value) + ")";
    return qb.rownumConditions.size() > 1 ? "min(" + r + ")" : r;
}

namespace {

// Every expression of a query block (not those of its subqueries).
template <typename F>
void eachExpr(const QueryBlock& qb, const std::vector<OrderItem>* orderBy, F&& f) {
    std::vector<const Expr*> pending;
    for (const auto& item : qb.items)
        if (item.expr) pending.push_back(item.expr.get());
    if (qb.where) pending.push_back(qb.where.get());
    for (const auto& g : qb.groupBy) pending.push_back(g.get());
    if (qb.having) pending.push_back(qb.having.get());
    if (orderBy)
        for (const auto& o : *orderBy) pending.push_back(o.expr.get());
    while (!pending.empty()) {
        const Expr* e = pending.back();
        pending.pop_back();
        f(*e);
        for (const auto& a : e->args)
            if (a) pending.push_back(a.get());
        if (e->operand) pending.push_back(e->operand.get());
        if (e->elseExpr) pending.push_back(e->elseExpr.get());
    }
}

// Whether an expression calls a server routine.
bool callsRoutine(const Expr& root) {
    std::vector<const Expr*> pending{&root};
    while (!pending.empty()) {
        const Expr* e = pending.back();
        pending.pop_back();
        if (e->kind == Expr::Kind::Function && e->routine) return true;
        for (const auto& a : e->args)
            if (a) pending.push_back(a.get());
        if (e->operand) pending.push_back(e->operand.get());
        if (e->elseExpr) pending.push_back(e->elseExpr.get());
    }
    return false;
}

}  // namespace

// A subquery of the FROM clause whose routine-valued column the block uses more than once.
bool SqlitePrinter::computedOnce(const TableRef& t) const { return computedOnce_.count(&t) != 0; }

std::string SqlitePrinter::block(const QueryBlock& qb, const std::vector<OrderItem>* orderBy) {
    for (const auto& from : qb.from) {
        const TableRef& t = *from;
        if (t.kind != TableRef::Kind::Subquery || !t.select->block) continue;
        // a block limited by ROWNUM is kept apart already (its LIMIT ends in OFFSET 0)
        if (!t.select->block->rownumConditions.empty()) continue;
        std::vector<std::string> routineColumns;
        const QueryBlock& inner = *t.select->block;
        for (std::size_t i = 0; i < inner.items.size() && i < inner.output.size(); ++i)
            if (inner.items[i].expr && callsRoutine(*inner.items[i].expr))
                routineColumns.push_back(inner.output[i].physical);
        if (routineColumns.empty()) continue;
        int uses = 0;
        eachExpr(qb, orderBy, [&](const Expr& e) {
            if (e.kind == Expr::Kind::Column && e.source == &t)
                for (const auto& c : routineColumns) uses += e.physical == c ? 1 : 0;
        });
        if (uses > 1) computedOnce_.insert(&t);
    }
    // the rows the block reads
    std::string source = " FROM ";
    for (std::size_t i = 0; i < qb.from.size(); ++i)
        source += (i ? ", " : "") + tableRef(*qb.from[i]);
    if (qb.where) source += " WHERE " + expr(*qb.where);
    // OFFSET 0 keeps SQLite from merging a limited subquery into a sorted outer query, which
    // would sort before limiting
    std::string limit =
        qb.rownumConditions.empty() ? "" : " LIMIT " + rownumLimit(qb) + " OFFSET 0";
    const bool sorted = orderBy && !orderBy->empty();
    std::vector<const Expr*> perRow;  // what the select list, groups and order read
    for (const auto& i : qb.items) perRow.push_back(i.expr.get());
    for (const auto& g : qb.groupBy) perRow.push_back(g.get());
    if (qb.having) perRow.push_back(qb.having.get());
    if (orderBy)
        for (const auto& o : *orderBy)
            if (o.expr->outputRef < 0) perRow.push_back(o.expr.get());
    std::vector<const Expr*> substituted;
    if (!limit.empty() && (qb.grouped || qb.distinct || sorted)) {
        // ROWNUM numbers the rows as they are read, before they are grouped, made distinct or
        // sorted: keep the first ones (with the columns read later), then do the rest on them
        const std::string alias = "r" + std::to_string(++blockCounter_);
        const auto leaves = ExprWalk::leaves(qb);
        std::vector<std::pair<const Expr*, std::string>> columns;  // first reference, its name
        std::string inner;
        for (const Expr* root : perRow)
            for (const Expr* c : ExprWalk::columnsReading(*root, leaves)) {
                std::string name;
                for (const auto& [first, n] : columns)
                    if (first->source == c->source && first->kind == c->kind &&
                        first->physical == c->physical)
                        name = n;
                if (name.empty()) {
                    name = "c" + std::to_string(columns.size());
                    columns.emplace_back(c, name);
                    inner +=
                        (inner.empty() ? "" : ", ") + expr(*c) + " AS " + quoteIdentifier(name);
                }
                substituted.push_back(c);
                substitutes_[c] = quoteIdentifier(alias) + "." + quoteIdentifier(name);
            }
        source = " FROM (SELECT " + (inner.empty() ? std::string("1 AS \"c\"") : inner) + source +
                 limit + ") AS " + quoteIdentifier(alias);
        limit.clear();
    }
    std::string grouping;
    if (!qb.groupBy.empty()) {
        grouping += " GROUP BY ";
        for (std::size_t i = 0; i < qb.groupBy.size(); ++i) {
            // GROUP BY 1 groups by the constant 1, not by the first column as SQLite reads it
            const Expr& g = *qb.groupBy[i];
            grouping += (i ? ", " : "") +
                        (g.kind == Expr::Kind::Number ? "(" + expr(g) + " + 0)" : expr(g));
        }
    }
    if (qb.having) grouping += " HAVING " + expr(*qb.having);
    if (qb.nestedAggregates) {
        // MAX(COUNT(*)) ... GROUP BY g: the inner aggregates per group, then the outer ones over
        // the groups
        const std::string alias = "g" + std::to_string(++blockCounter_);
        std::string inner;
        int k = 0;
        for (const Expr* root : perRow) {
            std::vector<const Expr*> stack{root};
            while (!stack.empty()) {
                const Expr* e = stack.back();
                stack.pop_back();
                const bool outer = e->kind == Expr::Kind::Function && e->aggregate &&
                                   !e->args.empty() &&
                                   ExprWalk::find(*e->args[0], [](const Expr& x) {
                                       return x.kind == Expr::Kind::Function && x.aggregate;
                                   });
                if (!outer) {
                    ExprWalk::pushChildren(*e, stack);
                    continue;
                }
                const Expr* arg = e->args[0].get();
                const std::string name = "n" + std::to_string(k++);
                inner += (inner.empty() ? "" : ", ") + expr(*arg) + " AS " + quoteIdentifier(name);
                substituted.push_back(arg);
                substitutes_[arg] = quoteIdentifier(alias) + "." + quoteIdentifier(name);
            }
        }
        source = " FROM (SELECT " + inner + source + grouping + ") AS " + quoteIdentifier(alias);
        grouping.clear();
    }
    std::string sql = "SELECT ";
    if (qb.distinct) sql += "DISTINCT ";
    for (std::size_t i = 0; i < qb.items.size(); ++i) {
        const Expr& e = *qb.items[i].expr;
        sql += (i ? ", " : "") + expr(e) + " AS " + quoteIdentifier(qb.output[i].physical);
    }
    sql += source + grouping;
    if (sorted) {
        std::string order;
        for (std::size_t i = 0; i < orderBy->size(); ++i)
            order += (i ? ", " : "") + orderItem((*orderBy)[i], &qb);
        sql += " ORDER BY " + order;
    }
    for (const Expr* e : substituted) substitutes_.erase(e);
    return sql + limit;
}

std::string SqlitePrinter::tableRef(const TableRef& t) {
    switch (t.kind) {
        case TableRef::Kind::Table:
            return quoteIdentifier(t.physical) + " AS " + quoteIdentifier(t.sqlAlias);
        case TableRef::Kind::Dual:
            return "(SELECT 'X' AS \"DUMMY\") AS " + quoteIdentifier(t.sqlAlias);
        case TableRef::Kind::Subquery:
            // OFFSET 0 keeps SQLite from merging the subquery into the query that reads it: a
            // routine's value is then computed once per row, not once per place that uses it
            return "(" + select(*t.select) + (computedOnce(t) ? " LIMIT -1 OFFSET 0" : "") +
                   ") AS " + quoteIdentifier(t.sqlAlias);
        case TableRef::Kind::TableFunction:
            return routineFunctionName(t.function->routine->name) + "(" + args(*t.function) +
                   ") AS " + quoteIdentifier(t.sqlAlias);
        case TableRef::Kind::Join: {
            std::string right = tableRef(*t.right);
            if (t.right->kind == TableRef::Kind::Join) right = "(" + right + ")";
            if (t.joinType == "CROSS") return tableRef(*t.left) + ", " + right;
            const std::string type = t.joinType == "INNER" ? "JOIN" : t.joinType + " JOIN";
            return tableRef(*t.left) + " " + type + " " + right + " ON " + expr(*t.on);
        }
    }
    return {};
}

// ------------------------------------------------------------------ expressions

std::string SqlitePrinter::args(const Expr& e, std::size_t from) {
    std::string r;
    for (std::size_t i = from; i < e.args.size(); ++i)
        r += (i > from ? ", " : "") + expr(*e.args[i]);
    return r;
}

// An operand compared with a value of type `other`: the server converts text to a number or a
// date when the other side is one.
std::string SqlitePrinter::coerced(const Expr& e, SqlType other) {
    const bool convertible =
        e.type == SqlType::Text || (e.type == SqlType::Unknown && e.kind != Expr::Kind::Null);
    if (other == SqlType::Number && convertible) return "ctb_to_number(" + expr(e) + ")";
    if (other == SqlType::Date && convertible) return "ctb_as_date(" + expr(e) + ")";
    return expr(e);
}

// A value stored into a table column: converted as the server converts it, then checked
// against the column's declared size (NUMBER(p,s) rounds to s decimals and refuses more than
// p - s integer digits; VARCHAR2(n) refuses more than n characters).
std::string SqlitePrinter::assigned(const Expr& e, const SourceColumn& column,
                                    const std::string& table) {
    std::string v;
    const SqlType t = column.type;
    if (t == SqlType::Number && (e.type == SqlType::Text || e.kind == Expr::Kind::Bind))
        v = "ctb_to_number(" + expr(e) + ")";
    else if (t == SqlType::Date && (e.type == SqlType::Text || e.kind == Expr::Kind::Bind))
        v = "ctb_as_date(" + expr(e) + ")";
    else if ((t == SqlType::Text || t == SqlType::Clob) && e.type == SqlType::Number)
        v = "ctb_to_char(" + expr(e) + ")";
    else if ((t == SqlType::Text || t == SqlType::Clob) && e.type == SqlType::Date)
        v = "ctb_to_char_date(" + expr(e) + ")";
    else
        v = expr(e);
    if (e.kind == Expr::Kind::Null) return v;
    std::string name;
    std::size_t start = 0;
    const std::string full = table + "." + column.physical;
    while (start <= full.size()) {
        const auto dot = full.find('.', start);
        const std::string part =
            full.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        name += (name.empty() ? "" : ".") + std::string("\"") + upper(part) + "\"";
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (t == SqlType::Number && column.precision > 0)
        return "ctb_store_number(" + v + ", " + std::to_string(column.precision) + ", " +
               std::to_string(column.scale) + ")";
    if (t == SqlType::Text && column.length > 0)
        return std::string(column.blankPadded ? "ctb_store_char(" : "ctb_store_text(") + v + ", " +
               std::to_string(column.length) + ", " + quoteString(name) + ")";
    return v;
}

// A value converted to type `t` as the server converts it implicitly (text to a number or a
// date and back); values of unknown type (binds, nulls) are left as they come.
std::string SqlitePrinter::convertedTo(const Expr& x, SqlType t) {
    const bool text = x.type == SqlType::Text || x.type == SqlType::Clob;
    if (t == SqlType::Number && text) return "ctb_to_number(" + expr(x) + ")";
    if (t == SqlType::Date && text) return "ctb_as_date(" + expr(x) + ")";
    if ((t == SqlType::Text || t == SqlType::Clob) && x.type == SqlType::Number)
        return "ctb_to_char(" + expr(x) + ")";
    if ((t == SqlType::Text || t == SqlType::Clob) && x.type == SqlType::Date)
        return "ctb_to_char_date(" + expr(x) + ")";
    return expr(x);
}

// Text compared with blank-padded semantics: every operand is CHAR data, a text literal or USER
// (VARCHAR2 data or a bind on either side compares as it is).
bool SqlitePrinter::blankPadded(std::initializer_list<const Expr*> operands) {
    return blankPadded(std::vector<const Expr*>(operands));
}

bool SqlitePrinter::blankPadded(const std::vector<const Expr*>& operands) {
    for (const Expr* x : operands)
        if (!x->blankPadded || x->type != SqlType::Text) return false;
    return true;
}

std::string SqlitePrinter::numeric(const Expr& e) {
    if (e.type == SqlType::Text || e.kind == Expr::Kind::Bind)
        return "ctb_to_number(" + expr(e) + ")";
    return expr(e);
}

namespace {

// SQLite takes at most 127 arguments in a call, nests calls about thirty deep and expressions a
// thousand deep: long lists go in groups.
constexpr std::size_t kGroup = 100;
constexpr std::size_t kConditionGroup = 64;

// (a OP b OP ...) in groups of at most kConditionGroup, a group per level.
std::string groupedConditions(std::vector<std::string> parts, const std::string& op) {
    while (parts.size() > 1) {
        std::vector<std::string> groups;
        for (std::size_t i = 0; i < parts.size(); i += kConditionGroup) {
            std::string g = "(";
            for (std::size_t k = i; k < std::min(parts.size(), i + kConditionGroup); ++k)
                g += (k > i ? " " + op + " " : "") + parts[k];
            groups.push_back(g + ")");
        }
        parts = std::move(groups);
    }
    return parts.front();
}

// ctb_concat(a, b, ...) in groups (concatenation does not care how it is grouped).
std::string groupedConcat(std::vector<std::string> parts) {
    do {
        std::vector<std::string> groups;
        for (std::size_t i = 0; i < parts.size(); i += kGroup) {
            std::string g = "ctb_concat(";
            for (std::size_t k = i; k < std::min(parts.size(), i + kGroup); ++k)
                g += (k > i ? ", " : "") + parts[k];
            groups.push_back(g + ")");
        }
        parts = std::move(groups);
    } while (parts.size() > 1);
    return parts.front();
}

std::string chainCall(const std::string& ops, const std::vector<std::string>& terms,
                      std::size_t from, std::size_t to) {
    std::string r = "ctb_chain('" + ops.substr(from, to - from) + "'";
    for (std::size_t k = from; k < to; ++k) r += ", " + terms[k];
    return r + ")";
}

// terms[0] ops[1] terms[1] ops[2] ... left to right (ops[0] is the sign of terms[0]). Two terms
// are one call of ctb_add, ctb_sub, ctb_mul or ctb_div; more, one ctb_chain call per group.
// Sums of more than a group are added up group by group; products are carried from one group
// into the next.
std::string arithmeticChain(std::string ops, std::vector<std::string> terms) {
    if (terms.size() == 2) {
        const char* f = ops[1] == '+'   ? "ctb_add("
                        : ops[1] == '-' ? "ctb_sub("
                        : ops[1] == '*' ? "ctb_mul("
                                        : "ctb_div(";
        return f + terms[0] + ", " + terms[1] + ")";
    }
    if (ops[0] == '+' || ops[0] == '-') {
        while (terms.size() > kGroup) {
            std::string sums;
            std::vector<std::string> groups;
            for (std::size_t i = 0; i < terms.size(); i += kGroup) {
                groups.push_back(chainCall(ops, terms, i, std::min(terms.size(), i + kGroup)));
                sums += '+';
            }
            ops = std::move(sums);
            terms = std::move(groups);
        }
        return terms.size() == 1 ? terms.front() : chainCall(ops, terms, 0, terms.size());
    }
    std::string acc = chainCall(ops, terms, 0, std::min(terms.size(), kGroup));
    for (std::size_t i = kGroup; i < terms.size(); i += kGroup - 1) {
        const std::size_t to = std::min(terms.size(), i + kGroup - 1);
        std::vector<std::string> group{acc};
        group.insert(group.end(), terms.begin() + static_cast<std::ptrdiff_t>(i),
                     terms.begin() + static_cast<std::ptrdiff_t>(to));
        acc = chainCall("*" + ops.substr(i, to - i), group, 0, group.size());
    }
    return acc;
}

}  // namespace

// A binary operation. Chains of one level (a + b - c || d, a * b / c, a AND b AND c) nest on
// their first operand as deep as they are long; they are walked with a list and written as
// calls over the whole chain, so that neither this printer nor SQLite's parser goes as deep.
std::string SqlitePrinter::binary(const Expr& e) {
    using K = Expr::Kind;
    if (e.op == "AND" || e.op == "OR") {
        std::vector<const Expr*> parts;
        std::vector<const Expr*> pending{&e};
        while (!pending.empty()) {
            const Expr* x = pending.back();
            pending.pop_back();
            if (x->kind == K::Binary && x->op == e.op) {
                pending.push_back(x->args[1].get());
                pending.push_back(x->args[0].get());
            } else {
                parts.push_back(x);
            }
        }
        std::vector<std::string> texts;
        texts.reserve(parts.size());
        for (const Expr* p : parts) texts.push_back(expr(*p));
        return groupedConditions(std::move(texts), e.op);
    }
    const Expr& l = *e.args[0];
    const Expr& r = *e.args[1];
    if (isComparison(e.op))
        return "(" + coerced(l, r.type) + " " + e.op + " " + coerced(r, l.type) +
               (blankPadded({&l, &r}) ? " COLLATE ctb_padded)" : ")");
    const bool additive = e.op == "+" || e.op == "-" || e.op == "||";
    auto sameLevel = [&](const Expr& x) {
        if (x.kind != K::Binary) return false;
        return additive ? x.op == "+" || x.op == "-" || x.op == "||" : x.op == "*" || x.op == "/";
    };
    std::vector<const Expr*> spine{&e};
    while (sameLevel(*spine.back()->args[0])) spine.push_back(spine.back()->args[0].get());

    // bottom-up, a run of operators of one kind at a time
    struct Operand {
        std::string text;
        SqlType type;
        bool bind;
    };
    auto operand = [&](const Expr& x) { return Operand{expr(x), x.type, x.kind == K::Bind}; };
    auto asNumber = [](const Operand& o) {
        return o.type == SqlType::Text || o.bind ? "ctb_to_number(" + o.text + ")" : o.text;
    };
    auto asText = [](const Operand& o) {
        return o.type == SqlType::Date ? "ctb_to_char_date(" + o.text + ")" : o.text;
    };
    Operand acc = operand(*spine.back()->args[0]);
    std::size_t i = spine.size();
    while (i > 0) {
        if (spine[i - 1]->op == "||") {
            std::vector<std::string> parts{asText(acc)};
            for (; i > 0 && spine[i - 1]->op == "||"; --i)
                parts.push_back(asText(operand(*spine[i - 1]->args[1])));
            acc = Operand{groupedConcat(std::move(parts)), spine[i]->type, false};
            continue;
        }
        std::string ops(1, additive ? '+' : '*');
        std::vector<std::string> terms{asNumber(acc)};
        for (; i > 0 && spine[i - 1]->op != "||"; --i) {
            ops += spine[i - 1]->op;
            terms.push_back(asNumber(operand(*spine[i - 1]->args[1])));
        }
        std::string text = arithmeticChain(std::move(ops), std::move(terms));
        // a date moved by a number of days stays within the server's calendar
        if (spine[i]->type == SqlType::Date) text = "ctb_valid_date(" + text + ")";
        acc = Operand{std::move(text), spine[i]->type, false};
    }
    return acc.text;
}

std::string SqlitePrinter::window(const WindowSpec& w) {
    std::string r = " OVER (";
    if (!w.partition.empty()) {
        r += "PARTITION BY ";
        for (std::size_t i = 0; i < w.partition.size(); ++i)
            r += (i ? ", " : "") + expr(*w.partition[i]);
    }
    if (!w.order.empty()) {
        r += std::string(w.partition.empty() ? "" : " ") + "ORDER BY ";
        for (std::size_t i = 0; i < w.order.size(); ++i)
            r += (i ? ", " : "") + orderItem(w.order[i], nullptr);
    }
    if (!w.frame.empty()) r += " " + w.frame;
    return r + ")";
}

// A call of a server routine, or of a function of the dialect as the function table writes it.
std::string SqlitePrinter::function(const Expr& e) {
    if (e.routine) return routineFunctionName(e.routine->name) + "(" + args(e) + ")";
    if (!e.function) ServerErrors::raise(ServerError::InvalidStatement);
    const SqliteWriting& w = e.function->sqlite;
    switch (w.form) {
        case WriteForm::Call:
            return called(w.function ? w.function->name : w.name, e);
        case WriteForm::ByDate:
            return called(e.type == SqlType::Date ? w.dateFunction->name : w.function->name, e);
        case WriteForm::Custom:
            return w.custom(*this, e);
        case WriteForm::None:
            break;
    }
    ServerErrors::raise(ServerError::InternalError, {"no translation of " + e.names[0].text});
}

// name(args), with DISTINCT and the window of an aggregate or analytic call (the window written
// first, as every aggregate's).
std::string SqlitePrinter::called(const char* name, const Expr& e) {
    const std::string over = e.over ? window(*e.over) : "";
    return std::string(name) + "(" + (e.distinct ? "DISTINCT " : "") + args(e) + ")" + over;
}

std::string SqlitePrinter::writeNvl(SqlitePrinter& p, const Expr& e) {
    return "coalesce(" + p.expr(*e.args[0]) + ", " +
           p.coerced(*e.args[1],
                     e.args[0]->type == SqlType::Date ? SqlType::Date : SqlType::Unknown) +
           ")";
}

std::string SqlitePrinter::writeNvl2(SqlitePrinter& p, const Expr& e) {
    return "(CASE WHEN " + p.expr(*e.args[0]) + " IS NOT NULL THEN " + p.expr(*e.args[1]) +
           " ELSE " + p.expr(*e.args[2]) + " END)";
}

std::string SqlitePrinter::writeCoalesce(SqlitePrinter& p, const Expr& e) {
    return e.args.size() == 1 ? p.expr(*e.args[0]) : "coalesce(" + p.args(e) + ")";
}

std::string SqlitePrinter::writeDecode(SqlitePrinter& p, const Expr& e) {
    // the subject and every search value are compared as the type of the first search value
    const auto n = e.args.size();
    const Expr& subject = *e.args[0];
    const SqlType as = e.args[1]->type;
    auto converted = [&](const Expr& x) {
        if (x.kind == Expr::Kind::Null) return p.expr(x);
        if (as == SqlType::Number && x.type != SqlType::Number)
            return "ctb_to_number(" + p.expr(x) + ")";
        if (as == SqlType::Date && x.type != SqlType::Date) return "ctb_as_date(" + p.expr(x) + ")";
        if (as == SqlType::Text && x.type == SqlType::Number)
            return "ctb_to_char(" + p.expr(x) + ")";
        if (as == SqlType::Text && x.type == SqlType::Date)
            return "ctb_to_char_date(" + p.expr(x) + ")";
        return p.expr(x);
    };
    std::string r = "(CASE";
    std::size_t i = 1;
    for (; i + 1 < n; i += 2) {
        const Expr& search = *e.args[i];
        // the subject is written again in every branch (its placeholders with it)
        std::string cond = converted(subject);
        if (search.kind == Expr::Kind::Null)
            cond += " IS NULL";
        else
            cond += " IS " + converted(search);
        r += " WHEN " + cond + " THEN " + p.convertedTo(*e.args[i + 1], e.type);
    }
    if (i < n) r += " ELSE " + p.convertedTo(*e.args[i], e.type);
    return r + " END)";
}

std::string SqlitePrinter::writeToChar(SqlitePrinter& p, const Expr& e) {
    const SqliteWriting& w = e.function->sqlite;
    const bool date =
        e.args[0]->type == SqlType::Date || (e.args.size() == 2 && isDateFormat(*e.args[1]));
    return p.called(date ? w.dateFunction->name : w.function->name, e);
}

std::string SqlitePrinter::writeTrim(SqlitePrinter& p, const Expr& e) {
    const char* trim = e.function->sqlite.function->name;
    const auto n = e.args.size();
    if (n == 1 && e.op == "BOTH") return p.called(trim, e);
    return std::string(trim) + "(" + p.expr(*e.args[0]) + ", " +
           (n > 1 ? p.expr(*e.args[1]) : "' '") + ", " + quoteString(e.op.substr(0, 1)) + ")";
}

// every argument as the type of the first
std::string SqlitePrinter::greatestOrLeast(const char* name, const Expr& e) {
    if (e.args.size() == 1) return expr(*e.args[0]);
    std::string r = std::string(name) + "(";
    for (std::size_t i = 0; i < e.args.size(); ++i)
        r += (i ? ", " : "") + convertedTo(*e.args[i], e.args[0]->type);
    return r + ")";
}

std::string SqlitePrinter::writeGreatest(SqlitePrinter& p, const Expr& e) {
    return p.greatestOrLeast("max", e);
}

std::string SqlitePrinter::writeLeast(SqlitePrinter& p, const Expr& e) {
    return p.greatestOrLeast("min", e);
}

std::string SqlitePrinter::writeCast(SqlitePrinter& p, const Expr& e) {
    const std::string v = p.expr(*e.args[0]);
    if (e.type == SqlType::Number) return "ctb_to_number(" + v + ")";
    if (e.type == SqlType::Date) return "ctb_to_date(" + v + ")";
    return e.args[0]->type == SqlType::Date ? "ctb_to_char_date(" + v + ")"
                                            : "ctb_to_char(" + v + ")";
}

std::string SqlitePrinter::writeExtract(SqlitePrinter& p, const Expr& e) {
    return std::string(e.function->sqlite.function->name) + "(" + quoteString(e.args[0]->op) +
           ", " + p.expr(*e.args[1]) + ")";
}

// aggregates and analytic functions
std::string SqlitePrinter::writeSum(SqlitePrinter& p, const Expr& e) {
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    const std::string over = e.over ? p.window(*e.over) : "";
    return std::string(e.function->sqlite.function->name) + "(" + distinct + p.numeric(*e.args[0]) +
           ")" + over;
}

std::string SqlitePrinter::writeAvg(SqlitePrinter& p, const Expr& e) {
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    const std::string over = e.over ? p.window(*e.over) : "";
    return "ctb_num(avg(" + distinct + p.numeric(*e.args[0]) + ")" + over + ")";
}

std::string SqlitePrinter::writeCount(SqlitePrinter& p, const Expr& e) {
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    const std::string over = e.over ? p.window(*e.over) : "";
    return std::string("count(") + (e.starArg ? "*" : distinct + p.expr(*e.args[0])) + ")" + over;
}

std::string SqlitePrinter::writeNtile(SqlitePrinter& p, const Expr& e) {
    const std::string distinct = e.distinct ? "DISTINCT " : "";
    const std::string over = e.over ? p.window(*e.over) : "";
    return "ntile(" + std::string(e.function->sqlite.function->name) + "(" + p.expr(*e.args[0]) +
           "))" + over;
}

std::string SqlitePrinter::expr(const Expr& e) {
    using K = Expr::Kind;
    if (!substitutes_.empty())
        if (auto it = substitutes_.find(&e); it != substitutes_.end()) return it->second;
    switch (e.kind) {
        case K::Null:
            return "NULL";
        case K::Number:
            return e.op;
        case K::String:
            return quoteString(e.op);
        case K::Bind:
            return placeholder(sqlite::Binding{upper(e.op), Value()});
        case K::Column:
            return quoteIdentifier(e.source->sqlAlias) + "." + quoteIdentifier(e.physical);
        case K::Rowid:
            return quoteIdentifier(e.source->sqlAlias) + ".rowid";
        case K::Sysdate:
            return "ctb_sysdate()";
        case K::User:
            return "ctb_user()";
        case K::Rownum:
            return "row_number() OVER ()";
        case K::Function:
            return function(e);
        case K::Unary:
            if (e.op == "NOT") return "(NOT " + expr(*e.args[0]) + ")";
            if (e.op == "-") return "(- " + numeric(*e.args[0]) + ")";
            return numeric(*e.args[0]);
        case K::Binary:
            return binary(e);
        case K::Case: {
            std::string r = "(CASE";
            if (e.operand) r += " " + expr(*e.operand);
            for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
                if (e.operand)
                    r += " WHEN " + coerced(*e.args[i], e.operand->type);
                else
                    r += " WHEN " + expr(*e.args[i]);
                r += " THEN " + expr(*e.args[i + 1]);
            }
            if (e.elseExpr) r += " ELSE " + expr(*e.elseExpr);
            return r + " END)";
        }
        case K::Subquery: {
            // a single-row subquery: more than one row is the server's ORA-01427
            const std::string col = quoteIdentifier(e.select->output[0].physical);
            return "(SELECT ctb_one(" + col + ") FROM (" + select(*e.select) + "))";
        }
        case K::Exists:
            return std::string("(") + (e.negated ? "NOT " : "") + "EXISTS (" + select(*e.select) +
                   "))";
        case K::InList: {
            const Expr& l = *e.args[0];
            bool textToNumber = false;
            for (std::size_t i = 1; i < e.args.size(); ++i)
                textToNumber =
                    textToNumber || (l.type == SqlType::Text && e.args[i]->type == SqlType::Number);
            std::vector<const Expr*> operands;
            for (const auto& a : e.args) operands.push_back(a.get());
            std::string r = "(" + (textToNumber ? "ctb_to_number(" + expr(l) + ")" : expr(l)) +
                            (blankPadded(operands) ? " COLLATE ctb_padded" : "") +
                            (e.negated ? " NOT IN (" : " IN (");
            for (std::size_t i = 1; i < e.args.size(); ++i)
                r += (i > 1 ? ", " : "") + coerced(*e.args[i], l.type);
            return r + "))";
        }
        case K::InSelect: {
            const bool padded = e.args[0]->kind != K::Row && e.select->output.size() == 1 &&
                                e.select->output[0].blankPadded && e.args[0]->blankPadded &&
                                e.args[0]->type == SqlType::Text;
            return "(" + expr(*e.args[0]) + (padded ? " COLLATE ctb_padded" : "") +
                   (e.negated ? " NOT IN (" : " IN (") + select(*e.select) + "))";
        }
        case K::Row:
            return "(" + args(e) + ")";
        case K::Between: {
            const Expr& x = *e.args[0];
            SqlType t = x.type;
            if (t == SqlType::Unknown)
                t = e.args[1]->type != SqlType::Unknown ? e.args[1]->type : e.args[2]->type;
            const bool padded = blankPadded({&x, e.args[1].get(), e.args[2].get()});
            return "(" + coerced(x, t) + (padded ? " COLLATE ctb_padded" : "") +
                   (e.negated ? " NOT BETWEEN " : " BETWEEN ") + coerced(*e.args[1], t) + " AND " +
                   coerced(*e.args[2], t) + ")";
        }
        case K::Like: {
            const Expr& x = *e.args[0];
            std::string subject = x.type == SqlType::Number ? "ctb_to_char(" + expr(x) + ")"
                                  : x.type == SqlType::Date ? "ctb_to_char_date(" + expr(x) + ")"
                                                            : expr(x);
            std::string r =
                "(" + subject + (e.negated ? " NOT LIKE " : " LIKE ") + expr(*e.args[1]);
            if (e.args.size() == 3) r += " ESCAPE " + expr(*e.args[2]);
            return r + ")";
        }
        case K::IsNull:
            return "(" + expr(*e.args[0]) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
    }
    return "NULL";
}

}  // namespace engine::dialect
