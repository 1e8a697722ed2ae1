// PostgreSQL's failures reach the caller as the server's messages; lock waits run out; a lost
// connection is named as such and fails cleanly afterwards.
#include <gtest/gtest.h>

#include <string>

#include "engine/database_error.h"
#include "engine/postgres/postgres_error.h"
#include "engine/text_rules.h"
#include "server_fixture.h"
#include "tests/common/error_of.h"

using engine::Value;
using engine::postgres::PostgresError;
using engine::postgres::ServerReport;

namespace {

class ErrorTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (HasFatalFailure()) return;
        run(*admin, "create table parent (id int constraint pk_parent primary key)");
        run(*admin,
            "create table child (id int, parent_id int constraint fk_child_parent references "
            "parent, name varchar(10) not null, amount numeric(5,2), "
            "constraint ck_child_amount check (amount >= 0))");
        run(*admin, "insert into parent values (1), (2)");
        run(*admin, "insert into child values (1, 1, 'one', 1)");
    }

    // The expected text with {schema} as the server names the test's schema.
    std::string expected(std::string text) const {
        const std::string owner = engine::upperAscii(schema);
        for (auto at = text.find("{schema}"); at != std::string::npos; at = text.find("{schema}"))
            text.replace(at, 8, owner);
        return text;
    }
};

TEST_F(ErrorTest, EachFailureIsTheServersMessage) {
    struct Case {
        const char* sql;
        const char* message;
    } cases[] = {
        {"insert into parent values (1)",
         "ORA-00001: unique constraint ({schema}.PK_PARENT) violated"},
        {"insert into child (id, parent_id) values (2, 1)",
         "ORA-01400: cannot insert NULL into (\"{schema}\".\"CHILD\".\"NAME\")"},
        {"update child set name = null",
         "ORA-01407: cannot update (\"{schema}\".\"CHILD\".\"NAME\") to NULL"},
        {"insert into child values (2, 9, 'two', 0)",
         "ORA-02291: integrity constraint ({schema}.FK_CHILD_PARENT) violated - parent key not "
         "found"},
        {"update child set parent_id = 9",
         "ORA-02291: integrity constraint ({schema}.FK_CHILD_PARENT) violated - parent key not "
         "found"},
        {"delete from parent where id = 1",
         "ORA-02292: integrity constraint ({schema}.FK_CHILD_PARENT) violated - child record "
         "found"},
        {"update parent set id = 5 where id = 1",
         "ORA-02292: integrity constraint ({schema}.FK_CHILD_PARENT) violated - child record "
         "found"},
        {"update child set amount = -1",
         "ORA-02290: check constraint ({schema}.CK_CHILD_AMOUNT) violated"},
        {"update child set amount = 1234.5",
         "ORA-01438: value larger than specified precision allowed for this column"},
        {"update child set name = 'much too long'", "ORA-12899: value too large for column"},
        {"select cast('12a' as numeric)", "ORA-01722: invalid number"},
        {"select 1 / (id - 1) from parent", "ORA-01476: divisor is equal to zero"},
        {"select cast(1e300 as float8) * 1e300", "ORA-01426: numeric overflow"},
        {"select date '2024-13-01'", "ORA-01843: not a valid month"},
        {"select to_date('31/02/2024', 'DD/MM/YYYY')",
         "ORA-01839: date not valid for month specified"},
        {"select date '2024-01-32'",
         "ORA-01847: day of month must be between 1 and last day of month"},
        {"select date '0000-01-01'",
         "ORA-01841: (full) year must be between -4713 and +9999, and not be 0"},
        {"select to_date('abc', 'YYYY')",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"select * from no_such_table", "ORA-00942: table or view does not exist"},
        {"select nope from parent", "ORA-00904: \"NOPE\": invalid identifier"},
        {"select p.nope from parent p", "ORA-00904: \"P\".\"NOPE\": invalid identifier"},
        {"insert into parent (nope) values (1)", "ORA-00904: \"NOPE\": invalid identifier"},
        {"select no_such_function(1)", "ORA-00904: \"NO_SUCH_FUNCTION\": invalid identifier"},
        {"selec 1", "ORA-00900: invalid SQL statement"},
        {"select (select id from parent)",
         "ORA-01427: single-row subquery returns more than one row"},
        {"create table parent (x int)", "ORA-00955: name is already used by an existing object"},
        // a server function raising the server's own text
        {"do $$ begin raise exception 'ORA-20100: custom failure'; end $$",
         "ORA-20100: custom failure"},
        // no counterpart: the server's internal error, PostgreSQL's text kept
        {"select 'a'::text - 1",
         "ORA-00600: internal error code, arguments: [42883: operator does not exist: text - "
         "integer]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorOf([&] { run(*admin, c.sql); }), expected(c.message)) << c.sql;
        // the connection goes on after each
        ASSERT_EQ(rowsOf(*admin, "select count(*) from child")[0][0], Value::fromFloat(1)) << c.sql;
    }
}

TEST(PostgresErrorMapping, IsOneTableOfCases) {
    // reports as PostgreSQL gives them, without a server: the same table answers
    struct Case {
        ServerReport report;
        const char* statement;
        const char* message;
    } cases[] = {
        {{"23505", "duplicate key", "s", "t", "", "pk_t", ""},
         "insert into t",
         "ORA-00001: unique constraint (S.PK_T) violated"},
        {{"23505", "duplicate key", "", "", "", "", ""},
         "insert into t",
         "ORA-00001: unique constraint violated"},
        {{"23503", "insert or update on table \"c\" violates foreign key constraint \"f\"", "s",
          "c", "", "f", ""},
         "with x as (select 1) insert into c select * from x",
         "ORA-02291: integrity constraint (S.F) violated - parent key not found"},
        {{"55P03", "canceling statement due to lock timeout", "", "", "", "", ""},
         "update t",
         "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        {{"57014", "canceling statement due to statement timeout", "", "", "", "", ""},
         "select",
         "ORA-01013: user requested cancel of current operation"},
        {{"40P01", "deadlock detected", "", "", "", "", ""},
         "update t",
         "ORA-00060: deadlock detected while waiting for resource"},
        {{"28P01", "password authentication failed", "", "", "", "", ""},
         "",
         "ORA-01017: invalid username/password; logon denied"},
        {{"42501", "permission denied for table t", "", "", "", "", ""},
         "select",
         "ORA-01031: insufficient privileges"},
        {{"57P01", "terminating connection due to administrator command", "", "", "", "", ""},
         "",
         "ORA-03113: end-of-file on communication channel"},
        {{"XX000", "something odd", "", "", "", "", ""},
         "",
         "ORA-00600: internal error code, arguments: [XX000: something odd]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostgresError::serverMessage(c.report, c.statement), c.message)
            << c.report.sqlstate;
    EXPECT_TRUE(PostgresError::endsConnection("57P01"));
    EXPECT_FALSE(PostgresError::endsConnection("23505"));
}

TEST_F(ErrorTest, ALockWaitRunsOut) {
    auto holder = connect();
    auto waiter = connect();
    // the driver's own wait, as the embedded server's: five seconds unless the URI says otherwise
    EXPECT_EQ(rowsOf(*waiter, "show lock_timeout")[0][0].asText(), "5s");
    run(*holder, "begin");
    run(*holder, "update parent set id = id where id = 1");
    run(*waiter, "set lock_timeout = '50ms'");
    const std::string busy =
        "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
    EXPECT_EQ(errorOf([&] { run(*waiter, "update parent set id = 3 where id = 1"); }), busy);
    EXPECT_EQ(errorOf([&] { run(*waiter, "select * from parent where id = 1 for update nowait"); }),
              busy);
    run(*holder, "rollback");
    run(*waiter, "update parent set id = 3 where id = 2");
    EXPECT_EQ(waiter->rowsAffected(), 1);
}

TEST_F(ErrorTest, AFailedStatementInATransactionLeavesTheWorkBeforeIt) {
    run(*admin, "begin");
    run(*admin, "insert into parent values (10)");
    EXPECT_EQ(errorOf([&] { run(*admin, "insert into parent values (10)"); }),
              expected("ORA-00001: unique constraint ({schema}.PK_PARENT) violated"));
    run(*admin, "insert into parent values (11)");
    run(*admin, "commit");
    EXPECT_EQ(rowsOf(*admin, "select count(*) from parent where id >= 10")[0][0],
              Value::fromFloat(2));
    EXPECT_FALSE(admin->inTransaction());
}

TEST_F(ErrorTest, ALostConnectionIsNamedAndTheNextStatementFailsCleanly) {
    // idle, while a cursor streams, and while one streams when another statement comes
    enum class When { Idle, Streaming, NextStatement };
    for (When when : {When::Idle, When::Streaming, When::NextStatement}) {
        auto victim = connect();
        std::unique_ptr<engine::Cursor> cursor;
        Row row(1);
        const bool streaming = when != When::Idle;
        if (streaming) {
            cursor = victim->execute("select generate_series(1, 100000000) g", {});
            ASSERT_TRUE(cursor->next(row.data()));
        }
        run(*admin, "select pg_terminate_backend(cast(:pid as integer))",
            {{"PID", Value::fromInteger(victim->backendPid())}});
        const std::string lost = "ORA-03113: end-of-file on communication channel";
        if (when == When::NextStatement) {
            EXPECT_EQ(errorOf([&] { run(*victim, "select 1"); }), lost);
        }
        if (streaming) {
            // rows already on their way may come first; then the loss
            const std::string message = errorOf([&] {
                while (cursor->next(row.data())) {
                }
            });
            EXPECT_EQ(message, lost);
            EXPECT_FALSE(cursor->next(row.data()));
            cursor.reset();
        } else {
            EXPECT_EQ(errorOf([&] { run(*victim, "select 1"); }), lost);
        }
        EXPECT_TRUE(victim->lost());
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(errorOf([&] { run(*victim, "select 1"); }),
                      "ORA-03114: not connected to ORACLE");
        EXPECT_EQ(errorOf([&] { victim->queryRaw("select 1"); }),
                  "ORA-03114: not connected to ORACLE");
    }
}

}  // namespace
