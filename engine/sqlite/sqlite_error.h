#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace engine::sqlite {

// The one place where SQLite's failures become the server's messages: whatever SQLite says
// reaches the user as the server would word it. Texts that already are the server's (the
// dialect's functions and routines raise those) pass unchanged.
class SqliteError {
public:
    // The server's message for the last failure on `db`, raised while running `statement` (the
    // SQLite text of the step, which tells an insert from an update). Reads the catalog for the
    // names of constraints.
    static std::string serverMessage(sqlite3* db, std::string_view statement = {});
    // The same from a result code and SQLite's text, without a connection (no constraint names,
    // no file name).
    static std::string serverMessage(int extendedCode, const std::string& text);

    // The server's message for a foreign key that the statement broke, when the statement was
    // run again with the checks deferred (the rows it wrote are still there): which constraint,
    // and whether a parent key is missing or a child row is left. Empty when none is found.
    static std::string brokenForeignKey(sqlite3* db, std::string_view statement);

    // The table a translated INSERT, UPDATE or DELETE writes ("schema.table"); empty otherwise.
    static std::string writtenTable(std::string_view statement);

private:
    static std::string serverMessage(sqlite3* db, int extendedCode, const std::string& text,
                                     std::string_view statement);
};

}  // namespace engine::sqlite
