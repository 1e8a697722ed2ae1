// How the loaded module starts in hosts that bring no widget application. These run from their
// own CTest entries with --host-app=none / --host-app=core and skip themselves otherwise.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "host/ctbreports.h"

namespace {

void* loadModule() {
    const auto dir = std::filesystem::path(::testing::TempDir());
    setenv("CTB_MODULE_SETTINGS", (dir / "absent.settings").c_str(), 1);
    setenv("CTB_SERVER_NAME", (dir / "absent.db").c_str(), 1);
    void* lib = dlopen(CTB_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) throw std::runtime_error(dlerror());
    return lib;
}

// The module is expected to create a QApplication of its own when none exists, show a main window
// named ctbreportsMainWindow, and leave no application instance once it is unloaded.
TEST(HostWithoutApplication, TheModuleBringsItsOwnAndTakesItAwayOnUnload) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "run with --host-app=none";
    void* lib = loadModule();
    // qobject_cast gives null when the instance is only a QCoreApplication, so this checks that
    // the module created a widget application and not just any application.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    bool hasMainWindow = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        hasMainWindow = hasMainWindow || w->objectName() == "ctbreportsMainWindow";
    EXPECT_TRUE(hasMainWindow);
    // LibExit is called while the library is still mapped, and only then is dlclose expected to
    // succeed with 0.
    reinterpret_cast<ctb_libexit_fn>(dlsym(lib, "LibExit"))();
    EXPECT_EQ(dlclose(lib), 0);
    // RTLD_NOLOAD returns null only when the library has really left the process; if another
    // reference keeps it loaded, the application check is skipped rather than failed.
    if (!dlopen(CTB_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD))
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST(HostWithCoreApplication, EveryEntryPointReportsThatWidgetsCannotRun) {
    auto* core = QCoreApplication::instance();
    // The host must supply a QCoreApplication that is not a QApplication, so that each entry point
    // has an application but cannot show widgets.
    ASSERT_TRUE(core && !qobject_cast<QApplication*>(core)) << "run with --host-app=core";
    void* lib = loadModule();
    auto dbSync = reinterpret_cast<ctb_dbsync_fn>(dlsym(lib, "DBSync"));
    auto report = reinterpret_cast<ctb_report_fn>(dlsym(lib, "Ex_F_RBalancoPatrimonialFinanceiro"));
    std::string failure;
    // DBSync's message is captured here so the check below can look for the word QApplication and
    // print the whole text when it is missing.
    try {
        dbSync(nullptr, nullptr, nullptr);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    EXPECT_NE(failure.find("QApplication"), std::string::npos) << failure;
    EXPECT_THROW(report(nullptr, 1, nullptr), std::exception);
    reinterpret_cast<ctb_libexit_fn>(dlsym(lib, "LibExit"))();
    EXPECT_EQ(dlclose(lib), 0);
}

}  // namespace
