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

// ------------------------------------------------------------------ expressions

TableRef* Binder::findItem(const std::vector<Name>& qualifier, Scope& scope, bool& found) {
    for (Scope* s = &scope; s; s = s->parent) {
        for (TableRef* t : s->items) {
            if (qualifier.size() == 1) {
                if (t->hasAlias) {
                    if (sameName(t->alias, qualifier[0])) return t;
                } else if ((t->kind == TableRef::Kind::Table || t->kind == TableRef::Kind::Dual) &&
                           !t->name.empty() && sameName(t->name.back(), qualifier[0])) {
                    return t;
                }
            } else if (qualifier.size() == 2 && !t->hasAlias && t->name.size() == 2 &&
                       sameName(t->name[0], qualifier[0]) && sameName(t->name[1], qualifier[1])) {
                return t;
            } else if (qualifier.size() == 2 && !t->hasAlias && t->name.size() == 1 &&
                       qualifier[1].text == t->name[0].text &&
                       t->physical == physicalName(qualifier)) {
                return t;
            }
        }
    }
    found = false;
    return nullptr;
}

void Binder::bindColumn(Expr& e, Scope& scope) {
    if (e.outerMarker && markersAllowed_ != 1)
        ServerErrors::raise(ServerError::OuterJoinNotAllowed);
    const std::vector<Name>& parts = e.names;
    if (parts.size() == 1) {
        const std::string& n = parts[0].text;
        for (Scope* s = &scope; s; s = s->parent) {
            TableRef* hit = nullptr;
            const SourceColumn* col = nullptr;
            for (TableRef* t : s->items)
                for (const auto& c : t->columns)
                    if (c.name == n) {
                        if (hit)  // in two FROM items, or twice in an inline view
                            ServerErrors::raise(ServerError::AmbiguousColumn);
                        hit = t;
                        col = &c;
                    }
            if (hit) {
                e.source = hit;
                e.physical = col->physical;
                e.type = col->type;
                e.blankPadded = col->blankPadded;
                return;
            }
        }
    } else if (parts.size() <= 3) {
        std::vector<Name> qualifier(parts.begin(), parts.end() - 1);
        bool found = true;
        TableRef* t = findItem(qualifier, scope, found);
        if (t) {
            const SourceColumn* col = nullptr;
            for (const auto& c : t->columns)
                if (c.name == parts.back().text) {
                    if (col) ServerErrors::raise(ServerError::AmbiguousColumn);
                    col = &c;
                }
            if (col) {
                e.source = t;
                e.physical = col->physical;
                e.type = col->type;
                e.blankPadded = col->blankPadded;
                return;
            }
            invalidIdentifier(parts);
        }
    }
    // a routine called without arguments
    if (!e.outerMarker) {
        if (const RoutineDef* def = RoutineRegistry::global().find(joined(parts))) {
            if (def->kind == RoutineKind::Function && def->minArgs == 0) {
                e.kind = Expr::Kind::Function;
                bindFunction(e, scope);
                return;
            }
        }
    }
    invalidIdentifier(parts);
}

void Binder::bindRowid(Expr& e, Scope& scope) {
    TableRef* t = nullptr;
    if (e.names.empty()) {
        if (scope.items.size() != 1) ServerErrors::raise(ServerError::AmbiguousColumn);
        t = scope.items[0];
    } else {
        bool found = true;
        t = findItem(e.names, scope, found);
        if (!t)
            ServerErrors::raise(ServerError::InvalidIdentifier,
                                {quotedNames(e.names) + ".\"ROWID\""});
    }
    if (t->kind != TableRef::Kind::Table) ServerErrors::raise(ServerError::RowidOfView);
    e.source = t;
    e.type = SqlType::Number;
}

void Binder::bindFunction(Expr& e, Scope& scope) {
    for (auto& a : e.args) bindExpr(*a, scope);
    if (e.over) {
        for (auto& p : e.over->partition) bindExpr(*p, scope);
        for (auto& o : e.over->order) bindExpr(*o.expr, scope);
    }
    const std::string name = joined(e.names);
    const int n = static_cast<int>(e.args.size()) + (e.starArg ? 1 : 0);
    if (e.names.size() == 1 && !e.names[0].quoted) {
        if (const FunctionDef* f = FunctionTable::find(name)) {
            bindBuiltin(*f, e, n);
            return;
        }
    }
    const RoutineDef* def = RoutineRegistry::global().find(name);
    if (!def || def->kind == RoutineKind::TableFunction || e.over || e.distinct || e.starArg)
        invalidIdentifier(e.names);
    if (n < def->minArgs || n > def->maxArgs)
        ServerErrors::raise(ServerError::PlsWrongArguments, {e.names.back().text});
    e.routine = def;
    e.type = def->kind == RoutineKind::Function ? Catalog::typeOfField(def->resultType)
                                                : SqlType::Unknown;
}

// A call of one of the dialect's functions, its arguments bound: the function table's checks and
// result type.
void Binder::bindBuiltin(const FunctionDef& f, Expr& e, int n) {
    if (n < f.minArgs || (f.maxArgs >= 0 && n > f.maxArgs))
        ServerErrors::raise(ServerError::InvalidArgumentCount);
    if (e.starArg && !f.starArgument) ServerErrors::raise(ServerError::MissingExpression);
    if (f.kind == FunctionKind::Analytic && !e.over)
        ServerErrors::raise(ServerError::WindowSpecificationMissing);
    if (e.over && !f.aggregate()) ServerErrors::raise(ServerError::FromNotFound);
    if (e.distinct && !f.aggregate()) ServerErrors::raise(ServerError::DistinctNotAllowed);
    e.function = &f;
    e.aggregate = f.aggregate() && !e.over;
    if (f.aggregate()) {
        // aggregates and analytic functions take no analytic function as argument
        auto analytic = [](const Expr& x) { return x.over != nullptr; };
        for (const auto& a : e.args)
            if (ExprWalk::find(*a, analytic))
                ServerErrors::raise(ServerError::WindowFunctionNotAllowed);
        if (e.over) {
            for (const auto& p : e.over->partition)
                if (ExprWalk::find(*p, analytic))
                    ServerErrors::raise(ServerError::WindowFunctionNotAllowed);
            for (const auto& o : e.over->order)
                if (ExprWalk::find(*o.expr, analytic))
                    ServerErrors::raise(ServerError::WindowFunctionNotAllowed);
        }
    }
    if (e.distinct && e.over) {
        if (!e.over->order.empty()) ServerErrors::raise(ServerError::OrderByNotAllowed);
        ServerErrors::raise(ServerError::InternalError, {"DISTINCT in an analytic function"});
    }
    switch (f.result) {
        case ResultRule::Number:
            e.type = SqlType::Number;
            break;
        case ResultRule::Text:
            e.type = SqlType::Text;
            break;
        case ResultRule::Date:
            e.type = SqlType::Date;
            break;
        case ResultRule::FirstArg:
            e.type = e.args.empty() ? SqlType::Unknown : e.args[0]->type;
            break;
        case ResultRule::FirstKnown:
            e.type = firstKnown(e.args, 0, 1);
            break;
        case ResultRule::SecondArg:
            e.type = e.args[1]->type;
            break;
        case ResultRule::DecodeResult: {
            // the type of the first result (VARCHAR2 when it is null); every other result is
            // converted to it
            const Expr& first = *e.args[2];
            e.type = first.kind == Expr::Kind::Null ? SqlType::Text : first.type;
            if (e.type != SqlType::Unknown) {
                for (std::size_t i = 4; i < e.args.size(); i += 2)
                    checkConvertible(e.args[i]->type, e.type);
                if (e.args.size() % 2 == 0) checkConvertible(e.args.back()->type, e.type);
                break;
            }
            e.type = firstKnown(e.args, 2, 2);
            if (e.type == SqlType::Unknown && e.args.size() % 2 == 0) e.type = e.args.back()->type;
            break;
        }
        case ResultRule::TruncRound: {
            const SqlType a = e.args[0]->type;
            if (a == SqlType::Date)
                e.type = SqlType::Date;
            else if (e.args.size() == 2 && e.args[1]->type == SqlType::Text && a != SqlType::Number)
                e.type = SqlType::Date;
            else if (a == SqlType::Unknown)
                e.type = SqlType::Unknown;
            else
                e.type = SqlType::Number;
            break;
        }
        case ResultRule::CastTarget:
            e.type = typeOfTypeName(e.args[1]->op);
            if (e.type == SqlType::Unknown) ServerErrors::raise(ServerError::InvalidDatatype);
            break;
    }
    switch (f.check) {
        case ArgumentRule::None:
            break;
        case ArgumentRule::LikeFirst:
            for (std::size_t i = 1; i < e.args.size(); ++i)
                checkConvertible(e.args[i]->type, e.type);
            break;
        case ArgumentRule::SecondLikeFirst:
            checkConvertible(e.args[1]->type, e.args[0]->type);
            break;
        case ArgumentRule::ThirdLikeSecond:
            checkConvertible(e.args[2]->type, e.args[1]->type);
            break;
        case ArgumentRule::OneType: {
            SqlType first = SqlType::Unknown;
            for (const auto& a : e.args) {
                if (a->type == SqlType::Unknown) continue;
                if (first == SqlType::Unknown)
                    first = a->type;
                else if (!sameFamily(first, a->type))
                    inconsistent(first, a->type);
            }
            break;
        }
        case ArgumentRule::FirstIsDate:
        case ArgumentRule::AllDates:
            for (std::size_t i = 0; i < e.args.size(); ++i)
                if ((i == 0 || f.check == ArgumentRule::AllDates) &&
                    e.args[i]->type == SqlType::Number)
                    inconsistent(SqlType::Date, SqlType::Number);
            break;
        case ArgumentRule::NoClob:
            if (e.type == SqlType::Clob)
                ServerErrors::raise(ServerError::InconsistentTypes, {"-", "CLOB"});
            break;
    }
}

void Binder::bindExpr(Expr& e, Scope& scope) {
    using K = Expr::Kind;
    switch (e.kind) {
        case K::Null:
        case K::Bind:
            e.type = SqlType::Unknown;
            return;
        case K::Number: {
            // the server's numbers stop short of 1e126
            const double v = std::strtod(e.op.c_str(), nullptr);
            if (!(std::fabs(v) < 1e126)) ServerErrors::raise(ServerError::NumericOverflow);
            e.type = SqlType::Number;
            return;
        }
        case K::String:
            e.type = SqlType::Text;
            e.blankPadded = true;
            return;
        case K::Column:
            bindColumn(e, scope);
            return;
        case K::Function:
            bindFunction(e, scope);
            return;
        case K::Rownum:
            e.type = SqlType::Number;
            return;
        case K::Rowid:
            bindRowid(e, scope);
            return;
        case K::Sysdate:
            e.type = SqlType::Date;
            return;
        case K::User:
            e.type = SqlType::Text;
            e.blankPadded = true;
            return;
        case K::Subquery:
        case K::Exists:
        case K::InSelect: {
            for (auto& a : e.args) {
                if (a->kind == K::Row)  // (a, b) IN (SELECT x, y ...)
                    for (auto& x : a->args) bindExpr(*x, scope);
                else
                    bindExpr(*a, scope);
            }
            const int saved = markersAllowed_;
            bindSelect(*e.select, &scope);
            markersAllowed_ = saved;
            if (e.kind == K::Subquery) {
                if (e.select->output.size() != 1) ServerErrors::raise(ServerError::TooManyValues);
                e.type = e.select->output[0].type;
                e.blankPadded = e.select->output[0].blankPadded;
            } else if (e.kind == K::InSelect) {
                const std::size_t left = e.args[0]->kind == K::Row ? e.args[0]->args.size() : 1;
                if (e.select->output.size() > left) ServerErrors::raise(ServerError::TooManyValues);
                if (e.select->output.size() < left)
                    ServerErrors::raise(ServerError::NotEnoughValues);
            }
            return;
        }
        case K::Case: {
            if (e.operand) bindExpr(*e.operand, scope);
            for (auto& a : e.args) bindExpr(*a, scope);
            if (e.elseExpr) bindExpr(*e.elseExpr, scope);
            // the operand and the values it is compared with are of one type; so are the results
            if (e.operand)
                for (std::size_t i = 0; i < e.args.size(); i += 2) {
                    const SqlType w = e.args[i]->type;
                    if (e.operand->type != SqlType::Unknown && w != SqlType::Unknown &&
                        !sameFamily(e.operand->type, w))
                        inconsistent(e.operand->type, w);
                }
            e.type = SqlType::Unknown;
            auto result = [&](const Expr& r) {
                if (r.type == SqlType::Unknown) return;
                if (e.type == SqlType::Unknown)
                    e.type = r.type;
                else if (!sameFamily(e.type, r.type))
                    inconsistent(e.type, r.type);
            };
            for (std::size_t i = 1; i < e.args.size(); i += 2) result(*e.args[i]);
            if (e.elseExpr) result(*e.elseExpr);
            return;
        }
        case K::Unary:
            for (auto& a : e.args) bindExpr(*a, scope);
            e.type = e.op == "NOT" ? SqlType::Unknown : SqlType::Number;
            if (e.op != "NOT" && e.args[0]->type == SqlType::Date)
                inconsistent(SqlType::Number, SqlType::Date);
            return;
        case K::Binary: {
            // a chain (a + b + ..., a AND b AND ...) nests on its first operand as deep as it is
            // long: walk down that spine with a list, then type the operations bottom-up
            std::vector<Expr*> spine{&e};
            while (spine.back()->args[0]->kind == K::Binary)
                spine.push_back(spine.back()->args[0].get());
            if (spine.back()->args[0]->kind == K::Row)
                ServerErrors::raise(ServerError::InvalidRelationalOperator);
            for (const Expr* link : spine)
                if (link->args[1]->kind == K::Row)
                    ServerErrors::raise(ServerError::InvalidRelationalOperator);
            bindExpr(*spine.back()->args[0], scope);
            for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
                bindExpr(*(*it)->args[1], scope);
                typeBinary(**it);
            }
            return;
        }
        case K::InList:
        case K::Between: {
            // (a, b) IN ((1, 2), (3, 4)): rows of one size on both sides
            const bool rows = e.kind == K::InList && e.args[0]->kind == K::Row;
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                const Expr& a = *e.args[i];
                const bool fits = rows ? a.kind == K::Row && a.args.size() == e.args[0]->args.size()
                                       : a.kind != K::Row;
                if (!fits) ServerErrors::raise(ServerError::InvalidRelationalOperator);
            }
            for (auto& a : e.args) {
                if (a->kind == K::Row)
                    for (auto& x : a->args) bindExpr(*x, scope);
                else
                    bindExpr(*a, scope);
            }
            for (std::size_t i = 1; i < e.args.size() && !rows; ++i) {
                const SqlType l = e.args[0]->type, r = e.args[i]->type;
                if ((l == SqlType::Date && r == SqlType::Number) ||
                    (l == SqlType::Number && r == SqlType::Date))
                    inconsistent(l, r);
            }
            e.type = SqlType::Unknown;
            return;
        }
        case K::Like:
        case K::IsNull:
            for (auto& a : e.args) bindExpr(*a, scope);
            e.type = SqlType::Unknown;
            return;
        case K::Row:
            // a list of values stands only on the left of IN
            ServerErrors::raise(ServerError::MissingRightParenthesis);
    }
}

}  // namespace engine::dialect
