// ctb-sql --create-demo, as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "demo/demo_database.h"
#include "suite/settings_file.h"
#include "suite_fixture.h"

#ifdef CTB_SQL_BINARY

namespace {

struct Run {
    int status = -1;
    std::string output;
};

// Arguments are fixed test texts and a private temporary folder; quoted for the shell.
Run run(const std::string& arguments) {
    Run result;
    const std::string command = std::string("'") + CTB_SQL_BINARY + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(CtbSqlCreateDemo, CreatesThenLogsInWithTheSettingsAndRefusesToOverwrite) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    auto created = run("--create-demo '" + path + "' --scale 1 --seed 9");
    ASSERT_EQ(created.status, 0) << created.output;
    EXPECT_TRUE(std::filesystem::exists(suite::settingsPathFor(path)));
    // Nothing secret on the terminal.
    const auto settings = suite::readSettingsFor(path);
    ASSERT_TRUE(settings);
    EXPECT_EQ(created.output.find(settings->valueOr("PASSWORD", "?")), std::string::npos);

    auto query = run("'" + path + "' -c 'select count(*) n from tavro_fis.empresa'");
    EXPECT_EQ(query.status, 0) << query.output;
    EXPECT_NE(query.output.find("\n3"), std::string::npos) << query.output;

    auto again = run("--create-demo '" + path + "'");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("já existe"), std::string::npos) << again.output;
    for (const char* bad : {"--scale 0", "--scale x", "--scale 1001", "--seed -3"}) {
        auto refused = run("--create-demo '" + dir.file("other.db") + "' " + bad);
        EXPECT_EQ(refused.status, 2) << bad << ": " << refused.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.db")));
}

}  // namespace

#endif
