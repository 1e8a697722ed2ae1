/*
 * Binds SELECT statements. It resolves each query block's FROM items, names and types, expands
 * stars and builds the result columns. It also checks set operations, ORDER BY, ROWNUM and the
 * aggregate rules, raising the server's errors when any of these fail. bindSelect walks a chain of
 * set operators: it binds each branch's block with bindBlock, then combines the outputs pairwise
 * with bindSetOperation. bindBlock binds, in order, the FROM items (through bindTableRef), join
 * conditions, WHERE, the select list, GROUP BY, HAVING and ORDER BY, then hands the block to the
 * outer join rewriter, extractRownum and checkGrouping. The member markersAllowed_ is saved on
 * entry to each block, set to 1 only while WHERE is bound, and restored at the end of the block.
 */
#include <cmath>
#include <cstdlib>

#include "engine/dialect/binder.h"
#include "engine/dialect/binder_internal.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/expr_walk.h"
#include "engine/dialect/function_table.h"
#include "engine/dialect/outer_join_rewriter.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"

namespace engine::dialect {

using namespace binding;

// ------------------------------------------------------------------ queries

void Binder::bindSelect(Select& top, Scope* outer) {
    // A chain of set operators nests on its first branch as deep as it is long: walk down that
    // spine with a list, then bind the branches bottom-up.
    std::vector<Select*> spine{&top};
    while (!spine.back()->block) spine.push_back(spine.back()->left.get());
    // The deepest node of the spine is the only one holding a block. For (A UNION B) MINUS C the
    // spine is [top, A UNION B, A]: A is bound first, then B and the UNION, then C and the MINUS,
    // so each left output exists before it is compared.
    Select& first = *spine.back();
    // For a plain SELECT the spine has one element, so this binds the whole statement with its own
    // ORDER BY and the loop below does nothing.
    bindBlock(*first.block, &first.orderBy, outer);
    first.output = first.block->output;
    spine.pop_back();
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
        // The right branch recurses with the same outer scope, so a parenthesised chain on the
        // right gets its own spine walk.
        bindSelect(*(*it)->right, outer);
        bindSetOperation(**it);
    }
}

// Result columns take the left branch's names; only their count, types and bind parameters are
// reconciled with the right branch.
void Binder::bindSetOperation(Select& s) {
    if (s.left->output.size() != s.right->output.size())
        ServerErrors::raise(ServerError::ResultColumnCount);
    s.output = s.left->output;
    for (std::size_t i = 0; i < s.output.size(); ++i) {
        // A column keeps its bind parameter only when both branches carry the same one in that
        // position.
        if (s.output[i].param != s.right->output[i].param) s.output[i].param.clear();
        SqlType& t = s.output[i].type;
        const SqlType r = s.right->output[i].type;
        // An untyped column on the left takes the right's type, e.g. SELECT NULL … UNION SELECT 1
        // … gives Number. An untyped right keeps the left's type, and Text and Clob may pair with
        // each other; any other mismatch raises ResultColumnType.
        if (t == SqlType::Unknown)
            t = r;
        else if (r != SqlType::Unknown && r != t && !(t == SqlType::Text && r == SqlType::Clob) &&
                 !(t == SqlType::Clob && r == SqlType::Text))
            ServerErrors::raise(ServerError::ResultColumnType);
    }
    // ORDER BY of a set operation may only name result columns, by position or by name; any other
    // kind of expression falls through to the OrderByItemNumber error.
    for (auto& item : s.orderBy) {
        Expr& e = *item.expr;
        if (e.kind == Expr::Kind::Number) {
            // With three result columns, ORDER BY 2 gives outputRef 1; ORDER BY 0 or 4 raises.
            const long n = std::strtol(e.op.c_str(), nullptr, 10);
            if (n < 1 || n > static_cast<long>(s.output.size()))
                ServerErrors::raise(ServerError::OrderByItemNumber);
            e.outputRef = static_cast<int>(n - 1);
            continue;
        }
        if (e.kind == Expr::Kind::Column) {
            // Only the last part of a qualified name is compared, and exactly as stored, with the
            // result column names.
            const Name& last = e.names.back();
            for (std::size_t i = 0; i < s.output.size(); ++i)
                if (s.output[i].name == last.text) {
                    e.outputRef = static_cast<int>(i);
                    break;
                }
            if (e.outputRef >= 0) continue;
            invalidIdentifier(e.names);
        }
        ServerErrors::raise(ServerError::OrderByItemNumber);
    }
}

// Appends the non-join items to leaves depth-first, left before right; that order is the FROM
// order used later for * expansion. Each leaf gets a fresh alias from nextAlias.
void Binder::bindTableRef(TableRef& t, Scope* outer, std::vector<TableRef*>& leaves) {
    (void)outer;
    switch (t.kind) {
        case TableRef::Kind::Table:
        case TableRef::Kind::Dual:
            bindTableItem(t);
            t.sqlAlias = nextAlias();
            leaves.push_back(&t);
            break;
        case TableRef::Kind::Subquery:
            // An inline view is bound with no enclosing scope, so it cannot read columns of the
            // block that contains it.
            bindSelect(*t.select, nullptr);
            t.columns = t.select->output;
            t.sqlAlias = nextAlias();
            leaves.push_back(&t);
            break;
        case TableRef::Kind::TableFunction: {
            Expr& call = *t.function;
            const RoutineDef* def = RoutineRegistry::global().find(joined(call.names));
            // The routine is looked up by its joined name; a missing routine or one that is not a
            // table function reports the call's name as an invalid identifier.
            if (!def || def->kind != RoutineKind::TableFunction) invalidIdentifier(call.names);
            const int n = static_cast<int>(call.args.size());
            // The error names only the last part of the routine's name.
            if (n < def->minArgs || n > def->maxArgs)
                ServerErrors::raise(ServerError::PlsWrongArguments, {call.names.back().text});
            call.routine = def;
            t.physical = upper(def->name);
            t.columns.clear();
            // The function's columns get the upper-case name as their visible name and the
            // lower-case one as their physical name. The arguments are bound later in bindBlock,
            // once every item of the block is known.
            for (const auto& c : def->columns)
                t.columns.push_back(
                    SourceColumn{upper(c.name), lower(c.name), Catalog::typeOfField(c.type)});
            t.sqlAlias = nextAlias();
            leaves.push_back(&t);
            break;
        }
        case TableRef::Kind::Join:
            bindTableRef(*t.left, outer, leaves);
            bindTableRef(*t.right, outer, leaves);
            break;
    }
}

void Binder::bindBlock(QueryBlock& qb, std::vector<OrderItem>* orderBy, Scope* outer) {
    Scope scope;
    scope.parent = outer;
    // Markers are refused while FROM is bound; the caller's setting is restored at the end of the
    // block.
    const int savedMarkers = markersAllowed_;
    markersAllowed_ = 0;
    // Every FROM item is bound before any condition, so an ON condition or a function argument can
    // name any item of the block.
    for (auto& t : qb.from) bindTableRef(*t, outer, scope.items);
    // table function arguments and ON conditions see the block's items
    std::vector<TableRef*> joins;
    // An explicit stack visits every node of each join tree.
    std::vector<TableRef*> stack;
    for (auto& t : qb.from) stack.push_back(t.get());
    while (!stack.empty()) {
        TableRef* t = stack.back();
        stack.pop_back();
        if (t->kind == TableRef::Kind::Join) {
            stack.push_back(t->left.get());
            stack.push_back(t->right.get());
            if (t->on) bindExpr(*t->on, scope);
            // USING (a, b) becomes (left.a = right.a) AND (left.b = right.b), built left-deep by
            // wrapping the previous condition in a new AND.
            if (!t->usingColumns.empty()) {
                // USING (c): the join condition left.c = right.c
                ExprPtr cond;
                for (const auto& c : t->usingColumns) {
                    auto l = std::make_unique<Expr>();
                    l->kind = Expr::Kind::Column;
                    l->names = {c};
                    // The left column is resolved only among the leaves of the left subtree, in a
                    // scope without parent, so a name from another branch or an enclosing block is
                    // not found here.
                    Scope leftScope;
                    std::vector<TableRef*> lv;
                    std::vector<TableRef*> st2{t->left.get()};
                    while (!st2.empty()) {
                        TableRef* x = st2.back();
                        st2.pop_back();
                        if (x->kind == TableRef::Kind::Join) {
                            st2.push_back(x->left.get());
                            st2.push_back(x->right.get());
                        } else {
                            leftScope.items.push_back(x);
                        }
                    }
                    bindExpr(*l, leftScope);
                    auto r = std::make_unique<Expr>();
                    r->kind = Expr::Kind::Column;
                    r->names = {c};
                    Scope rightScope;
                    rightScope.items.push_back(t->right.get());
                    bindExpr(*r, rightScope);
                    auto eq = std::make_unique<Expr>();
                    eq->kind = Expr::Kind::Binary;
                    eq->op = "=";
                    eq->args.push_back(std::move(l));
                    eq->args.push_back(std::move(r));
                    if (!cond) {
                        cond = std::move(eq);
                    } else {
                        auto a = std::make_unique<Expr>();
                        a->kind = Expr::Kind::Binary;
                        a->op = "AND";
                        a->args.push_back(std::move(cond));
                        a->args.push_back(std::move(eq));
                        cond = std::move(a);
                    }
                }
                // After this the join looks like an ON join to the later passes (outer join
                // rewrite, grouping checks).
                t->on = std::move(cond);
                t->usingColumns.clear();
            }
        } else if (t->kind == TableRef::Kind::TableFunction) {
            for (auto& a : t->function->args) bindExpr(*a, scope);
        }
    }
    if (qb.where) {
        // WHERE is the only part of the block bound with markers allowed.
        markersAllowed_ = 1;
        bindExpr(*qb.where, scope);
        markersAllowed_ = 0;
    }
    // select list, with stars expanded
    std::vector<SelectItem> items;
    for (auto& item : qb.items) {
        if (!item.star) {
            bindExpr(*item.expr, scope);
            items.push_back(std::move(item));
            continue;
        }
        std::vector<TableRef*> sources;
        // An unqualified * expands every leaf in FROM order.
        if (item.starQualifier.empty()) {
            sources = scope.items;
        } else {
            bool found = false;
            TableRef* t = findItem(item.starQualifier, scope, found);
            if (!t) invalidIdentifier(item.starQualifier);
            sources.push_back(t);
        }
        for (TableRef* t : sources) {
            // A star over an inline view whose columns repeat a name raises AmbiguousColumn rather
            // than yielding two equal names.
            if (t->kind == TableRef::Kind::Subquery)  // * of an inline view names each column
                for (std::size_t i = 0; i < t->columns.size(); ++i)
                    for (std::size_t j = i + 1; j < t->columns.size(); ++j)
                        if (t->columns[i].name == t->columns[j].name)
                            ServerErrors::raise(ServerError::AmbiguousColumn);
            for (const auto& c : t->columns) {
                SelectItem x;
                x.expr = std::make_unique<Expr>();
                x.expr->kind = Expr::Kind::Column;
                // The generated column is given its source, physical name and type directly and is
                // not passed through bindExpr.
                x.expr->names = {Name{c.name, true}};
                x.expr->source = t;
                x.expr->physical = c.physical;
                x.expr->type = c.type;
                x.expr->blankPadded = c.blankPadded;
                x.text = c.name;
                items.push_back(std::move(x));
            }
        }
    }
    qb.items = std::move(items);
    // GROUP BY and HAVING are bound after the select list, against the same scope.
    for (auto& g : qb.groupBy) bindExpr(*g, scope);
    if (qb.having) bindExpr(*qb.having, scope);
    // result columns
    qb.output.clear();
    // Naming order: alias, last part of a column name, ROWID, else the server's default name from
    // the item's text (e.g. sal + 1 gives SAL+1).
    for (auto& item : qb.items) {
        SourceColumn c;
        if (item.hasAlias)
            c.name = item.alias.text;
        else if (item.expr->kind == Expr::Kind::Column)
            c.name = item.expr->names.back().text;
        else if (item.expr->kind == Expr::Kind::Rowid)
            c.name = "ROWID";
        else
            c.name = defaultColumnName(item.text);
        c.physical = c.name;
        c.type = item.expr->type;
        c.blankPadded = item.expr->blankPadded;
        // The bind parameter is recorded so bindSetOperation can keep it when both branches share
        // it.
        if (item.expr->kind == Expr::Kind::Bind) c.param = item.expr->op;
        qb.output.push_back(std::move(c));
    }
    if (orderBy) {
        for (auto& o : *orderBy) {
            Expr& e = *o.expr;
            // Same positional rule as for set operations, checked against this block's output.
            if (e.kind == Expr::Kind::Number) {
                const long n = std::strtol(e.op.c_str(), nullptr, 10);
                if (n < 1 || n > static_cast<long>(qb.output.size()))
                    ServerErrors::raise(ServerError::OrderByItemNumber);
                e.outputRef = static_cast<int>(n - 1);
                continue;
            }
            // A single name matches a result column only through an alias. SELECT a AS x … ORDER
            // BY x refers to output 0, while ORDER BY a falls through and is bound as an ordinary
            // column.
            if (e.kind == Expr::Kind::Column && e.names.size() == 1) {
                for (std::size_t i = 0; i < qb.output.size(); ++i)
                    if (qb.items[i].hasAlias && qb.output[i].name == e.names[0].text) {
                        e.outputRef = static_cast<int>(i);
                        break;
                    }
                if (e.outputRef >= 0) continue;
            }
            bindExpr(e, scope);
        }
    }
    // extractRownum works on the WHERE as left by the outer join rewrite. checkGrouping then sees
    // the remaining WHERE and the extracted ROWNUM values.
    OuterJoinRewriter::rewrite(qb);
    extractRownum(qb);
    checkGrouping(qb, orderBy, scope.items);
    markersAllowed_ = savedMarkers;
}

namespace {

bool isAggregate(const Expr& e) { return e.kind == Expr::Kind::Function && e.aggregate; }
bool isAnalytic(const Expr& e) { return e.kind == Expr::Kind::Function && e.over != nullptr; }

// An aggregate with an aggregate in its arguments: MAX(COUNT(*)).
bool isOuterAggregate(const Expr& e) {
    // Only a direct aggregate counts as outer; MAX(COUNT(*)) qualifies, COUNT(*) + 1 does not.
    if (!isAggregate(e)) return false;
    for (const auto& a : e.args)
        if (a && ExprWalk::find(*a, isAggregate)) return true;
    return false;
}

// A value that does not change from row to row of the block: no column, pseudocolumn,
// subquery, aggregate or analytic function.
bool isRowIndependent(const Expr& e) {
    using K = Expr::Kind;
    return !ExprWalk::find(e, [](const Expr& x) {
        return x.kind == K::Column || x.kind == K::Rowid || x.kind == K::Rownum ||
               x.kind == K::Subquery || x.kind == K::Exists || x.kind == K::InSelect ||
               isAggregate(x) || isAnalytic(x);
    });
}

// The same expression, as the server matches a select-list expression with a GROUP BY one.
bool sameExpr(const Expr& a, const Expr& b) {
    // Walks both trees in step with a stack of pairs; a null child must be matched by a null
    // child.
    std::vector<std::pair<const Expr*, const Expr*>> stack{{&a, &b}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        if (!x || !y) {
            if (x != y) return false;
            continue;
        }
        // An analytic function or anything holding a subquery never matches, not even itself.
        if (x->kind != y->kind || x->op != y->op || x->args.size() != y->args.size() ||
            x->distinct != y->distinct || x->starArg != y->starArg || x->negated != y->negated ||
            x->over || y->over || x->select || y->select)
            return false;
        if (x->kind == Expr::Kind::Column || x->kind == Expr::Kind::Rowid) {
            // Columns match by resolved source and physical name, not by spelling, so e.sal and
            // sal can match once bound.
            if (x->source != y->source || x->physical != y->physical) return false;
            continue;
        }
        if (x->kind == Expr::Kind::Function) {
            if (x->names.size() != y->names.size()) return false;
            for (std::size_t i = 0; i < x->names.size(); ++i)
                if (x->names[i].text != y->names[i].text) return false;
        }
        for (std::size_t i = 0; i < x->args.size(); ++i)
            stack.emplace_back(x->args[i].get(), y->args[i].get());
        stack.emplace_back(x->operand.get(), y->operand.get());
        stack.emplace_back(x->elseExpr.get(), y->elseExpr.get());
    }
    return true;
}

}  // namespace

// ROWNUM numbers the rows that pass the other conditions, in the order they come: a condition
// on it keeps the rows up to the first number for which it is false (ROWNUM > 1 keeps none).
// Conditions comparing ROWNUM with a value free of columns become the block's row limit.
void Binder::extractRownum(QueryBlock& qb) {
    // Without WHERE there is nothing to extract.
    if (!qb.where) return;
    std::vector<ExprPtr> conjuncts;
    // The WHERE is split into its AND-ed conjuncts; only top-level conjuncts can become row
    // limits.
    OuterJoinRewriter::splitConjuncts(std::move(qb.where), conjuncts);
    std::vector<ExprPtr> kept;
    for (auto& c : conjuncts) {
        // Computed before the kind test because the BETWEEN case below also uses it.
        const bool rownumLeft = c->args.size() >= 2 && c->args[0]->kind == Expr::Kind::Rownum;
        if (c->kind == Expr::Kind::Binary && c->args.size() == 2 &&
            (c->op == "=" || c->op == "<>" || c->op == "<" || c->op == "<=" || c->op == ">" ||
             c->op == ">=")) {
            const bool rownumRight = c->args[1]->kind == Expr::Kind::Rownum;
            // Exactly one side must be ROWNUM and the other row-independent. 5 >= ROWNUM is stored
            // as ("<=", 5); = and <> need no flip.
            if (rownumLeft != rownumRight && isRowIndependent(*c->args[rownumLeft ? 1 : 0])) {
                std::string op = c->op;
                if (rownumRight) {  // n < ROWNUM is ROWNUM > n
                    static const char* const flipped[][2] = {
                        {"<", ">"}, {"<=", ">="}, {">", "<"}, {">=", "<="}};
                    for (const auto& f : flipped)
                        if (op == f[0]) {
                            op = f[1];
                            break;
                        }
                }
                qb.rownumConditions.emplace_back(op, std::move(c->args[rownumLeft ? 1 : 0]));
                continue;
            }
        }
        // ROWNUM BETWEEN 1 AND 10 becomes the two limits >= 1 and <= 10; NOT BETWEEN is not
        // extracted.
        if (c->kind == Expr::Kind::Between && !c->negated && rownumLeft &&
            isRowIndependent(*c->args[1]) && isRowIndependent(*c->args[2])) {
            qb.rownumConditions.emplace_back(">=", std::move(c->args[1]));
            qb.rownumConditions.emplace_back("<=", std::move(c->args[2]));
            continue;
        }
        // Any other use of ROWNUM, such as inside an OR or compared with a column, raises an
        // internal error rather than being evaluated per row.
        if (ExprWalk::find(*c, [](const Expr& x) { return x.kind == Expr::Kind::Rownum; }))
            ServerErrors::raise(ServerError::InternalError, {"ROWNUM condition not supported"});
        kept.push_back(std::move(c));
    }
    // The conjuncts that are not row limits are joined back into the WHERE.
    qb.where = OuterJoinRewriter::joinConjuncts(std::move(kept));
}

// The server's rules for aggregates: none in WHERE, GROUP BY or a join condition (ORA-00934),
// no analytic function there either (ORA-30483); in a grouped block every expression of the
// select list, HAVING and ORDER BY is built from GROUP BY expressions, aggregates and constants
// (ORA-00937 without GROUP BY, ORA-00979 with it); aggregates nest one level, and only with GROUP
// BY (ORA-00978, ORA-00935).
void Binder::checkGrouping(QueryBlock& qb, const std::vector<OrderItem>* orderBy,
                           const std::vector<TableRef*>& leaves) {
    // SELECT DISTINCT sorts only by what it selects
    if (qb.distinct && orderBy)
        for (const auto& o : *orderBy) {
            // An item resolved to a result column by position or alias is selected by
            // construction.
            if (o.expr->outputRef >= 0) continue;
            bool selected = false;
            // Any other ORDER BY expression must match a select item as sameExpr compares them.
            for (const auto& i : qb.items) selected = selected || sameExpr(*i.expr, *o.expr);
            if (!selected) ServerErrors::raise(ServerError::NotSelected);
        }
    auto refuseIn = [](Expr* e) {
        if (!e) return;
        if (ExprWalk::find(*e, isAggregate))
            ServerErrors::raise(ServerError::GroupFunctionNotAllowed);
        if (ExprWalk::find(*e, isAnalytic))
            ServerErrors::raise(ServerError::WindowFunctionNotAllowed);
    };
    refuseIn(qb.where.get());
    for (auto& g : qb.groupBy) refuseIn(g.get());
    // Row limits taken out of WHERE obey the same rule as WHERE.
    for (auto& [op, v] : qb.rownumConditions) refuseIn(v.get());
    {
        // Every ON condition in every join tree of the FROM clause is checked.
        std::vector<TableRef*> tables;
        for (auto& t : qb.from) tables.push_back(t.get());
        while (!tables.empty()) {
            TableRef* t = tables.back();
            tables.pop_back();
            refuseIn(t->on.get());
            if (t->left) tables.push_back(t->left.get());
            if (t->right) tables.push_back(t->right.get());
        }
    }
    // HAVING may hold aggregates but not analytic functions.
    if (qb.having && ExprWalk::find(*qb.having, isAnalytic))
        ServerErrors::raise(ServerError::WindowFunctionNotAllowed);

    // the expressions evaluated once per group
    std::vector<Expr*> grouped;
    // These are the expressions evaluated once per group: the select items and the ORDER BY items
    // not resolved to a result column.
    for (auto& i : qb.items)
        if (i.expr) grouped.push_back(i.expr.get());
    if (orderBy)
        for (auto& o : *orderBy)
            if (o.expr->outputRef < 0) grouped.push_back(o.expr.get());
    bool nested = false;
    for (Expr* e : grouped)
        if (ExprWalk::find(*e, isOuterAggregate)) nested = true;
    // HAVING accepts no nested aggregate at all; elsewhere one level of nesting is allowed.
    if (qb.having && ExprWalk::find(*qb.having, isOuterAggregate))
        ServerErrors::raise(ServerError::GroupFunctionTooDeep);
    // Three levels, as in MAX(SUM(COUNT(x))), raise GroupFunctionTooDeep.
    for (Expr* e : grouped)
        if (const Expr* outer = ExprWalk::find(*e, isOuterAggregate))
            for (const auto& a : outer->args)
                if (a)
                    if (const Expr* inner = ExprWalk::find(*a, isAggregate))
                        for (const auto& b : inner->args)
                            if (b && ExprWalk::find(*b, isAggregate))
                                ServerErrors::raise(ServerError::GroupFunctionTooDeep);
    if (nested && qb.groupBy.empty()) ServerErrors::raise(ServerError::NestedGroupWithoutGroupBy);
    // A block is grouped if it has GROUP BY, HAVING or any aggregate in its grouped expressions.
    bool aggregates = !qb.groupBy.empty();
    for (Expr* e : grouped) aggregates = aggregates || ExprWalk::find(*e, isAggregate);
    if (qb.having) aggregates = true;
    if (!aggregates) return;
    qb.grouped = true;
    qb.nestedAggregates = nested;

    // Without GROUP BY a stray column is ORA-00937, with it ORA-00979.
    const ServerError notGrouped =
        qb.groupBy.empty() ? ServerError::NotSingleGroup : ServerError::NotGroupByExpression;
    auto isGroupExpr = [&](const Expr& e) {
        for (const auto& g : qb.groupBy)
            if (sameExpr(e, *g)) return true;
        return false;
    };
    // Only columns of this block's leaves must be grouped; columns of enclosing blocks have other
    // sources and pass as constants.
    const std::vector<const TableRef*> sources(leaves.begin(), leaves.end());
    auto isLeaf = [&](const TableRef* t) {
        for (const TableRef* l : sources)
            if (l == t) return true;
        return false;
    };
    // an expression valid in each group: GROUP BY expressions, aggregates, constants, columns of
    // enclosing blocks and what is built from them
    auto checkGroupLevel = [&](const Expr& root) {
        std::vector<const Expr*> stack{&root};
        while (!stack.empty()) {
            const Expr* e = stack.back();
            stack.pop_back();
            // A matching GROUP BY expression or an aggregate is accepted whole, so the columns
            // inside it are not visited.
            if (isGroupExpr(*e) || isAggregate(*e)) continue;
            if ((e->kind == Expr::Kind::Column || e->kind == Expr::Kind::Rowid) &&
                isLeaf(e->source))
                ServerErrors::raise(notGrouped);
            // A subquery may read this block's columns only where each of them matches a GROUP BY
            // expression.
            if (e->select)
                for (const Expr* c : ExprWalk::columnsReading(*e->select, sources))
                    if (!isGroupExpr(*c)) ServerErrors::raise(notGrouped);
            ExprWalk::pushChildren(*e, stack);
        }
    };
    if (qb.having) checkGroupLevel(*qb.having);
    if (!nested) {
        for (Expr* e : grouped) checkGroupLevel(*e);
        return;
    }
    // with nested aggregates the block yields one row: only aggregates of the groups' values
    // and constants
    for (const Expr* root : grouped) {
        std::vector<const Expr*> stack{root};
        while (!stack.empty()) {
            const Expr* e = stack.back();
            stack.pop_back();
            if (isOuterAggregate(*e)) {
                for (const auto& a : e->args)
                    if (a) checkGroupLevel(*a);
                continue;
            }
            // A plain aggregate outside the outer one, as SUM(x) beside MAX(COUNT(*)), also
            // raises, since it would be evaluated per group.
            if (isAggregate(*e) ||
                ((e->kind == Expr::Kind::Column || e->kind == Expr::Kind::Rowid) &&
                 isLeaf(e->source)) ||
                (e->select && !ExprWalk::columnsReading(*e->select, sources).empty()))
                ServerErrors::raise(ServerError::NotSingleGroup);
            ExprWalk::pushChildren(*e, stack);
        }
    }
}

}  // namespace engine::dialect
