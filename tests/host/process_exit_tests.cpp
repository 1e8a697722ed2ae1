// The end of a host process in every order: with and without a QApplication of the host, with
// and without DBSync, LibExit and dlclose, on the main thread and on a worker. Each case runs a
// host program as a process of its own (the exit handlers are what is under test).
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace {

struct ExitCase {
    const char* name;
    bool qtHost;  // the host has its own QApplication
    QStringList steps;
    const char* stderrHas;  // what the host must have reported, or nullptr
};

struct Outcome {
    QProcess::ExitStatus status;
    int code;
    QString err;
};

Outcome runHost(bool qtHost, QStringList args, const QString& database,
                const QString& wrapper = {}) {
    QStringList arguments;
    QString program = QString::fromUtf8(qtHost ? CTB_EXIT_HOST_QT : CTB_EXIT_HOST);
    arguments << QString::fromUtf8(CTB_MODULE_PATH);
    for (QString& a : args) arguments << (a == "DB" ? database : a);
    if (!wrapper.isEmpty()) {
        arguments.prepend(program);
        arguments = QStringList{"--error-exitcode=99", "-q"} + arguments;
        program = wrapper;
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("CTB_MODULE_SETTINGS", database + ".absent");
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
    }
    return {p.exitStatus(), p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
}

const ExitCase kExitCases[] = {
    {"plain: return at once", false, {}, nullptr},
    {"plain: LibExit, return", false, {"--libexit"}, nullptr},
    {"plain: dlclose without LibExit", false, {"--dlclose"}, nullptr},
    {"plain: LibExit, dlclose", false, {"--libexit", "--dlclose"}, nullptr},
    {"plain: DBSync, return", false, {"--dbsync", "DB"}, nullptr},
    {"plain: DBSync, LibExit, return", false, {"--dbsync", "DB", "--libexit"}, nullptr},
    {"plain: DBSync, dlclose", false, {"--dbsync", "DB", "--dlclose"}, nullptr},
    {"plain: DBSync, LibExit, dlclose",
     false,
     {"--dbsync", "DB", "--libexit", "--dlclose"},
     nullptr},
    {"plain: worker loads, return", false, {"--thread"}, nullptr},
    {"plain: worker loads and unloads", false, {"--thread", "--libexit", "--dlclose"}, nullptr},
    {"plain: worker loads, dlclose on it", false, {"--thread", "--dlclose"}, nullptr},
    {"plain: worker loads, main unloads",
     false,
     {"--thread", "--close-on-main", "--libexit", "--dlclose"},
     nullptr},
    {"plain: worker loads with DBSync, main dlcloses",
     false,
     {"--thread", "--dbsync", "DB", "--close-on-main", "--dlclose"},
     nullptr},
    {"Qt: return at once", true, {}, nullptr},
    {"Qt: LibExit, return", true, {"--libexit"}, nullptr},
    {"Qt: dlclose without LibExit", true, {"--dlclose"}, nullptr},
    {"Qt: DBSync, return", true, {"--dbsync", "DB"}, nullptr},
    {"Qt: DBSync, LibExit, return", true, {"--dbsync", "DB", "--libexit"}, nullptr},
    {"Qt: DBSync, LibExit, dlclose", true, {"--dbsync", "DB", "--libexit", "--dlclose"}, nullptr},
    {"Qt: worker loads, return", true, {"--thread"}, nullptr},
    {"Qt: worker loads, main unloads",
     true,
     {"--thread", "--close-on-main", "--libexit", "--dlclose"},
     nullptr},
};

TEST(ProcessExit, EveryOrderOfLeavingEndsTheHostNormally) {
    for (const ExitCase& c : kExitCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const Outcome o = runHost(c.qtHost, c.steps, dir.filePath("host.db"));
        EXPECT_EQ(o.status, QProcess::NormalExit) << o.err.toStdString();
        EXPECT_EQ(o.code, 0) << o.err.toStdString();
    }
}

TEST(ProcessExit, AQtHostThatLoadsTheModuleOnAWorkerIsRefusedThere) {
    // Widgets live in the thread of the host's application: DBSync on the worker says so.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Outcome o = runHost(true, {"--thread", "--dbsync", "DB", "--libexit", "--dlclose"},
                              dir.filePath("host.db"));
    EXPECT_EQ(o.status, QProcess::NormalExit) << o.err.toStdString();
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains(QString::fromUtf8("thread da interface"))) << o.err.toStdString();
}

// The static objects of the engine and of the module must not be reached after they are gone:
// valgrind sees what a normal run survives by chance.
TEST(ProcessExit, NoInvalidAccessAtTheEndUnderValgrind) {
    const QString valgrind = QStandardPaths::findExecutable("valgrind");
    ASSERT_FALSE(valgrind.isEmpty()) << "valgrind is missing: scripts/setup installs it";
    const struct {
        bool qtHost;
        QStringList steps;
    } cases[] = {
        {true, {"--dbsync", "DB"}},
        {false, {"--dbsync", "DB"}},
        {false, {"--dbsync", "DB", "--libexit", "--dlclose"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps.join(' ').toStdString() + (c.qtHost ? " (Qt host)" : ""));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const Outcome o = runHost(c.qtHost, c.steps, dir.filePath("host.db"), valgrind);
        EXPECT_EQ(o.status, QProcess::NormalExit);
        EXPECT_EQ(o.code, 0) << o.err.toStdString();
    }
}

}  // namespace
