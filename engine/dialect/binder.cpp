#include "engine/dialect/binder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/database_error.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/expr_walk.h"
#include "engine/dialect/function_table.h"
#include "engine/dialect/outer_join_rewriter.h"
#include "engine/name_compare.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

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
        r += inString ? c : upperAscii(c);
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

// The server's name of a type in its messages.
const char* typeName(SqlType t) {
    switch (t) {
        case SqlType::Number:
            return "NUMBER";
        case SqlType::Text:
            return "CHAR";
        case SqlType::Date:
            return "DATE";
        case SqlType::Clob:
            return "CLOB";
        case SqlType::Blob:
            return "BLOB";
        case SqlType::Unknown:
            break;
    }
    return "-";
}

// ORA-00904 for a name as the server quotes it ("A"."B").
[[noreturn]] void invalidIdentifier(const std::vector<Name>& name) {
    ServerErrors::raise(ServerError::InvalidIdentifier, {Binder::quotedNames(name)});
}

bool sameFamily(SqlType a, SqlType b) {
    auto family = [](SqlType t) { return t == SqlType::Clob ? SqlType::Text : t; };
    return family(a) == family(b);
}

// A name given twice in a list of columns (ORA-00957).
void refuseDuplicates(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            if (names[i] == names[j]) ServerErrors::raise(ServerError::DuplicateColumn);
}

[[noreturn]] void inconsistent(SqlType expected, SqlType got) {
    ServerErrors::raise(ServerError::InconsistentTypes, {typeName(expected), typeName(got)});
}

// A value of type `from` that the server converts to `to` by itself: text to and from numbers
// and dates; a number never becomes a date nor a date a number.
void checkConvertible(SqlType from, SqlType to) {
    if (from == SqlType::Unknown || to == SqlType::Unknown || sameFamily(from, to)) return;
    const bool text = from == SqlType::Text || from == SqlType::Clob || to == SqlType::Text ||
                      to == SqlType::Clob;
    if (!text || from == SqlType::Blob || to == SqlType::Blob) inconsistent(to, from);
}

// A check constraint must give the same answer in every session: no clock, no user, no
// conversion that follows the session's formats (ORA-02436).
void refuseSessionDependence(const Expr& check) {
    std::vector<const Expr*> pending{&check};
    while (!pending.empty()) {
        const Expr& e = *pending.back();
        pending.pop_back();
        const bool sessionFormat = e.kind == Expr::Kind::Function && e.args.size() == 1 &&
                                   e.function && e.function->sessionFormat;
        // a date compared with text reads the text with the session's date format
        const bool textAsDate =
            e.kind == Expr::Kind::Binary && e.args.size() == 2 &&
            ((e.args[0]->type == SqlType::Date && e.args[1]->type == SqlType::Text) ||
             (e.args[0]->type == SqlType::Text && e.args[1]->type == SqlType::Date));
        if (sessionFormat || textAsDate || e.kind == Expr::Kind::Sysdate ||
            e.kind == Expr::Kind::User || e.kind == Expr::Kind::Rownum)
            ServerErrors::raise(ServerError::SessionValueInCheck);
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
            if (e.op == "+") ServerErrors::raise(ServerError::DatePlusDate);
            e.type = SqlType::Number;
        } else if (l == SqlType::Date || (r == SqlType::Date && e.op == "+")) {
            e.type = SqlType::Date;
        } else if (r == SqlType::Date) {
            inconsistent(SqlType::Number, SqlType::Date);
        } else if (l == SqlType::Unknown && r == SqlType::Unknown) {
            e.type = SqlType::Unknown;
        } else {
            e.type = SqlType::Number;
        }
    } else if (e.op == "*" || e.op == "/") {
        if (l == SqlType::Date || r == SqlType::Date) inconsistent(SqlType::Number, SqlType::Date);
        e.type = SqlType::Number;
    } else if (e.op == "||") {
        e.type = SqlType::Text;
    } else {
        // a comparison: a number is never compared with a date
        if ((l == SqlType::Date && r == SqlType::Number) ||
            (l == SqlType::Number && r == SqlType::Date))
            inconsistent(l, r);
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
    if (name.size() == 1) {
        const std::string schema = catalog_.defaultSchema();
        if (!schema.empty() && catalog_.columns(schema + "." + physical))
            return schema + "." + physical;
    }
    if (name.back().text == "DUAL" && name.size() <= 2) return "";
    ServerErrors::raise(ServerError::TableNotFound);
}

std::string Binder::resolveReferenced(const std::vector<Name>& name, const Statement& st) {
    // a table may refer to itself
    if (physicalName(name) == physicalName(st.table->name)) return physicalName(name);
    const std::string physical = resolveTable(name);
    if (physical.empty()) ServerErrors::raise(ServerError::TableNotFound);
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
                    if (st.columns.empty() && i < st.table->columns.size())
                        target = &st.table->columns[i];
                    for (const auto& tc : st.table->columns)
                        if (i < st.columns.size() && tc.name == st.columns[i].text) target = &tc;
                    if (target) checkConvertible(row[i]->type, target->type);
                }
            }
            if (st.select) bindSelect(*st.select, nullptr);
            break;
        }
        case K::Update:
        case K::Delete: {
            bindTableItem(*st.table);
            if (st.table->kind == TableRef::Kind::Dual)
                ServerErrors::raise(ServerError::InsufficientPrivileges);
            st.table->sqlAlias = nextAlias();
            Scope scope;
            scope.items.push_back(st.table.get());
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
            break;
        }
        case K::CreateTable: {
            if (catalog_.columns(physicalName(st.table->name)))
                ServerErrors::raise(ServerError::NameInUse);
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
                    if (ExprWalk::find(*c.defaultValue,
                                       [](const Expr& x) { return x.select != nullptr; }))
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
                if (!c.references.empty())
                    c.references = {Name{resolveReferenced(c.references, st), true}};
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
            break;
        }
        case K::CreateIndex: {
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
            break;
        }
        case K::DropTable:
            if (!catalog_.columns(physicalName(st.table->name)))
                ServerErrors::raise(ServerError::TableNotFound);
            break;
        case K::DropIndex:
            if (!catalog_.indexExists(physicalName(st.indexName)))
                ServerErrors::raise(ServerError::IndexNotFound);
            break;
        case K::Block:
            for (auto& s : st.body) bindStatement(*s);
            break;
        case K::Call: {
            std::string name;
            for (const auto& n : st.call->names) name += (name.empty() ? "" : ".") + n.text;
            const RoutineDef* def = RoutineRegistry::global().find(name);
            if (!def || def->kind == RoutineKind::TableFunction)
                ServerErrors::raise(ServerError::PlsUndeclaredAt, {st.call->op, name});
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
        ServerErrors::raise(ServerError::ResultColumnCount);
    s.output = s.left->output;
    for (std::size_t i = 0; i < s.output.size(); ++i) {
        if (s.output[i].param != s.right->output[i].param) s.output[i].param.clear();
        SqlType& t = s.output[i].type;
        const SqlType r = s.right->output[i].type;
        if (t == SqlType::Unknown)
            t = r;
        else if (r != SqlType::Unknown && r != t && !(t == SqlType::Text && r == SqlType::Clob) &&
                 !(t == SqlType::Clob && r == SqlType::Text))
            ServerErrors::raise(ServerError::ResultColumnType);
    }
    for (auto& item : s.orderBy) {
        Expr& e = *item.expr;
        if (e.kind == Expr::Kind::Number) {
            const long n = std::strtol(e.op.c_str(), nullptr, 10);
            if (n < 1 || n > static_cast<long>(s.output.size()))
                ServerErrors::raise(ServerError::OrderByItemNumber);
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
            invalidIdentifier(e.names);
        }
        ServerErrors::raise(ServerError::OrderByItemNumber);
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
            if (!def || def->kind != RoutineKind::TableFunction) invalidIdentifier(call.names);
            const int n = static_cast<int>(call.args.size());
            if (n < def->minArgs || n > def->maxArgs)
                ServerErrors::raise(ServerError::PlsWrongArguments, {call.names.back().text});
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
            if (!t) invalidIdentifier(item.starQualifier);
            sources.push_back(t);
        }
        for (TableRef* t : sources) {
            if (t->kind == TableRef::Kind::Subquery)  // * of an inline view names each column
                for (std::size_t i = 0; i < t->columns.size(); ++i)
                    for (std::size_t j = i + 1; j < t->columns.size(); ++j)
                        if (t->columns[i].name == t->columns[j].name)
                            ServerErrors::raise(ServerError::AmbiguousColumn);
            for (const auto& c : t->columns) {
                SelectItem x;
                x.expr = std::make_unique<Expr>();
                x.expr->kind = Expr::Kind::Column;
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
        c.blankPadded = item.expr->blankPadded;
        if (item.expr->kind == Expr::Kind::Bind) c.param = item.expr->op;
        qb.output.push_back(std::move(c));
    }
    if (orderBy) {
        for (auto& o : *orderBy) {
            Expr& e = *o.expr;
            if (e.kind == Expr::Kind::Number) {
                const long n = std::strtol(e.op.c_str(), nullptr, 10);
                if (n < 1 || n > static_cast<long>(qb.output.size()))
                    ServerErrors::raise(ServerError::OrderByItemNumber);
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
    checkGrouping(qb, orderBy, scope.items);
    markersAllowed_ = savedMarkers;
}

namespace {

bool isAggregate(const Expr& e) { return e.kind == Expr::Kind::Function && e.aggregate; }
bool isAnalytic(const Expr& e) { return e.kind == Expr::Kind::Function && e.over != nullptr; }

// An aggregate with an aggregate in its arguments: MAX(COUNT(*)).
bool isOuterAggregate(const Expr& e) {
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
    std::vector<std::pair<const Expr*, const Expr*>> stack{{&a, &b}};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        if (!x || !y) {
            if (x != y) return false;
            continue;
        }
        if (x->kind != y->kind || x->op != y->op || x->args.size() != y->args.size() ||
            x->distinct != y->distinct || x->starArg != y->starArg || x->negated != y->negated ||
            x->over || y->over || x->select || y->select)
            return false;
        if (x->kind == Expr::Kind::Column || x->kind == Expr::Kind::Rowid) {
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
    if (!qb.where) return;
    std::vector<ExprPtr> conjuncts;
    OuterJoinRewriter::splitConjuncts(std::move(qb.where), conjuncts);
    std::vector<ExprPtr> kept;
    for (auto& c : conjuncts) {
        const bool rownumLeft = c->args.size() >= 2 && c->args[0]->kind == Expr::Kind::Rownum;
        if (c->kind == Expr::Kind::Binary && c->args.size() == 2 &&
            (c->op == "=" || c->op == "<>" || c->op == "<" || c->op == "<=" || c->op == ">" ||
             c->op == ">=")) {
            const bool rownumRight = c->args[1]->kind == Expr::Kind::Rownum;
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
        if (c->kind == Expr::Kind::Between && !c->negated && rownumLeft &&
            isRowIndependent(*c->args[1]) && isRowIndependent(*c->args[2])) {
            qb.rownumConditions.emplace_back(">=", std::move(c->args[1]));
            qb.rownumConditions.emplace_back("<=", std::move(c->args[2]));
            continue;
        }
        if (ExprWalk::find(*c, [](const Expr& x) { return x.kind == Expr::Kind::Rownum; }))
            ServerErrors::raise(ServerError::InternalError, {"ROWNUM condition not supported"});
        kept.push_back(std::move(c));
    }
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
            if (o.expr->outputRef >= 0) continue;
            bool selected = false;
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
    for (auto& [op, v] : qb.rownumConditions) refuseIn(v.get());
    {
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
    if (qb.having && ExprWalk::find(*qb.having, isAnalytic))
        ServerErrors::raise(ServerError::WindowFunctionNotAllowed);

    // the expressions evaluated once per group
    std::vector<Expr*> grouped;
    for (auto& i : qb.items)
        if (i.expr) grouped.push_back(i.expr.get());
    if (orderBy)
        for (auto& o : *orderBy)
            if (o.expr->outputRef < 0) grouped.push_back(o.expr.get());
    bool nested = false;
    for (Expr* e : grouped)
        if (ExprWalk::find(*e, isOuterAggregate)) nested = true;
    if (qb.having && ExprWalk::find(*qb.having, isOuterAggregate))
        ServerErrors::raise(ServerError::GroupFunctionTooDeep);
    for (Expr* e : grouped)
        if (const Expr* outer = ExprWalk::find(*e, isOuterAggregate))
            for (const auto& a : outer->args)
                if (a)
                    if (const Expr* inner = ExprWalk::find(*a, isAggregate))
                        for (const auto& b : inner->args)
                            if (b && ExprWalk::find(*b, isAggregate))
                                ServerErrors::raise(ServerError::GroupFunctionTooDeep);
    if (nested && qb.groupBy.empty()) ServerErrors::raise(ServerError::NestedGroupWithoutGroupBy);
    bool aggregates = !qb.groupBy.empty();
    for (Expr* e : grouped) aggregates = aggregates || ExprWalk::find(*e, isAggregate);
    if (qb.having) aggregates = true;
    if (!aggregates) return;
    qb.grouped = true;
    qb.nestedAggregates = nested;

    const char* const notGrouped = qb.groupBy.empty()
                                       ? ServerErrors::text(ServerError::NotSingleGroup)
                                       : ServerErrors::text(ServerError::NotGroupByExpression);
    auto isGroupExpr = [&](const Expr& e) {
        for (const auto& g : qb.groupBy)
            if (sameExpr(e, *g)) return true;
        return false;
    };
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
            if (isGroupExpr(*e) || isAggregate(*e)) continue;
            if ((e->kind == Expr::Kind::Column || e->kind == Expr::Kind::Rowid) &&
                isLeaf(e->source))
                throw DatabaseError(notGrouped);
            if (e->select)
                for (const Expr* c : ExprWalk::columnsReading(*e->select, sources))
                    if (!isGroupExpr(*c)) throw DatabaseError(notGrouped);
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
            if (isAggregate(*e) ||
                ((e->kind == Expr::Kind::Column || e->kind == Expr::Kind::Rowid) &&
                 isLeaf(e->source)) ||
                (e->select && !ExprWalk::columnsReading(*e->select, sources).empty()))
                ServerErrors::raise(ServerError::NotSingleGroup);
            ExprWalk::pushChildren(*e, stack);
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
