// The real module, loaded as a host loads it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/session.h"
#include "host/ctbreports.h"
#include "suite_database.h"

namespace {

namespace fs = std::filesystem;

struct LoadedModule {
    void* library = nullptr;
    ctb_dbsync_fn dbSync = nullptr;
    ctb_report_fn incomeStatement = nullptr;
    ctb_report_fn balanceSheet = nullptr;
    ctb_libexit_fn libExit = nullptr;
};

// Stored connection settings pointing at a file that does not exist: connecting by itself would
// fail, and would not create it.
fs::path scratchDir() {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("ctb_host_load_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

LoadedModule load(const fs::path& dir) {
    setenv("CTB_MODULE_SETTINGS", (dir / "absent.settings").c_str(), 1);
    setenv("CTB_SERVER_NAME", (dir / "never_created.db").c_str(), 1);
    LoadedModule m;
    m.library = dlopen(CTB_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!m.library) throw std::runtime_error(dlerror());
    m.dbSync = reinterpret_cast<ctb_dbsync_fn>(dlsym(m.library, "DBSync"));
    m.incomeStatement =
        reinterpret_cast<ctb_report_fn>(dlsym(m.library, "Ex_F_RDemonstrativoResultadoExercicio"));
    m.balanceSheet =
        reinterpret_cast<ctb_report_fn>(dlsym(m.library, "Ex_F_RBalancoPatrimonialFinanceiro"));
    m.libExit = reinterpret_cast<ctb_libexit_fn>(dlsym(m.library, "LibExit"));
    return m;
}

QWidget* moduleMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ctbreportsMainWindow") return w;
    return nullptr;
}

template <typename F>
std::string failureOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no failure>";
}

TEST(ModuleLoad, ExportsOnlyTheEntryPointsAndStartsWithoutTheDatabase) {
    const fs::path dir = scratchDir();
    QCoreApplication* hostApp = QCoreApplication::instance();
    LoadedModule m = load(dir);
    ASSERT_TRUE(m.dbSync && m.incomeStatement && m.balanceSheet && m.libExit);
    EXPECT_EQ(dlsym(m.library, "InicializarModulo"), nullptr);
    EXPECT_EQ(dlsym(m.library, "_ZN4host17ModuleApplication8instanceEv"), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), hostApp);  // the host's application is used
    QWidget* main = moduleMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(fs::exists(dir / "never_created.db"));
    // The start-up did not fail: the first call fails on its own grounds.
    engine::Session other("Other");
    auto* foreign =
        other.open("SQLITE", engine::ParamList::fromText(
                                 "SERVER NAME=" + (dir / "other.db").string() + "\nCREATE=TRUE"));
    EXPECT_EQ(failureOf([&] { m.dbSync(nullptr, foreign, nullptr); }),
              "Database handle owned by a different session");
    m.libExit();
    other.close(foreign);
    EXPECT_EQ(dlclose(m.library), 0);
    fs::remove_all(dir);
}

TEST(ModuleLoad, AHandleTheSessionDoesNotKnowIsRefusedWithoutBeingRead) {
    const fs::path dir = scratchDir();
    LoadedModule m = load(dir);
    std::uint64_t notAHandle[8] = {};
    EXPECT_EQ(failureOf([&] { m.dbSync(nullptr, notAHandle, nullptr); }),
              "Database handle owned by a different session");
    m.libExit();
    dlclose(m.library);
    fs::remove_all(dir);
}

TEST(ModuleLoad, LibExitBeforeDBSyncAndTwiceIsHarmlessAndLaterCallsFailCleanly) {
    const fs::path dir = scratchDir();
    LoadedModule m = load(dir);
    m.libExit();
    m.libExit();
    EXPECT_NE(failureOf([&] { m.dbSync(nullptr, nullptr, nullptr); }), "<no failure>");
    EXPECT_NE(failureOf([&] { m.incomeStatement(nullptr, 1, nullptr); }), "<no failure>");
    EXPECT_NE(failureOf([&] { m.balanceSheet(nullptr, 0, nullptr); }), "<no failure>");
    EXPECT_EQ(dlclose(m.library), 0);
    // Unloaded for real: the module's windows went with it.
    if (!dlopen(CTB_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD)) EXPECT_EQ(moduleMainWindow(), nullptr);
    fs::remove_all(dir);
}

TEST(ModuleLoad, AReportThatCannotOpenReachesTheHostAsAnExceptionAndShowsNothing) {
    const fs::path dir = scratchDir();
    LoadedModule m = load(dir);
    // No database to connect to (and, until the report forms are built in, no form either).
    for (std::uintptr_t modal : {std::uintptr_t{0}, std::uintptr_t{1}, std::uintptr_t{0x100}}) {
        EXPECT_NE(failureOf([&] { m.incomeStatement(nullptr, modal, nullptr); }), "<no failure>");
        EXPECT_NE(failureOf([&] { m.balanceSheet(nullptr, modal, nullptr); }), "<no failure>");
    }
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible());
    m.libExit();
    dlclose(m.library);
    fs::remove_all(dir);
}

TEST(ModuleLoad, DBSyncTakesTheHostsRowsSwitchesLanguageAndLibExitUndoesIt) {
    const fs::path dir = scratchDir();
    SuiteDatabase db;
    db.addSessionRow("*BDE*LANGUAGE", engine::Value::fromText("3"), 1);
    db.addSessionRow("*BDE*SERVER NAME", engine::Value::fromText("X"), 2);
    LoadedModule m = load(dir);
    EXPECT_EQ(failureOf([&] { m.dbSync(nullptr, db.handle(), nullptr); }), "<no failure>");
    EXPECT_EQ(QCoreApplication::translate("TF_Print_Form5", "&Visualiza"), "&View");
    EXPECT_TRUE(db.rows("select name from tavro.tavro_session where name like '*BDE*%'").empty());
    // Spanish on a second call with new rows.
    db.addSessionRow("*BDE*LANGUAGE", engine::Value::fromText("2"), 1);
    EXPECT_EQ(failureOf([&] { m.dbSync(nullptr, db.handle(), nullptr); }), "<no failure>");
    EXPECT_EQ(QCoreApplication::translate("TF_Print_Form5", "&Visualiza"), "&Ver");
    m.libExit();
    EXPECT_EQ(QCoreApplication::translate("TF_Print_Form5", "&Visualiza"), "&Visualiza");
    // The host's connection is still the host's.
    EXPECT_TRUE(engine::Session::defaultSession().owns(db.handle()));
    dlclose(m.library);
    fs::remove_all(dir);
}

}  // namespace
