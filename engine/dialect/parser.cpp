#include "engine/dialect/parser.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "engine/database_error.h"
#include "engine/dialect/lexer.h"

namespace engine::dialect {

namespace {

constexpr int kMaxDepth = 200;

// Words the server reserves: never an alias or a bare column name.
const char* const kReserved[] = {
    "ALL",       "ALTER",  "AND",     "ANY",     "AS",        "ASC",    "BETWEEN", "BY",
    "CASE",      "CHECK",  "CONNECT", "CREATE",  "CROSS",     "DELETE", "DESC",    "DISTINCT",
    "DROP",      "ELSE",   "END",     "EXISTS",  "FOR",       "FROM",   "FULL",    "GROUP",
    "HAVING",    "IN",     "INNER",   "INSERT",  "INTERSECT", "INTO",   "IS",      "JOIN",
    "LEFT",      "LIKE",   "MINUS",   "NATURAL", "NOT",       "NULL",   "ON",      "OR",
    "ORDER",     "OUTER",  "PRIOR",   "RIGHT",   "SELECT",    "SET",    "START",   "THEN",
    "UNION",     "UPDATE", "USING",   "VALUES",  "WHEN",      "WHERE",  "WITH",    "OVER",
    "PARTITION", "NULLS",  "ESCAPE",  "SYSDATE", "USER",      "ROWNUM", "LEVEL",   "TABLE",
};

bool isReserved(const std::string& w) {
    static const std::unordered_set<std::string_view> words(std::begin(kReserved),
                                                            std::end(kReserved));
    return words.count(w) != 0;
}

}  // namespace

Parser::Parser(std::string_view sql) : sql_(sql), tokens_(Lexer::tokenize(sql)) {}

const Token& Parser::peek(int ahead) const {
    const std::size_t i = at_ + static_cast<std::size_t>(ahead);
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

const Token& Parser::next() {
    const Token& t = peek();
    if (at_ + 1 < tokens_.size()) ++at_;
    return t;
}

bool Parser::acceptSymbol(const char* s) {
    if (peek().is(s)) {
        next();
        return true;
    }
    return false;
}

bool Parser::acceptWord(const char* w) {
    if (peek().isWord(w)) {
        next();
        return true;
    }
    return false;
}

void Parser::expectSymbol(const char* s) {
    if (acceptSymbol(s)) return;
    if (std::strcmp(s, ")") == 0) fail("ORA-00907: missing right parenthesis");
    if (std::strcmp(s, "(") == 0) fail("ORA-00906: missing left parenthesis");
    if (std::strcmp(s, ",") == 0) fail("ORA-00917: missing comma");
    if (std::strcmp(s, "=") == 0) fail("ORA-00927: missing equal sign");
    failHere();
}

void Parser::expectWord(const char* w) {
    if (acceptWord(w)) return;
    if (std::strcmp(w, "FROM") == 0) fail("ORA-00923: FROM keyword not found where expected");
    if (std::strcmp(w, "INTO") == 0) fail("ORA-00925: missing INTO keyword");
    if (std::strcmp(w, "SET") == 0) fail("ORA-00971: missing SET keyword");
    if (std::strcmp(w, "BY") == 0) fail("ORA-00924: missing BY keyword");
    if (std::strcmp(w, "THEN") == 0) fail("ORA-00905: missing keyword");
    if (std::strcmp(w, "END") == 0) fail("ORA-00905: missing keyword");
    failHere();
}

bool Parser::atEndOfStatement() const { return peek().kind == TokenKind::End; }

bool Parser::isNameToken(const Token& t) const {
    return t.kind == TokenKind::QuotedIdentifier ||
           (t.kind == TokenKind::Identifier && !isReserved(t.text));
}

void Parser::fail(const char* message) const { throw DatabaseError(message); }

void Parser::failHere() const {
    const Token& t = peek();
    if (t.kind == TokenKind::End) fail("ORA-00936: missing expression");
    fail("ORA-00933: SQL command not properly ended");
}

ExprPtr Parser::make(Expr::Kind kind, int pos) const {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = pos;
    return e;
}

Name Parser::parseName() {
    const Token& t = peek();
    if (t.kind == TokenKind::QuotedIdentifier) {
        next();
        return Name{t.text, true};
    }
    if (t.kind == TokenKind::Identifier && !isReserved(t.text)) {
        next();
        return Name{t.text, false};
    }
    if (t.kind == TokenKind::End) fail("ORA-00936: missing expression");
    fail("ORA-00903: invalid table name");
}

std::vector<Name> Parser::parseQualifiedName() {
    std::vector<Name> parts{parseName()};
    while (peek().is(".") && isNameToken(peek(1))) {
        next();
        parts.push_back(parseName());
    }
    if (parts.size() > 3) fail("ORA-00933: SQL command not properly ended");
    return parts;
}

// ---------------------------------------------------------------- statements

std::unique_ptr<Statement> Parser::parseStatement() {
    auto st = parseOne(false);
    acceptSymbol(";");  // a script's terminator; the statement means the same
    if (!atEndOfStatement()) {
        if (peek().is(";")) fail("ORA-00911: invalid character");
        failHere();
    }
    return st;
}

std::unique_ptr<Statement> Parser::parseOne(bool inBlock) {
    const Token& t = peek();
    if (t.isWord("SELECT") || t.isWord("WITH") || t.is("(")) {
        auto st = std::make_unique<Statement>();
        st->kind = Statement::Kind::Select;
        st->select = parseSelect();
        return st;
    }
    if (t.isWord("INSERT")) return parseInsert();
    if (t.isWord("UPDATE")) return parseUpdate();
    if (t.isWord("DELETE")) return parseDelete();
    if (!inBlock && t.isWord("CREATE")) return parseCreate();
    if (!inBlock && t.isWord("DROP")) return parseDrop();
    if (!inBlock && (t.isWord("BEGIN") || t.isWord("DECLARE"))) return parseBlock();
    if (!inBlock && t.isWord("SET") && peek(1).isWord("ROLE")) return parseSetRole();
    if (t.isWord("COMMIT") || t.isWord("ROLLBACK")) {
        auto st = std::make_unique<Statement>();
        st->kind = t.isWord("COMMIT") ? Statement::Kind::Commit : Statement::Kind::Rollback;
        next();
        acceptWord("WORK");
        return st;
    }
    if (inBlock && t.isWord("NULL")) {
        next();
        auto st = std::make_unique<Statement>();
        st->kind = Statement::Kind::Null;
        return st;
    }
    if (inBlock && isNameToken(t)) {
        auto st = std::make_unique<Statement>();
        st->kind = Statement::Kind::Call;
        auto call = make(Expr::Kind::Function, t.pos);
        // where the call stands, for the server's PL/SQL messages
        int line = 1, column = 1;
        for (int i = 0; i < t.pos && i < static_cast<int>(sql_.size()); ++i) {
            if (sql_[static_cast<std::size_t>(i)] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        call->op = "line " + std::to_string(line) + ", column " + std::to_string(column);
        call->names = parseQualifiedName();
        if (peek().is("(")) parseFunctionArgs(*call);
        call->end = peek().pos;
        st->call = std::move(call);
        return st;
    }
    if (t.kind == TokenKind::End) fail("ORA-00900: invalid SQL statement");
    fail("ORA-00900: invalid SQL statement");
}

std::unique_ptr<Statement> Parser::parseBlock() {
    auto st = std::make_unique<Statement>();
    st->kind = Statement::Kind::Block;
    if (acceptWord("DECLARE")) {
        if (!peek().isWord("BEGIN")) fail("ORA-06550: PLS-00103: declarations are not supported");
    }
    expectWord("BEGIN");
    while (!peek().isWord("END")) {
        if (atEndOfStatement())
            fail("ORA-06550: PLS-00103: Encountered the symbol \"end-of-file\"");
        if (acceptSymbol(";")) continue;
        st->body.push_back(parseOne(true));
        if (!acceptSymbol(";"))
            fail("ORA-06550: PLS-00103: Encountered an unexpected symbol; expected \";\"");
    }
    next();  // END
    if (!peek().is(";") && !atEndOfStatement())
        fail("ORA-06550: PLS-00103: Encountered an unexpected symbol after END");
    return st;
}

std::unique_ptr<Statement> Parser::parseSetRole() {
    next();  // SET
    next();  // ROLE
    auto st = std::make_unique<Statement>();
    st->kind = Statement::Kind::SetRole;
    const Token& r = peek();
    if (r.kind != TokenKind::Identifier && r.kind != TokenKind::QuotedIdentifier)
        fail("ORA-00987: missing or invalid username(s)");
    st->role = r.text;
    next();
    if (!acceptWord("IDENTIFIED")) {
        if (atEndOfStatement() || peek().is(";")) return st;
        fail("ORA-00933: SQL command not properly ended");
    }
    if (!acceptWord("BY")) fail("ORA-00924: missing BY keyword");
    const Token& p = peek();
    // The password keeps its letter case as written; it never appears in a message. Bound
    // (:name), it stays out of the statement's text.
    if (p.kind == TokenKind::Bind) {
        st->passwordBind = p.text;
    } else if (p.kind == TokenKind::QuotedIdentifier) {
        st->password = p.text;
    } else if (p.kind == TokenKind::Identifier || p.kind == TokenKind::Number) {
        st->password = std::string(sql_.substr(p.pos, p.end - p.pos));
    } else {
        fail("ORA-00988: missing or invalid password(s)");
    }
    next();
    return st;
}

std::unique_ptr<Statement> Parser::parseInsert() {
    next();  // INSERT
    expectWord("INTO");
    auto st = std::make_unique<Statement>();
    st->kind = Statement::Kind::Insert;
    st->table = std::make_unique<TableRef>();
    st->table->pos = peek().pos;
    st->table->name = parseQualifiedName();
    if (isNameToken(peek()) && !peek().isWord("VALUES")) {
        st->table->alias = parseName();
        st->table->hasAlias = true;
    }
    if (peek().is("(") && !peek(1).isWord("SELECT") && !peek(1).isWord("WITH")) {
        next();
        do {
            auto parts = parseQualifiedName();
            st->columns.push_back(parts.back());
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    if (acceptWord("VALUES")) {
        expectSymbol("(");
        std::vector<ExprPtr> row;
        do row.push_back(parseExpr());
        while (acceptSymbol(","));
        expectSymbol(")");
        st->values.push_back(std::move(row));
    } else if (peek().isWord("SELECT") || peek().isWord("WITH") || peek().is("(")) {
        st->select = parseSelect();
    } else {
        fail("ORA-00926: missing VALUES keyword");
    }
    return st;
}

std::unique_ptr<Statement> Parser::parseUpdate() {
    next();  // UPDATE
    auto st = std::make_unique<Statement>();
    st->kind = Statement::Kind::Update;
    st->table = std::make_unique<TableRef>();
    st->table->pos = peek().pos;
    st->table->name = parseQualifiedName();
    if (isNameToken(peek())) {
        st->table->alias = parseName();
        st->table->hasAlias = true;
    }
    expectWord("SET");
    do {
        auto parts = parseQualifiedName();
        expectSymbol("=");
        st->assignments.emplace_back(parts.back(), parseExpr());
    } while (acceptSymbol(","));
    if (acceptWord("WHERE")) st->where = parseExpr();
    return st;
}

std::unique_ptr<Statement> Parser::parseDelete() {
    next();  // DELETE
    acceptWord("FROM");
    auto st = std::make_unique<Statement>();
    st->kind = Statement::Kind::Delete;
    st->table = std::make_unique<TableRef>();
    st->table->pos = peek().pos;
    st->table->name = parseQualifiedName();
    if (isNameToken(peek())) {
        st->table->alias = parseName();
        st->table->hasAlias = true;
    }
    if (acceptWord("WHERE")) st->where = parseExpr();
    return st;
}

std::string Parser::parseTypeName() {
    const Token& t = peek();
    if (t.kind != TokenKind::Identifier) fail("ORA-00902: invalid datatype");
    std::string type = t.text;
    next();
    if (type == "DOUBLE" && acceptWord("PRECISION")) type = "DOUBLE PRECISION";
    if (type == "LONG" && acceptWord("RAW")) type = "LONG RAW";
    static const char* const known[] = {"NUMBER",        "NUMERIC",      "DECIMAL",
                                        "INTEGER",       "INT",          "SMALLINT",
                                        "FLOAT",         "REAL",         "DOUBLE PRECISION",
                                        "BINARY_DOUBLE", "BINARY_FLOAT", "VARCHAR2",
                                        "VARCHAR",       "NVARCHAR2",    "CHAR",
                                        "NCHAR",         "DATE",         "TIMESTAMP",
                                        "CLOB",          "NCLOB",        "LONG",
                                        "BLOB",          "RAW",          "LONG RAW"};
    bool ok = false;
    for (const char* k : known) ok = ok || type == k;
    if (!ok) fail("ORA-00902: invalid datatype");
    if (acceptSymbol("(")) {
        type += "(";
        bool first = true;
        while (!peek().is(")")) {
            const Token& a = peek();
            if (a.kind == TokenKind::Number) {
                if (!first) type += ",";
                type += a.text;
                first = false;
            } else if (a.isWord("BYTE") || a.isWord("CHAR")) {
                // length semantics: no meaning here
            } else if (a.is("*")) {
                if (!first) type += ",";
                type += "*";
                first = false;
            } else if (!a.is(",")) {
                fail("ORA-00902: invalid datatype");
            }
            if (atEndOfStatement()) fail("ORA-00907: missing right parenthesis");
            next();
        }
        next();
        type += ")";
    }
    return type;
}

void Parser::parseColumnDefinition(Statement& st) {
    ColumnDefinition col;
    col.name = parseName();
    col.typeName = parseTypeName();
    // a named constraint of the column goes with the table's, under its name
    Name constraintName;
    for (;;) {
        if (acceptWord("DEFAULT")) {
            col.defaultValue = parseAdditive();
        } else if (acceptWord("NOT")) {
            expectWord("NULL");
            col.notNull = true;
        } else if (acceptWord("NULL")) {
        } else if (acceptWord("CONSTRAINT")) {
            constraintName = parseName();
            continue;
        } else if (peek().isWord("PRIMARY") || peek().isWord("UNIQUE")) {
            const bool primary = acceptWord("PRIMARY");
            if (primary)
                expectWord("KEY");
            else
                next();
            if (constraintName.text.empty()) {
                (primary ? col.primaryKey : col.unique) = true;
            } else {
                TableConstraint c;
                c.kind = primary ? "PRIMARY KEY" : "UNIQUE";
                c.name = constraintName;
                c.columns.push_back(col.name);
                st.constraints.push_back(std::move(c));
            }
        } else if (acceptWord("REFERENCES")) {
            TableConstraint c;
            c.kind = "FOREIGN KEY";
            c.name = constraintName;
            c.columns.push_back(col.name);
            c.references = parseQualifiedName();
            if (acceptSymbol("(")) {
                c.referencesColumns.push_back(parseName());
                expectSymbol(")");
            }
            if (acceptWord("ON")) {
                expectWord("DELETE");
                if (acceptWord("CASCADE")) {
                    c.onDeleteCascade = true;
                } else {
                    expectWord("SET");
                    expectWord("NULL");
                    c.onDeleteSetNull = true;
                }
            }
            st.constraints.push_back(std::move(c));
        } else if (acceptWord("CHECK")) {
            TableConstraint c;
            c.kind = "CHECK";
            c.name = constraintName;
            expectSymbol("(");
            c.check = parseExpr();
            expectSymbol(")");
            st.constraints.push_back(std::move(c));
        } else if (acceptWord("ENABLE") || acceptWord("DISABLE")) {
        } else {
            break;
        }
        constraintName = Name{};
    }
    st.columnDefs.push_back(std::move(col));
}

void Parser::parseTableConstraint(Statement& st) {
    TableConstraint c;
    if (acceptWord("CONSTRAINT")) c.name = parseName();
    auto nameList = [&](std::vector<Name>& out) {
        expectSymbol("(");
        do out.push_back(parseName());
        while (acceptSymbol(","));
        expectSymbol(")");
    };
    if (acceptWord("PRIMARY")) {
        expectWord("KEY");
        c.kind = "PRIMARY KEY";
        nameList(c.columns);
    } else if (acceptWord("UNIQUE")) {
        c.kind = "UNIQUE";
        nameList(c.columns);
    } else if (acceptWord("FOREIGN")) {
        expectWord("KEY");
        c.kind = "FOREIGN KEY";
        nameList(c.columns);
        expectWord("REFERENCES");
        c.references = parseQualifiedName();
        if (peek().is("(")) nameList(c.referencesColumns);
        if (acceptWord("ON")) {
            expectWord("DELETE");
            if (acceptWord("CASCADE")) {
                c.onDeleteCascade = true;
            } else {
                expectWord("SET");
                expectWord("NULL");
                c.onDeleteSetNull = true;
            }
        }
    } else if (acceptWord("CHECK")) {
        c.kind = "CHECK";
        expectSymbol("(");
        c.check = parseExpr();
        expectSymbol(")");
    } else {
        fail("ORA-00904: : invalid identifier");
    }
    while (acceptWord("ENABLE") || acceptWord("DISABLE") || acceptWord("VALIDATE") ||
           acceptWord("NOVALIDATE")) {
    }
    st.constraints.push_back(std::move(c));
}

std::unique_ptr<Statement> Parser::parseCreate() {
    next();  // CREATE
    auto st = std::make_unique<Statement>();
    if (acceptWord("UNIQUE")) st->unique = true;
    if (acceptWord("INDEX")) {
        st->kind = Statement::Kind::CreateIndex;
        st->indexName = parseQualifiedName();
        expectWord("ON");
        st->table = std::make_unique<TableRef>();
        st->table->pos = peek().pos;
        st->table->name = parseQualifiedName();
        expectSymbol("(");
        do {
            OrderItem item;
            item.expr = parseExpr();
            if (acceptWord("DESC"))
                item.desc = true;
            else
                acceptWord("ASC");
            st->indexColumns.push_back(std::move(item));
        } while (acceptSymbol(","));
        expectSymbol(")");
        // storage clauses are the server's business
        while (acceptWord("TABLESPACE") || acceptWord("COMPUTE") || acceptWord("STATISTICS") ||
               acceptWord("NOLOGGING") || acceptWord("LOGGING")) {
            if (isNameToken(peek())) next();
        }
        return st;
    }
    if (st->unique) fail("ORA-00901: invalid CREATE command");
    acceptWord("GLOBAL");
    acceptWord("TEMPORARY");
    if (!acceptWord("TABLE")) fail("ORA-00901: invalid CREATE command");
    st->kind = Statement::Kind::CreateTable;
    st->table = std::make_unique<TableRef>();
    st->table->pos = peek().pos;
    st->table->name = parseQualifiedName();
    if (acceptWord("AS")) {
        st->select = parseSelect();
        return st;
    }
    expectSymbol("(");
    do {
        const Token& t = peek();
        if (t.isWord("CONSTRAINT") || t.isWord("PRIMARY") || t.isWord("UNIQUE") ||
            t.isWord("FOREIGN") || t.isWord("CHECK"))
            parseTableConstraint(*st);
        else
            parseColumnDefinition(*st);
    } while (acceptSymbol(","));
    expectSymbol(")");
    while (acceptWord("TABLESPACE") || acceptWord("NOLOGGING") || acceptWord("LOGGING")) {
        if (isNameToken(peek())) next();
    }
    if (acceptWord("ON")) {
        expectWord("COMMIT");
        if (!acceptWord("DELETE")) expectWord("PRESERVE");
        expectWord("ROWS");
    }
    if (acceptWord("AS")) st->select = parseSelect();
    return st;
}

std::unique_ptr<Statement> Parser::parseDrop() {
    next();  // DROP
    auto st = std::make_unique<Statement>();
    if (acceptWord("TABLE")) {
        st->kind = Statement::Kind::DropTable;
        st->table = std::make_unique<TableRef>();
        st->table->pos = peek().pos;
        st->table->name = parseQualifiedName();
        if (acceptWord("CASCADE")) expectWord("CONSTRAINTS");
        acceptWord("PURGE");
        return st;
    }
    if (acceptWord("INDEX")) {
        st->kind = Statement::Kind::DropIndex;
        st->indexName = parseQualifiedName();
        return st;
    }
    fail("ORA-00950: invalid DROP option");
}

// ---------------------------------------------------------------- queries

SelectPtr Parser::parseSelect() {
    if (++depth_ > kMaxDepth) fail("ORA-00600: internal error code, arguments: [nesting too deep]");
    if (peek().isWord("WITH")) fail("ORA-32034: unsupported use of WITH clause");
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
    --depth_;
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
        OrderItem item;
        item.expr = parseExpr();
        if (acceptWord("DESC"))
            item.desc = true;
        else
            acceptWord("ASC");
        if (acceptWord("NULLS")) {
            if (acceptWord("FIRST"))
                item.nulls = 1;
            else if (acceptWord("LAST"))
                item.nulls = 2;
            else
                fail("ORA-00933: SQL command not properly ended");
        }
        items.push_back(std::move(item));
    } while (acceptSymbol(","));
    return items;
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
    if (peek().isWord("CONNECT") || peek().isWord("START"))
        fail("ORA-00900: invalid SQL statement");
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
    if (peek().isWord("AS")) fail("ORA-00933: SQL command not properly ended");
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
        if (!peek().is("(")) fail("ORA-00906: missing left parenthesis");
        parseFunctionArgs(*call);
        t->function = std::move(call);
        expectSymbol(")");
    } else {
        t->kind = TableRef::Kind::Table;
        t->name = parseQualifiedName();
        if (peek().is("@")) fail("ORA-02019: connection description for remote database not found");
    }
    parseAlias(*t);
    return t;
}

TableRefPtr Parser::parseFromItem() {
    if (++depth_ > kMaxDepth) fail("ORA-00600: internal error code, arguments: [nesting too deep]");
    TableRefPtr left = parseTablePrimary();
    // each join nests the ones before it
    for (int joins = 0;; ++joins) {
        if (joins > kMaxDepth)
            fail("ORA-00600: internal error code, arguments: [nesting too deep]");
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
            fail("ORA-00900: invalid SQL statement");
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
                expectSymbol("(");
                do j->usingColumns.push_back(parseName());
                while (acceptSymbol(","));
                expectSymbol(")");
            } else {
                fail("ORA-00905: missing keyword");
            }
        }
        left = std::move(j);
    }
    --depth_;
    return left;
}

// ---------------------------------------------------------------- expressions

ExprPtr Parser::binary(ExprPtr left, std::string op, ExprPtr right) const {
    auto e = make(Expr::Kind::Binary, left->pos);
    e->op = std::move(op);
    e->end = right->end;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return e;
}

ExprPtr Parser::parseExpr() {
    if (++depth_ > kMaxDepth) fail("ORA-00600: internal error code, arguments: [nesting too deep]");
    auto e = parseOr();
    --depth_;
    return e;
}

ExprPtr Parser::parseOr() {
    auto left = parseAnd();
    while (peek().isWord("OR")) {
        next();
        left = binary(std::move(left), "OR", parseAnd());
    }
    return left;
}

ExprPtr Parser::parseAnd() {
    auto left = parseNot();
    while (peek().isWord("AND")) {
        next();
        left = binary(std::move(left), "AND", parseNot());
    }
    return left;
}

ExprPtr Parser::parseNot() {
    if (peek().isWord("NOT")) {
        const int pos = next().pos;
        if (++depth_ > kMaxDepth)
            fail("ORA-00600: internal error code, arguments: [nesting too deep]");
        auto e = make(Expr::Kind::Unary, pos);
        e->op = "NOT";
        e->args.push_back(parseNot());
        e->end = e->args.back()->end;
        --depth_;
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
                fail("ORA-00900: invalid SQL statement");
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
            next();
            auto e = make(Expr::Kind::Like, left->pos);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(parseAdditive());
            if (acceptWord("ESCAPE")) e->args.push_back(parseAdditive());
            e->end = e->args.back()->end;
            left = std::move(e);
            break;
        }
        if (peek().isWord("BETWEEN")) {
            next();
            auto e = make(Expr::Kind::Between, left->pos);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(parseAdditive());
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

ExprPtr Parser::parseAdditive() {
    auto left = parseMultiplicative();
    while (peek().is("+") || peek().is("-") || peek().is("||")) {
        std::string op = next().text;
        left = binary(std::move(left), std::move(op), parseMultiplicative());
    }
    return left;
}

ExprPtr Parser::parseMultiplicative() {
    auto left = parseUnary();
    while (peek().is("*") || peek().is("/")) {
        std::string op = next().text;
        left = binary(std::move(left), std::move(op), parseUnary());
    }
    return left;
}

ExprPtr Parser::parseUnary() {
    if (peek().is("-") || peek().is("+")) {
        const Token& t = next();
        if (++depth_ > kMaxDepth)
            fail("ORA-00600: internal error code, arguments: [nesting too deep]");
        auto e = make(Expr::Kind::Unary, t.pos);
        e->op = t.text;
        e->args.push_back(parseUnary());
        e->end = e->args.back()->end;
        --depth_;
        return e;
    }
    if (peek().isWord("PRIOR")) fail("ORA-00900: invalid SQL statement");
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
        if (peek().is(")")) fail("ORA-00936: missing expression");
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
        if (call.over->order.empty()) fail("ORA-00907: missing right parenthesis");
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
            if (n.kind != TokenKind::Number) fail("ORA-00905: missing keyword");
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
            if (start.rank == 4 || end.rank == 0) fail("ORA-00905: missing keyword");
            if (unit == "RANGE" && (start.offset || end.offset) && call.over->order.size() > 1)
                fail("ORA-30486: invalid window aggregation group in the window specification");
            if (start.rank > end.rank)
                frame = "ROWS BETWEEN 1 FOLLOWING AND 0 FOLLOWING";  // a window of no row
            else
                frame += " BETWEEN" + start.text + " AND" + end.text;
        } else {
            const Bound only = bound();
            if (only.rank > 2) fail("ORA-00905: missing keyword");
            if (unit == "RANGE" && only.offset && call.over->order.size() > 1)
                fail("ORA-30486: invalid window aggregation group in the window specification");
            frame += only.text;
        }
        call.over->frame = frame;
    }
    expectSymbol(")");
}

ExprPtr Parser::parseCase() {
    const int pos = next().pos;  // CASE
    auto e = make(Expr::Kind::Case, pos);
    if (!peek().isWord("WHEN")) e->operand = parseExpr();
    if (!peek().isWord("WHEN")) fail("ORA-00905: missing keyword");
    while (acceptWord("WHEN")) {
        e->args.push_back(parseExpr());
        expectWord("THEN");
        e->args.push_back(parseExpr());
    }
    if (acceptWord("ELSE")) e->elseExpr = parseExpr();
    if (!peek().isWord("END")) fail("ORA-00905: missing keyword");
    e->end = next().end;
    return e;
}

// TRIM([[LEADING | TRAILING | BOTH] [trim_character] FROM] trim_source): a call of TRIM with the
// source and, when given, the character; op holds the side.
ExprPtr Parser::parseTrim() {
    const int pos = next().pos;  // TRIM
    next();                      // (
    auto e = make(Expr::Kind::Function, pos);
    e->names.push_back(Name{"TRIM", false});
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
        if (!side) fail("ORA-30000: missing either trim specification or char expression in TRIM");
        source = parseExpr();
    } else {
        ExprPtr first = parseExpr();
        if (acceptWord("FROM")) {
            trimCharacter = std::move(first);
            source = parseExpr();
        } else {
            if (side) fail("ORA-00907: missing right parenthesis");
            source = std::move(first);
        }
    }
    e->args.push_back(std::move(source));
    if (trimCharacter) e->args.push_back(std::move(trimCharacter));
    expectSymbol(")");
    e->end = tokens_[at_ - 1].end;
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
    if (parts.size() > 4) fail("ORA-00933: SQL command not properly ended");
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
        if (peek().is("(+)")) fail("ORA-00936: missing expression");
        if (peek().isWord("OVER")) {
            next();
            parseOver(*call);
        } else if (peek().isWord("KEEP") || peek().isWord("WITHIN")) {
            fail("ORA-00900: invalid SQL statement");
        }
        call->end = tokens_[at_ > 0 ? at_ - 1 : 0].end;
        return call;
    }
    auto col = make(Expr::Kind::Column, pos);
    col->names = std::move(parts);
    col->end = tokens_[at_ > 0 ? at_ - 1 : 0].end;
    if (peek().is("(+)")) {
        col->end = next().end;
        col->outerMarker = true;
    }
    return col;
}

ExprPtr Parser::parsePrimary() {
    const Token& t = peek();
    switch (t.kind) {
        case TokenKind::Number: {
            auto e = make(Expr::Kind::Number, t.pos);
            e->op = t.text;
            e->end = next().end;
            return e;
        }
        case TokenKind::String: {
            // the empty string is null
            auto e = make(t.text.empty() ? Expr::Kind::Null : Expr::Kind::String, t.pos);
            e->op = t.text;
            e->end = next().end;
            return e;
        }
        case TokenKind::Bind: {
            auto e = make(Expr::Kind::Bind, t.pos);
            e->op = t.text;
            e->end = next().end;
            return e;
        }
        case TokenKind::QuotedIdentifier:
            return parseNameExpr();
        case TokenKind::Symbol: {
            if (t.is("(")) {
                const int pos = next().pos;
                if (peek().isWord("SELECT") || peek().isWord("WITH")) {
                    auto e = make(Expr::Kind::Subquery, pos);
                    e->select = parseSelect();
                    expectSymbol(")");
                    e->end = tokens_[at_ - 1].end;
                    return e;
                }
                auto inner = parseExpr();
                if (peek().is(",")) {
                    auto row = make(Expr::Kind::Row, pos);
                    row->args.push_back(std::move(inner));
                    while (acceptSymbol(",")) row->args.push_back(parseExpr());
                    expectSymbol(")");
                    row->end = tokens_[at_ - 1].end;
                    return row;
                }
                expectSymbol(")");
                inner->parenthesized = true;
                inner->pos = pos;
                inner->end = tokens_[at_ - 1].end;
                return inner;
            }
            if (t.is("(+)")) fail("ORA-00936: missing expression");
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
                expectSymbol(")");
                e->end = tokens_[at_ - 1].end;
                return e;
            }
            if (w == "SYSDATE" || w == "USER" || w == "ROWNUM") {
                auto e = make(w == "SYSDATE" ? Expr::Kind::Sysdate
                              : w == "USER"  ? Expr::Kind::User
                                             : Expr::Kind::Rownum,
                              t.pos);
                e->end = next().end;
                if (peek().is("(+)")) fail("ORA-00936: missing expression");
                return e;
            }
            if ((w == "DATE") && peek(1).kind == TokenKind::String) {
                const int pos = next().pos;
                auto e = make(Expr::Kind::Function, pos);
                e->names.push_back(Name{"TO_DATE", false});
                auto s = make(Expr::Kind::String, peek().pos);
                s->op = peek().text;
                s->end = next().end;
                auto f = make(Expr::Kind::String, s->pos);
                f->op = "YYYY-MM-DD";
                e->args.push_back(std::move(s));
                e->args.push_back(std::move(f));
                e->end = tokens_[at_ - 1].end;
                return e;
            }
            if (w == "CAST" && peek(1).is("(")) {
                const int pos = next().pos;
                next();
                auto e = make(Expr::Kind::Function, pos);
                e->names.push_back(Name{"CAST", false});
                e->args.push_back(parseExpr());
                expectWord("AS");
                auto type = make(Expr::Kind::String, peek().pos);
                type->op = parseTypeName();
                e->args.push_back(std::move(type));
                expectSymbol(")");
                e->end = tokens_[at_ - 1].end;
                return e;
            }
            if (w == "TRIM" && peek(1).is("(")) return parseTrim();
            if (w == "EXTRACT" && peek(1).is("(")) {
                const int pos = next().pos;
                next();
                auto e = make(Expr::Kind::Function, pos);
                e->names.push_back(Name{"EXTRACT", false});
                const Token& part = peek();
                if (!(part.isWord("YEAR") || part.isWord("MONTH") || part.isWord("DAY")))
                    fail("ORA-00907: missing right parenthesis");
                auto p = make(Expr::Kind::String, part.pos);
                p->op = part.text;
                next();
                expectWord("FROM");
                e->args.push_back(std::move(p));
                e->args.push_back(parseExpr());
                expectSymbol(")");
                e->end = tokens_[at_ - 1].end;
                return e;
            }
            if (isReserved(w)) {
                if (w == "TABLE" || w == "LEVEL") fail("ORA-00936: missing expression");
                fail("ORA-00936: missing expression");
            }
            return parseNameExpr();
        }
        case TokenKind::End:
            fail("ORA-00936: missing expression");
    }
    fail("ORA-00936: missing expression");
}

}  // namespace engine::dialect
