#pragma once

#include <iosfwd>
#include <string>

// Reads statements of the server's dialect from a stream one at a time, as they complete, so
// that a script runs while it is still being read and is never held whole. A statement ends
// with ';' outside string literals, quoted names and comments (several may share a line); a
// BEGIN ... END; or DECLARE block ends with a line holding only '/', or with the input.
class ScriptReader {
public:
    struct Statement {
        std::string text;  // without the shell's terminator
        int line = 0;      // where it starts, from 1
    };

    explicit ScriptReader(std::istream& in);

    // The next statement; false at the end of the input.
    bool next(Statement& statement);

private:
    enum class In { Code, String, Name, Comment };

    bool readLine();
    // Where a ';' in code ends the statement on this line; npos when none does. Strings, quoted
    // names and comments may run on over several lines.
    std::size_t terminator(const std::string& line);

    std::istream& in_;
    std::string line_;  // the part of the current line not yet taken
    int lineNumber_ = 0;
    bool haveLine_ = false;
    In state_ = In::Code;
};
