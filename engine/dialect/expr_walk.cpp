/*
 * Walks syntax trees with explicit stacks instead of recursion. pushChildren lists the expressions
 * directly under one expression. The deep walk in the anonymous namespace extends this across
 * subqueries, both sides of a select and FROM items by keeping three stacks: selects, expressions
 * and table references. columnsReading seeds that walk with an expression or a select, then keeps
 * the column or ROWID references whose source is in a given list. leaves flattens a block's joins
 * into the items it reads rows from.
 */
#include "engine/dialect/expr_walk.h"

#include <algorithm>

namespace engine::dialect {

// Children are appended in the order arguments, operand, else part, partition, order; a
// stack-based caller pops them last-first. The expression's own subquery is left out here, so find
// stays inside one query block.
void ExprWalk::pushChildren(const Expr& e, std::vector<const Expr*>& out) {
    // Empty argument slots are skipped, so callers never dereference a null child.
    for (const auto& a : e.args)
        if (a) out.push_back(a.get());
    if (e.operand) out.push_back(e.operand.get());
    if (e.elseExpr) out.push_back(e.elseExpr.get());
    if (e.over) {
        for (const auto& p : e.over->partition) out.push_back(p.get());
        for (const auto& o : e.over->order) out.push_back(o.expr.get());
    }
}

namespace {

struct DeepWalk {
    std::vector<const Select*> selects;
    std::vector<const Expr*> exprs;
    std::vector<const TableRef*> tables;

    template <typename F>
    void run(F&& visit) {
        // Selects are drained first, then table references, and expressions only when both are
        // empty; the loop ends only when all three stacks are empty.
        while (!selects.empty() || !exprs.empty() || !tables.empty()) {
            if (!selects.empty()) {
                const Select* s = selects.back();
                selects.pop_back();
                if (s->left) selects.push_back(s->left.get());
                if (s->right) selects.push_back(s->right.get());
                for (const auto& o : s->orderBy) exprs.push_back(o.expr.get());
                if (const QueryBlock* qb = s->block.get()) {
                    for (const auto& i : qb->items)
                        if (i.expr) exprs.push_back(i.expr.get());
                    if (qb->where) exprs.push_back(qb->where.get());
                    for (const auto& g : qb->groupBy) exprs.push_back(g.get());
                    if (qb->having) exprs.push_back(qb->having.get());
                    // Only the second member of each rownum condition pair is an expression to
                    // walk.
                    for (const auto& c : qb->rownumConditions) exprs.push_back(c.second.get());
                    for (const auto& t : qb->from) tables.push_back(t.get());
                }
            } else if (!tables.empty()) {
                const TableRef* t = tables.back();
                tables.pop_back();
                if (t->select) selects.push_back(t->select.get());
                if (t->function) exprs.push_back(t->function.get());
                if (t->on) exprs.push_back(t->on.get());
                if (t->left) tables.push_back(t->left.get());
                if (t->right) tables.push_back(t->right.get());
            } else {
                const Expr* e = exprs.back();
                exprs.pop_back();
                // The callback sees a node before anything under it is pushed.
                visit(*e);
                // The subquery is entered here, which pushChildren leaves out; this is what lets
                // columnsReading reach every depth.
                if (e->select) selects.push_back(e->select.get());
                ExprWalk::pushChildren(*e, exprs);
            }
        }
    }
};

// Matching is by pointer identity with a linear search per column, so an empty `sources` always
// yields an empty result.
std::vector<const Expr*> collect(DeepWalk& walk, const std::vector<const TableRef*>& sources) {
    std::vector<const Expr*> found;
    walk.run([&](const Expr& e) {
        if ((e.kind == Expr::Kind::Column || e.kind == Expr::Kind::Rowid) &&
            std::find(sources.begin(), sources.end(), e.source) != sources.end())
            found.push_back(&e);
    });
    return found;
}

}  // namespace

std::vector<const Expr*> ExprWalk::columnsReading(const Expr& root,
                                                  const std::vector<const TableRef*>& sources) {
    DeepWalk walk;
    walk.exprs.push_back(&root);
    return collect(walk, sources);
}

std::vector<const Expr*> ExprWalk::columnsReading(const Select& root,
                                                  const std::vector<const TableRef*>& sources) {
    DeepWalk walk;
    walk.selects.push_back(&root);
    return collect(walk, sources);
}

// The FROM items go on the stack in reverse, and a join pushes right before left, so leaves come
// out left to right: FROM a JOIN b, c gives a, b, c.
std::vector<const TableRef*> ExprWalk::leaves(const QueryBlock& qb) {
    std::vector<const TableRef*> out;
    std::vector<const TableRef*> stack;
    for (auto it = qb.from.rbegin(); it != qb.from.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const TableRef* t = stack.back();
        stack.pop_back();
        if (t->kind == TableRef::Kind::Join) {
            stack.push_back(t->right.get());
            stack.push_back(t->left.get());
        } else {
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine::dialect
