#include "engine/dialect/binder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/database_error.h"
#include "engine/dialect/binder_internal.h"
#include "engine/dialect/catalog.h"
#include "engine/dialect/expr_walk.h"
#include "engine/dialect/function_table.h"
#include "engine/dialect/outer_join_rewriter.h"
#include "engine/name_compare.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace binding {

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

}  // namespace binding

using namespace binding;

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
        case K::Insert:
            bindInsert(st);
            break;
        case K::Update:
            bindUpdate(st);
            break;
        case K::Delete:
            bindDelete(st);
            break;
        case K::CreateTable:
            bindCreateTable(st);
            break;
        case K::CreateIndex:
            bindCreateIndex(st);
            break;
        case K::DropTable:
            bindDropTable(st);
            break;
        case K::DropIndex:
            bindDropIndex(st);
            break;
        case K::Block:
            for (auto& s : st.body) bindStatement(*s);
            break;
        case K::Call:
            bindCall(st);
            break;
        case K::Null:
        case K::SetRole:
        case K::Commit:
        case K::Rollback:
            break;
    }
}

}  // namespace engine::dialect
