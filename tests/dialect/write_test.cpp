// Every way of writing a row converts and checks its values as the server does, and a statement
// that fails leaves nothing of what it did. Run through the embedded driver on scratch files.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/session.h"
#include "engine/sqlite/sqlite_connection.h"
#include "tests/common/error_of.h"
#include "tests/engine/scratch_database.h"

namespace {

class WriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        handle = engine::Session::defaultSession().open("SQLITE", file.params());
    }
    void TearDown() override { engine::Session::defaultSession().close(handle); }
    void run(const std::string& sql) { (void)handle->connection().execute(sql, {}); }
    // The rows of a query, one text per row with the fields separated by '|'.
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        auto cursor = handle->connection().execute(sql, {});
        std::vector<engine::Value> row(cursor->columns().size());
        while (cursor->next(row.data())) {
            std::string line;
            for (std::size_t i = 0; i < row.size(); ++i)
                line += (i ? "|" : "") + (row[i].isNull() ? std::string("null") : row[i].asText());
            out.push_back(line);
        }
        return out;
    }
    ScratchFile file;
    engine::DatabaseHandle* handle = nullptr;
};

const char* const kTable =
    "create table t (v varchar2(60), n number(5), d date, x number, k number(7,2))";

// One statement per write path, with the answer the server gives.
struct WriteCase {
    const char* name;
    std::string statement;
    const char* error;  // the start of the message, or nullptr when it is stored
    const char* query;  // what is stored afterwards
    std::vector<std::string> stored;
};

const WriteCase kWriteCases[] = {
    {"insert select: text longer than the column",
     "insert into t (v) select rpad('a', 100, 'a') from dual",
     "ORA-12899: value too large for column \"T\".\"V\" (actual: 100, maximum: 60)",
     "select count(*) from t",
     {"0"}},
    {"insert select: more digits than the precision",
     "insert into t (n) select 1234567 from dual",
     "ORA-01438",
     "select count(*) from t",
     {"0"}},
    // 55.5 rounds to 56 in NUMBER(5)
    {"insert select: rounded to the scale",
     "insert into t (n) select 55.5 from dual",
     nullptr,
     "select n from t",
     {"56"}},
    // 1.005 rounds to 1.01 in NUMBER(7,2)
    {"insert select: rounded to two places",
     "insert into t (k) select 1.005 from dual",
     nullptr,
     "select k from t",
     {"1.01"}},
    {"insert select: text that is no number",
     "insert into t (x) select 'abc' from dual",
     "ORA-01722",
     "select count(*) from t",
     {"0"}},
    // read with the session's format DD/MM/YYYY, stored as a date
    {"insert select: text into a date",
     "insert into t (d) select '31/12/2024' from dual",
     nullptr,
     "select to_char(d, 'YYYY-MM-DD') from t",
     {"2024-12-31"}},
    {"insert values: text longer than the column",
     "insert into t (v) values (rpad('a', 61, 'a'))",
     "ORA-12899",
     "select count(*) from t",
     {"0"}},
    {"create table as select: the values fail",
     "create table c1 as select to_number('abc') x from dual",
     "ORA-01722",
     "select count(*) from sqlite_master where name = 'c1'",
     {"0"}},
    // the created column is NUMBER: 2.5 stays 2.5
    {"create table as select: the rows go in",
     "create table c1 as select 2.5 x, 'a' y from dual",
     nullptr,
     "select x || y from c1",
     {"2.5a"}},
    {"block: the second insert fails, the first is undone",
     "begin insert into t (x) values (1); insert into t (x) values ('zz'); end;",
     "ORA-01722",
     "select count(*) from t",
     {"0"}},
    {"block: both inserts go in",
     "begin insert into t (x) values (1); insert into t (x) values (2); end;",
     nullptr,
     "select sum(x) from t",
     {"3"}},
};

class WritePathTest : public WriteTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WritePathTest, ConvertsAndChecksAndFailsWhole) {
    const WriteCase& c = GetParam();
    {
        run(kTable);
        const std::string error = errorOf([&] { run(c.statement); });
        if (c.error)
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        else
            EXPECT_EQ(error, "(no error)");
        EXPECT_EQ(rows(c.query), c.stored);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialect, WritePathTest, ::testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<WriteCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(WriteTest, AStoredTextDateReadsBackAsADate) {
    run(kTable);
    run("insert into t (d) select '31/12/2024' from dual");
    // a date one day on: the column holds a date, not the text
    EXPECT_EQ(rows("select to_char(d + 1, 'DD/MM/YYYY') from t"),
              std::vector<std::string>{"01/01/2025"});
}

TEST_F(WriteTest, UpdateConvertsAndChecksLikeInsert) {
    run(kTable);
    run("insert into t (n, v) values (1, 'a')");
    EXPECT_EQ(errorOf([&] { run("update t set v = rpad('b', 61, 'b')"); }).rfind("ORA-12899", 0),
              0u);
    run("update t set n = 55.5");
    EXPECT_EQ(rows("select n, v from t"), std::vector<std::string>{"56|a"});
}

TEST_F(WriteTest, ColumnReferencesKeepTheirDeleteRuleAndChecksAreEnforced) {
    run("create table p (id number primary key)");
    run("create table c (p_id number references p (id) on delete cascade, "
        "q_id number constraint fk_c_q references p (id) on delete set null, "
        "k number check (k > 0), constraint ck_c_k check (k < 100))");
    run("insert into p values (1)");
    run("insert into p values (2)");
    run("insert into c values (1, 2, 5)");
    // k > 0 and k < 100 both refuse their values; null passes a check
    EXPECT_EQ(errorOf([&] { run("insert into c values (1, 2, -5)"); }),
              "ORA-02290: check constraint (SYS_C_C_1) violated");
    EXPECT_EQ(errorOf([&] { run("insert into c values (1, 2, 100)"); }),
              "ORA-02290: check constraint (CK_C_K) violated");
    run("insert into c values (1, 2, null)");
    EXPECT_EQ(rows("select count(*) from c"), std::vector<std::string>{"2"});
    // deleting 2 empties q_id; deleting 1 removes the rows
    run("delete p where id = 2");
    EXPECT_EQ(rows("select count(*) from c where q_id is null"), std::vector<std::string>{"2"});
    run("delete p where id = 1");
    EXPECT_EQ(rows("select count(*) from c"), std::vector<std::string>{"0"});
}

}  // namespace
