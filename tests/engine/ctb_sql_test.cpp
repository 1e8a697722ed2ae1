#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "scratch_database.h"
#include "sql_shell.h"

namespace {

struct Result {
    int status;
    std::string out;
    std::string err;
};

Result runShell(const std::string& args, const std::string& input, const std::string& dir) {
    const std::string in = dir + "/in.sql", out = dir + "/out.txt", err = dir + "/err.txt";
    std::ofstream(in) << input;
    const std::string cmd =
        std::string(CTB_SQL_BINARY) + " " + args + " <" + in + " >" + out + " 2>" + err;
    const int rc = std::system(cmd.c_str());
    auto slurp = [](const std::string& p) {
        std::stringstream s;
        s << std::ifstream(p).rdbuf();
        return s.str();
    };
    return {WEXITSTATUS(rc), slurp(out), slurp(err)};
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
    const auto r = runShell(file.path() + " --num limit=1.5 --param who=ana --date d=2024-01-31",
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
    const auto r = runShell(file.path(),
                            "create table t (a number);\nselect nope from t;\n"
                            "insert into t values (1);\n",
                            dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(r.err.empty());
    const auto check = runShell(file.path() + " -c \"select count(*) n from t\"", "", dir);
    EXPECT_EQ(check.out.substr(check.out.find('\n') + 1), "0\n")
        << "the insert after the error did not run";
}
