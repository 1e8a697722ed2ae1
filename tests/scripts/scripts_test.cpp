// scripts/setup, scripts/run and scripts/test as a user runs them, over stand-ins: the package
// manager, `id`, `sudo`, cmake, ctest and the host program are small scripts that write down
// how they were called, so that the test reads what would have been installed, built and run.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Root of the source tree, fixed at compile time by CTB_SOURCE_DIR; every script is started from
// its scripts/ folder, and the expected build and test-dir paths are built from it.
const QString kRepo = QStringLiteral(CTB_SOURCE_DIR);

// What one script run left behind; status stays -1 when the script did not finish within the wait
// or did not exit normally.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
    QStringList calls;  // one line per stand-in call: "name arg arg ..."
};

// Each instance owns a temporary folder holding bin/, pgbin/ and calls.log, which is also HOME and
// TMPDIR for the script, and the folder and everything in it is removed when the instance goes.
class Stand {
public:
    // root decides what `id` prints (0 or 1000); withSudo decides whether a `sudo` exists on PATH
    // at all; missing is a space-separated list of package names that dpkg-query reports as not
    // installed.
    explicit Stand(bool root, bool withSudo, const QString& missing) {
        bin_ = dir_.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin_);
        // The real tools the scripts use, and nothing else from the system's PATH.
        for (const char* tool : {"bash", "sh", "env", "dirname", "basename", "grep", "realpath",
                                 "cat", "printf", "mktemp", "mkdir", "chmod", "rm", "sleep"}) {
            const QString real = QStandardPaths::findExecutable(QString::fromLatin1(tool));
            // A tool not found on this system is skipped, so a script that needs it would fail
            // with command not found rather than use something outside bin_.
            if (!real.isEmpty()) QFile::link(real, bin_ + "/" + tool);
        }
        const QString record = QStringLiteral("echo \"${0##*/} $*\" >> \"$STAND_LOG\"\n");
        // The loop leaves pkg as the last argument, and padding both the list and the name with
        // spaces matches whole names only: with STAND_MISSING "cmake libxlsxwriter-dev" and pkg
        // cmake, " cmake " is found and the stub exits 1, while any other name prints the
        // installed status. This stub records nothing.
        stub(QStringLiteral("dpkg-query"),
             QStringLiteral("for a; do pkg=$a; done\n"
                            "case \" $STAND_MISSING \" in *\" $pkg \"*) exit 1;; esac\n"
                            "printf 'install ok installed'\n"));
        stub(QStringLiteral("id"),
             root ? QStringLiteral("echo 0\n") : QStringLiteral("echo 1000\n"));
        // Seven processors, which is why every expected build and ctest command ends in -j7.
        stub(QStringLiteral("nproc"), QStringLiteral("echo 7\n"));
        stub(QStringLiteral("apt-get"), record);
        stub(QStringLiteral("cmake"), record);
        // ctest also writes down the server it was given and says whether its folder exists
        stub(QStringLiteral("ctest"),
             record + QStringLiteral("echo \"server $CTB_TEST_SERVER\" >> \"$STAND_LOG\"\n"
                                     "folder=${CTB_TEST_SERVER##*host=}\n"
                                     "[ -d \"${folder%%&*}\" ] && "
                                     "echo \"its folder exists\" >> \"$STAND_LOG\"\n"
                                     "exit ${STAND_CTEST_STATUS:-0}\n"));
        // Without this stub no sudo is on PATH, which is what makes setup offer `su -c` instead of
        // `sudo sh -c`.
        if (withSudo) stub(QStringLiteral("sudo"), record);
        // the server's programs, in a folder of their own as on Debian
        const QString pgBin = dir_.filePath(QStringLiteral("pgbin"));
        QDir().mkpath(pgBin);
        // initdb records its call and creates the folder that follows -D, so the data folder
        // exists afterwards; pg_ctl below only records.
        write(pgBin + "/initdb",
              QStringLiteral("#!/bin/sh\n") + record +
                  QStringLiteral("while [ $# -gt 0 ]; do [ \"$1\" = -D ] && mkdir -p \"$2\"; "
                                 "shift; done\n"));
        write(pgBin + "/pg_ctl", QStringLiteral("#!/bin/sh\n") + record);
        // The server's programs are reached only through this variable, since pgbin is not on
        // PATH.
        env_.insert(QStringLiteral("CTB_PG_BINDIR"), pgBin);
        // Dropped so that a server named in the caller's own environment cannot reach the test
        // script.
        env_.remove(QStringLiteral("CTB_TEST_SERVER"));
        // mktemp creates its folders here, which is what lets the server test expect a folder
        // starting with path("ctb-pg.").
        env_.insert(QStringLiteral("TMPDIR"), dir_.path());
        // PATH is only bin_, so the links and stubs are the whole toolset the scripts see.
        env_.insert(QStringLiteral("PATH"), bin_);
        env_.insert(QStringLiteral("STAND_LOG"), dir_.filePath(QStringLiteral("calls.log")));
        env_.insert(QStringLiteral("STAND_MISSING"), missing);
        env_.insert(QStringLiteral("HOME"), dir_.path());
    }

    // A stand-in host program in `buildDir`/bin: prints where it runs and its arguments.
    void host(const QString& buildDir) {
        // The host is placed in bin/ under the given build folder, where the run script is
        // expected to find it.
        QDir().mkpath(buildDir + "/bin");
        write(buildDir + "/bin/ctb-host",
              QStringLiteral("#!/bin/sh\necho \"pwd=$PWD\"\nfor a; do echo \"arg=$a\"; done\n"));
    }

    void setEnv(const QString& name, const QString& value) { env_.insert(name, value); }
    QString path(const QString& name) const { return dir_.filePath(name); }

    // Starts the script directly, relying on its own interpreter line. The log is appended to and
    // never cleared, so a second run on the same Stand would also return the first run's calls.
    Outcome run(const QString& script, const QStringList& args, const QString& workingDir) {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.setWorkingDirectory(workingDir);
        p.start(kRepo + "/scripts/" + script, args);
        Outcome o;
        // After a 60 s wait with no end, the Outcome is returned with status -1 and no output or
        // calls.
        if (!p.waitForFinished(60000)) return o;
        o.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        o.out = QString::fromUtf8(p.readAllStandardOutput());
        o.err = QString::fromUtf8(p.readAllStandardError());
        QFile log(dir_.filePath(QStringLiteral("calls.log")));
        if (log.open(QIODevice::ReadOnly))
            o.calls = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        return o;
    }

private:
    void stub(const QString& name, const QString& body) {
        write(bin_ + "/" + name, QStringLiteral("#!/bin/sh\n") + body);
    }
    // On a failed open the ASSERT returns from this function only, marking the test failed and
    // leaving the file unwritten.
    static void write(const QString& file, const QString& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        f.close();
        // Owner read, write and execute only, so each stub can be run as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir dir_;
    QString bin_;
    // Starts as a copy of the whole system environment; the constructor then overrides or removes
    // the entries the scripts depend on.
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
};

// Keeps the matching calls in their logged order.
QStringList startingWith(const QStringList& calls, const QString& prefix) {
    QStringList found;
    for (const auto& c : calls)
        if (c.startsWith(prefix)) found << c;
    return found;
}

TEST(SetupScript, WithoutRootNamesTheMissingPackagesAndTheOneRootCommand) {
    struct Case {
        bool withSudo;
        const char* command;
    } cases[] = {
        {false,
         "su -c 'apt-get update && apt-get install -y --no-install-recommends cmake "
         "libxlsxwriter-dev'"},
        {true,
         "sudo sh -c 'apt-get update && apt-get install -y --no-install-recommends cmake "
         "libxlsxwriter-dev'"},
    };
    for (const auto& c : cases) {
        // Not root, and both packages reported missing; a fresh Stand per case keeps the log of
        // one case out of the other.
        Stand stand(false, c.withSudo, QStringLiteral("cmake libxlsxwriter-dev"));
        const Outcome o = stand.run(QStringLiteral("setup"), {}, stand.path(QString()));
        EXPECT_EQ(o.status, 1) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("missing: cmake libxlsxwriter-dev")))
            << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromLatin1(c.command))) << o.err.toStdString();
        // Nothing installed, nothing asked of sudo, nothing built.
        EXPECT_TRUE(o.calls.isEmpty()) << o.calls.join('\n').toStdString();
    }
}

TEST(SetupScript, AsRootInstallsWithVisibleProgressThenBuilds) {
    // As root, id prints 0, so the install is expected to run directly without sudo or su.
    Stand stand(true, false, QStringLiteral("cmake libxlsxwriter-dev"));
    const Outcome o = stand.run(QStringLiteral("setup"), {}, stand.path(QString()));
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    ASSERT_GE(o.calls.size(), 4) << o.calls.join('\n').toStdString();
    EXPECT_EQ(o.calls[0], "apt-get update");
    EXPECT_EQ(o.calls[1], "apt-get install -y --no-install-recommends cmake libxlsxwriter-dev");
    // Only the start is checked, so the configure step may carry further arguments.
    EXPECT_TRUE(o.calls[2].startsWith("cmake -S " + kRepo + " -B " + kRepo + "/build"));
    // Everything when no target is named.
    EXPECT_EQ(o.calls[3], "cmake --build " + kRepo + "/build -j7");
}

TEST(RunScript, BuildsOnlyWhatRunningNeedsAndTakesPathsFromTheUsersFolder) {
    Stand stand(false, false, QString());
    QDir().mkpath(stand.path(QStringLiteral("work")));
    // The build folder too is named relative to where the user is.
    stand.setEnv(QStringLiteral("CTB_BUILD_DIR"), QStringLiteral("mybuild"));
    stand.host(stand.path(QStringLiteral("work/mybuild")));
    // Canonical so that the comparison with the host's printed pwd does not depend on links in the
    // temporary folder's path.
    const QString work = QDir(stand.path(QStringLiteral("work"))).canonicalPath();
    const Outcome o = stand.run(
        QStringLiteral("run"),
        {QStringLiteral("mydata.db"), QStringLiteral("--language"), QStringLiteral("3")}, work);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    const QStringList builds = startingWith(o.calls, QStringLiteral("cmake --build"));
    ASSERT_EQ(builds.size(), 1) << o.calls.join('\n').toStdString();
    // "mybuild" was resolved against the user's folder work, and only the two targets running
    // needs are built.
    EXPECT_EQ(builds[0],
              "cmake --build " + work + "/mybuild -j7 --target ctb-host --target ctb-sql");
    // The host runs in the user's folder, so that mydata.db is the one there.
    EXPECT_EQ(o.out, "pwd=" + work + "\narg=mydata.db\narg=--language\narg=3\n");
}

TEST(TestScript, BuildsEverythingThenRunsCTestWithTheUsersArguments) {
    Stand stand(false, false, QString());
    const Outcome o =
        stand.run(QStringLiteral("test"), {QStringLiteral("-R"), QStringLiteral("Demo")},
                  stand.path(QString()));
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    ASSERT_GE(o.calls.size(), 3) << o.calls.join('\n').toStdString();
    // The call after configuring is the build, and naming no target means everything is built.
    EXPECT_FALSE(o.calls[1].contains(QStringLiteral("--target")));
    const QStringList tests = startingWith(o.calls, QStringLiteral("ctest"));
    ASSERT_EQ(tests.size(), 1) << o.calls.join('\n').toStdString();
    // The user's -R Demo comes after the script's own options.
    EXPECT_EQ(tests[0], "ctest --test-dir " + kRepo + "/build --output-on-failure -j7 -R Demo");
}

TEST(TestScript, RunsTheTestsAgainstAThrowawayServerStoppedOnEveryWayOut) {
    // One successful run and one where ctest fails with 8, to check that the server is stopped and
    // removed either way.
    for (const char* ctestStatus : {"0", "8"}) {
        Stand stand(false, false, QString());
        stand.setEnv(QStringLiteral("STAND_CTEST_STATUS"), QString::fromLatin1(ctestStatus));
        const Outcome o = stand.run(QStringLiteral("test"), {}, stand.path(QString()));
        const QString calls = o.calls.join('\n');
        // the tests' status is the script's
        EXPECT_EQ(o.status, QString::fromLatin1(ctestStatus).toInt()) << o.err.toStdString();
        // a cluster made in a folder of its own, started on a socket there and no TCP, the tests
        // told of it, then stopped
        const QStringList init = startingWith(o.calls, QStringLiteral("initdb"));
        ASSERT_EQ(init.size(), 1) << calls.toStdString();
        // The third word of "initdb -D <folder>/data ..." is the data folder; cutting at "/data"
        // leaves the folder made by mktemp, e.g. "<tmp>/ctb-pg.Ab12/data" gives
        // "<tmp>/ctb-pg.Ab12".
        const QString folder =
            init[0].section(QLatin1Char(' '), 2, 2).section(QStringLiteral("/data"), 0, 0);
        EXPECT_TRUE(folder.startsWith(stand.path(QStringLiteral("ctb-pg."))))
            << init[0].toStdString();
        const QStringList server = startingWith(o.calls, QStringLiteral("server "));
        ASSERT_EQ(server.size(), 1) << calls.toStdString();
        EXPECT_EQ(server[0], "server postgresql:///postgres?host=" + folder + "&user=ctbtest");
        // The ctest stub cuts CTB_TEST_SERVER after "host=" and before "&", so for the URL above
        // it tests that "<tmp>/ctb-pg.Ab12" existed while the tests ran.
        EXPECT_TRUE(o.calls.contains(QStringLiteral("its folder exists")))
            << calls.toStdString();
        const QStringList control = startingWith(o.calls, QStringLiteral("pg_ctl"));
        ASSERT_EQ(control.size(), 2) << calls.toStdString();
        EXPECT_TRUE(control[0].startsWith("pg_ctl start -D " + folder + "/data"));
        // An empty listen_addresses means the server opens no TCP port, only the socket in its
        // folder.
        EXPECT_TRUE(control[0].contains("listen_addresses=''")) << control[0].toStdString();
        EXPECT_TRUE(control[0].contains("unix_socket_directories='" + folder + "'"));
        EXPECT_TRUE(control[1].startsWith("pg_ctl stop -D " + folder + "/data"));
        // The stop is logged after ctest's server line, so the server lived for the whole test
        // run.
        EXPECT_LT(o.calls.indexOf(server[0]), o.calls.indexOf(control[1]));
        // and the folder is gone
        EXPECT_FALSE(QDir(folder).exists()) << folder.toStdString();
    }
}

}  // namespace
