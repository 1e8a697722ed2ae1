#include "engine/dialect/parser.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_set>

#include "engine/database_error.h"
#include "engine/dialect/lexer.h"
#include "engine/dialect/parser_internal.h"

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
    const char* message;
};

const Missing kMissingSymbols[] = {
    {")", "ORA-00907: missing right parenthesis"},
    {"(", "ORA-00906: missing left parenthesis"},
    {",", "ORA-00917: missing comma"},
    {"=", "ORA-00927: missing equal sign"},
};

const Missing kMissingWords[] = {
    {"FROM", "ORA-00923: FROM keyword not found where expected"},
    {"INTO", "ORA-00925: missing INTO keyword"},
    {"SET", "ORA-00971: missing SET keyword"},
    {"BY", "ORA-00924: missing BY keyword"},
    {"THEN", "ORA-00905: missing keyword"},
    {"END", "ORA-00905: missing keyword"},
};

template <std::size_t N>
const char* missingMessage(const Missing (&table)[N], const char* token) {
    for (const Missing& m : table)
        if (std::strcmp(m.token, token) == 0) return m.message;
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
    if (const char* message = missingMessage(kMissingSymbols, s)) fail(message);
    failHere();
}

void Parser::expectWord(const char* w) {
    if (acceptWord(w)) return;
    if (const char* message = missingMessage(kMissingWords, w)) fail(message);
    failHere();
}

bool Parser::atEndOfStatement() const { return peek().kind == TokenKind::End; }

bool Parser::isNameToken(const Token& t) const {
    return t.kind == TokenKind::QuotedIdentifier ||
           (t.kind == TokenKind::Identifier && !isReserved(t.text));
}

void Parser::fail(const char* message) const { throw DatabaseError(message); }

void Parser::failTooDeep() const {
    fail("ORA-00600: internal error code, arguments: [nesting too deep]");
}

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

std::vector<Name> Parser::parseNameList() {
    std::vector<Name> names;
    expectSymbol("(");
    do names.push_back(parseName());
    while (acceptSymbol(","));
    expectSymbol(")");
    return names;
}
}  // namespace engine::dialect
