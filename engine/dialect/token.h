#pragma once

#include <string>

namespace engine::dialect {

enum class TokenKind {
    End,
    Identifier,        // unquoted: text in capitals
    QuotedIdentifier,  // "..." : text as written
    String,            // '...' : text with doubled quotes undone
    Number,            // text as written
    Bind,              // :name or :1 ; text is the name in capitals
    Symbol,  // punctuation and operators: ( ) , . ; + - * / || = <> != ^= < <= > >= := (+)
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int pos = 0;  // byte offset in the statement
    int end = 0;  // one past the last byte

    bool is(const char* symbol) const { return kind == TokenKind::Symbol && text == symbol; }
    // An unquoted word (keyword or name) equal to `word` (given in capitals).
    bool isWord(const char* word) const { return kind == TokenKind::Identifier && text == word; }
};

}  // namespace engine::dialect
