#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/dialect/ast.h"
#include "engine/dialect/token.h"
#include "engine/server_errors.h"

namespace engine::dialect {

// Recursive-descent parser of the server's dialect: one statement (a query, DML, DDL, an
// anonymous block or SET ROLE) per text. Throws DatabaseError with the server's texts
// (ORA-00900, ORA-00933, ORA-00936, ...). Operator precedence is the server's: OR, AND, NOT,
// comparisons, then binary + - || on one level left to right, then * /, then unary signs.
class Parser {
public:
    explicit Parser(std::string_view sql);
    std::unique_ptr<Statement> parseStatement();

private:
    // statements and DDL: parser_statements.cpp
    std::unique_ptr<Statement> parseOne(bool inBlock);
    std::unique_ptr<Statement> parseInsert();
    std::unique_ptr<Statement> parseUpdate();
    std::unique_ptr<Statement> parseDelete();
    std::unique_ptr<Statement> parseCreate();
    std::unique_ptr<Statement> parseDrop();
    std::unique_ptr<Statement> parseBlock();
    std::unique_ptr<Statement> parseSetRole();
    void parseColumnDefinition(Statement& st);
    void parseTableConstraint(Statement& st);
    void parseReferentialAction(TableConstraint& c);
    std::string parseTypeName();
    // The table a DML or DDL statement names, with its alias when it may have one.
    TableRefPtr parseTargetTable(bool withAlias);

    // queries: parser_queries.cpp
    SelectPtr parseSelect();  // with set operators and ORDER BY
    SelectPtr parseSetTerm();
    std::unique_ptr<QueryBlock> parseQueryBlock();
    void parseSelectItem(QueryBlock& qb);
    TableRefPtr parseFromItem();
    TableRefPtr parseTablePrimary();
    void parseAlias(TableRef& t);
    std::vector<OrderItem> parseOrderList();
    OrderItem parseOrderKey();  // an expression and its direction

    // expressions: parser_expressions.cpp
    ExprPtr parseExpr();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parseComparison();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    // operand (operator operand)...: one level of binary operators, taken left to right
    ExprPtr parseOperatorLevel(ExprPtr (Parser::*operand)(),
                               std::initializer_list<const char*> operators);
    // LIKE or BETWEEN over `left`: the keyword and the operand after it
    ExprPtr parsePredicate(Expr::Kind kind, ExprPtr left, bool negated);
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parseNameExpr();
    ExprPtr parseCase();
    ExprPtr parseTrim();
    void parseFunctionArgs(Expr& call);
    void parseOver(Expr& call);
    ExprPtr literal(Expr::Kind kind);           // the current token's text, as `kind`
    ExprPtr keywordCall(const char* function);  // a call written as a keyword: CAST, TRIM, ...
    int closeParenthesis();                     // expects ")"; returns where it ends

    // names and the token cursor: parser.cpp
    std::vector<Name> parseQualifiedName();
    Name parseName();
    std::vector<Name> parseNameList();  // ( name, ... )
    const Token& peek(int ahead = 0) const;
    const Token& next();
    bool acceptSymbol(const char* s);
    bool acceptWord(const char* w);
    void expectSymbol(const char* s);
    void expectWord(const char* w);
    bool atEndOfStatement() const;
    bool isNameToken(const Token& t) const;
    [[noreturn]] void fail(ServerError error) const;
    [[noreturn]] void failHere() const;
    [[noreturn]] void failTooDeep() const;
    ExprPtr make(Expr::Kind kind, int pos) const;
    int lastEnd() const;  // where the last token taken ends
    // A binary operation from its two operands, spanning both.
    ExprPtr binary(ExprPtr left, std::string op, ExprPtr right) const;

    // One level of nesting (a query, a FROM item, an expression, a sign or NOT) for as long as it
    // lives; refuses the text past the deepest the parser allows. Leaves the depth as it found
    // it however the level ends, a parse error included.
    class DepthScope {
    public:
        explicit DepthScope(Parser& parser);
        ~DepthScope();
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;

    private:
        Parser& parser_;
    };

    std::string_view sql_;
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

}  // namespace engine::dialect
