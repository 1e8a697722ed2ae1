/*
 * Rewrites statements for PostgreSQL and holds the process-wide translator. passThroughStep copies
 * the SQL unchanged, skipping literals, quoted names, comments, dollar-quoted strings and ::
 * casts. It replaces each :name parameter with $n, numbering distinct names in order of first use
 * and recording them as bindings. PassThroughTranslator wraps that single step, and
 * setStatementTranslator and statementTranslator swap and read the shared translator under one
 * mutex.
 */
#include "engine/postgres/statement_translator.h"

#include <cctype>
#include <mutex>

#include "engine/text_rules.h"

namespace engine::postgres {
namespace {

// The characters of a parameter's name, as the engine finds parameters in a statement.
bool isNameChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

bool isIdentifierChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || u >= 0x80;
}

// The end of a dollar-quoted string opening at `i` ($$ or $tag$), or npos when `i` opens none.
std::size_t dollarQuoteEnd(std::string_view sql, std::size_t i) {
    // A tag may not start with a digit, so "$1" is a positional parameter and never opens a quote.
    std::size_t j = i + 1;
    while (j < sql.size() && isIdentifierChar(sql[j]) &&
           !(j == i + 1 && std::isdigit(static_cast<unsigned char>(sql[j]))))
        ++j;
    if (j >= sql.size() || sql[j] != '$') return std::string_view::npos;
    const std::string_view tag = sql.substr(i, j - i + 1);
    const auto close = sql.find(tag, j + 1);
    // For example, "$tag$x$tag$" ends after the closing tag. An unclosed quote runs to the end of
    // the statement.
    return close == std::string_view::npos ? sql.size() : close + tag.size();
}

// Hands statements to PostgreSQL as they are, named parameters turned into numbered ones.
class PassThroughTranslator : public StatementTranslator {
public:
    std::shared_ptr<const TranslatedStatement> translate(std::string_view sql,
                                                         PostgresConnection&) override {
        auto statement = std::make_shared<TranslatedStatement>();
        statement->steps.push_back(passThroughStep(sql));
        return statement;
    }
};

std::mutex& translatorMutex() {
    static std::mutex m;
    return m;
}

// Both statics are created on first use, and every shown caller reaches them only while holding
// translatorMutex.
std::shared_ptr<StatementTranslator>& current() {
    static std::shared_ptr<StatementTranslator> translator =
        std::make_shared<PassThroughTranslator>();
    return translator;
}

}  // namespace

TranslatedStep passThroughStep(std::string_view sql) {
    TranslatedStep step;
    std::string& out = step.sql;
    out.reserve(sql.size());
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        std::size_t end = i + 1;
        if (c == '\'' || c == '"') {
            // a literal or quoted name (a doubled quote stays inside); E'...' takes backslashes
            const bool escapes = c == '\'' && i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') &&
                                 (i < 2 || !isIdentifierChar(sql[i - 2]));
            while (end < n) {
                // In an E'...' string, a backslash skips the next character, so \' does not end
                // the literal.
                if (escapes && sql[end] == '\\') {
                    end += 2;
                    continue;
                }
                if (sql[end] == c) {
                    // A doubled quote stands for one quote inside the literal or name and does not
                    // close it.
                    if (end + 1 < n && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (end < n && sql[end] != '\n') ++end;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const auto close = sql.find("*/", i + 2);
            end = close == std::string_view::npos ? n : close + 2;
        } else if (c == '$' && (i == 0 || !isIdentifierChar(sql[i - 1]))) {
            const auto close = dollarQuoteEnd(sql, i);
            if (close != std::string_view::npos) end = close;
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            // Skipping both colons keeps "x::int" from being read as a parameter named int.
            end = i + 2;  // a cast
        } else if (c == ':' && i + 1 < n && isNameChar(sql[i + 1]) &&
                   (i == 0 || sql[i - 1] != ':')) {
            std::size_t j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            // Names are compared upper-cased, so :id and :ID share one number.
            const std::string name = upperAscii(std::string(sql.substr(i + 1, j - i - 1)));
            std::size_t number = 0;
            while (number < step.bindings.size() && step.bindings[number].paramName != name)
                ++number;
            // For example, "a = :x OR b = :y OR c = :x" becomes "$1", "$2" and "$1", with bindings
            // X and Y.
            if (number == step.bindings.size()) step.bindings.push_back({name, Value()});
            out += "$" + std::to_string(number + 1);
            i = j;
            continue;
        }
        // Clamped because a trailing backslash in an E'' string can push end past the statement.
        end = std::min(end, n);
        out.append(sql.substr(i, end - i));
        i = end;
    }
    return step;
}

void setStatementTranslator(std::shared_ptr<StatementTranslator> translator) {
    std::lock_guard lock(translatorMutex());
    // Passing null restores the default pass-through translator.
    current() = translator ? std::move(translator) : std::make_shared<PassThroughTranslator>();
}

std::shared_ptr<StatementTranslator> statementTranslator() {
    std::lock_guard lock(translatorMutex());
    // Returns a copy of the pointer, so a caller keeps its translator alive even if another thread
    // swaps it.
    return current();
}

}  // namespace engine::postgres
