#include "engine/dialect/binder.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/database_error.h"
#include "engine/dialect/builtin_function.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/outer_join_rewriter.h"
#include "engine/name_compare.h"
#include "engine/routine_registry.h"

namespace engine::dialect {

namespace {

std::string lower(std::string_view s) { return engine::lowerAscii(s); }
std::string upper(std::string_view s) { return engine::upperAscii(s); }

std::string joined(const std::vector<Name>& names) {
    std::string r;
    for (const auto& n : names) {
        if (!r.empty()) r += '.';
        r += n.text;
    }
    return r;
}

// The server's name of an expression without alias: its text in capitals without blanks
// (quoted literals kept as written).
std::string defaultColumnName(const std::string& text) {
    std::string r;
    bool inString = false;
    for (char c : text) {
        if (c == '\'') inString = !inString;
        if (!inString && std::isspace(static_cast<unsigned char>(c))) continue;
        r += inString ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (r.size() > 30) r.resize(30);
    return r;
}

SqlType firstKnown(const std::vector<ExprPtr>& args, std::size_t from, std::size_t step) {
    for (std::size_t i = from; i < args.size(); i += step)
        if (args[i] && args[i]->type != SqlType::Unknown) return args[i]->type;
    return SqlType::Unknown;
}

SqlType typeOfTypeName(const std::string& typeName) { return Catalog::typeOfDeclared(typeName); }

bool sameName(const Name& a, const Name& b) { return a.text == b.text; }

// A check constraint must give the same answer in every session: no clock, no user, no
// conversion that follows the session's formats (ORA-02436).
void refuseSessionDependence(const Expr& check) {
    std::vector<const Expr*> pending{&check};
    while (!pending.empty()) {
        const Expr& e = *pending.back();
        pending.pop_back();
        const bool sessionFormat = e.kind == Expr::Kind::Function && e.args.size() == 1 &&
                                   e.names.size() == 1 &&
                                   (e.names[0].text == "TO_CHAR" ||
                                    e.names[0].text == "TO_NUMBER" || e.names[0].text == "TO_DATE");
        // a date compared with text reads the text with the session's date format
        const bool textAsDate =
            e.kind == Expr::Kind::Binary && e.args.size() == 2 &&
            ((e.args[0]->type == SqlType::Date && e.args[1]->type == SqlType::Text) ||
             (e.args[0]->type == SqlType::Text && e.args[1]->type == SqlType::Date));
        if (sessionFormat || textAsDate || e.kind == Expr::Kind::Sysdate ||
            e.kind == Expr::Kind::User || e.kind == Expr::Kind::Rownum)
            throw DatabaseError(
                "ORA-02436: date or system variable wrongly specified in CHECK constraint");
        for (const auto& a : e.args)
            if (a) pending.push_back(a.get());
        if (e.operand) pending.push_back(e.operand.get());
        if (e.elseExpr) pending.push_back(e.elseExpr.get());
    }
}

// The type of a binary operation from its operands' types.
void typeBinary(Expr& e) {
    const SqlType l = e.args[0]->type, r = e.args[1]->type;
    if (e.op == "+" || e.op == "-") {
        if (l == SqlType::Date && r == SqlType::Date) {
            if (e.op == "+") throw DatabaseError("ORA-00975: date + date not allowed");
            e.type = SqlType::Number;
        } else if (l == SqlType::Date || (r == SqlType::Date && e.op == "+")) {
            e.type = SqlType::Date;
        } else if (r == SqlType::Date) {
            throw DatabaseError("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
        } else if (l == SqlType::Unknown && r == SqlType::Unknown) {
            e.type = SqlType::Unknown;
        } else {
            e.type = SqlType::Number;
        }
    } else if (e.op == "*" || e.op == "/") {
        if (l == SqlType::Date || r == SqlType::Date)
            throw DatabaseError("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
        e.type = SqlType::Number;
    } else if (e.op == "||") {
        e.type = SqlType::Text;
    } else {
        e.type = SqlType::Unknown;
    }
}

}  // namespace

std::string Binder::physicalName(const std::vector<Name>& name) { return lower(joined(name)); }

std::string Binder::quotedNames(const std::vector<Name>& name) {
    std::string r;
    for (const auto& n : name) {
        if (!r.empty()) r += '.';
        r += "\"" + n.text + "\"";
    }
    return r;
}

std::string Binder::nextAlias() { return "t" + std::to_string(++aliasCounter_); }

std::string Binder::resolveTable(const std::vector<Name>& name) {
    const std::string physical = physicalName(name);
    if (catalog_.columns(physical)) return physical;
    if (name.size() == 1 && catalog_.columns("tavro." + physical)) return "tavro." + physical;
    if (name.back().text == "DUAL" && name.size() <= 2) return "";
    throw DatabaseError("ORA-00942: table or view does not exist");
}

std::string Binder::resolveReferenced(const std::vector<Name>& name, const Statement& st) {
    // a table may refer to itself
    if (physicalName(name) == physicalName(st.table->name)) return physicalName(name);
    const std::string physical = resolveTable(name);
    if (physical.empty()) throw DatabaseError("ORA-00942: table or view does not exist");
    return physical;
}

void Binder::bindTableItem(TableRef& t) {
    const std::string physical = resolveTable(t.name);
    if (physical.empty()) {
        t.kind = TableRef::Kind::Dual;
        t.columns = {SourceColumn{"DUMMY", "DUMMY", SqlType::Text}};
    } else {
        t.physical = physical;
        t.columns = *catalog_.columns(physical);
    }
}

// ------------------------------------------------------------------ statements

void Binder::bindStatement(Statement& st) {
    using K = Statement::Kind;
    switch (st.kind) {
        case K::Select:
            bindSelect(*st.select, nullptr);
            break;
        case K::Insert: {
            bindTableItem(*st.table);
            if (st.table->kind == TableRef::Kind::Dual)
                throw DatabaseError("ORA-01031: insufficient privileges");
            st.table->sqlAlias = nextAlias();
            for (const auto& c : st.columns) {
                bool ok = false;
                for (const auto& tc : st.table->columns) ok = ok || tc.name == c.text;
                if (!ok) throw DatabaseError("ORA-00904: \"" + c.text + "\": invalid identifier");
            }
            Scope empty;
            for (auto& row : st.values)
                for (auto& e : row) bindExpr(*e, empty);
            if (st.select) bindSelect(*st.select, nullptr);
            break;
        }
        case K::Update:
        case K::Delete: {
            bindTableItem(*st.table);
            if (st.table->kind == TableRef::Kind::Dual)
                throw DatabaseError("ORA-01031: insufficient privileges");
            st.table->sqlAlias = nextAlias();
            Scope scope;
            scope.items.push_back(st.table.get());
            for (auto& [name, e] : st.assignments) {
                bool ok = false;
                for (const auto& tc : st.table->columns) ok = ok || tc.name == name.text;
                if (!ok)
                    throw DatabaseError("ORA-00904: \"" + name.text + "\": invalid identifier");
                bindExpr(*e, scope);
            }
            if (st.where) bindExpr(*st.where, scope);
            break;
        }
        case K::CreateTable:
            if (catalog_.columns(physicalName(st.table->name)))
                throw DatabaseError("ORA-00955: name is already used by an existing object");
            for (auto& c : st.columnDefs) {
                if (c.defaultValue) {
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
                if (!c.references.empty())
                    c.references = {Name{resolveReferenced(c.references, st), true}};
                if (c.check) {
                    Scope scope;
                    scope.items.push_back(st.table.get());
                    bindExpr(*c.check, scope);
                    refuseSessionDependence(*c.check);
                }
            }
            if (st.select) bindSelect(*st.select, nullptr);
            break;
        case K::CreateIndex: {
            bindTableItem(*st.table);
            if (st.table->kind == TableRef::Kind::Dual)
                throw DatabaseError("ORA-01031: insufficient privileges");
            if (catalog_.indexExists(physicalName(st.indexName)))
                throw DatabaseError("ORA-00955: name is already used by an existing object");
            st.table->sqlAlias = "";
            for (auto& item : st.indexColumns) {
                if (item.expr->kind != Expr::Kind::Column || item.expr->names.size() != 1)
                    throw DatabaseError("ORA-00904: : invalid identifier");
                Scope scope;
                scope.items.push_back(st.table.get());
                bindExpr(*item.expr, scope);
            }
            break;
        }
        case K::DropTable:
            if (!catalog_.columns(physicalName(st.table->name)))
                throw DatabaseError("ORA-00942: table or view does not exist");
            break;
        case K::DropIndex:
            if (!catalog_.indexExists(physicalName(st.indexName)))
                throw DatabaseError("ORA-01418: specified index does not exist");
            break;
        case K::Block:
            for (auto& s : st.body) bindStatement(*s);
            break;
        case K::Call: {
            std::string name;
            for (const auto& n : st.call->names) name += (name.empty() ? "" : ".") + n.text;
            const RoutineDef* def = RoutineRegistry::global().find(name);
            if (!def || def->kind == RoutineKind::TableFunction)
                throw DatabaseError("ORA-06550: " + st.call->op + ":\nPLS-00201: identifier '" +
                                    name + "' must be declared\nORA-06550: " + st.call->op +
                                    ":\nPL/SQL: Statement ignored");
            Scope empty;
            bindFunction(*st.call, empty);
            break;
        }
        case K::Null:
        case K::SetRole:
        case K::Commit:
        case K::Rollback:
            break;
    }
}

// ------------------------------------------------------------------ queries

void Binder::bindSelect(Select& top, Scope* outer) {
    // A chain of set operators nests on its first branch as deep as it is long: walk down that
    // spine with a list, then bind the branches bottom-up.
    std::vector<Select*> spine{&top};
    while (!spine.back()->block) spine.push_back(spine.back()->left.get());
    Select& first = *spine.back();
    bindBlock(*first.block, &first.orderBy, outer);
    first.output = first.block->output;
    spine.pop_back();
    for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
        bindSelect(*(*it)->right, outer);
        bindSetOperation(**it);
    }
}

void Binder::bindSetOperation(Select& s) {
    if (s.left->output.size() != s.right->output.size())
        throw DatabaseError("ORA-01789: query block has incorrect number of result columns");
    s.output = s.left->output;
    for (std::size_t i = 0; i < s.output.size(); ++i) {
        SqlType& t = s.output[i].type;
        const SqlType r = s.right->output[i].type;
        if (t == SqlType::Unknown)
            t = r;
        else if (r != SqlType::Unknown && r != t && !(t == SqlType::Text && r == SqlType::Clob) &&
                 !(t == SqlType::Clob && r == SqlType::Text))
            throw DatabaseError(
                "ORA-01790: expression must have same datatype as corresponding expression");
    }
    for (auto& item : s.orderBy) {
        Expr& e = *item.expr;
        if (e.kind == Expr::Kind::Number) {
            const long n = std::strtol(e.op.c_str(), nullptr, 10);
            if (n < 1 || n > static_cast<long>(s.output.size()))
                throw DatabaseError(
                    "ORA-01785: ORDER BY item must be the number of a SELECT-list expression");
            e.outputRef = static_cast<int>(n - 1);
            continue;
        }
        if (e.kind == Expr::Kind::Column) {
            const Name& last = e.names.back();
            for (std::size_t i = 0; i < s.output.size(); ++i)
                if (s.output[i].name == last.text) {
                    e.outputRef = static_cast<int>(i);
                    break;
                }
            if (e.outputRef >= 0) continue;
            throw DatabaseError("ORA-00904: " + quotedNames(e.names) + ": invalid identifier");
        }
        throw DatabaseError(
            "ORA-01785: ORDER BY item must be the number of a SELECT-list expression");
    }
}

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
            bindSelect(*t.select, nullptr);
            t.columns = t.select->output;
            t.sqlAlias = nextAlias();
            leaves.push_back(&t);
            break;
        case TableRef::Kind::TableFunction: {
            Expr& call = *t.function;
            const RoutineDef* def = RoutineRegistry::global().find(joined(call.names));
            if (!def || def->kind != RoutineKind::TableFunction)
                throw DatabaseError("ORA-00904: " + quotedNames(call.names) +
                                    ": invalid identifier");
            const int n = static_cast<int>(call.args.size());
            if (n < def->minArgs || n > def->maxArgs)
                throw DatabaseError(
                    "ORA-06553: PLS-306: wrong number or types of arguments in call to '" +
                    call.names.back().text + "'");
            call.routine = def;
            t.physical = upper(def->name);
            t.columns.clear();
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
    const int savedMarkers = markersAllowed_;
    markersAllowed_ = 0;
    for (auto& t : qb.from) bindTableRef(*t, outer, scope.items);
    // table function arguments and ON conditions see the block's items
    std::vector<TableRef*> joins;
    std::vector<TableRef*> stack;
    for (auto& t : qb.from) stack.push_back(t.get());
    while (!stack.empty()) {
        TableRef* t = stack.back();
        stack.pop_back();
        if (t->kind == TableRef::Kind::Join) {
            stack.push_back(t->left.get());
            stack.push_back(t->right.get());
            if (t->on) bindExpr(*t->on, scope);
            if (!t->usingColumns.empty()) {
                // USING (c): the join condition left.c = right.c
                ExprPtr cond;
                for (const auto& c : t->usingColumns) {
                    auto l = std::make_unique<Expr>();
                    l->kind = Expr::Kind::Column;
                    l->names = {c};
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
                t->on = std::move(cond);
                t->usingColumns.clear();
            }
        } else if (t->kind == TableRef::Kind::TableFunction) {
            for (auto& a : t->function->args) bindExpr(*a, scope);
        }
    }
    if (qb.where) {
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
        if (item.starQualifier.empty()) {
            sources = scope.items;
        } else {
            bool found = false;
            TableRef* t = findItem(item.starQualifier, scope, found);
            if (!t)
                throw DatabaseError("ORA-00904: " + quotedNames(item.starQualifier) +
                                    ": invalid identifier");
            sources.push_back(t);
        }
        for (TableRef* t : sources) {
            for (const auto& c : t->columns) {
                SelectItem x;
                x.expr = std::make_unique<Expr>();
                x.expr->kind = Expr::Kind::Column;
                x.expr->names = {Name{c.name, true}};
                x.expr->source = t;
                x.expr->physical = c.physical;
                x.expr->type = c.type;
                x.text = c.name;
                items.push_back(std::move(x));
            }
        }
    }
    qb.items = std::move(items);
    for (auto& g : qb.groupBy) bindExpr(*g, scope);
    if (qb.having) bindExpr(*qb.having, scope);
    // result columns
    qb.output.clear();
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
        qb.output.push_back(std::move(c));
    }
    if (orderBy) {
        for (auto& o : *orderBy) {
            Expr& e = *o.expr;
            if (e.kind == Expr::Kind::Number) {
                const long n = std::strtol(e.op.c_str(), nullptr, 10);
                if (n < 1 || n > static_cast<long>(qb.output.size()))
                    throw DatabaseError(
                        "ORA-01785: ORDER BY item must be the number of a SELECT-list expression");
                e.outputRef = static_cast<int>(n - 1);
                continue;
            }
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
    OuterJoinRewriter::rewrite(qb);
    extractRownum(qb);
    markersAllowed_ = savedMarkers;
}

void Binder::extractRownum(QueryBlock& qb) {
    if (!qb.where) return;
    std::vector<ExprPtr> conjuncts;
    OuterJoinRewriter::splitConjuncts(std::move(qb.where), conjuncts);
    std::vector<ExprPtr> kept;
    for (auto& c : conjuncts) {
        if (c->kind == Expr::Kind::Binary && c->args.size() == 2) {
            Expr* l = c->args[0].get();
            Expr* r = c->args[1].get();
            std::string op = c->op;
            if (r->kind == Expr::Kind::Rownum && l->kind != Expr::Kind::Rownum) {
                std::swap(l, r);
                if (op == ">=")
                    op = "<=";
                else if (op == ">")
                    op = "<";
                else if (op == "<=")
                    op = ">=";
                else if (op == "<")
                    op = ">";
            }
            const bool limitValue = r->kind == Expr::Kind::Number || r->kind == Expr::Kind::Bind;
            if (l->kind == Expr::Kind::Rownum && limitValue &&
                (op == "<=" || op == "<" || op == "=")) {
                if (qb.rownumLimit)
                    throw DatabaseError(
                        "ORA-00600: internal error code, arguments: [several ROWNUM conditions]");
                if (op == "=") {
                    // ROWNUM = 1 keeps one row; ROWNUM = n for any other n keeps none
                    auto one = std::make_unique<Expr>();
                    one->kind = Expr::Kind::Number;
                    one->op = "1";
                    auto cond = std::make_unique<Expr>();
                    cond->kind = Expr::Kind::Binary;
                    cond->op = "=";
                    cond->args.push_back(c->args[l == c->args[0].get() ? 1 : 0]
                                             ? std::move(c->args[l == c->args[0].get() ? 1 : 0])
                                             : nullptr);
                    cond->args.push_back(std::move(one));
                    auto caseExpr = std::make_unique<Expr>();
                    caseExpr->kind = Expr::Kind::Case;
                    caseExpr->args.push_back(std::move(cond));
                    auto lim = std::make_unique<Expr>();
                    lim->kind = Expr::Kind::Number;
                    lim->op = "1";
                    caseExpr->args.push_back(std::move(lim));
                    auto zero = std::make_unique<Expr>();
                    zero->kind = Expr::Kind::Number;
                    zero->op = "0";
                    caseExpr->elseExpr = std::move(zero);
                    qb.rownumLimit = std::move(caseExpr);
                    qb.rownumLimitInclusive = true;
                } else {
                    qb.rownumLimit = std::move(c->args[l == c->args[0].get() ? 1 : 0]);
                    qb.rownumLimitInclusive = op == "<=";
                }
                continue;
            }
        }
        // ROWNUM anywhere else in the WHERE clause
        std::vector<Expr*> stack{c.get()};
        while (!stack.empty()) {
            Expr* e = stack.back();
            stack.pop_back();
            if (e->kind == Expr::Kind::Rownum)
                throw DatabaseError(
                    "ORA-00600: internal error code, arguments: [ROWNUM condition not supported]");
            for (auto& a : e->args)
                if (a) stack.push_back(a.get());
            if (e->operand) stack.push_back(e->operand.get());
            if (e->elseExpr) stack.push_back(e->elseExpr.get());
        }
        kept.push_back(std::move(c));
    }
    qb.where = OuterJoinRewriter::joinConjuncts(std::move(kept));
    if (qb.rownumLimit && (!qb.groupBy.empty() || qb.having))
        throw DatabaseError("ORA-00600: internal error code, arguments: [ROWNUM with GROUP BY]");
    if (qb.rownumLimit)
        for (auto& item : qb.items) {
            std::vector<Expr*> stack{item.expr.get()};
            while (!stack.empty()) {
                Expr* e = stack.back();
                stack.pop_back();
                if (e->aggregate)
                    throw DatabaseError(
                        "ORA-00600: internal error code, arguments: [ROWNUM with an aggregate]");
                for (auto& a : e->args)
                    if (a) stack.push_back(a.get());
            }
        }
}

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
        throw DatabaseError("ORA-30563: outer join operator (+) is not allowed here");
    const std::vector<Name>& parts = e.names;
    if (parts.size() == 1) {
        const std::string& n = parts[0].text;
        for (Scope* s = &scope; s; s = s->parent) {
            TableRef* hit = nullptr;
            const SourceColumn* col = nullptr;
            for (TableRef* t : s->items)
                for (const auto& c : t->columns)
                    if (c.name == n) {
                        if (hit && hit != t)
                            throw DatabaseError("ORA-00918: column ambiguously defined");
                        hit = t;
                        col = &c;
                    }
            if (hit) {
                e.source = hit;
                e.physical = col->physical;
                e.type = col->type;
                return;
            }
        }
    } else if (parts.size() <= 3) {
        std::vector<Name> qualifier(parts.begin(), parts.end() - 1);
        bool found = true;
        TableRef* t = findItem(qualifier, scope, found);
        if (t) {
            for (const auto& c : t->columns)
                if (c.name == parts.back().text) {
                    e.source = t;
                    e.physical = c.physical;
                    e.type = c.type;
                    return;
                }
            throw DatabaseError("ORA-00904: " + quotedNames(parts) + ": invalid identifier");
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
    throw DatabaseError("ORA-00904: " + quotedNames(parts) + ": invalid identifier");
}

void Binder::bindRowid(Expr& e, Scope& scope) {
    TableRef* t = nullptr;
    if (e.names.empty()) {
        if (scope.items.size() != 1) throw DatabaseError("ORA-00918: column ambiguously defined");
        t = scope.items[0];
    } else {
        bool found = true;
        t = findItem(e.names, scope, found);
        if (!t)
            throw DatabaseError("ORA-00904: " + quotedNames(e.names) +
                                ".\"ROWID\": invalid identifier");
    }
    if (t->kind != TableRef::Kind::Table)
        throw DatabaseError(
            "ORA-01446: cannot select ROWID from, or sample, a view with DISTINCT, GROUP BY, etc.");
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
        if (const BuiltinFunction* f = BuiltinFunction::find(name)) {
            if (n < f->minArgs || (f->maxArgs >= 0 && n > f->maxArgs))
                throw DatabaseError("ORA-00909: invalid number of arguments");
            if (e.starArg && name != "COUNT") throw DatabaseError("ORA-00936: missing expression");
            if (f->windowOnly && !e.over)
                throw DatabaseError("ORA-30484: missing window specification for this function");
            if (e.over && !f->aggregate)
                throw DatabaseError("ORA-00923: FROM keyword not found where expected");
            if (e.distinct && !f->aggregate)
                throw DatabaseError("ORA-30482: DISTINCT option not allowed for this function");
            e.aggregate = f->aggregate && !e.over;
            using R = BuiltinFunction::Result;
            switch (f->result) {
                case R::Number:
                    e.type = SqlType::Number;
                    break;
                case R::Text:
                    e.type = SqlType::Text;
                    break;
                case R::Date:
                    e.type = SqlType::Date;
                    break;
                case R::FirstArg:
                    e.type = e.args.empty() ? SqlType::Unknown : e.args[0]->type;
                    break;
                case R::FirstKnown:
                    e.type = firstKnown(e.args, 0, 1);
                    break;
                case R::SecondArg:
                    e.type = e.args[1]->type;
                    break;
                case R::DecodeResult: {
                    e.type = firstKnown(e.args, 2, 2);
                    if (e.type == SqlType::Unknown && e.args.size() % 2 == 0)
                        e.type = e.args.back()->type;
                    break;
                }
                case R::TruncRound: {
                    const SqlType a = e.args[0]->type;
                    if (a == SqlType::Date)
                        e.type = SqlType::Date;
                    else if (e.args.size() == 2 && e.args[1]->type == SqlType::Text &&
                             a != SqlType::Number)
                        e.type = SqlType::Date;
                    else if (a == SqlType::Unknown)
                        e.type = SqlType::Unknown;
                    else
                        e.type = SqlType::Number;
                    break;
                }
            }
            if (name == "CAST") e.type = typeOfTypeName(e.args[1]->op);
            if (name == "CAST" && e.type == SqlType::Unknown)
                throw DatabaseError("ORA-00902: invalid datatype");
            if ((name == "MIN" || name == "MAX" || name == "LAG" || name == "LEAD") &&
                e.type == SqlType::Clob)
                throw DatabaseError("ORA-00932: inconsistent datatypes: expected - got CLOB");
            return;
        }
    }
    const RoutineDef* def = RoutineRegistry::global().find(name);
    if (!def || def->kind == RoutineKind::TableFunction) {
        if (e.names.size() == 1 && !def)
            throw DatabaseError("ORA-00904: \"" + e.names[0].text + "\": invalid identifier");
        throw DatabaseError("ORA-00904: " + quotedNames(e.names) + ": invalid identifier");
    }
    if (e.over || e.distinct || e.starArg)
        throw DatabaseError("ORA-00904: " + quotedNames(e.names) + ": invalid identifier");
    if (n < def->minArgs || n > def->maxArgs)
        throw DatabaseError("ORA-06553: PLS-306: wrong number or types of arguments in call to '" +
                            e.names.back().text + "'");
    e.routine = def;
    e.type = def->kind == RoutineKind::Function ? Catalog::typeOfField(def->resultType)
                                                : SqlType::Unknown;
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
            if (!(std::fabs(v) < 1e126)) throw DatabaseError("ORA-01426: numeric overflow");
            e.type = SqlType::Number;
            return;
        }
        case K::String:
            e.type = SqlType::Text;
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
            return;
        case K::Subquery:
        case K::Exists:
        case K::InSelect: {
            for (auto& a : e.args) bindExpr(*a, scope);
            const int saved = markersAllowed_;
            bindSelect(*e.select, &scope);
            markersAllowed_ = saved;
            if (e.kind == K::Subquery) {
                if (e.select->output.size() != 1) throw DatabaseError("ORA-00913: too many values");
                e.type = e.select->output[0].type;
            } else if (e.kind == K::InSelect) {
                const std::size_t left = e.args[0]->kind == K::Row ? e.args[0]->args.size() : 1;
                if (e.select->output.size() > left)
                    throw DatabaseError("ORA-00913: too many values");
                if (e.select->output.size() < left)
                    throw DatabaseError("ORA-00947: not enough values");
            }
            return;
        }
        case K::Case: {
            if (e.operand) bindExpr(*e.operand, scope);
            for (auto& a : e.args) bindExpr(*a, scope);
            if (e.elseExpr) bindExpr(*e.elseExpr, scope);
            e.type = firstKnown(e.args, 1, 2);
            if (e.type == SqlType::Unknown && e.elseExpr) e.type = e.elseExpr->type;
            return;
        }
        case K::Unary:
            for (auto& a : e.args) bindExpr(*a, scope);
            e.type = e.op == "NOT" ? SqlType::Unknown : SqlType::Number;
            if (e.op != "NOT" && e.args[0]->type == SqlType::Date)
                throw DatabaseError("ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
            return;
        case K::Binary: {
            // a chain (a + b + ..., a AND b AND ...) nests on its first operand as deep as it is
            // long: walk down that spine with a list, then type the operations bottom-up
            std::vector<Expr*> spine{&e};
            while (spine.back()->args[0]->kind == K::Binary)
                spine.push_back(spine.back()->args[0].get());
            bindExpr(*spine.back()->args[0], scope);
            for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
                bindExpr(*(*it)->args[1], scope);
                typeBinary(**it);
            }
            return;
        }
        case K::InList:
        case K::Between:
        case K::Like:
        case K::IsNull:
        case K::Row:
            for (auto& a : e.args) bindExpr(*a, scope);
            e.type = SqlType::Unknown;
            return;
    }
}

}  // namespace engine::dialect
