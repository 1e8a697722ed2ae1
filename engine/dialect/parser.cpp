#include "engine/dialect/parser.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "engine/database_error.h"
#include "engine/dialect/lexer.h"
#include "engine/dialect/parser_internal.h"
#include "engine/server_errors.h"

namespace engine::dialect {

namespace {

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

// What the server says when an expected token is missing; other tokens get the general texts.
struct Missing {
    const char* token;
    ServerError error;
};

const Missing kMissingSymbols[] = {
    {")", ServerError::MissingRightParenthesis},
    {"(", ServerError::MissingLeftParenthesis},
    {",", ServerError::MissingComma},
    {"=", ServerError::MissingEqualSign},
};

const Missing kMissingWords[] = {
    {"FROM", ServerError::FromNotFound},   {"INTO", ServerError::MissingInto},
    {"SET", ServerError::MissingSet},      {"BY", ServerError::MissingBy},
    {"THEN", ServerError::MissingKeyword}, {"END", ServerError::MissingKeyword},
};

template <std::size_t N>
const Missing* missing(const Missing (&table)[N], const char* token) {
    for (const Missing& m : table)
        if (std::strcmp(m.token, token) == 0) return &m;
    return nullptr;
}

}  // namespace

bool isReserved(const std::string& w) {
    static const std::unordered_set<std::string_view> words(std::begin(kReserved),
                                                            std::end(kReserved));
    return words.count(w) != 0;
}

Parser::Parser(std::string_view sql) : sql_(sql), tokens_(Lexer::tokenize(sql)) {}

Parser::DepthScope::DepthScope(Parser& parser) : parser_(parser) {
    if (parser_.depth_ >= kMaxParseDepth) parser_.failTooDeep();
    ++parser_.depth_;
}

Parser::DepthScope::~DepthScope() { --parser_.depth_; }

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
    if (const Missing* m = missing(kMissingSymbols, s)) fail(m->error);
    failHere();
}

void Parser::expectWord(const char* w) {
    if (acceptWord(w)) return;
    if (const Missing* m = missing(kMissingWords, w)) fail(m->error);
    failHere();
}

bool Parser::atEndOfStatement() const { return peek().kind == TokenKind::End; }

bool Parser::isNameToken(const Token& t) const {
    return t.kind == TokenKind::QuotedIdentifier ||
           (t.kind == TokenKind::Identifier && !isReserved(t.text));
}

void Parser::fail(ServerError error) const { ServerErrors::raise(error); }

void Parser::failTooDeep() const {
    ServerErrors::raise(ServerError::InternalError, {"nesting too deep"});
}

void Parser::failHere() const {
    const Token& t = peek();
    if (t.kind == TokenKind::End) fail(ServerError::MissingExpression);
    fail(ServerError::NotProperlyEnded);
}

ExprPtr Parser::make(Expr::Kind kind, int pos) const {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    e->pos = pos;
    return e;
}

int Parser::lastEnd() const { return tokens_[at_ > 0 ? at_ - 1 : 0].end; }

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
    if (t.kind == TokenKind::End) fail(ServerError::MissingExpression);
    fail(ServerError::InvalidTableName);
}

std::vector<Name> Parser::parseQualifiedName() {
    std::vector<Name> parts{parseName()};
    while (peek().is(".") && isNameToken(peek(1))) {
        next();
        parts.push_back(parseName());
    }
    if (parts.size() > 3) fail(ServerError::NotProperlyEnded);
    return parts;
}

std::vector<Name> Parser::parseNameList() {
    std::vector<Name> names;
    expectSymbol("(");
    do names.push_back(parseName());
    while (acceptSymbol(","));
    expectSymbol(")");
    return names;
}
}  // namespace engine::dialect
