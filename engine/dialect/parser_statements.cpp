// Statements: queries at the top, DML, DDL, anonymous blocks, SET ROLE, COMMIT/ROLLBACK.
#include <string>

#include "engine/dialect/parser.h"
#include "engine/dialect/parser_internal.h"
#include "engine/server_errors.h"

namespace engine::dialect {

namespace {

std::unique_ptr<Statement> newStatement(Statement::Kind kind) {
    auto st = std::make_unique<Statement>();
    st->kind = kind;
    return st;
}

}  // namespace

// Parses one top-level statement (inBlock false). A single trailing ";" is consumed and ignored,
// and nothing may follow it. For "COMMIT;;" the first ";" is accepted and the next token is ";",
// so the error is InvalidCharacter. Any other leftover token goes to failHere.
std::unique_ptr<Statement> Parser::parseStatement() {
    auto st = parseOne(false);
    acceptSymbol(";");  // a script's terminator; the statement means the same
    if (!atEndOfStatement()) {
        if (peek().is(";")) fail(ServerError::InvalidCharacter);
        failHere();
    }
    return st;
}

// Dispatches on the first token. Queries, DML and COMMIT/ROLLBACK are allowed anywhere. CREATE,
// DROP, blocks and SET ROLE are only allowed at the top level, so blocks cannot nest. NULL and
// bare procedure calls are only allowed inside a block. A leading "(" is taken as a parenthesized
// query.
std::unique_ptr<Statement> Parser::parseOne(bool inBlock) {
    const Token& t = peek();
    if (t.isWord("SELECT") || t.isWord("WITH") || t.is("(")) {
        auto st = newStatement(Statement::Kind::Select);
        st->select = parseSelect();
        return st;
    }
    if (t.isWord("INSERT")) return parseInsert();
    if (t.isWord("UPDATE")) return parseUpdate();
    if (t.isWord("DELETE")) return parseDelete();
    if (!inBlock && t.isWord("CREATE")) return parseCreate();
    if (!inBlock && t.isWord("DROP")) return parseDrop();
    if (!inBlock && (t.isWord("BEGIN") || t.isWord("DECLARE"))) return parseBlock();
    // SET alone is not a statement here; SET ROLE is recognized only by looking two tokens ahead.
    if (!inBlock && t.isWord("SET") && peek(1).isWord("ROLE")) return parseSetRole();
    if (t.isWord("COMMIT") || t.isWord("ROLLBACK")) {
        auto st =
            newStatement(t.isWord("COMMIT") ? Statement::Kind::Commit : Statement::Kind::Rollback);
        next();
        // WORK is optional noise and is not recorded.
        acceptWord("WORK");
        return st;
    }
    if (inBlock && t.isWord("NULL")) {
        next();
        auto st = newStatement(Statement::Kind::Null);
        return st;
    }
    // Inside a block, a statement that starts with a name is a procedure call, with or without
    // arguments.
    if (inBlock && isNameToken(t)) {
        auto st = newStatement(Statement::Kind::Call);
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
        // The call's op field carries this position text rather than an operator.
        call->op = "line " + std::to_string(line) + ", column " + std::to_string(column);
        call->names = parseQualifiedName();
        if (peek().is("(")) parseFunctionArgs(*call);
        // end is the offset of the first token after the call, so the call spans from pos up to
        // there.
        call->end = peek().pos;
        st->call = std::move(call);
        return st;
    }
    fail(ServerError::InvalidStatement);
}

// Parses a block whose DECLARE section must be empty: DECLARE must be followed directly by BEGIN,
// else PlsDeclarations. Inside, a bare ";" is skipped as an empty statement. Every other statement
// must end with ";" (PlsExpectedSemicolon). Input that ends before END is PlsEndOfFile.
std::unique_ptr<Statement> Parser::parseBlock() {
    auto st = newStatement(Statement::Kind::Block);
    if (acceptWord("DECLARE")) {
        if (!peek().isWord("BEGIN")) fail(ServerError::PlsDeclarations);
    }
    expectWord("BEGIN");
    while (!peek().isWord("END")) {
        if (atEndOfStatement()) fail(ServerError::PlsEndOfFile);
        if (acceptSymbol(";")) continue;
        st->body.push_back(parseOne(true));
        if (!acceptSymbol(";")) fail(ServerError::PlsExpectedSemicolon);
    }
    next();  // END
    // After END only ";" or the end of input may come; the ";" is left for parseStatement to
    // accept.
    if (!peek().is(";") && !atEndOfStatement()) fail(ServerError::PlsAfterEnd);
    return st;
}

// Parses SET ROLE. The role must be a plain or quoted identifier and is stored as the token's
// text. The IDENTIFIED BY clause is optional; without it, the statement must end right after the
// role (NotProperlyEnded).
std::unique_ptr<Statement> Parser::parseSetRole() {
    next();  // SET
    next();  // ROLE
    auto st = newStatement(Statement::Kind::SetRole);
    const Token& r = peek();
    if (r.kind != TokenKind::Identifier && r.kind != TokenKind::QuotedIdentifier)
        fail(ServerError::InvalidUsername);
    st->role = r.text;
    next();
    if (!acceptWord("IDENTIFIED")) {
        if (atEndOfStatement() || peek().is(";")) return st;
        fail(ServerError::NotProperlyEnded);
    }
    if (!acceptWord("BY")) fail(ServerError::MissingBy);
    const Token& p = peek();
    // The password keeps its letter case as written; it never appears in a message. Bound
    // (:name), it stays out of the statement's text.
    if (p.kind == TokenKind::Bind) {
        st->passwordBind = p.text;
    } else if (p.kind == TokenKind::QuotedIdentifier) {
        st->password = p.text;
    } else if (p.kind == TokenKind::Identifier || p.kind == TokenKind::Number) {
        // Unlike the other branches, this takes the source slice from the token's pos to its end
        // rather than the token's text.
        st->password = std::string(sql_.substr(p.pos, p.end - p.pos));
    } else {
        fail(ServerError::InvalidPassword);
    }
    next();
    return st;
}

// The target table may carry an alias. Either an optional column list followed by one VALUES row,
// or a query, supplies the rows. Anything else is MissingValues.
std::unique_ptr<Statement> Parser::parseInsert() {
    next();  // INSERT
    expectWord("INTO");
    auto st = newStatement(Statement::Kind::Insert);
    st->table = parseTargetTable(true);
    // A "(" right after the table opens a column list unless the next word is SELECT or WITH. So
    // INSERT INTO t (SELECT ...) reaches the query branch with the "(" still unread.
    if (peek().is("(") && !peek(1).isWord("SELECT") && !peek(1).isWord("WITH")) {
        next();
        do {
            auto parts = parseQualifiedName();
            // Only the last part of a qualified column is kept: t.a becomes a.
            st->columns.push_back(parts.back());
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    // Only one parenthesized row is read, so values holds a single row.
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
        fail(ServerError::MissingValues);
    }
    return st;
}

std::unique_ptr<Statement> Parser::parseUpdate() {
    next();  // UPDATE
    auto st = newStatement(Statement::Kind::Update);
    st->table = parseTargetTable(true);
    expectWord("SET");
    do {
        auto parts = parseQualifiedName();
        expectSymbol("=");
        // Each assignment pairs the column's last name part with its expression. Assignments are
        // separated by commas.
        st->assignments.emplace_back(parts.back(), parseExpr());
    } while (acceptSymbol(","));
    if (acceptWord("WHERE")) st->where = parseExpr();
    return st;
}

std::unique_ptr<Statement> Parser::parseDelete() {
    next();  // DELETE
    // FROM is optional: both DELETE t and DELETE FROM t parse the same.
    acceptWord("FROM");
    auto st = newStatement(Statement::Kind::Delete);
    st->table = parseTargetTable(true);
    if (acceptWord("WHERE")) st->where = parseExpr();
    return st;
}

// Reads a possibly qualified table name and records its starting offset. An alias is taken only
// when withAlias is true and the next token is a name token. The DDL callers pass false, so words
// after the name are left for them.
TableRefPtr Parser::parseTargetTable(bool withAlias) {
    auto table = std::make_unique<TableRef>();
    table->pos = peek().pos;
    table->name = parseQualifiedName();
    if (withAlias && isNameToken(peek())) {
        table->alias = parseName();
        table->hasAlias = true;
    }
    return table;
}

// ON DELETE CASCADE | ON DELETE SET NULL after a foreign key's REFERENCES
void Parser::parseReferentialAction(TableConstraint& c) {
    // Without ON nothing is set. Otherwise exactly one of onDeleteCascade or onDeleteSetNull
    // becomes true.
    if (!acceptWord("ON")) return;
    expectWord("DELETE");
    if (acceptWord("CASCADE")) {
        c.onDeleteCascade = true;
    } else {
        expectWord("SET");
        expectWord("NULL");
        c.onDeleteSetNull = true;
    }
}

// Accepts only an identifier from the known list, merging DOUBLE PRECISION and LONG RAW into one
// name. Arguments are rebuilt as numbers and "*" separated by commas, and BYTE/CHAR are dropped.
// VARCHAR2(30 CHAR) yields "VARCHAR2(30)" and NUMBER(*,2) yields "NUMBER(*,2)". Source commas are
// skipped because the separators come from the first flag.
std::string Parser::parseTypeName() {
    const Token& t = peek();
    if (t.kind != TokenKind::Identifier) fail(ServerError::InvalidDatatype);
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
    if (!ok) fail(ServerError::InvalidDatatype);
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
                fail(ServerError::InvalidDatatype);
            }
            // Input ending inside the argument list is MissingRightParenthesis.
            if (atEndOfStatement()) fail(ServerError::MissingRightParenthesis);
            next();
        }
        // Consumes the closing ")".
        next();
        type += ")";
    }
    return type;
}

// Reads a column's name and type, then clauses in any order until a word no branch knows. NULL,
// ENABLE and DISABLE are accepted and ignored. REFERENCES and CHECK always become table
// constraints, whose name may be empty.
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
            // continue skips the reset below, so the name reaches the clause that follows
            // CONSTRAINT.
            continue;
        } else if (peek().isWord("PRIMARY") || peek().isWord("UNIQUE")) {
            const bool primary = acceptWord("PRIMARY");
            if (primary)
                expectWord("KEY");
            else
                next();
            // An unnamed key stays a flag on the column. A named one becomes a one-column table
            // constraint: "id NUMBER CONSTRAINT pk PRIMARY KEY" adds PRIMARY KEY pk on (id).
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
                // The column form allows exactly one referenced column.
                c.referencesColumns.push_back(parseName());
                expectSymbol(")");
            }
            parseReferentialAction(c);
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
        // A constraint name applies only to the clause immediately after it.
        constraintName = Name{};
    }
    st.columnDefs.push_back(std::move(col));
}

// Reads an optionally named PRIMARY KEY, UNIQUE, FOREIGN KEY or CHECK constraint. Any other word
// is InvalidIdentifier. State words after the constraint are consumed in any number and order and
// not recorded.
void Parser::parseTableConstraint(Statement& st) {
    TableConstraint c;
    if (acceptWord("CONSTRAINT")) c.name = parseName();
    if (acceptWord("PRIMARY")) {
        expectWord("KEY");
        c.kind = "PRIMARY KEY";
        c.columns = parseNameList();
    } else if (acceptWord("UNIQUE")) {
        c.kind = "UNIQUE";
        c.columns = parseNameList();
    } else if (acceptWord("FOREIGN")) {
        expectWord("KEY");
        c.kind = "FOREIGN KEY";
        c.columns = parseNameList();
        expectWord("REFERENCES");
        c.references = parseQualifiedName();
        // The referenced column list is optional.
        if (peek().is("(")) c.referencesColumns = parseNameList();
        parseReferentialAction(c);
    } else if (acceptWord("CHECK")) {
        c.kind = "CHECK";
        expectSymbol("(");
        c.check = parseExpr();
        expectSymbol(")");
    } else {
        ServerErrors::raise(ServerError::InvalidIdentifier);
    }
    while (acceptWord("ENABLE") || acceptWord("DISABLE") || acceptWord("VALIDATE") ||
           acceptWord("NOVALIDATE")) {
    }
    st.constraints.push_back(std::move(c));
}

// UNIQUE is only valid before INDEX; UNIQUE followed by TABLE is InvalidCreate. Index columns are
// read as ordering items. Storage words of an index or table each take an optional name and are
// discarded. GLOBAL TEMPORARY and ON COMMIT DELETE|PRESERVE ROWS are accepted but not recorded.
std::unique_ptr<Statement> Parser::parseCreate() {
    next();  // CREATE
    auto st = std::make_unique<Statement>();
    if (acceptWord("UNIQUE")) st->unique = true;
    if (acceptWord("INDEX")) {
        st->kind = Statement::Kind::CreateIndex;
        st->indexName = parseQualifiedName();
        expectWord("ON");
        st->table = parseTargetTable(false);
        expectSymbol("(");
        do st->indexColumns.push_back(parseOrderKey());
        while (acceptSymbol(","));
        expectSymbol(")");
        // storage clauses are the server's business
        while (acceptWord("TABLESPACE") || acceptWord("COMPUTE") || acceptWord("STATISTICS") ||
               acceptWord("NOLOGGING") || acceptWord("LOGGING")) {
            if (isNameToken(peek())) next();
        }
        return st;
    }
    if (st->unique) fail(ServerError::InvalidCreate);
    acceptWord("GLOBAL");
    acceptWord("TEMPORARY");
    if (!acceptWord("TABLE")) fail(ServerError::InvalidCreate);
    st->kind = Statement::Kind::CreateTable;
    st->table = parseTargetTable(false);
    // CREATE TABLE t AS query has no column list. AS is also accepted after a column list, at the
    // end.
    if (acceptWord("AS")) {
        st->select = parseSelect();
        return st;
    }
    expectSymbol("(");
    do {
        const Token& t = peek();
        // An item that starts with a constraint word is a table constraint; any other item is a
        // column definition.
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

// DROP TABLE accepts CASCADE CONSTRAINTS (CASCADE alone is an error) and PURGE, neither recorded.
// DROP INDEX takes a qualified name. Anything else is InvalidDropOption.
std::unique_ptr<Statement> Parser::parseDrop() {
    next();  // DROP
    auto st = std::make_unique<Statement>();
    if (acceptWord("TABLE")) {
        st->kind = Statement::Kind::DropTable;
        st->table = parseTargetTable(false);
        if (acceptWord("CASCADE")) expectWord("CONSTRAINTS");
        acceptWord("PURGE");
        return st;
    }
    if (acceptWord("INDEX")) {
        st->kind = Statement::Kind::DropIndex;
        st->indexName = parseQualifiedName();
        return st;
    }
    fail(ServerError::InvalidDropOption);
}

}  // namespace engine::dialect
