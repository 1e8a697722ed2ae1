// ctb-sql --create-demo and --create-suite, as a user runs them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "demo/demo_database.h"
#include "suite/schema.h"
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

int permissions(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

TEST(CtbSqlCreateSuite, EmptyDatabaseWithOneLoginItsRoleAndOwnerOnlySettings) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("own.db");
    auto created = run("--create-suite '" + path + "' --user contabil_1");
    ASSERT_EQ(created.status, 0) << created.output;
    const auto settings = suite::readSettingsFor(path);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->valueOr("USER NAME", "?"), "CONTABIL_1");
    EXPECT_EQ(settings->valueOr("PASSWORD", "").size(), 20u);
    EXPECT_EQ(settings->valueOr("ROLE PASSWORD", "").size(), 20u);
    EXPECT_EQ(created.output.find(settings->valueOr("PASSWORD", "?")), std::string::npos);
    EXPECT_EQ(permissions(suite::settingsPathFor(path)), 0600);
    EXPECT_EQ(permissions(path), 0600);

    // The login works (ctb-sql reads the settings beside the file), the role takes its password,
    // and there is no company, movement or grant, only the version row.
    auto query = run("'" + path +
                     "' -c \"select (select count(*) from tavro_fis.empresa) e, (select count(*) "
                     "from tavro_fin.titulo_receber) t, (select count(*) from "
                     "tavro.usuario_empresa) u, (select max(versao) from tavro.versao_esquema) v, "
                     "user u2 from dual\"");
    ASSERT_EQ(query.status, 0) << query.output;
    EXPECT_NE(
        query.output.find("\n0\t0\t0\t" + std::to_string(suite::Schema::kVersion) + "\tCONTABIL_1"),
        std::string::npos)
        << query.output;
    auto role = run("'" + path + "' -c 'SET ROLE TAVRO_USER IDENTIFIED BY \"" +
                    settings->valueOr("ROLE PASSWORD", "") + "\"'");
    EXPECT_EQ(role.status, 0) << role.output;

    auto again = run("--create-suite '" + path + "'");
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("já existe"), std::string::npos) << again.output;
    for (const char* bad : {"--user 'a b'", "--user ''", "--user ação"}) {
        auto refused = run("--create-suite '" + dir.file("other.db") + "' " + bad);
        EXPECT_NE(refused.status, 0) << bad << ": " << refused.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.db")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.settings")));
}

}  // namespace

#endif
