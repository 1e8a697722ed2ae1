// Expressions: operators by precedence, predicates, function calls and their windows, CASE,
// TRIM, CAST, EXTRACT, names and literals.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/dialect/parser.h"
#include "engine/dialect/parser_internal.h"
#include "engine/server_errors.h"

namespace engine::dialect {

ExprPtr Parser::binary(ExprPtr left, std::string op, ExprPtr right) const {
    auto e = make(Expr::Kind::Binary, left->pos);
    e->op = std::move(op);
    e->end = right->end;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return e;
}

ExprPtr Parser::parseExpr() {
    const DepthScope level(*this);
    return parseOr();
}

ExprPtr Parser::parseOperatorLevel(ExprPtr (Parser::*operand)(),
                                   std::initializer_list<const char*> operators) {
    auto left = (this->*operand)();
    for (;;) {
        const Token& t = peek();
        bool found = false;
        for (const char* candidate : operators)
            found = found || t.is(candidate) || t.isWord(candidate);
        if (!found) return left;
        std::string op = next().text;
        left = binary(std::move(left), std::move(op), (this->*operand)());
    }
}

ExprPtr Parser::parseOr() { return parseOperatorLevel(&Parser::parseAnd, {"OR"}); }

ExprPtr Parser::parseAnd() { return parseOperatorLevel(&Parser::parseNot, {"AND"}); }

ExprPtr Parser::parseNot() {
    if (peek().isWord("NOT")) {
        const int pos = next().pos;
        const DepthScope level(*this);
        auto e = make(Expr::Kind::Unary, pos);
        e->op = "NOT";
        e->args.push_back(parseNot());
        e->end = e->args.back()->end;
        return e;
    }
    return parseComparison();
}

// One comparison at most: the server does not chain them (a = b = c is ORA-00933).
ExprPtr Parser::parseComparison() {
    auto left = parseAdditive();
    for (;;) {
        const Token& t = peek();
        if (t.is("=") || t.is("<>") || t.is("<") || t.is("<=") || t.is(">") || t.is(">=")) {
            std::string op = next().text;
            if (peek().isWord("ANY") || peek().isWord("SOME") || peek().isWord("ALL"))
                fail(ServerError::InvalidStatement);
            left = binary(std::move(left), std::move(op), parseAdditive());
            break;
        }
        bool negated = false;
        if (t.isWord("NOT") &&
            (peek(1).isWord("IN") || peek(1).isWord("LIKE") || peek(1).isWord("BETWEEN"))) {
            next();
            negated = true;
        }
        if (peek().isWord("IS")) {
            next();
            auto e = make(Expr::Kind::IsNull, left->pos);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(left));
            e->end = peek().pos;
            left = std::move(e);
            break;
        }
        if (peek().isWord("LIKE")) {
            auto e = parsePredicate(Expr::Kind::Like, std::move(left), negated);
            if (acceptWord("ESCAPE")) e->args.push_back(parseAdditive());
            e->end = e->args.back()->end;
            left = std::move(e);
            break;
        }
        if (peek().isWord("BETWEEN")) {
            auto e = parsePredicate(Expr::Kind::Between, std::move(left), negated);
            expectWord("AND");
            e->args.push_back(parseAdditive());
            e->end = e->args.back()->end;
            left = std::move(e);
            break;
        }
        if (peek().isWord("IN")) {
            next();
            expectSymbol("(");
            ExprPtr e;
            if (peek().isWord("SELECT") || peek().isWord("WITH")) {
                e = make(Expr::Kind::InSelect, left->pos);
                e->select = parseSelect();
            } else {
                e = make(Expr::Kind::InList, left->pos);
                e->args.push_back(nullptr);
                do e->args.push_back(parseExpr());
                while (acceptSymbol(","));
            }
            expectSymbol(")");
            e->negated = negated;
            if (e->kind == Expr::Kind::InList)
                e->args[0] = std::move(left);
            else
                e->args.insert(e->args.begin(), std::move(left));
            e->end = peek().pos;
            left = std::move(e);
            break;
        }
        if (negated) failHere();
        break;
    }
    return left;
}

ExprPtr Parser::parsePredicate(Expr::Kind kind, ExprPtr left, bool negated) {
    next();  // LIKE, BETWEEN
    auto e = make(kind, left->pos);
    e->negated = negated;
    e->args.push_back(std::move(left));
    e->args.push_back(parseAdditive());
    return e;
}

ExprPtr Parser::parseAdditive() {
    return parseOperatorLevel(&Parser::parseMultiplicative, {"+", "-", "||"});
}

ExprPtr Parser::parseMultiplicative() {
    return parseOperatorLevel(&Parser::parseUnary, {"*", "/"});
}

ExprPtr Parser::parseUnary() {
    if (peek().is("-") || peek().is("+")) {
        const Token& t = next();
        const DepthScope level(*this);
        auto e = make(Expr::Kind::Unary, t.pos);
        e->op = t.text;
        e->args.push_back(parseUnary());
        e->end = e->args.back()->end;
        return e;
    }
    if (peek().isWord("PRIOR")) fail(ServerError::InvalidStatement);
    return parsePrimary();
}

void Parser::parseFunctionArgs(Expr& call) {
    expectSymbol("(");
    if (acceptSymbol(")")) return;
    if (peek().is("*")) {
        next();
        call.starArg = true;
        expectSymbol(")");
        return;
    }
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        call.distinct = true;
    else
        acceptWord("ALL");
    do {
        if (peek().is(")")) fail(ServerError::MissingExpression);
        // named notation (name => value) is not part of the dialect we serve
        call.args.push_back(parseExpr());
    } while (acceptSymbol(","));
    expectSymbol(")");
}

void Parser::parseOver(Expr& call) {
    expectSymbol("(");
    call.over = std::make_unique<WindowSpec>();
    if (peek().isWord("PARTITION")) {
        next();
        expectWord("BY");
        do call.over->partition.push_back(parseExpr());
        while (acceptSymbol(","));
    }
    if (peek().isWord("ORDER")) {
        next();
        expectWord("BY");
        call.over->order = parseOrderList();
    }
    if (peek().isWord("ROWS") || peek().isWord("RANGE")) {
        // a window clause needs the ordering it counts along
        if (call.over->order.empty()) fail(ServerError::MissingRightParenthesis);
        const std::string unit = next().text;
        // a bound and where it lies: unbounded preceding 0, n preceding 1, current row 2,
        // n following 3, unbounded following 4 (an offset of 0 is the current row)
        struct Bound {
            std::string text;
            int rank;
            bool offset;
        };
        auto bound = [&]() -> Bound {
            if (acceptWord("UNBOUNDED")) {
                if (acceptWord("PRECEDING")) return {" UNBOUNDED PRECEDING", 0, false};
                expectWord("FOLLOWING");
                return {" UNBOUNDED FOLLOWING", 4, false};
            }
            if (acceptWord("CURRENT")) {
                expectWord("ROW");
                return {" CURRENT ROW", 2, false};
            }
            const Token& n = peek();
            if (n.kind != TokenKind::Number) fail(ServerError::MissingKeyword);
            next();
            // ROWS counts whole rows; an offset past any table is as good as unbounded
            double v = std::strtod(n.text.c_str(), nullptr);
            if (!(v <= 1e15)) v = 1e15;
            if (unit == "ROWS") v = std::floor(v);
            char text[40];
            std::snprintf(text, sizeof text, "%.15g", v);
            const bool zero = v == 0;
            if (acceptWord("PRECEDING"))
                return {" " + std::string(text) + " PRECEDING", zero ? 2 : 1, true};
            expectWord("FOLLOWING");
            return {" " + std::string(text) + " FOLLOWING", zero ? 2 : 3, true};
        };
        std::string frame = unit;
        if (acceptWord("BETWEEN")) {
            const Bound start = bound();
            expectWord("AND");
            const Bound end = bound();
            if (start.rank == 4 || end.rank == 0) fail(ServerError::MissingKeyword);
            if (unit == "RANGE" && (start.offset || end.offset) && call.over->order.size() > 1)
                fail(ServerError::InvalidWindowGroup);
            if (start.rank > end.rank)
                frame = "ROWS BETWEEN 1 FOLLOWING AND 0 FOLLOWING";  // a window of no row
            else
                frame += " BETWEEN" + start.text + " AND" + end.text;
        } else {
            const Bound only = bound();
            if (only.rank > 2) fail(ServerError::MissingKeyword);
            if (unit == "RANGE" && only.offset && call.over->order.size() > 1)
                fail(ServerError::InvalidWindowGroup);
            frame += only.text;
        }
        call.over->frame = frame;
    }
    expectSymbol(")");
}

ExprPtr Parser::literal(Expr::Kind kind) {
    const Token& t = peek();
    auto e = make(kind, t.pos);
    e->op = t.text;
    e->end = next().end;
    return e;
}

ExprPtr Parser::keywordCall(const char* function) {
    auto call = make(Expr::Kind::Function, next().pos);
    call->names.push_back(Name{function, false});
    return call;
}

int Parser::closeParenthesis() {
    expectSymbol(")");
    return lastEnd();
}

ExprPtr Parser::parseCase() {
    const int pos = next().pos;  // CASE
    auto e = make(Expr::Kind::Case, pos);
    if (!peek().isWord("WHEN")) e->operand = parseExpr();
    if (!peek().isWord("WHEN")) fail(ServerError::MissingKeyword);
    while (acceptWord("WHEN")) {
        e->args.push_back(parseExpr());
        expectWord("THEN");
        e->args.push_back(parseExpr());
    }
    if (acceptWord("ELSE")) e->elseExpr = parseExpr();
    if (!peek().isWord("END")) fail(ServerError::MissingKeyword);
    e->end = next().end;
    return e;
}

// TRIM([[LEADING | TRAILING | BOTH] [trim_character] FROM] trim_source): a call of TRIM with the
// source and, when given, the character; op holds the side.
ExprPtr Parser::parseTrim() {
    auto e = keywordCall("TRIM");
    next();  // (
    e->op = "BOTH";
    bool side = false;
    if ((peek().isWord("LEADING") || peek().isWord("TRAILING") || peek().isWord("BOTH")) &&
        !peek(1).is(")") && !peek(1).is("||")) {
        e->op = next().text;
        side = true;
    }
    ExprPtr trimCharacter;
    ExprPtr source;
    if (acceptWord("FROM")) {
        if (!side) fail(ServerError::TrimSpecificationMissing);
        source = parseExpr();
    } else {
        ExprPtr first = parseExpr();
        if (acceptWord("FROM")) {
            trimCharacter = std::move(first);
            source = parseExpr();
        } else {
            if (side) fail(ServerError::MissingRightParenthesis);
            source = std::move(first);
        }
    }
    e->args.push_back(std::move(source));
    if (trimCharacter) e->args.push_back(std::move(trimCharacter));
    e->end = closeParenthesis();
    return e;
}

ExprPtr Parser::parseNameExpr() {
    const int pos = peek().pos;
    // a dotted name; ROWID may close it
    std::vector<Name> parts{parseName()};
    while (peek().is(".")) {
        const Token& n = peek(1);
        if (n.isWord("ROWID")) {
            next();
            next();
            auto e = make(Expr::Kind::Rowid, pos);
            e->names = std::move(parts);
            e->end = n.end;
            return e;
        }
        if (!isNameToken(n)) break;
        next();
        parts.push_back(parseName());
    }
    if (parts.size() > 4) fail(ServerError::NotProperlyEnded);
    if (parts.size() == 1 && !parts[0].quoted) {
        const std::string& w = parts[0].text;
        if (w == "ROWID" && !peek().is("(")) {
            auto e = make(Expr::Kind::Rowid, pos);
            e->end = peek().pos;
            return e;
        }
    }
    if (peek().is("(")) {
        auto call = make(Expr::Kind::Function, pos);
        call->names = std::move(parts);
        parseFunctionArgs(*call);
        if (peek().is("(+)")) fail(ServerError::MissingExpression);
        if (peek().isWord("OVER")) {
            next();
            parseOver(*call);
        } else if (peek().isWord("KEEP") || peek().isWord("WITHIN")) {
            fail(ServerError::InvalidStatement);
        }
        call->end = lastEnd();
        return call;
    }
    auto col = make(Expr::Kind::Column, pos);
    col->names = std::move(parts);
    col->end = lastEnd();
    if (peek().is("(+)")) {
        col->end = next().end;
        col->outerMarker = true;
    }
    return col;
}

ExprPtr Parser::parsePrimary() {
    const Token& t = peek();
    switch (t.kind) {
        case TokenKind::Number:
            return literal(Expr::Kind::Number);
        case TokenKind::String:
            // the empty string is null
            return literal(t.text.empty() ? Expr::Kind::Null : Expr::Kind::String);
        case TokenKind::Bind:
            return literal(Expr::Kind::Bind);
        case TokenKind::QuotedIdentifier:
            return parseNameExpr();
        case TokenKind::Symbol: {
            if (t.is("(")) {
                const int pos = next().pos;
                if (peek().isWord("SELECT") || peek().isWord("WITH")) {
                    auto e = make(Expr::Kind::Subquery, pos);
                    e->select = parseSelect();
                    e->end = closeParenthesis();
                    return e;
                }
                auto inner = parseExpr();
                if (peek().is(",")) {
                    auto row = make(Expr::Kind::Row, pos);
                    row->args.push_back(std::move(inner));
                    while (acceptSymbol(",")) row->args.push_back(parseExpr());
                    row->end = closeParenthesis();
                    return row;
                }
                inner->end = closeParenthesis();
                inner->parenthesized = true;
                inner->pos = pos;
                return inner;
            }
            if (t.is("(+)")) fail(ServerError::MissingExpression);
            failHere();
        }
        case TokenKind::Identifier: {
            const std::string& w = t.text;
            if (w == "NULL") {
                auto e = make(Expr::Kind::Null, t.pos);
                e->end = next().end;
                return e;
            }
            if (w == "CASE") return parseCase();
            if (w == "EXISTS") {
                const int pos = next().pos;
                expectSymbol("(");
                auto e = make(Expr::Kind::Exists, pos);
                e->select = parseSelect();
                e->end = closeParenthesis();
                return e;
            }
            if (w == "SYSDATE" || w == "USER" || w == "ROWNUM") {
                auto e = make(w == "SYSDATE" ? Expr::Kind::Sysdate
                              : w == "USER"  ? Expr::Kind::User
                                             : Expr::Kind::Rownum,
                              t.pos);
                e->end = next().end;
                if (peek().is("(+)")) fail(ServerError::MissingExpression);
                return e;
            }
            if ((w == "DATE") && peek(1).kind == TokenKind::String) {
                auto e = keywordCall("TO_DATE");
                auto s = literal(Expr::Kind::String);
                auto f = make(Expr::Kind::String, s->pos);
                f->op = "YYYY-MM-DD";
                e->end = s->end;
                e->args.push_back(std::move(s));
                e->args.push_back(std::move(f));
                return e;
            }
            if (w == "CAST" && peek(1).is("(")) {
                auto e = keywordCall("CAST");
                next();  // (
                e->args.push_back(parseExpr());
                expectWord("AS");
                auto type = make(Expr::Kind::String, peek().pos);
                type->op = parseTypeName();
                e->args.push_back(std::move(type));
                e->end = closeParenthesis();
                return e;
            }
            if (w == "TRIM" && peek(1).is("(")) return parseTrim();
            if (w == "EXTRACT" && peek(1).is("(")) {
                auto e = keywordCall("EXTRACT");
                next();  // (
                const Token& part = peek();
                if (!(part.isWord("YEAR") || part.isWord("MONTH") || part.isWord("DAY")))
                    fail(ServerError::MissingRightParenthesis);
                auto p = make(Expr::Kind::String, part.pos);
                p->op = part.text;
                next();
                expectWord("FROM");
                e->args.push_back(std::move(p));
                e->args.push_back(parseExpr());
                e->end = closeParenthesis();
                return e;
            }
            if (isReserved(w)) fail(ServerError::MissingExpression);
            return parseNameExpr();
        }
        case TokenKind::End:
            fail(ServerError::MissingExpression);
    }
    fail(ServerError::MissingExpression);
}

}  // namespace engine::dialect
