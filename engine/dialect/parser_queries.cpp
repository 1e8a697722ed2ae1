// Queries: set operations, query blocks, select lists, FROM items and joins, ORDER BY.
#include <string>

#include "engine/dialect/parser.h"
#include "engine/dialect/parser_internal.h"
#include "engine/server_errors.h"

namespace engine::dialect {

SelectPtr Parser::parseSelect() {
    const DepthScope level(*this);
    if (peek().isWord("WITH")) fail(ServerError::UnsupportedWith);
    SelectPtr left = parseSetTerm();
    for (;;) {
        std::string op;
        if (acceptWord("UNION")) {
            op = acceptWord("ALL") ? "UNION ALL" : "UNION";
        } else if (acceptWord("MINUS")) {
            op = "MINUS";
        } else if (acceptWord("INTERSECT")) {
            op = "INTERSECT";
        } else {
            break;
        }
        auto node = std::make_unique<Select>();
        node->setOp = op;
        node->left = std::move(left);
        node->right = parseSetTerm();
        left = std::move(node);
    }
    if (peek().isWord("ORDER") && peek(1).isWord("BY")) {
        next();
        next();
        left->orderBy = parseOrderList();
    }
    return left;
}

SelectPtr Parser::parseSetTerm() {
    if (peek().is("(")) {
        next();
        auto inner = parseSelect();
        expectSymbol(")");
        inner->parenthesized = true;
        return inner;
    }
    if (!peek().isWord("SELECT")) failHere();
    auto s = std::make_unique<Select>();
    s->block = parseQueryBlock();
    return s;
}

std::vector<OrderItem> Parser::parseOrderList() {
    std::vector<OrderItem> items;
    do {
        OrderItem item = parseOrderKey();
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST"))
                item.nulls = 1;
            else if (acceptWord("LAST"))
                item.nulls = 2;
            else
                fail(ServerError::NotProperlyEnded);
        }
        items.push_back(std::move(item));
    } while (acceptSymbol(","));
    return items;
}

OrderItem Parser::parseOrderKey() {
    OrderItem item;
    item.expr = parseExpr();
    if (acceptWord("DESC"))
        item.desc = true;
    else
        acceptWord("ASC");
    return item;
}

std::unique_ptr<QueryBlock> Parser::parseQueryBlock() {
    expectWord("SELECT");
    auto qb = std::make_unique<QueryBlock>();
    if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
        qb->distinct = true;
    else
        acceptWord("ALL");
    do parseSelectItem(*qb);
    while (acceptSymbol(","));
    expectWord("FROM");
    do qb->from.push_back(parseFromItem());
    while (acceptSymbol(","));
    if (acceptWord("WHERE")) qb->where = parseExpr();
    if (peek().isWord("CONNECT") || peek().isWord("START")) fail(ServerError::InvalidStatement);
    if (peek().isWord("GROUP")) {
        next();
        expectWord("BY");
        do qb->groupBy.push_back(parseExpr());
        while (acceptSymbol(","));
    }
    if (acceptWord("HAVING")) qb->having = parseExpr();
    return qb;
}

void Parser::parseSelectItem(QueryBlock& qb) {
    SelectItem item;
    const int start = peek().pos;
    if (peek().is("*")) {
        next();
        item.star = true;
        qb.items.push_back(std::move(item));
        return;
    }
    // t.* and schema.table.*
    {
        std::size_t k = 0;
        while (isNameToken(peek(static_cast<int>(k))) && peek(static_cast<int>(k) + 1).is("."))
            k += 2;
        if (k > 0 && peek(static_cast<int>(k)).is("*")) {
            for (std::size_t j = 0; j < k; j += 2) {
                item.starQualifier.push_back(parseName());
                next();
            }
            next();  // *
            item.star = true;
            qb.items.push_back(std::move(item));
            return;
        }
    }
    item.expr = parseExpr();
    item.text = std::string(sql_.substr(start, item.expr->end - start));
    if (acceptWord("AS")) {
        item.alias = parseName();
        item.hasAlias = true;
    } else if (isNameToken(peek())) {
        item.alias = parseName();
        item.hasAlias = true;
    }
    qb.items.push_back(std::move(item));
}

void Parser::parseAlias(TableRef& t) {
    if (peek().isWord("AS")) fail(ServerError::NotProperlyEnded);
    static const char* const notAlias[] = {"LEFT",    "RIGHT", "FULL",  "INNER", "CROSS", "JOIN",
                                           "NATURAL", "WHERE", "GROUP", "ORDER", "ON",    "USING"};
    const Token& a = peek();
    if (a.kind == TokenKind::Identifier)
        for (const char* w : notAlias)
            if (a.text == w) return;
    if (isNameToken(a)) {
        t.alias = parseName();
        t.hasAlias = true;
    }
}

TableRefPtr Parser::parseTablePrimary() {
    auto t = std::make_unique<TableRef>();
    t->pos = peek().pos;
    if (peek().is("(")) {
        next();
        if (peek().isWord("SELECT") || peek().isWord("WITH") || peek().is("(")) {
            t->kind = TableRef::Kind::Subquery;
            t->select = parseSelect();
            expectSymbol(")");
        } else {
            // a parenthesised join
            auto inner = parseFromItem();
            expectSymbol(")");
            return inner;
        }
    } else if (peek().isWord("TABLE") && peek(1).is("(")) {
        next();
        next();
        t->kind = TableRef::Kind::TableFunction;
        auto call = make(Expr::Kind::Function, peek().pos);
        call->names = parseQualifiedName();
        if (!peek().is("(")) fail(ServerError::MissingLeftParenthesis);
        parseFunctionArgs(*call);
        t->function = std::move(call);
        expectSymbol(")");
    } else {
        t->kind = TableRef::Kind::Table;
        t->name = parseQualifiedName();
        if (peek().is("@")) fail(ServerError::RemoteDatabase);
    }
    parseAlias(*t);
    return t;
}

TableRefPtr Parser::parseFromItem() {
    const DepthScope level(*this);
    TableRefPtr left = parseTablePrimary();
    // each join nests the ones before it
    for (int joins = 0;; ++joins) {
        if (joins > kMaxParseDepth) failTooDeep();
        std::string type;
        if (peek().isWord("JOIN")) {
            type = "INNER";
        } else if (peek().isWord("INNER") && peek(1).isWord("JOIN")) {
            next();
            type = "INNER";
        } else if ((peek().isWord("LEFT") || peek().isWord("RIGHT") || peek().isWord("FULL")) &&
                   (peek(1).isWord("JOIN") ||
                    (peek(1).isWord("OUTER") && peek(2).isWord("JOIN")))) {
            type = next().text;
            acceptWord("OUTER");
        } else if (peek().isWord("CROSS") && peek(1).isWord("JOIN")) {
            next();
            type = "CROSS";
        } else if (peek().isWord("NATURAL")) {
            fail(ServerError::InvalidStatement);
        } else {
            break;
        }
        expectWord("JOIN");
        auto j = std::make_unique<TableRef>();
        j->kind = TableRef::Kind::Join;
        j->joinType = type;
        j->pos = left->pos;
        j->left = std::move(left);
        j->right = parseTablePrimary();
        if (type != "CROSS") {
            if (acceptWord("ON")) {
                j->on = parseExpr();
            } else if (acceptWord("USING")) {
                j->usingColumns = parseNameList();
            } else {
                fail(ServerError::MissingKeyword);
            }
        }
        left = std::move(j);
    }
    return left;
}

}  // namespace engine::dialect
