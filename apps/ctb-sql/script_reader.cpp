/*
 * Splits a stream into statements as it reads it, line by line: next() pulls lines through
 * readLine(), uses firstWord() on the text so far to decide whether the statement is a block ended
 * by a lone '/', and otherwise asks terminator() for the first ';' that lies in code. state_
 * carries string, quoted-name and comment context across the lines of one statement and is reset
 * at the start of each next() call. When a ';' ends a statement mid-line, the rest of the line is
 * parked in line_ with haveLine_ set, so the following call starts from it.
 */
#include "script_reader.h"

#include <cctype>
#include <istream>

#include "engine/name_compare.h"
#include "engine/text_rules.h"

namespace {

// The first word of a statement, past blanks and comments.
std::string firstWord(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            // The skipped comment leaves i at its newline, which the next pass skips as a blank;
            // with no newline there is no word yet, so the caller waits for more text.
            i = text.find('\n', i);
            if (i == std::string::npos) return {};
        } else if (text.compare(i, 2, "/*") == 0) {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) return {};
            i += 2;
        } else {
            break;
        }
    }
    std::string word;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) word += text[i++];
    return word;
}

bool isBlockWord(const std::string& word) {
    return engine::sameNameIgnoringCase(word, "BEGIN") ||
           engine::sameNameIgnoringCase(word, "DECLARE");
}

}  // namespace

ScriptReader::ScriptReader(std::istream& in) : in_(in) {}

bool ScriptReader::readLine() {
    if (!std::getline(in_, line_)) return false;
    // Dropping the '\r' of CRLF input lets a block's "/\r" line still trim to exactly "/".
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    // lineNumber_ counts lines taken from the stream; a leftover after ';' is not counted again,
    // so a statement starting there reports the line of the previous ';'.
    ++lineNumber_;
    haveLine_ = true;
    return true;
}

bool ScriptReader::next(Statement& statement) {
    state_ = In::Code;
    std::string text;
    int start = 0;
    bool decided = false;  // whether the first word is known
    bool block = false;
    // A parked leftover is used before any new line is read.
    while (haveLine_ || readLine()) {
        haveLine_ = false;
        std::string line = std::move(line_);
        // Blank lines before a statement are dropped and do not move its start line.
        if (text.empty() && engine::trim(line).empty()) continue;
        if (text.empty()) start = lineNumber_;
        if (!decided) {
            // Checked on text + line, so leading comment lines keep the statement undecided: "--
            // note" then "BEGIN" gives "-- note\nBEGIN", whose first word is "BEGIN".
            const std::string word = firstWord(text + line);
            decided = !word.empty();
            block = isBlockWord(word);
        }
        if (block) {
            // In a block, ';' never ends the statement and terminator() is not called; the '/'
            // line itself is left out of the text.
            if (engine::trim(line) == "/") {
                statement = {engine::trim(text), start};
                return true;
            }
            text += line;
            text += '\n';
            continue;
        }
        const std::size_t end = terminator(line);
        if (end == std::string::npos) {
            text += line;
            text += '\n';
            continue;
        }
        text += line.substr(0, end);
        // What follows the ';' on the line starts the next statement.
        line_ = line.substr(end + 1);
        // Only a leftover with non-blank text is kept, so "SELECT 1;   " leaves nothing parked.
        haveLine_ = !engine::trim(line_).empty();
        // An empty statement is discarded and the first word is decided again for the text that
        // follows.
        if (engine::trim(text).empty()) {  // a lone ';'
            text.clear();
            decided = false;
            continue;
        }
        statement = {engine::trim(text), start};
        return true;
    }
    // At the end of input, unfinished text, such as a block with no '/' or a statement with no
    // ';', is still returned; only blanks left give false.
    if (engine::trim(text).empty()) return false;
    statement = {engine::trim(text), start};
    return true;
}

std::size_t ScriptReader::terminator(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const bool pairEnds = i + 1 < line.size();
        switch (state_) {
            case In::String:
                // A doubled quote closes and reopens String on the next character, so a ';' inside
                // 'it''s' is never seen in Code.
                if (c == '\'') state_ = In::Code;  // '' is two literals back to back
                break;
            case In::Name:
                if (c == '"') state_ = In::Code;
                break;
            case In::Comment:
                if (c == '*' && pairEnds && line[i + 1] == '/') {
                    state_ = In::Code;
                    ++i;
                }
                break;
            case In::Code:
                if (c == '\'') {
                    state_ = In::String;
                } else if (c == '"') {
                    state_ = In::Name;
                } else if (c == '-' && pairEnds && line[i + 1] == '-') {
                    // The rest of the line is ignored and state_ stays Code, so the next line is
                    // scanned as code.
                    return std::string::npos;  // a comment to the end of the line
                } else if (c == '/' && pairEnds && line[i + 1] == '*') {
                    state_ = In::Comment;
                    ++i;
                } else if (c == ';') {
                    return i;
                }
                break;
        }
    }
    return std::string::npos;
}
