/*
 * Splits statement text into tokens in one left-to-right pass; each token records its kind, text,
 * and start and end byte offsets. Blanks and both comment styles are dropped. String literals and
 * quoted identifiers lose their quotes and have doubled quotes folded. Unquoted identifiers and
 * plain bind names are upper-cased, and number text is kept as written. Lexical errors raise
 * server errors through ServerErrors, and a successful run ends with an End token at the text's
 * length.
 */
#include "engine/dialect/lexer.h"

#include <cctype>

#include "engine/database_error.h"
#include "engine/server_errors.h"
#include "engine/text_rules.h"

namespace engine::dialect {

namespace {

// Bytes 0x80 and above count as letters, so a name written in multibyte UTF-8 stays in one token.
bool isIdentStart(unsigned char c) { return std::isalpha(c) || c >= 0x80; }
bool isIdentChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

}  // namespace

std::vector<Token> Lexer::tokenize(std::string_view sql) {
    std::vector<Token> out;
    const std::size_t n = sql.size();
    std::size_t i = 0;
    auto push = [&](TokenKind k, std::string text, std::size_t from, std::size_t to) {
        out.push_back(Token{k, std::move(text), static_cast<int>(from), static_cast<int>(to)});
    };
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // The newline itself is not consumed here; the next pass skips it as a blank.
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const auto close = sql.find("*/", i + 2);
            if (close == std::string_view::npos) {
                i = n;  // the server ignores an unterminated comment at the end
                continue;
            }
            i = close + 2;
            continue;
        }
        const std::size_t start = i;
        // A doubled quote inside becomes one quote: 'it''s' yields it's, and the end offset lies
        // past the closing quote.
        if (c == '\'') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (sql[i] == '\'') {
                    if (i + 1 < n && sql[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += sql[i++];
            }
            if (!closed) ServerErrors::raise(ServerError::UnterminatedString);
            push(TokenKind::String, std::move(text), start, i);
            continue;
        }
        if (c == '"') {
            // a doubled quote inside stands for one quote
            std::string text;
            // The recorded span includes both quotes, while the text holds only what lies between
            // them.
            std::size_t close = i + 1;
            for (;;) {
                if (close >= n) ServerErrors::raise(ServerError::MissingDoubleQuote);
                if (sql[close] == '"') {
                    if (close + 1 < n && sql[close + 1] == '"') {
                        text += '"';
                        close += 2;
                        continue;
                    }
                    break;
                }
                text += sql[close++];
            }
            // An empty "" raises an error, and so does a name holding a NUL byte.
            if (text.empty()) ServerErrors::raise(ServerError::ZeroLengthIdentifier);
            if (text.find('\0') != std::string::npos)
                ServerErrors::raise(ServerError::InvalidCharacter);
            push(TokenKind::QuotedIdentifier, std::move(text), start, close + 1);
            i = close + 1;
            continue;
        }
        // A number may start with a dot when a digit follows, as in .5.
        if (std::isdigit(c) ||
            (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            while (i < n && std::isdigit(static_cast<unsigned char>(sql[i]))) ++i;
            // A dot followed by another dot is not a decimal point: 1..5 gives Number 1, Symbol
            // ".", then Number .5.
            if (i < n && sql[i] == '.' && !(i + 1 < n && sql[i + 1] == '.')) {
                ++i;
                while (i < n && std::isdigit(static_cast<unsigned char>(sql[i]))) ++i;
            }
            // The exponent is taken only when a digit follows the optional sign, so 2e+3 is one
            // number, but 1e gives Number 1 and then Identifier E.
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-')) ++j;
                if (j < n && std::isdigit(static_cast<unsigned char>(sql[j]))) {
                    i = j;
                    while (i < n && std::isdigit(static_cast<unsigned char>(sql[i]))) ++i;
                }
            }
            push(TokenKind::Number, std::string(sql.substr(start, i - start)), start, i);
            continue;
        }
        if (isIdentStart(c)) {
            while (i < n && isIdentChar(static_cast<unsigned char>(sql[i]))) ++i;
            push(TokenKind::Identifier, upperAscii(sql.substr(start, i - start)), start, i);
            continue;
        }
        // A colon at the very end of the text skips this branch and reaches the switch, which
        // raises InvalidCharacter; a colon followed by any other unlisted character raises
        // InvalidBindName.
        if (c == ':' && i + 1 < n) {
            const unsigned char d = static_cast<unsigned char>(sql[i + 1]);
            if (d == '=') {
                push(TokenKind::Symbol, ":=", start, i + 2);
                i += 2;
                continue;
            }
            if (isIdentChar(d)) {
                i += 1;
                while (i < n && isIdentChar(static_cast<unsigned char>(sql[i]))) ++i;
                push(TokenKind::Bind, upperAscii(sql.substr(start + 1, i - start - 1)), start, i);
                continue;
            }
            // A quoted bind name keeps its case and has no doubled-quote escape; an empty :""
            // raises an error.
            if (d == '"') {
                const auto close = sql.find('"', i + 2);
                if (close == std::string_view::npos || close == i + 2)
                    ServerErrors::raise(ServerError::InvalidBindName);
                push(TokenKind::Bind, std::string(sql.substr(i + 2, close - i - 2)), start,
                     close + 1);
                i = close + 1;
                continue;
            }
            ServerErrors::raise(ServerError::InvalidBindName);
        }
        // (+) with optional blanks inside
        if (c == '(') {
            std::size_t j = i + 1;
            while (j < n && std::isspace(static_cast<unsigned char>(sql[j]))) ++j;
            if (j < n && sql[j] == '+') {
                std::size_t k = j + 1;
                while (k < n && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
                if (k < n && sql[k] == ')') {
                    push(TokenKind::Symbol, "(+)", start, k + 1);
                    i = k + 1;
                    continue;
                }
            }
        }
        auto two = [&](const char* s) { return i + 1 < n && sql[i] == s[0] && sql[i + 1] == s[1]; };
        if (two("||") || two("<>") || two("!=") || two("^=") || two("<=") || two(">=") ||
            two("=>")) {
            std::string t(sql.substr(i, 2));
            // Both alternative not-equal spellings become "<>", so the parser sees one form, while
            // the offsets still cover the original two characters.
            if (t == "!=" || t == "^=") t = "<>";
            push(TokenKind::Symbol, t, start, i + 2);
            i += 2;
            continue;
        }
        // Characters not listed here raise InvalidCharacter, which ends the scan.
        switch (c) {
            case '(':
            case ')':
            case ',':
            case '.':
            case ';':
            case '+':
            case '-':
            case '*':
            case '/':
            case '=':
            case '<':
            case '>':
            case '@':
                push(TokenKind::Symbol, std::string(1, static_cast<char>(c)), start, i + 1);
                ++i;
                continue;
            default:
                ServerErrors::raise(ServerError::InvalidCharacter);
        }
    }
    // The End token has empty text and sits at offset n, giving the parser a sentinel instead of a
    // bounds check.
    out.push_back(Token{TokenKind::End, {}, static_cast<int>(n), static_cast<int>(n)});
    return out;
}

}  // namespace engine::dialect
