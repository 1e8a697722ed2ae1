#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "scratch_database.h"
#include "sql_shell.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

// ctb-sql as a process of its own, with an argument list.
Result runShell(const std::vector<std::string>& args, const std::string& input,
                const std::string& dir) {
    const ChildResult r = runChild(CTB_SQL_BINARY, args, input, dir);
    EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
    return {r.status, r.out, r.err};
}

}  // namespace

TEST(SqlShellTest, SplitsStatementsAndBlocks) {
    std::istringstream in(
        "select 1 x\n  from t;\n\nbegin\n  p(1);\n  q;\nend;\n/\n"
        "insert into t values (';');\nselect 2 y from t");
    const auto statements = SqlShell::splitScript(in);
    ASSERT_EQ(statements.size(), 4u);
    EXPECT_EQ(statements[0], "select 1 x\n  from t");
    EXPECT_EQ(statements[1], "begin\n  p(1);\n  q;\nend;");
    EXPECT_EQ(statements[2], "insert into t values (';')");
    EXPECT_EQ(statements[3], "select 2 y from t");
}

TEST(SqlShellTest, FormatsValuesForScripts) {
    EXPECT_EQ(SqlShell::formatValue(engine::Value()), "");
    EXPECT_EQ(SqlShell::formatValue(engine::Value::fromFloat(1234.5)), "1234.5");
    EXPECT_EQ(SqlShell::formatValue(engine::Value::fromFloat(1e6)), "1000000");
    EXPECT_EQ(SqlShell::formatValue(engine::Value::fromDateTime(45000.75)), "2023-03-15 18:00:00");
}

TEST(SqlShellTest, RunsAScriptOnAScratchDatabase) {
    ScratchFile file;
    const std::string dir = file.path().substr(0, file.path().rfind('/'));
    const auto r = runShell(
        {file.path(), "--num", "limit=1.5", "--param", "who=ana", "--date", "d=2024-01-31"},
        "create table t (a number, b varchar2(10), c date);\n"
        "insert into t values (1.25, :who, :d);\n"
        "insert into t values (2, null, null);\n"
        "select a, b, c from t where a < :limit;\n",
        dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // Unquoted names come back in capitals, as the server reports them.
    EXPECT_EQ(r.out, "A\tB\tC\n1.25\tana\t2024-01-31 00:00:00\n");
}

TEST(SqlShellTest, StopsAtTheFirstErrorWithStatusOne) {
    ScratchFile file;
    const std::string dir = file.path().substr(0, file.path().rfind('/'));
    const auto r = runShell({file.path()},
                            "create table t (a number);\nselect nope from t;\n"
                            "insert into t values (1);\n",
                            dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    const auto check = runShell({file.path(), "-c", "select count(*) n from t"}, "", dir);
    EXPECT_EQ(check.out.substr(check.out.find('\n') + 1), "0\n")
        << "the insert after the error did not run";
}

namespace {

std::string repeated(const std::string& item, const std::string& separator, int n) {
    std::string r;
    r.reserve((item.size() + separator.size()) * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) r += (i ? separator : "") + item;
    return r;
}

}  // namespace

// Statements with chains as long as a generator writes them, run as ctb-sql runs them: each one
// either gives its answer or a server-style refusal, and the process ends by itself.
TEST(SqlShellTest, LongChainsRunOrAreRefusedWithoutEndingTheProcess) {
    const struct {
        const char* name;
        std::string sql;
        const char* out;  // the answer, or nullptr where a server-style refusal is expected
    } cases[] = {
        // 11,250 ones added: 11250
        {"11,250-term sum", "select " + repeated("1", " + ", 11250) + " x from dual", "X\n11250\n"},
        // 1 - 1 - ... with 20,000 terms: 1 - 19,999 = -19998
        {"20,000-term difference", "select " + repeated("1", " - ", 20000) + " x from dual",
         "X\n-19998\n"},
        // 100 terms of 0.5: 50
        {"100-term sum", "select " + repeated("0.5", " + ", 100) + " x from dual", "X\n50\n"},
        // 1,000 times 'ab': 2,000 characters
        {"1,000-term concatenation",
         "select length(" + repeated("'ab'", " || ", 1000) + ") n from dual", "N\n2000\n"},
        {"50,000-term OR",
         "select count(*) n from t where " + repeated("a = 2", " or ", 49999) + " or a = 1",
         "N\n1\n"},
        {"20,000-term AND", "select count(*) n from t where " + repeated("a = 1", " and ", 20000),
         "N\n1\n"},
        {"50,000-term AND", "select count(*) n from t where " + repeated("a = 1", " and ", 50000),
         nullptr},
        // on DUAL, SQLite folds them into one chain it cannot take
        {"50,000 constant conditions",
         "select 1 x from dual where " + repeated("1=1", " and ", 50000), nullptr},
        {"20,000 UNION ALL branches", repeated("select 1 x from dual", " union all ", 20000),
         nullptr},
        {"3,000-term quotient", "select " + repeated("1", " / ", 3000) + " x from dual", nullptr},
    };
    ScratchFile file;
    ASSERT_EQ(runChild(CTB_SQL_BINARY, {file.path()},
                       "create table t (a number);\ninsert into t values (1);\n", file.dir())
                  .status,
              0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // on standard input: an argument may not be this long
        const ChildResult r = runChild(CTB_SQL_BINARY, {file.path()}, c.sql + "\n", file.dir());
        ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
        if (c.out) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, c.out);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err.rfind("ORA-", 0), 0u) << r.err;
        }
    }
}
