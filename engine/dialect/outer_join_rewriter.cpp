#include "engine/dialect/outer_join_rewriter.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/database_error.h"
#include "engine/server_errors.h"

namespace engine::dialect {

namespace {

// Walks an expression without entering subqueries. With a list rather than by recursion: a long
// chain (a OR b OR ...) nests as deep as it is long.
void visit(Expr& root, const std::function<void(Expr&, int orDepth, int inDepth)>& f) {
    struct Pending {
        Expr* e;
        int orDepth;
        int inDepth;
    };
    std::vector<Pending> pending{{&root, 0, 0}};
    while (!pending.empty()) {
        const Pending p = pending.back();
        pending.pop_back();
        Expr& e = *p.e;
        f(e, p.orDepth, p.inDepth);
        const bool isOr = e.kind == Expr::Kind::Binary && e.op == "OR";
        const bool isIn = e.kind == Expr::Kind::InList || e.kind == Expr::Kind::InSelect;
        // pushed last to first, so that they are visited in the order they are written
        if (e.over) {
            for (auto o = e.over->order.rbegin(); o != e.over->order.rend(); ++o)
                pending.push_back({o->expr.get(), p.orDepth, p.inDepth});
            for (auto x = e.over->partition.rbegin(); x != e.over->partition.rend(); ++x)
                pending.push_back({x->get(), p.orDepth, p.inDepth});
        }
        if (e.elseExpr) pending.push_back({e.elseExpr.get(), p.orDepth, p.inDepth});
        if (e.operand) pending.push_back({e.operand.get(), p.orDepth, p.inDepth});
        for (auto a = e.args.rbegin(); a != e.args.rend(); ++a)
            if (*a)
                pending.push_back(
                    {a->get(), p.orDepth + (isOr ? 1 : 0), p.inDepth + (isIn ? 1 : 0)});
    }
}

bool hasMarker(Expr& e) {
    bool found = false;
    visit(e, [&](Expr& x, int, int) {
        found = found || (x.kind == Expr::Kind::Column && x.outerMarker);
    });
    return found;
}

TableRefPtr makeJoin(TableRefPtr left, TableRefPtr right, const char* type, ExprPtr on) {
    auto j = std::make_unique<TableRef>();
    j->kind = TableRef::Kind::Join;
    j->joinType = type;
    j->left = std::move(left);
    j->right = std::move(right);
    j->on = std::move(on);
    j->fromMarkers = true;
    return j;
}

}  // namespace

void OuterJoinRewriter::splitConjuncts(ExprPtr e, std::vector<ExprPtr>& out) {
    // left to right, with a list: a long AND chain nests as deep as it is long
    std::vector<ExprPtr> pending;
    if (e) pending.push_back(std::move(e));
    while (!pending.empty()) {
        ExprPtr x = std::move(pending.back());
        pending.pop_back();
        if (x->kind == Expr::Kind::Binary && x->op == "AND") {
            pending.push_back(std::move(x->args[1]));
            pending.push_back(std::move(x->args[0]));
            continue;
        }
        out.push_back(std::move(x));
    }
}

ExprPtr OuterJoinRewriter::joinConjuncts(std::vector<ExprPtr> conjuncts) {
    ExprPtr result;
    for (auto& c : conjuncts) {
        if (!result) {
            result = std::move(c);
            continue;
        }
        auto a = std::make_unique<Expr>();
        a->kind = Expr::Kind::Binary;
        a->op = "AND";
        a->args.push_back(std::move(result));
        a->args.push_back(std::move(c));
        result = std::move(a);
    }
    return result;
}

void OuterJoinRewriter::rewrite(QueryBlock& qb) {
    if (!qb.where || !hasMarker(*qb.where)) return;
    for (const auto& t : qb.from)
        if (t->kind == TableRef::Kind::Join)
            ServerErrors::raise(ServerError::OuterJoinWithAnsiJoin);

    std::vector<TableRef*> items;
    for (const auto& t : qb.from) items.push_back(t.get());
    auto indexOf = [&](const TableRef* t) {
        const auto it = std::find(items.begin(), items.end(), t);
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    };

    std::vector<ExprPtr> conjuncts;
    splitConjuncts(std::move(qb.where), conjuncts);
    std::vector<ExprPtr> remaining;
    std::map<int, std::vector<ExprPtr>> onConditions;  // outer table -> its conditions
    std::map<int, std::set<int>> preserved;            // outer table -> tables it joins to
    for (auto& c : conjuncts) {
        std::set<int> marked, unmarked;
        bool subquery = false;
        visit(*c, [&](Expr& x, int orDepth, int inDepth) {
            if (x.kind == Expr::Kind::Subquery || x.kind == Expr::Kind::Exists ||
                x.kind == Expr::Kind::InSelect)
                subquery = true;
            if (x.kind != Expr::Kind::Column && x.kind != Expr::Kind::Rowid) return;
            const int i = indexOf(x.source);
            if (x.outerMarker) {
                if (orDepth > 0 || inDepth > 0)
                    ServerErrors::raise(ServerError::OuterJoinUnderOrIn);
                if (i < 0) ServerErrors::raise(ServerError::OuterJoinOnCorrelation);
                marked.insert(i);
            } else if (i >= 0) {
                unmarked.insert(i);
            }
        });
        if (marked.empty()) {
            remaining.push_back(std::move(c));
            continue;
        }
        if (marked.size() > 1) ServerErrors::raise(ServerError::OneOuterJoinedTable);
        if (subquery) ServerErrors::raise(ServerError::OuterJoinToSubquery);
        const int outer = *marked.begin();
        unmarked.erase(outer);
        preserved[outer].insert(unmarked.begin(), unmarked.end());
        onConditions[outer].push_back(std::move(c));
    }

    // the order of the joins: every outer table after the tables it joins to
    const int n = static_cast<int>(items.size());
    for (const auto& [o, deps] : preserved)
        for (int d : deps)
            if (preserved.count(d) && preserved.at(d).count(o))
                ServerErrors::raise(ServerError::TwoTablesOuterJoined);
    std::vector<int> order;
    std::vector<int> state(static_cast<std::size_t>(n), 0);  // 0 new, 1 visiting, 2 placed
    std::function<void(int)> place = [&](int i) {
        if (state[static_cast<std::size_t>(i)] == 2) return;
        if (state[static_cast<std::size_t>(i)] == 1)
            ServerErrors::raise(ServerError::TwoTablesOuterJoined);
        state[static_cast<std::size_t>(i)] = 1;
        if (preserved.count(i))
            for (int d : preserved.at(i)) place(d);
        state[static_cast<std::size_t>(i)] = 2;
        order.push_back(i);
    };
    // inner tables first, in the written order, then the outer ones
    for (int i = 0; i < n; ++i)
        if (!onConditions.count(i)) place(i);
    for (int i = 0; i < n; ++i) place(i);

    std::vector<TableRefPtr> owned(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        owned[static_cast<std::size_t>(i)] = std::move(qb.from[static_cast<std::size_t>(i)]);
    TableRefPtr tree;
    for (int i : order) {
        TableRefPtr t = std::move(owned[static_cast<std::size_t>(i)]);
        if (!onConditions.count(i)) {
            tree = tree ? makeJoin(std::move(tree), std::move(t), "CROSS", nullptr) : std::move(t);
            continue;
        }
        ExprPtr on = joinConjuncts(std::move(onConditions[i]));
        if (!tree) {
            // nothing to preserve: the conditions only filter this table
            tree = std::move(t);
            remaining.push_back(std::move(on));
            continue;
        }
        tree = makeJoin(std::move(tree), std::move(t), "LEFT", std::move(on));
    }
    qb.from.clear();
    qb.from.push_back(std::move(tree));
    qb.where = joinConjuncts(std::move(remaining));
}

}  // namespace engine::dialect
