#include <algorithm>

#include "engine/dialect/printer.h"
#include "engine/routine_registry.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

bool isComparison(const std::string& op) {
    return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

}  // namespace

std::string Printer::args(const Expr& e, std::size_t from) {
    std::string r;
    for (std::size_t i = from; i < e.args.size(); ++i)
        r += (i > from ? ", " : "") + expr(*e.args[i]);
    return r;
}

// An operand compared with a value of type `other`: the server converts text to a number or a
// date when the other side is one.
std::string Printer::coerced(const Expr& e, SqlType other) {
    const bool convertible =
        e.type == SqlType::Text || (e.type == SqlType::Unknown && e.kind != Expr::Kind::Null);
    if (other == SqlType::Number && convertible)
        return converted(Conversion::TextToNumber, expr(e));
    if (other == SqlType::Date && convertible) return converted(Conversion::TextToDate, expr(e));
    return expr(e);
}

// A value converted to type `t` as the server converts it implicitly (text to a number or a
// date and back); values of unknown type (binds, nulls) are left as they come.
std::string Printer::convertedTo(const Expr& x, SqlType t) {
    const bool text = x.type == SqlType::Text || x.type == SqlType::Clob;
    if (t == SqlType::Number && text) return converted(Conversion::TextToNumber, expr(x));
    if (t == SqlType::Date && text) return converted(Conversion::TextToDate, expr(x));
    if ((t == SqlType::Text || t == SqlType::Clob) && x.type == SqlType::Number)
        return converted(Conversion::NumberToText, expr(x));
    if ((t == SqlType::Text || t == SqlType::Clob) && x.type == SqlType::Date)
        return converted(Conversion::DateToText, expr(x));
    return expr(x);
}

// Text compared with blank-padded semantics: every operand is CHAR data, a text literal or USER
// (VARCHAR2 data or a bind on either side compares as it is).
bool Printer::blankPadded(std::initializer_list<const Expr*> operands) {
    return blankPadded(std::vector<const Expr*>(operands));
}

bool Printer::blankPadded(const std::vector<const Expr*>& operands) {
    for (const Expr* x : operands)
        if (!x->blankPadded || x->type != SqlType::Text) return false;
    return true;
}

std::string Printer::numeric(const Expr& e) {
    if (e.type == SqlType::Text || e.kind == Expr::Kind::Bind)
        return converted(Conversion::TextToNumber, expr(e));
    return expr(e);
}

namespace {

// Long lists of conditions go in groups (an embedded database nests expressions about a thousand
// deep).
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

}  // namespace

// A binary operation. Chains of one level (a + b - c || d, a * b / c, a AND b AND c) nest on
// their first operand as deep as they are long; they are walked with a list and written as
// calls over the whole chain, so that neither this printer nor SQLite's parser goes as deep.
std::string Printer::binary(const Expr& e) {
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
               (blankPadded({&l, &r}) ? paddedCollation() + ")" : ")");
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
    auto asNumber = [&](const Operand& o) {
        return o.type == SqlType::Text || o.bind ? converted(Conversion::TextToNumber, o.text)
                                                 : o.text;
    };
    auto asText = [&](const Operand& o) {
        return o.type == SqlType::Date ? converted(Conversion::DateToText, o.text) : o.text;
    };
    Operand acc = operand(*spine.back()->args[0]);
    std::size_t i = spine.size();
    while (i > 0) {
        if (spine[i - 1]->op == "||") {
            std::vector<std::string> parts{asText(acc)};
            for (; i > 0 && spine[i - 1]->op == "||"; --i)
                parts.push_back(asText(operand(*spine[i - 1]->args[1])));
            acc = Operand{concatenation(std::move(parts)), spine[i]->type, false};
            continue;
        }
        std::string ops(1, additive ? '+' : '*');
        std::vector<std::string> terms{asNumber(acc)};
        for (; i > 0 && spine[i - 1]->op != "||"; --i) {
            ops += spine[i - 1]->op;
            terms.push_back(asNumber(operand(*spine[i - 1]->args[1])));
        }
        std::string text = arithmetic(std::move(ops), std::move(terms));
        // a date moved by a number of days stays within the server's calendar
        if (spine[i]->type == SqlType::Date) text = validDate(text);
        acc = Operand{std::move(text), spine[i]->type, false};
    }
    return acc.text;
}

std::string Printer::window(const WindowSpec& w) {
    std::string r = " OVER (";
    if (!w.partition.empty()) {
        r += "PARTITION BY ";
        for (std::size_t i = 0; i < w.partition.size(); ++i)
            r += (i ? ", " : "") + expr(*w.partition[i]);
    }
    if (!w.order.empty()) {
        r += std::string(w.partition.empty() ? "" : " ") + "ORDER BY ";
        for (std::size_t i = 0; i < w.order.size(); ++i)
            r += (i ? ", " : "") + orderItem(w.order[i]);
    }
    if (!w.frame.empty()) r += " " + w.frame;
    return r + ")";
}

// A call of a server routine, or of one of the dialect's functions as the target writes it.
std::string Printer::function(const Expr& e) {
    if (e.routine) return routineName(e.routine->name) + "(" + args(e) + ")";
    return builtinCall(e);
}

std::string Printer::expr(const Expr& e) {
    using K = Expr::Kind;
    if (!substitutes_.empty())
        if (auto it = substitutes_.find(&e); it != substitutes_.end()) return it->second;
    switch (e.kind) {
        case K::Null:
            return "NULL";
        case K::Number:
            return e.op;
        case K::String:
            return textLiteral(e.op);
        case K::Bind:
            return placeholder(sqlite::Binding{upperAscii(e.op), Value()});
        case K::Column:
            return quoteIdentifier(e.source->sqlAlias) + "." + quoteIdentifier(e.physical);
        case K::Rowid:
            return rowid(quoteIdentifier(e.source->sqlAlias));
        case K::Sysdate:
            return sysdate();
        case K::User:
            return currentUser();
        case K::Rownum:
            return rownum();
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
            return singleRow(col, select(*e.select));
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
            std::string r =
                "(" + (textToNumber ? converted(Conversion::TextToNumber, expr(l)) : expr(l)) +
                (blankPadded(operands) ? paddedCollation() : "") +
                (e.negated ? " NOT IN (" : " IN (");
            for (std::size_t i = 1; i < e.args.size(); ++i)
                r += (i > 1 ? ", " : "") + coerced(*e.args[i], l.type);
            return r + "))";
        }
        case K::InSelect: {
            const bool padded = e.args[0]->kind != K::Row && e.select->output.size() == 1 &&
                                e.select->output[0].blankPadded && e.args[0]->blankPadded &&
                                e.args[0]->type == SqlType::Text;
            return "(" + expr(*e.args[0]) + (padded ? paddedCollation() : "") +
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
            return "(" + coerced(x, t) + (padded ? paddedCollation() : "") +
                   (e.negated ? " NOT BETWEEN " : " BETWEEN ") + coerced(*e.args[1], t) + " AND " +
                   coerced(*e.args[2], t) + ")";
        }
        case K::Like: {
            const Expr& x = *e.args[0];
            std::string subject =
                x.type == SqlType::Number ? converted(Conversion::NumberToText, expr(x))
                : x.type == SqlType::Date ? converted(Conversion::DateToText, expr(x))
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
