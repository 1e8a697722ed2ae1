// ctb-sql --create-demo and --create-suite, as a user runs them: one creation, two at once on
// one path, and one killed half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "suite/schema.h"
#include "suite/settings_file.h"
#include "suite_fixture.h"
#include "tests/common/child_process.h"

#ifdef CTB_SQL_BINARY

namespace {

using test_support::ChildProcess;
using test_support::ProcessResult;
using test_support::runProcess;

ProcessResult ctbSql(std::vector<std::string> args) {
    args.insert(args.begin(), CTB_SQL_BINARY);
    return runProcess(args);
}

std::vector<std::string> workFolders(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".part-") != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

TEST(CtbSqlCreateDemo, CreatesThenLogsInWithTheSettingsAndRefusesToOverwrite) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    auto created = ctbSql({"--create-demo", path, "--scale", "1", "--seed", "9"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_TRUE(std::filesystem::exists(suite::settingsPathFor(path)));
    // Nothing secret on the terminal.
    const auto settings = suite::readSettingsFor(path);
    ASSERT_TRUE(settings);
    EXPECT_EQ((created.out + created.err).find(settings->valueOr("PASSWORD", "?")),
              std::string::npos);

    auto query = ctbSql({path, "-c", "select count(*) n from tavro_fis.empresa"});
    EXPECT_EQ(query.status, 0) << query.err;
    EXPECT_EQ(query.out, "N\n3\n");

    auto again = ctbSql({"--create-demo", path});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("já existe"), std::string::npos) << again.err;
    for (const char* bad : {"0", "x", "1001"}) {
        auto refused = ctbSql({"--create-demo", dir.file("other.db"), "--scale", bad});
        EXPECT_EQ(refused.status, 2) << bad << ": " << refused.err;
    }
    auto refused = ctbSql({"--create-demo", dir.file("other.db"), "--seed", "-3"});
    EXPECT_EQ(refused.status, 2) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.db")));
}

TEST(CtbSqlCreateDemo, OfTwoCreationsOnOnePathTheSecondIsRefusedCleanly) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    ChildProcess first({CTB_SQL_BINARY, "--create-demo", path, "--seed", "1"});
    ChildProcess second({CTB_SQL_BINARY, "--create-demo", path, "--seed", "2"});
    const ProcessResult a = first.wait();
    const ProcessResult b = second.wait();
    // Exactly one made it; the other says why it did not, and nothing of it is left.
    EXPECT_EQ((a.status == 0) + (b.status == 0), 1) << a.err << "\n" << b.err;
    const ProcessResult& loser = a.status == 0 ? b : a;
    EXPECT_EQ(loser.status, 1);
    EXPECT_NE(loser.err.find("já existe"), std::string::npos) << loser.err;
    EXPECT_TRUE(workFolders(dir.file("")).empty());
    // The database and the settings beside it belong together: the settings log in.
    auto query = ctbSql({path, "-c", "select count(*) n from tavro_fis.empresa"});
    EXPECT_EQ(query.status, 0) << query.err;
    EXPECT_EQ(query.out, "N\n3\n");
}

TEST(CtbSqlCreateDemo, KilledHalfWayItLeavesNothingUnderTheNameAndTheNextCreationWorks) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    {
        ChildProcess creation({CTB_SQL_BINARY, "--create-demo", path, "--scale", "3"});
        // Killed once it has started building (its work folder holds a database).
        bool building = false;
        for (int i = 0; i < 3000 && !building; ++i) {
            for (const auto& work : workFolders(dir.file("")))
                if (std::filesystem::exists(work + "/demo.db")) building = true;
            if (!building) ::usleep(2000);
        }
        ASSERT_TRUE(building);
        creation.kill(SIGKILL);
        EXPECT_EQ(creation.wait().signal, SIGKILL);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(suite::settingsPathFor(path)));
    EXPECT_EQ(workFolders(dir.file("")).size(), 1u);

    auto created = ctbSql({"--create-demo", path});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_TRUE(workFolders(dir.file("")).empty()) << "the abandoned work folder is cleared";
    auto query = ctbSql({path, "-c", "select count(*) n from tavro_fis.empresa"});
    EXPECT_EQ(query.out, "N\n3\n") << query.err;
}

int permissions(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 0777);
}

TEST(CtbSqlCreateSuite, EmptyDatabaseWithOneLoginItsRoleAndOwnerOnlySettings) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("own.db");
    auto created = ctbSql({"--create-suite", path, "--user", "contabil_1"});
    ASSERT_EQ(created.status, 0) << created.err;
    const auto settings = suite::readSettingsFor(path);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->valueOr("USER NAME", "?"), "CONTABIL_1");
    EXPECT_EQ(settings->valueOr("PASSWORD", "").size(), 20u);
    EXPECT_EQ(settings->valueOr("ROLE PASSWORD", "").size(), 20u);
    EXPECT_EQ((created.out + created.err).find(settings->valueOr("PASSWORD", "?")),
              std::string::npos);
    EXPECT_EQ(permissions(suite::settingsPathFor(path)), 0600);
    EXPECT_EQ(permissions(path), 0600);

    // The login works (ctb-sql reads the settings beside the file), the role takes its password,
    // and there is no company, movement or grant, only the version row.
    auto query = ctbSql({path, "-c",
                         "select (select count(*) from tavro_fis.empresa) e, (select count(*) "
                         "from tavro_fin.titulo_receber) t, (select count(*) from "
                         "tavro.usuario_empresa) u, (select max(versao) from "
                         "tavro.versao_esquema) v, user u2 from dual"});
    ASSERT_EQ(query.status, 0) << query.err;
    EXPECT_NE(query.out.find("\n0\t0\t0\t" + std::to_string(suite::Schema::kVersion) +
                             "\tCONTABIL_1"),
              std::string::npos)
        << query.out;
    auto role = ctbSql(
        {path, "-c",
         "SET ROLE TAVRO_USER IDENTIFIED BY \"" + settings->valueOr("ROLE PASSWORD", "") + "\""});
    EXPECT_EQ(role.status, 0) << role.err;

    auto again = ctbSql({"--create-suite", path});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("já existe"), std::string::npos) << again.err;
    for (const char* bad : {"a b", "", "ação"}) {
        auto refused = ctbSql({"--create-suite", dir.file("other.db"), "--user", bad});
        EXPECT_NE(refused.status, 0) << bad << ": " << refused.err;
    }
    EXPECT_TRUE(workFolders(dir.file("")).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.db")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.settings")));
}

}  // namespace

#endif
