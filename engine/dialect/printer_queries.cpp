/*
 * Turns bound query trees into SQLite SELECT text. select() writes set-operator chains and passes
 * each branch through branch(), which wraps any branch that carries its own ordering, ROWNUM limit
 * or parentheses. block() prints one query block. It first marks the FROM subqueries whose
 * routine-valued columns the block reads more than once, so tableRef() can print them that way. It
 * may then move its FROM and WHERE into a numbered inner subquery, for a ROWNUM limit or for
 * nested aggregates. While such a wrapper is in place, substitutes_ maps each moved expression
 * node to the wrapper column that stands for it, and block() removes its entries before returning.
 */
#include "engine/dialect/expr_walk.h"
#include "engine/dialect/printer.h"
#include "engine/routine_registry.h"

namespace engine::dialect {

std::string Printer::select(const Select& s) {
    if (s.block) return block(*s.block, &s.orderBy);
    // a chain of set operators nests on its first branch as deep as it is long: walk down that
    // spine with a list, then write the branches in their order
    std::vector<const Select*> spine{&s};
    // Nodes without their own block, parentheses or ORDER BY continue the chain: for (A UNION B)
    // MINUS C the spine is MINUS, UNION, and the walk stops at the block A.
    for (const Select* x = s.left.get(); !x->block && !x->parenthesized && x->orderBy.empty();
         x = x->left.get())
        spine.push_back(x);
    std::string sql = branch(*spine.back()->left);
    // From the deepest node up, each node adds its operator and right branch, giving A UNION B
    // EXCEPT C.
    for (auto it = spine.rbegin(); it != spine.rend(); ++it)
        sql += " " + ((*it)->setOp == "MINUS" ? std::string("EXCEPT") : (*it)->setOp) + " " +
               branch(*(*it)->right);
    if (!s.orderBy.empty()) {
        sql += " ORDER BY ";
        for (std::size_t i = 0; i < s.orderBy.size(); ++i)
            sql += (i ? ", " : "") + orderItem(s.orderBy[i]);
    }
    return sql;
}

std::string Printer::branch(const Select& s) {
    // A block is written bare when it has no ORDER BY and no ROWNUM condition, and a chain is
    // written inline when it is neither parenthesized nor ordered. Anything else is wrapped in
    // SELECT * FROM (...) so its ordering and limit stay with that branch.
    if (s.block && s.orderBy.empty() && s.block->rownumConditions.empty())
        return block(*s.block, nullptr);
    if (!s.block && !s.parenthesized && s.orderBy.empty()) return select(s);
    return "SELECT * FROM (" + select(s) + ")";
}

std::string Printer::orderItem(const OrderItem& o) {
    // A reference to a select-list column prints that column's 1-based position.
    std::string r = o.expr->outputRef >= 0 ? std::to_string(o.expr->outputRef + 1) : expr(*o.expr);
    // nulls 1 means NULLS FIRST, and 0 means unspecified, where DESC puts nulls first and ASC puts
    // them last; any other value gives NULLS LAST. An item with outputRef 0, DESC and nulls 0
    // prints 1 DESC NULLS FIRST.
    const bool nullsFirst = o.nulls == 1 || (o.nulls == 0 && o.desc);
    return r + (o.desc ? " DESC" : " ASC") + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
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
    // Goes depth-first through args, operand and elseExpr, so f receives the nodes in stack order,
    // not source order.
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
bool Printer::computedOnce(const TableRef& t) const { return computedOnce_.count(&t) != 0; }

std::string Printer::block(const QueryBlock& qb, const std::vector<OrderItem>* orderBy) {
    // These marks must exist before tableRef() prints the FROM clause further down.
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
        // Counts this block's references to those columns of this subquery. An inner SELECT f(x)
        // AS v that is read as v in both the select list and WHERE counts 2, so the subquery is
        // marked.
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
    std::string limit = qb.rownumConditions.empty() ? "" : rowLimit(rownumLimit(qb));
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
        // References with the same source, kind and physical name share one inner column (c0, c1,
        // ...), and every reference node is mapped to that wrapper column.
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
                // The mapping is set only after the inner column text is printed, so the inner
                // select keeps the original reference.
                substitutes_[c] = quoteIdentifier(alias) + "." + quoteIdentifier(name);
            }
        // An inner select that reads no column still needs one, hence 1 AS "c". For example,
        // SELECT DISTINCT a FROM t with ROWNUM <= 5 reads "r1"."c0" from (SELECT a AS "c0" FROM t
        // plus the limit) AS "r1", and the limit is not applied again outside.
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
        // An aggregate whose first argument contains another aggregate is an outer one. That
        // argument becomes inner column n0, n1, ... and is not searched further, while every other
        // node pushes its children.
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
                // Substitutes from a ROWNUM wrapper are still set at this point, so the inner
                // aggregates read that wrapper's columns.
                inner += (inner.empty() ? "" : ", ") + expr(*arg) + " AS " + quoteIdentifier(name);
                substituted.push_back(arg);
                substitutes_[arg] = quoteIdentifier(alias) + "." + quoteIdentifier(name);
            }
        }
        // The inner select takes FROM, WHERE, GROUP BY and HAVING, and the outer query keeps no
        // grouping. MAX(COUNT(*)) ... GROUP BY g becomes MAX("g1"."n0") over (SELECT COUNT(*) AS
        // "n0" ... GROUP BY g) AS "g1".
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
            order += (i ? ", " : "") + orderItem((*orderBy)[i]);
        sql += " ORDER BY " + order;
    }
    // Substitutes are dropped only after the select list, grouping and ORDER BY have been printed,
    // so they apply to this block alone.
    for (const Expr* e : substituted) substitutes_.erase(e);
    // A ROWNUM limit that no wrapper took in ends the text.
    return sql + limit;
}

std::string Printer::tableRef(const TableRef& t) {
    switch (t.kind) {
        case TableRef::Kind::Table:
            return quoteIdentifier(t.physical) + " AS " + quoteIdentifier(t.sqlAlias);
        case TableRef::Kind::Dual:
            return "(SELECT 'X' AS \"DUMMY\") AS " + quoteIdentifier(t.sqlAlias);
        case TableRef::Kind::Subquery:
            // a routine's value is then computed once per row, not once per place that uses it
            return "(" + select(*t.select) + (computedOnce(t) ? computedApart() : "") + ") AS " +
                   quoteIdentifier(t.sqlAlias);
        case TableRef::Kind::TableFunction:
            return routineName(t.function->routine->name) + "(" + args(*t.function) + ") AS " +
                   quoteIdentifier(t.sqlAlias);
        case TableRef::Kind::Join: {
            std::string right = tableRef(*t.right);
            // A join on the right side is parenthesized so it stays one operand.
            if (t.right->kind == TableRef::Kind::Join) right = "(" + right + ")";
            if (t.joinType == "CROSS") return tableRef(*t.left) + ", " + right;
            // INNER prints as plain JOIN, and every other type keeps its own word, as in LEFT JOIN
            // ... ON.
            const std::string type = t.joinType == "INNER" ? "JOIN" : t.joinType + " JOIN";
            return tableRef(*t.left) + " " + type + " " + right + " ON " + expr(*t.on);
        }
    }
    return {};
}

}  // namespace engine::dialect
