// Conversions that follow the session's formats (TO_CHAR, TO_NUMBER, TO_DATE without a mask, the
// implicit conversion of text to a date) may answer differently once the session changes: SQLite
// must not take them for deterministic functions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/dialect/dialect_harness.h"

using namespace dialect_test;

namespace {

// SQLite's own flags of a function: deterministic or not.
bool deterministic(sqlite3* db, const char* name, int args) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT flags FROM pragma_function_list WHERE name = ?1 AND narg = ?2",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 2, args);
    bool found = false, flag = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        found = true;
        flag = (sqlite3_column_int(st, 0) & SQLITE_DETERMINISTIC) != 0;
    }
    sqlite3_finalize(st);
    EXPECT_TRUE(found) << name << "/" << args;
    return flag;
}

TEST(SessionFormats, ConversionsWithoutAMaskAreNotDeterministic) {
    Db db;
    const struct {
        const char* function;
        int args;
        bool deterministic;
    } cases[] = {
        {"ctb_to_char", 1, false},     {"ctb_to_char", 2, true},    {"ctb_to_char_date", 1, false},
        {"ctb_to_char_date", 2, true}, {"ctb_to_number", 1, false}, {"ctb_to_number", 2, true},
        {"ctb_to_date", 1, false},     {"ctb_to_date", 2, true},    {"ctb_as_date", 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deterministic(db.handle(), c.function, c.args), c.deterministic)
            << c.function << "/" << c.args;
}

TEST(SessionFormats, ACheckConstraintCannotDependOnTheSession) {
    Db db;
    // the server refuses a check whose answer follows the session (ORA-02436)
    for (const char* check :
         {"to_char(d) <> 'x'", "to_number(t) > 0", "d < sysdate", "d > '01/01/2000'"}) {
        SCOPED_TRACE(check);
        try {
            db.run(std::string("create table t (d date, t varchar2(9), check (") + check + "))");
            ADD_FAILURE() << "a check that follows the session was accepted";
        } catch (const engine::DatabaseError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "ORA-02436: date or system variable wrongly specified in CHECK constraint");
        }
    }
    // with a mask, the answer is the date's alone
    db.run(
        "create table u (d date, check (to_char(d, 'YYYY') > '1900'), "
        "check (d > to_date('01/01/2000', 'DD/MM/YYYY')))");
}

}  // namespace
