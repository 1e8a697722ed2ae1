#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/abort.h"
#include "base/exception_guard.h"
#include "engine/database.h"
#include "engine/format_settings.h"
#include "host/data_module_library.h"
#include "host/module_application.h"
#include "host/module_registry.h"
#include "scripted_interaction.h"

namespace {

// Creation order of the registered dialogs, as the start-up ran their factories.
std::vector<std::string>& creationOrder() {
    static std::vector<std::string> order;
    return order;
}

// The error dialog stand-in: records what its Translate was given.
std::vector<std::string>& translated() {
    static std::vector<std::string> t;
    return t;
}

void registerTestDialogs() {
    static const bool registered = [] {
        const char* names[] = {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                               "F_PesquisaGlobal5Report", "F_Erro"};
        for (int i = 0; i < host::kLongLivedDialogCount; ++i) {
            const std::string name = names[i];
            host::ModuleRegistry::registerDialog(static_cast<host::LongLivedDialog>(i),
                                                 [name](QWidget* owner) {
                                                     creationOrder().push_back(name);
                                                     auto* w = new QWidget(owner, Qt::Dialog);
                                                     w->setObjectName(QString::fromStdString(name));
                                                     return w;
                                                 });
        }
        host::ModuleRegistry::registerErrorTranslator([](QWidget* dialog, const std::exception& e) {
            translated().push_back(dialog->objectName().toStdString() + ": " + e.what());
        });
        return true;
    }();
    (void)registered;
}

// A module application of the test's own, started as the library's load starts the real one.
struct StartedModule {
    StartedModule() {
        registerTestDialogs();
        creationOrder().clear();
        app.startUp();
    }
    host::ModuleApplication app;
};

TEST(ModuleStartUp, CreatesTheDialogsInOrderHiddenAndTouchesNoDatabase) {
    engine::FormatSettings::setShortDateFormat("mm/dd/yy");
    StartedModule module;
    auto& app = module.app;
    ASSERT_EQ(app.state(), host::ModuleApplication::State::Loaded);
    EXPECT_EQ(creationOrder(),
              (std::vector<std::string>{"F_PesquisaGlobal", "F_PesquisaGlobal2",
                                        "F_PesquisaGlobal5", "F_PesquisaGlobal5Report", "F_Erro"}));
    for (int i = 0; i < host::kLongLivedDialogCount; ++i) {
        QWidget* d = app.dialog(static_cast<host::LongLivedDialog>(i));
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->parentWidget(), app.mainWindow());
    }
    ASSERT_NE(app.dataModule(), nullptr);
    EXPECT_EQ(app.dataModule()->database1().state(), engine::Database::State::NotConnected);
    EXPECT_EQ(app.dataModule()->database1().aliasName(), "Data_Base");
    EXPECT_EQ(app.dataModule()->database1().driverName(), "ORACLE");
    EXPECT_EQ(app.dataModule()->languageDispatcher().activeLanguage(), 1);
    EXPECT_EQ(engine::FormatSettings::shortDateFormat(), "dd/mm/yyyy");
}

TEST(ExceptionGuard, BeforeDBSyncTheDefaultBoxShowsTheMessageAndAbortShowsNothing) {
    StartedModule module;
    ScriptedScope scope;
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        base::ExceptionGuard::run([&] {
            ++clicks;
            if (clicks == 1) throw std::runtime_error("ORA-00942: table missing");
            throw base::Abort();
        });
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(scope.shown->size(), 1u);
    EXPECT_EQ(scope.shown->at(0).kind, base::UserInteraction::MessageKind::Error);
    EXPECT_EQ(scope.shown->at(0).text, "ORA-00942: table missing");
}

TEST(ExceptionGuard, TheInstalledHandlerTakesOverAndItsOwnFailureEndsInTheDefaultBox) {
    StartedModule module;
    auto& app = module.app;
    ScriptedScope scope;
    std::vector<std::string> seen;
    app.setExceptionHandler([&](const std::exception& e) {
        seen.push_back(e.what());
        if (seen.size() == 2) throw std::runtime_error("connection lost");
    });
    base::ExceptionGuard::run([] { throw std::runtime_error("first"); });
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    EXPECT_TRUE(scope.shown->empty());
    base::ExceptionGuard::run([] { throw std::runtime_error("second"); });
    ASSERT_EQ(scope.shown->size(), 1u);
    EXPECT_EQ(scope.shown->at(0).text, "connection lost");
    base::ExceptionGuard::run([] { throw 42; });  // not even an exception class
    EXPECT_EQ(seen.size(), 3u);
}

TEST(LibExit, ClosesOpenReportFormsThenReleasesTheDialogsAndTheDataModuleInOrder) {
    StartedModule module;
    auto& app = module.app;
    std::vector<std::string> destroyed;
    for (int i = 0; i < host::kLongLivedDialogCount; ++i) {
        QWidget* d = app.dialog(static_cast<host::LongLivedDialog>(i));
        QObject::connect(d, &QObject::destroyed, [&destroyed, name = d->objectName()] {
            destroyed.push_back(name.toStdString());
        });
    }
    // Two report forms left open by the host, as non-modal runs leave them.
    auto* first = new QWidget(app.mainWindow(), Qt::Window);
    auto* second = new QWidget(app.mainWindow(), Qt::Window);
    first->show();
    second->show();
    QObject::connect(first, &QObject::destroyed, [&] { destroyed.push_back("report form"); });
    QObject::connect(second, &QObject::destroyed, [&] { destroyed.push_back("report form"); });
    app.setExceptionHandler([](const std::exception&) {});

    app.libExit();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"report form", "report form", "F_PesquisaGlobal",
                                                   "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                                   "F_PesquisaGlobal5Report", "F_Erro"}));
    for (int i = 0; i < host::kLongLivedDialogCount; ++i)
        EXPECT_EQ(app.dialog(static_cast<host::LongLivedDialog>(i)), nullptr);
    EXPECT_EQ(app.dataModule(), nullptr);
    EXPECT_FALSE(app.exceptionHandler());
    EXPECT_EQ(app.state(), host::ModuleApplication::State::Released);

    app.libExit();  // a second time: nothing left, nothing fails
    EXPECT_THROW(app.dbSync(nullptr), std::logic_error);
    EXPECT_THROW(app.showReport(host::ReportForm::BalancoPatrimonialFinanceiro, true),
                 std::logic_error);
}

TEST(DBSync, InstallsTheErrorDialogsTranslateAsTheExceptionHandler) {
    StartedModule module;
    auto& app = module.app;
    translated().clear();
    ScriptedScope scope;
    // A handle the session does not know: the steps before attaching stay done.
    int notAHandle = 0;
    EXPECT_THROW(app.dbSync(&notAHandle), std::exception);
    ASSERT_TRUE(app.exceptionHandler());
    base::ExceptionGuard::run([] { throw std::runtime_error("ORA-20001: saldo insuficiente"); });
    EXPECT_EQ(translated(), std::vector<std::string>{"F_Erro: ORA-20001: saldo insuficiente"});
    EXPECT_TRUE(scope.shown->empty());
    EXPECT_EQ(app.state(), host::ModuleApplication::State::Loaded);
}

}  // namespace
