// Failures reach the caller as the server words them, whatever part of the embedded engine
// noticed them: constraints with their names, locks, the database file, numbers and dates out of
// the server's range. Run through the embedded driver on scratch files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/session.h"
#include "engine/sqlite/sqlite_connection.h"
#include "tests/common/error_of.h"
#include "tests/engine/scratch_database.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a database on its own scratch file, opened through the default session's SQLITE
// driver. TearDown closes the handle only when it is non-null, so a test that closes it itself
// must reset it to nullptr or open it again.
class ServerErrorTest : public ::testing::Test {
protected:
    void SetUp() override { handle = session().open("SQLITE", file.params()); }
    void TearDown() override {
        if (handle) session().close(handle);
    }
    static engine::Session& session() { return engine::Session::defaultSession(); }
    engine::Connection& connection() { return handle->connection(); }
    sqlite3* sqliteHandle() {
        return dynamic_cast<engine::sqlite::SqliteConnection&>(connection()).sqliteHandle();
    }
    void run(const std::string& sql) { (void)connection().execute(sql, {}); }
    // Reads only the first column of the first row and returns it as text, with a null written as
    // "null".
    std::string value(const std::string& sql) {
        auto cursor = connection().execute(sql, {});
        engine::Value v;
        cursor->next(&v);
        return v.isNull() ? "null" : v.asText();
    }
    ScratchFile file;
    engine::DatabaseHandle* handle = nullptr;
};

// One row per table, with c's row pointing at p 1 and q 7, so deleting p 1 or changing q's id
// finds a child. The constraints are named, except d's check and its unique index, to show both
// kinds of name in the messages.
const char* const kSchema[] = {
    "create table tavro.p (id number constraint pk_p primary key, u varchar2(5), "
    "constraint uk_p_u unique (u))",
    "create table tavro.q (id number primary key)",
    "create table tavro.c (id number, p_id number, q_id number, k number not null, "
    "constraint fk_c_p foreign key (p_id) references tavro.p (id), "
    "constraint fk_c_q foreign key (q_id) references tavro.q (id), "
    "constraint ck_c_k check (k > 0))",
    "create table tavro.d (id number primary key, x number check (x < 5))",
    "create unique index tavro.ix_d_x on tavro.d (x)",
    "insert into tavro.p values (1, 'a')",
    "insert into tavro.q values (7)",
    "insert into tavro.c values (1, 1, 7, 1)",
    "insert into tavro.d values (1, 1)",
};

struct ErrorCase {
    const char* name;
    const char* statement;
    // Compared whole, so any text appended after the server's words fails the case.
    const char* message;  // the whole message
};

// The cases share one database and must all be refused, so none depends on another having run. The
// sum case adds 1e125 and 9e125, giving 1e126: well inside a double, yet past the server's range.
// The last case goes 1e7 days back, about 27379 years, landing near year -25355, below -4713.
const ErrorCase kErrorCases[] = {
    {"primary key", "insert into tavro.p values (1, 'b')",
     "ORA-00001: unique constraint (TAVRO.PK_P) violated"},
    {"unique constraint", "insert into tavro.p values (2, 'a')",
     "ORA-00001: unique constraint (TAVRO.UK_P_U) violated"},
    {"unique index", "insert into tavro.d values (2, 1)",
     "ORA-00001: unique constraint (TAVRO.IX_D_X) violated"},
    // the second of two keys: its own name
    {"parent key not found", "insert into tavro.c values (2, 1, 8, 1)",
     "ORA-02291: integrity constraint (TAVRO.FK_C_Q) violated - parent key not found"},
    {"child record found", "delete tavro.p where id = 1",
     "ORA-02292: integrity constraint (TAVRO.FK_C_P) violated - child record found"},
    {"child record found on a key change", "update tavro.q set id = 8",
     "ORA-02292: integrity constraint (TAVRO.FK_C_Q) violated - child record found"},
    {"named check", "insert into tavro.c values (2, 1, 7, -1)",
     "ORA-02290: check constraint (TAVRO.CK_C_K) violated"},
    {"unnamed check", "update tavro.d set x = 9",
     "ORA-02290: check constraint (TAVRO.SYS_C_D_1) violated"},
    {"insert of a null", "insert into tavro.c values (2, 1, 7, null)",
     "ORA-01400: cannot insert NULL into (\"TAVRO\".\"C\".\"K\")"},
    {"update to a null", "update tavro.c set k = null",
     "ORA-01407: cannot update (\"TAVRO\".\"C\".\"K\") to NULL"},
    {"number literal past the range", "select 1e400 from dual", "ORA-01426: numeric overflow"},
    {"product past the range", "select 1e308 * 10 from dual", "ORA-01426: numeric overflow"},
    // well-formed text past a double's range overflows; it is not an invalid number
    {"text past the range", "select to_number('1e400') from dual", "ORA-01426: numeric overflow"},
    {"negative text past the range", "select to_number(' -1e400 ') from dual",
     "ORA-01426: numeric overflow"},
    {"formatted text past the range",
     "select to_number(rpad('9', 400, '9'), rpad('9', 400, '9')) from dual",
     "ORA-01426: numeric overflow"},
    {"text past the range in arithmetic", "select '1e400' + 1 from dual",
     "ORA-01426: numeric overflow"},
    {"text past the range in to_char", "select to_char('1e400', '999') from dual",
     "ORA-01426: numeric overflow"},
    {"bad text still invalid", "select to_number('1e4x') from dual", "ORA-01722: invalid number"},
    {"sum past the range",
     "select sum(x) from (select 1e125 x from dual union all select 9e125 "
     "from dual)",
     "ORA-01426: numeric overflow"},
    {"date past 9999", "select date '9999-12-31' + 1 from dual",
     "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
    {"date before 4712 BC", "select date '2024-01-01' - 1e7 from dual",
     "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
};

// Each refused insert into c is rolled back. The final count checks that c still holds only its
// fixture row.
TEST_F(ServerErrorTest, ConstraintsNumbersAndDatesAreWordedAsTheServerDoes) {
    for (const char* sql : kSchema) run(sql);
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { run(c.statement); }), c.message);
    }
    // nothing of a refused statement stayed
    EXPECT_EQ(value("select count(*) from tavro.c"), "1");
}

// These values lie at or past the 64-bit integer limit, and the printed text must keep every digit
// rather than use an exponent. For example, 9223372036854775807 * 2 + 2 is 2^64, one more digit
// than an int64 holds.
TEST_F(ServerErrorTest, WholeNumbersPrintEveryDigit) {
    const struct {
        const char* sql;
        const char* text;
    } cases[] = {
        // 2^63
        {"select power(2, 63) from dual", "9223372036854775808"},
        // one past the largest 64-bit integer: 2^63
        {"select 9223372036854775807 + 1 from dual", "9223372036854775808"},
        {"select 9223372036854775807 from dual", "9223372036854775807"},
        {"select to_char(power(2, 63)) from dual", "9223372036854775808"},
        // 2^64
        {"select 9223372036854775807 * 2 + 2 from dual", "18446744073709551616"},
        // the last second of the calendar is still a date
        {"select to_char(date '9999-12-31' + 86399 / 86400, 'YYYY-MM-DD HH24:MI:SS') from dual",
         "9999-12-31 23:59:59"},
    };
    // The date case adds 86399 / 86400 of a day, which is 23:59:59, to the calendar's last day.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(value(c.sql), c.text);
    }
}

// A second, raw SQLite connection holds an exclusive lock, so the driver's insert waits and then
// fails. After the lock is released, the same insert succeeds on the same handle, showing the
// failure left the connection usable.
TEST_F(ServerErrorTest, ADatabaseLockedByAnotherProgramIsBusyAfterTheWait) {
    run("create table t (a number)");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(errorOf([&] { run("insert into t values (1)"); }),
              "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    run("insert into t values (1)");
}

TEST_F(ServerErrorTest, TheDatabaseFileNamesItselfInItsFailures) {
    run("create table t (a number, b varchar2(4000))");
    // Every file failure ends with this line naming the database file.
    const std::string dataFile = "\nORA-01110: data file 1: '" + file.path() + "'";
    // writes refused by the file's state
    sqlite3_exec(sqliteHandle(), "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    // Once query_only is on, SQLite refuses writes, and the refusal must come out as the server's
    // read-only message.
    EXPECT_EQ(errorOf([&] { run("insert into t (a) values (1)"); }),
              "ORA-16000: database open for read-only access" + dataFile);
    sqlite3_exec(sqliteHandle(), "PRAGMA query_only = OFF", nullptr, nullptr, nullptr);
    // no room left for the rows
    sqlite3_exec(sqliteHandle(), "PRAGMA max_page_count = 8", nullptr, nullptr, nullptr);
    // With the file capped at 8 pages, 3000-byte rows fill it well before the hundredth insert.
    // errorOf returns the first failure, since the throw ends the loop.
    const std::string full = errorOf([&] {
        for (int i = 0; i < 100; ++i) run("insert into t values (1, rpad('x', 3000, 'x'))");
    });
    // rfind(prefix, 0) == 0 checks that the message starts with the prefix. The operating system's
    // own text may follow it, and the next line requires it to be there.
    EXPECT_EQ(full.rfind("ORA-01237: cannot extend datafile 1" + dataFile, 0), 0u) << full;
    EXPECT_NE(full.find("No space left on device"), std::string::npos) << full;
    // the file removed under the open connection
    fs::remove(file.path());
    // The file is gone, but the connection stays open and must report the loss as a failure to
    // open file 1.
    EXPECT_EQ(errorOf([&] {
                  run("insert into t (a) values (2)");
              }).rfind("ORA-01116: error in opening database file 1" + dataFile, 0),
              0u);
}

TEST_F(ServerErrorTest, AFileThatIsNoDatabaseOrIsDamagedIsNamed) {
    // 8192 bytes of text carry no database header, so the open fails and names the file it tried.
    const fs::path text = fs::path(file.dir()) / "notes.db";
    std::ofstream(text) << std::string(8192, 'x');
    const std::string notADatabase = errorOf([&] {
        session().open("SQLITE", engine::ParamList::fromText("SERVER NAME=" + text.string()));
    });
    EXPECT_EQ(notADatabase,
              "ORA-01122: database file 1 failed verification check\n"
              "ORA-01110: data file 1: '" +
                  text.string() + "'\nORA-01210: data file header is media corrupt");

    // a table's pages overwritten
    run("create table t (a number, b varchar2(100))");
    // All 200 rows go in through one begin/end block, so the table spans more than its first page.
    std::string rows = "begin ";
    for (int i = 0; i < 200; ++i) rows += "insert into t values (" + std::to_string(i) + ", 'x'); ";
    run(rows + "end;");
    // Closing before the overwrite lets the damage be read fresh by a new connection. Resetting
    // handle keeps TearDown from closing it twice if the reopen throws.
    session().close(handle);
    handle = nullptr;
    {
        // The inner block closes the stream, flushing the 3000 bytes before the database is
        // reopened.
        std::fstream f(file.path(), std::ios::in | std::ios::out | std::ios::binary);
        // The write starts 100 bytes past the first 4096 and runs through table data written
        // above.
        f.seekp(4096 + 100);
        const std::string garbage(3000, '\x5a');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    handle = session().open("SQLITE", file.params());
    // Summing the column has to read the overwritten rows. The expected message names block 0.
    const std::string damaged = errorOf([&] { value("select sum(a) from t"); });
    EXPECT_EQ(damaged,
              "ORA-01578: ORACLE data block corrupted (file # 1, block # 0)\n"
              "ORA-01110: data file 1: '" +
                  file.path() + "'");
}

}  // namespace
