// ctb-sql --create-demo and --create-suite, as a user runs them: one creation, two at once on
// one path, and one killed half-way.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "suite/schema.h"
#include "suite/settings_file.h"
#include "suite_fixture.h"
#include "tests/common/child_process.h"

#ifndef CTB_SQL_BINARY
#error "CTB_SQL_BINARY must name the program under test (see this folder's CMakeLists.txt)"
#endif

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
    EXPECT_NE(
        query.out.find("\n0\t0\t0\t" + std::to_string(suite::Schema::kVersion) + "\tCONTABIL_1"),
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

TEST(CtbSqlCreateDemo, SettingsThatOthersCanReadAreRefusedNamingTheFile) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    ASSERT_EQ(ctbSql({"--create-demo", path, "--seed", "4"}).status, 0);
    const std::string settings = suite::settingsPathFor(path);
    ::chmod(settings.c_str(), 0644);
    auto refused = ctbSql({path, "-c", "select 1 x from dual"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(settings), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("chmod 600 " + settings), std::string::npos) << refused.err;
    ::chmod(settings.c_str(), 0600);
    EXPECT_EQ(ctbSql({path, "-c", "select 1 x from dual"}).status, 0);
}

// The database holds password hashes: it is its owner's from the moment it exists, not made so
// afterwards (a change of mode would show as an attribute change of the file, in the work folder
// it is built in or where it is moved to).
TEST(CtbSqlCreateDemo, TheDatabaseIsItsOwnersFromItsFirstByte) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const int top =
        ::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_ATTRIB | IN_MOVED_TO);
    ASSERT_GE(top, 0);
    const mode_t previous = ::umask(022);  // files are readable by all unless made otherwise
    ChildProcess creation({CTB_SQL_BINARY, "--create-demo", path, "--seed", "5"});
    ::umask(previous);
    bool appeared = false, attributesChanged = false, workWatched = false;
    alignas(inotify_event) char buffer[64 * 1024];
    auto drain = [&] {
        for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                const std::string name = event->len ? event->name : "";
                if (event->wd == top && (event->mask & IN_ISDIR) && (event->mask & IN_CREATE) &&
                    name.find(".part-") != std::string::npos) {
                    // the work folder: its database is watched from now on
                    workWatched = ::inotify_add_watch(watch, (dir.path() + "/" + name).c_str(),
                                                      IN_ATTRIB) >= 0 ||
                                  workWatched;
                }
                if (name == "demo.db") {
                    appeared =
                        appeared || (event->wd == top && (event->mask & (IN_CREATE | IN_MOVED_TO)));
                    attributesChanged = attributesChanged || (event->mask & IN_ATTRIB);
                }
                p += sizeof(inotify_event) + event->len;
            }
        }
    };
    const ProcessResult created = [&] {
        // read the events while the creation runs, so that the work folder is watched in time
        for (;;) {
            pollfd fd{watch, POLLIN, 0};
            ::poll(&fd, 1, 20);
            drain();
            if (std::filesystem::exists(path)) break;
            siginfo_t ended{};
            ::waitid(P_PID, static_cast<id_t>(creation.pid()), &ended, WEXITED | WNOHANG | WNOWAIT);
            if (ended.si_pid != 0) break;  // ended without making it
        }
        return creation.wait();
    }();
    drain();
    ::close(watch);
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_TRUE(appeared);
    EXPECT_TRUE(workWatched);
    EXPECT_FALSE(attributesChanged);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

}  // namespace
