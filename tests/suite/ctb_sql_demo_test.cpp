// ctb-sql --create-demo, as a user runs it.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "suite/settings_file.h"
#include "suite_fixture.h"
#include "tests/engine/child_process.h"

#ifdef CTB_SQL_BINARY

namespace {

struct Run {
    int status = -1;
    std::string output;
};

// ctb-sql as a process of its own, with an argument list; both outputs together.
Run run(const std::vector<std::string>& arguments, const std::string& dir) {
    const ChildResult r = runChild(CTB_SQL_BINARY, arguments, "", dir);
    EXPECT_TRUE(r.exited) << "ended by signal " << r.signal;
    return {r.status, r.out + r.err};
}

TEST(CtbSqlCreateDemo, CreatesThenLogsInWithTheSettingsAndRefusesToOverwrite) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    auto created = run({"--create-demo", path, "--scale", "1", "--seed", "9"}, dir.path());
    ASSERT_EQ(created.status, 0) << created.output;
    EXPECT_TRUE(std::filesystem::exists(suite::settingsPathFor(path)));
    // Nothing secret on the terminal.
    const auto settings = suite::readSettingsFor(path);
    ASSERT_TRUE(settings);
    EXPECT_EQ(created.output.find(settings->valueOr("PASSWORD", "?")), std::string::npos);

    auto query = run({path, "-c", "select count(*) n from tavro_fis.empresa"}, dir.path());
    EXPECT_EQ(query.status, 0) << query.output;
    EXPECT_NE(query.output.find("\n3"), std::string::npos) << query.output;

    auto again = run({"--create-demo", path}, dir.path());
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.output.find("já existe"), std::string::npos) << again.output;
    const std::vector<std::vector<std::string>> bad = {
        {"--scale", "0"}, {"--scale", "x"}, {"--scale", "1001"}, {"--seed", "-3"}};
    for (const auto& option : bad) {
        std::vector<std::string> arguments{"--create-demo", dir.file("other.db")};
        arguments.insert(arguments.end(), option.begin(), option.end());
        auto refused = run(arguments, dir.path());
        EXPECT_EQ(refused.status, 2) << option[0] << " " << option[1] << ": " << refused.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.db")));
}

TEST(CtbSqlCreateDemo, SettingsThatOthersCanReadAreRefusedNamingTheFile) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    ASSERT_EQ(run({"--create-demo", path, "--seed", "4"}, dir.path()).status, 0);
    const std::string settings = suite::settingsPathFor(path);
    ::chmod(settings.c_str(), 0644);
    auto refused = run({path, "-c", "select 1 x from dual"}, dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find(settings), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("chmod 600 " + settings), std::string::npos) << refused.output;
    ::chmod(settings.c_str(), 0600);
    EXPECT_EQ(run({path, "-c", "select 1 x from dual"}, dir.path()).status, 0);
}

// The database holds password hashes: it is its owner's from the moment it exists, not made so
// afterwards (a change of mode would show as an attribute change of the file).
TEST(CtbSqlCreateDemo, TheDatabaseIsItsOwnersFromItsFirstByte) {
    suite_test::ScratchDir dir;
    const auto path = dir.file("demo.db");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_CREATE | IN_ATTRIB), 0);
    const mode_t previous = ::umask(022);  // files are readable by all unless made otherwise
    const auto created = run({"--create-demo", path, "--seed", "5"}, dir.path());
    ::umask(previous);
    ASSERT_EQ(created.status, 0) << created.output;
    bool fileCreated = false, attributesChanged = false;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->len && std::strcmp(event->name, "demo.db") == 0) {
                fileCreated = fileCreated || (event->mask & IN_CREATE);
                attributesChanged = attributesChanged || (event->mask & IN_ATTRIB);
            }
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_TRUE(fileCreated);
    EXPECT_FALSE(attributesChanged);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

}  // namespace

#endif
