// ctb-sql: its script reader, and the program as a user runs it (a process with an argument
// list: options, files, standard input and output).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/ctb-sql/script_reader.h"
#include "apps/ctb-sql/sql_shell.h"
#include "scratch_database.h"
#include "tests/common/child_process.h"

namespace {

using test_support::ChildProcess;
using test_support::ProcessOptions;
using test_support::ProcessResult;

ProcessResult ctbSql(std::vector<std::string> args, const std::string& input = {},
                     ProcessOptions options = {}) {
    args.insert(args.begin(), CTB_SQL_BINARY);
    options.input = input;
    return test_support::runProcess(args, options);
}

std::vector<ScriptReader::Statement> readAll(const std::string& script) {
    std::istringstream in(script);
    ScriptReader reader(in);
    std::vector<ScriptReader::Statement> statements;
    ScriptReader::Statement s;
    while (reader.next(s)) statements.push_back(s);
    return statements;
}

std::string slurp(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
}

TEST(ScriptReader, CutsAtSemicolonsInCodeOnlyAndKeepsWhereEachStatementStarts) {
    struct Case {
        const char* name;
        const char* script;
        std::vector<std::pair<int, std::string>> expected;  // line, text
    } cases[] = {
        {"statements over lines, and a block ended by a slash",
         "select 1 x\n  from t;\n\nbegin\n  p(1);\n  q;\nend;\n/\nselect 2 y from t",
         {{1, "select 1 x\n  from t"},
          {4, "begin\n  p(1);\n  q;\nend;"},
          {9, "select 2 y from t"}}},
        {"a ';' in a literal at the end of a line does not end the statement",
         "insert into t values ('a;\nb;');\nselect 1 from t;\n",
         {{1, "insert into t values ('a;\nb;')"}, {3, "select 1 from t"}}},
        {"several statements on one line run in order",
         "create table t (a number); insert into t values (1);select a from t",
         {{1, "create table t (a number)"},
          {1, "insert into t values (1)"},
          {1, "select a from t"}}},
        {"quoted names, doubled quotes and comments hide a ';'",
         "select 'it''s;' \"a;b\" -- not; here\n from t; /* x; */ select 2 from t;",
         {{1, "select 'it''s;' \"a;b\" -- not; here\n from t"}, {2, "/* x; */ select 2 from t"}}},
        {"a block without a slash ends with the input; lone semicolons are nothing",
         ";\n ; \ndeclare\n  n number;\nbegin\n  null;\nend;",
         {{3, "declare\n  n number;\nbegin\n  null;\nend;"}}},
    };
    for (const auto& c : cases) {
        const auto got = readAll(c.script);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, c.expected[i].first) << c.name << " #" << i;
            EXPECT_EQ(got[i].text, c.expected[i].second) << c.name << " #" << i;
        }
    }
}

TEST(SqlShellTest, FormatsValuesForScripts) {
    EXPECT_EQ(SqlShell::formatValue(engine::Value()), "");
    EXPECT_EQ(SqlShell::formatValue(engine::Value::fromFloat(1234.5)), "1234.5");
    EXPECT_EQ(SqlShell::formatValue(engine::Value::fromFloat(1e6)), "1000000");
    EXPECT_EQ(SqlShell::formatValue(engine::Value::fromDateTime(45000.75)), "2023-03-15 18:00:00");
}

TEST(CtbSql, RunsAScriptOnAScratchDatabaseWithBoundValues) {
    ScratchFile file;
    const auto r = ctbSql({"--scratch", file.path(), "--num", "limit=1.5", "--param", "who=ana",
                           "--date", "d=2024-01-31"},
                          "create table t (a number, b varchar2(10), c date);\n"
                          "insert into t values (1.25, :who, :d);\n"
                          "insert into t values (2, null, null);\n"
                          "select a, b, c from t where a < :limit;\n"
                          "select :d d, :who w from dual;\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Unquoted names come back in capitals, as the server reports them; a bound date is a date.
    EXPECT_EQ(r.out,
              "A\tB\tC\n1.25\tana\t2024-01-31 00:00:00\n"
              "D\tW\n2024-01-31 00:00:00\tana\n");
}

TEST(CtbSql, SeveralStatementsInOneCommandRunInOrder) {
    ScratchFile file;
    const auto r = ctbSql({"--scratch", file.path(), "-c",
                           "create table t (a number); insert into t values (7); "
                           "insert into t values (8); select sum(a) s from t"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "S\n15\n");
}

TEST(CtbSql, StopsAtTheFirstErrorAndNamesItsLine) {
    ScratchFile file;
    const auto r = ctbSql({"--scratch", file.path()},
                          "create table t (a number);\n\nselect nope\n  from t;\n"
                          "insert into t values (1);\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("ctb-sql: line 3: ", 0), 0u) << r.err;
    const auto check = ctbSql({file.path(), "-c", "select count(*) n from t"});
    EXPECT_EQ(check.out, "N\n0\n") << "the insert after the error did not run";
}

TEST(CtbSql, RunsEachStatementAsItIsRead) {
    ScratchFile file;
    ProcessOptions options;
    options.keepInputOpen = true;
    ChildProcess shell({CTB_SQL_BINARY, "--scratch", file.path()}, options);
    ASSERT_TRUE(
        shell.write("create table t (a number);\ninsert into t values (41);\n"
                    "select a + 1 b from t;\n"));
    // Its rows come while the script is still open: nothing waits for the end of the input.
    EXPECT_TRUE(shell.readOutputUntil("B\n42\n")) << shell.output();
    ASSERT_TRUE(shell.write("select a - 1 c from t;\n"));
    EXPECT_TRUE(shell.readOutputUntil("C\n40\n")) << shell.output();
    const auto r = shell.wait();
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CtbSql, RefusesNumbersAndDatesThatAreNot) {
    ScratchFile file;
    struct Case {
        const char* option;
        const char* value;
        bool accepted;
    } cases[] = {
        {"--num", "n=-1.5e3", true},
        {"--num", "n=+2", true},
        {"--num", "n=.5", true},
        {"--num", "n=nan", false},
        {"--num", "n=inf", false},
        {"--num", "n=-infinity", false},
        {"--num", "n=0x10", false},
        {"--num", "n=1e", false},
        {"--num", "n=.", false},
        {"--num", "n=", false},
        {"--num", "n=1,5", false},
        {"--date", "d=2024-02-29", true},
        {"--date", "d=2024-01-31T23:59:59", true},
        {"--date", "d=2023-02-29", false},
        {"--date", "d=2024-13-01", false},
        {"--date", "d=-2024-01-01", false},
        {"--date", "d=2024-01-31T-1:00:00", false},
        {"--date", "d=2024-01-31T24:00:00", false},
        {"--date", "d=2024-01-31T12:-5:00", false},
        {"--date", "d=2024-1-31", false},
        {"--date", "d=2024-01-31x", false},
        {"--date", "d=0000-01-01", false},
    };
    for (const auto& c : cases) {
        const auto r =
            ctbSql({"--scratch", file.path(), c.option, c.value, "-c", "select 1 x from dual"});
        EXPECT_EQ(r.status, c.accepted ? 0 : 2) << c.option << " " << c.value << ": " << r.err;
    }
}

TEST(CtbSql, HelpListsEveryOptionOnALineOfItsOwn) {
    for (const char* flag : {"--help", "-h"}) {
        const auto r = ctbSql({flag});
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_TRUE(r.err.empty()) << r.err;
        for (const char* option :
             {"  -c ", "  --user ", "  --password-file ", "  --scratch ", "  --param ", "  --num ",
              "  --date ", "  --create-demo ", "  --scale ", "  --seed ", "  -h, --help "})
            EXPECT_NE(r.out.find(std::string("\n") + option), std::string::npos)
                << flag << ": " << option;
    }
    const auto wrong = ctbSql({"--frobnicate", "x.db"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("unknown option --frobnicate"), std::string::npos) << wrong.err;
}

TEST(CtbSql, AMistypedDatabaseIsNotCreatedUnlessAScratchOneIsAskedFor) {
    ScratchFile file;
    const auto r = ctbSql({file.path(), "-c", "select 1 x from dual"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no database file " + file.path()), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file.path()));
    const auto folder = ctbSql(
        {std::filesystem::path(file.path()).parent_path().string(), "-c", "select 1 x from dual"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;

    const auto scratch = ctbSql({"--scratch", file.path(), "-c", "select 1 x from dual"});
    EXPECT_EQ(scratch.status, 0) << scratch.err;
    EXPECT_TRUE(std::filesystem::exists(file.path()));
    // Once made, it opens without --scratch.
    EXPECT_EQ(ctbSql({file.path(), "-c", "select 2 x from dual"}).out, "X\n2\n");
}

TEST(CtbSql, AFailedWriteOfTheOutputIsAnError) {
    ScratchFile file;
    const std::string rows =
        "create table t (a varchar2(100));\n"
        "insert into t values ('a fairly long line of text to fill the output quickly');\n"
        "insert into t select a from t;\ninsert into t select a from t;\n"
        "insert into t select a from t;\ninsert into t select a from t;\n"
        "insert into t select a from t;\ninsert into t select a from t;\n"
        "insert into t select a from t;\ninsert into t select a from t;\n"
        "insert into t select a from t;\ninsert into t select a from t;\n"
        "insert into t select a from t;\ninsert into t select a from t;\n"
        "select a, a b from t;\n";
    ProcessOptions full;
    full.outputFile = "/dev/full";
    const auto r = ctbSql({"--scratch", file.path()}, rows, full);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write the output: No space left on device"), std::string::npos)
        << r.err;

    ProcessOptions closed;
    closed.closeOutputEarly = true;
    closed.ignoreSigpipe = true;
    const auto p = ctbSql({file.path(), "-c", "select a, a b from t"}, {}, closed);
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.err.find("cannot write the output: Broken pipe"), std::string::npos) << p.err;
}

// A suite database made by --create-demo, whose settings file each case spoils its own way.
class CtbSqlSettings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        file_ = new ScratchFile;
        const auto r = ctbSql({"--create-demo", file_->path()});
        ASSERT_EQ(r.status, 0) << r.err;
        settings_ = std::filesystem::path(file_->path()).replace_extension(".settings").string();
        good_ = slurp(settings_);
    }
    static void TearDownTestSuite() { delete file_; }

    static ScratchFile* file_;
    static std::string settings_;
    static std::string good_;
};
ScratchFile* CtbSqlSettings::file_ = nullptr;
std::string CtbSqlSettings::settings_;
std::string CtbSqlSettings::good_;

TEST_F(CtbSqlSettings, EachProblemIsNamedAsSuch) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"missing", [] { fs::remove(settings_); }, "is missing; a suite database needs its login"},
        {"empty", [] { std::ofstream(settings_, std::ios::trunc); }, "is empty"},
        {"unreadable",
         [] {
             fs::remove(settings_);
             fs::create_symlink(settings_, settings_);  // a loop: nobody can read it
         },
         "cannot read the settings file"},
        {"malformed line",
         [] { std::ofstream(settings_, std::ios::trunc) << good_ << "\nROLE PASSWORD\n"; },
         "has a malformed line 5 (expected NAME=VALUE)"},
        {"a folder in its place",
         [] {
             fs::remove(settings_);
             fs::create_directory(settings_);
         },
         "is a folder, not a file"},
        {"readable by others",
         [] { fs::permissions(settings_, fs::perms::group_read, fs::perm_options::add); },
         "chmod 600"},
        {"no password",
         [] {
             std::ofstream(settings_, std::ios::trunc) << good_.substr(0, good_.find("PASSWORD"));
         },
         "has no PASSWORD= line"},
    };
    for (const auto& c : cases) {
        c.spoil();
        const auto r = ctbSql({file_->path(), "-c", "select 1 x from dual"});
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(settings_), std::string::npos) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find("ORA-01017"), std::string::npos) << c.name << ": " << r.err;
        fs::remove_all(settings_);
        std::ofstream(settings_) << good_;
        // settings with passwords are their owner's alone, or they are refused
        fs::permissions(settings_, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ctbSql({file_->path(), "-c", "select 1 x from dual"}).status, 0) << c.name;
    }
    // A wrong password is the server's to refuse.
    std::ofstream(settings_, std::ios::trunc)
        << good_.substr(0, good_.find("PASSWORD")) << "PASSWORD=wrong\n";
    const auto wrong = ctbSql({file_->path(), "-c", "select 1 x from dual"});
    EXPECT_NE(wrong.err.find("ORA-01017"), std::string::npos) << wrong.err;
    std::ofstream(settings_, std::ios::trunc) << good_;
}

// --user with --password-file: the file's first line is the password, and a file others may
// read is refused before the login is tried.
TEST_F(CtbSqlSettings, APasswordFileIsItsOwnersAlone) {
    namespace fs = std::filesystem;
    const auto value = [](const std::string& name) {
        const auto start = good_.find(name + "=") + name.size() + 1;
        return good_.substr(start, good_.find('\n', start) - start);
    };
    const std::string passwordFile = file_->path() + ".password";
    std::ofstream(passwordFile) << value("PASSWORD") << "\r\nsecond line ignored\n";
    const std::vector<std::string> login = {file_->path(),         "--user",     value("USER NAME"),
                                            "--password-file",     passwordFile, "-c",
                                            "select 1 x from dual"};
    const struct {
        fs::perms perms;
        int status;
        const char* message;
    } cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, 0, ""},
        {fs::perms::owner_read, 0, ""},
        {fs::perms::owner_read | fs::perms::group_read, 1, "may be read by other users"},
        {fs::perms::owner_read | fs::perms::others_read, 1, "chmod 600"},
    };
    for (const auto& c : cases) {
        fs::permissions(passwordFile, c.perms);
        const auto r = ctbSql(login);
        EXPECT_EQ(r.status, c.status) << static_cast<int>(c.perms) << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (c.status != 0) {
            EXPECT_NE(r.err.find(passwordFile), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("ORA-01017"), std::string::npos) << r.err;
        }
    }
    fs::remove(passwordFile);
}

std::string repeated(const std::string& item, const std::string& separator, int n) {
    std::string r;
    r.reserve((item.size() + separator.size()) * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) r += (i ? separator : "") + item;
    return r;
}

// Statements with chains as long as a generator writes them, run as ctb-sql runs them: each one
// either gives its answer or a server-style refusal, and the process ends by itself.
TEST(CtbSql, LongChainsRunOrAreRefusedWithoutEndingTheProcess) {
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
    ASSERT_EQ(ctbSql({"--scratch", file.path()},
                     "create table t (a number);\ninsert into t values (1);\n")
                  .status,
              0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // on standard input: an argument may not be this long
        const ProcessResult r = ctbSql({file.path()}, c.sql + "\n");
        ASSERT_EQ(r.signal, 0) << "ended by signal " << r.signal;
        if (c.out) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, c.out);
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err.rfind("ctb-sql: line 1: ORA-", 0), 0u) << r.err;
        }
    }
}

}  // namespace
