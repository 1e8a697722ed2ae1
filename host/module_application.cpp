#include "host/module_application.h"

#include <dlfcn.h>

#include <QApplication>
#include <QLocale>
#include <QThread>
#include <stdexcept>
#include <string>

#include "base/abort.h"
#include "base/exception_guard.h"
#include "base/user_interaction.h"
#include "engine/format_settings.h"
#include "engine/immortal.h"
#include "engine/session.h"
#include "host/data_module_library.h"
#include "host/form_display.h"

namespace host {

namespace {

const char* const kWrongThread =
    "O módulo de relatórios só pode ser usado na thread da interface do programa que o carregou.";

// A message of the module to its host, in the module's language.
std::string message(const char* source) {
    return QCoreApplication::translate("ModuleApplication", source).toStdString();
}

}  // namespace

ModuleApplication& ModuleApplication::instance() {
    static engine::Immortal<ModuleApplication> app;
    return app.get();
}

ModuleApplication::ModuleApplication() = default;

ModuleApplication::~ModuleApplication() { unload(); }

bool ModuleApplication::onModuleThread() const {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

void ModuleApplication::abandonWidgets() noexcept {
    // The widgets stay where they are (their memory with them); nothing of the module refers to
    // them any more.
    for (auto& d : dialogs_) d.clear();
    (void)mainWindow_.release();
    (void)ownApplication_.release();
    // Qt must outlive the objects left to it: its libraries stay loaded with them.
    for (const char* lib : {"libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6"})
        (void)dlopen(lib, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void ModuleApplication::unload() noexcept {
    if (!started_) return;
    if (guardInstalled_) {
        base::ExceptionGuard::install(std::move(previousGuard_));
        guardInstalled_ = false;
    }
    if (!onModuleThread()) {
        // Another thread, or the host's application is already gone: the data module's
        // translators and every widget are left as they are; its database component lets go of
        // the connection and of the alias.
        setExceptionHandler({});
        state_ = State::Released;
        if (dataModule_) {
            try {
                dataModule_->database1().close();
                dataModule_->database1().setAliasName({});
            } catch (...) {
            }
            (void)dataModule_.release();
        }
        abandonWidgets();
        return;
    }
    try {
        libExit();
    } catch (...) {
        // Releasing what exists does not fail in practice; an unload must go on regardless.
    }
    mainWindow_.reset();
    ownApplication_.reset();
}

void ModuleApplication::startUp(std::string executableDir) {
    if (started_) return;
    started_ = true;
    try {
        if (!QCoreApplication::instance()) {
            // A host without Qt: the module brings its own application object, which lives in
            // the loading thread.
            static int argc = 1;
            static char name[] = "ctbreports";
            static char* argv[] = {name, nullptr};
            ownApplication_ = std::make_unique<QApplication>(argc, argv);
        } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            throw std::runtime_error(
                "The report module needs a QApplication, not a "
                "QCoreApplication, in the host program");
        } else if (!onModuleThread()) {
            // Widgets live in the thread of the host's application only.
            throw std::runtime_error(kWrongThread);
        }
        mainWindow_ = std::make_unique<QWidget>();
        mainWindow_->setObjectName(QStringLiteral("ctbreportsMainWindow"));
        previousGuard_ =
            base::ExceptionGuard::install([this](std::exception_ptr error) { dispatch(error); });
        guardInstalled_ = true;
        for (int i = 0; i < kLongLivedDialogCount; ++i) {
            const auto& factory = ModuleRegistry::dialogFactory(static_cast<LongLivedDialog>(i));
            if (!factory) continue;  // that part of the module is not built in
            QWidget* w = factory(mainWindow_.get());
            if (w) w->hide();
            dialogs_[static_cast<std::size_t>(i)] = w;
        }
        dataModule_ = std::make_unique<TDataModule_Library>(DeploymentSettings::load(),
                                                            std::move(executableDir));
        engine::FormatSettings::setShortDateFormat("dd/mm/yyyy");
        const QString point = QLocale::system().decimalPoint();
        if (point.size() == 1 && point[0].unicode() < 0x80)
            engine::FormatSettings::setDecimalSeparator(static_cast<char>(point[0].unicode()));
    } catch (const std::exception& e) {
        startupError_ = e.what();
    } catch (...) {
        startupError_ = "The report module failed to start";
    }
}

void ModuleApplication::requireUsable() const {
    if (!started_) throw std::logic_error("The report module has not been started");
    if (!startupError_.empty()) throw std::runtime_error(startupError_);
    if (state_ == State::Released)
        throw std::logic_error(message("O módulo de relatórios já foi finalizado (LibExit)."));
    if (!onModuleThread()) throw std::logic_error(message(kWrongThread));
}

void ModuleApplication::setExceptionHandler(ExceptionHandler handler) {
    handler_ = std::move(handler);
}

void ModuleApplication::dispatch(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(error);
    } catch (const base::Abort&) {
        // The silent abort ends its event and shows nothing.
    } catch (const std::exception& e) {
        handleException(e);
    } catch (...) {
        handleException(std::runtime_error("Erro desconhecido."));
    }
}

void ModuleApplication::handleException(const std::exception& e) noexcept {
    try {
        if (handler_)
            handler_(e);
        else
            showDefault(e);
    } catch (const base::Abort&) {
    } catch (const std::exception& again) {
        // The handler itself failed (a lost connection while translating): the default box.
        showDefault(again);
    } catch (...) {
        showDefault(std::runtime_error("Erro desconhecido."));
    }
}

void ModuleApplication::showDefault(const std::exception& e) noexcept {
    try {
        base::UserInteraction::current().message(
            QApplication::activeWindow(), base::UserInteraction::MessageKind::Error,
            QStringLiteral("Erro"), QString::fromUtf8(e.what()),
            static_cast<int>(base::UserInteraction::Button::Ok));
    } catch (...) {
        // Nothing left to show it with.
    }
}

void ModuleApplication::dbSync(void* databaseHandle) {
    requireUsable();
    // So that the module's windows have a native owner for their modal runs.
    (void)mainWindow_->winId();
    const auto& translate = ModuleRegistry::errorTranslator();
    if (translate && dialog(LongLivedDialog::Erro)) {
        QPointer<QWidget> erro = dialog(LongLivedDialog::Erro);
        setExceptionHandler([translate, erro](const std::exception& e) {
            if (erro)
                translate(erro.data(), e);
            else
                showDefault(e);
        });
    }
    dataModule_->DBSync(static_cast<engine::DatabaseHandle*>(databaseHandle));
    state_ = State::Attached;
}

void ModuleApplication::showReport(ReportForm which, bool modal) {
    requireUsable();
    const auto& factory = ModuleRegistry::reportFormFactory(which);
    if (!factory)
        throw std::runtime_error(
            message("Este relatório não está disponível nesta versão do módulo."));
    QWidget* form = factory(mainWindow_.get());
    if (!form) throw std::runtime_error(message("O formulário do relatório não pôde ser criado."));
    if (form->parentWidget() != mainWindow_.get())
        form->setParent(mainWindow_.get(), form->windowFlags() | Qt::Window);
    ModuleRegistry::latestReportForm(which) = form;
    ExibirFormulario(form, modal);
}

void ModuleApplication::closeReportForms() {
    if (!mainWindow_) return;
    for (QWidget* w : mainWindow_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow()) continue;
        bool longLived = false;
        for (const auto& d : dialogs_) longLived = longLived || d.data() == w;
        if (longLived) continue;
        QPointer<QWidget> form(w);
        form->close();
        // A form in a modal run is destroyed by that run once its loop ends.
        if (form && !modalForms().count(form.data())) delete form.data();
    }
}

void ModuleApplication::libExit() {
    if (!started_ || state_ == State::Released) return;
    if (!onModuleThread()) {
        // What the module built cannot be destroyed from here: later calls are refused.
        state_ = State::Released;
        return;
    }
    // Report forms first, so that none of their events reaches a destroyed dialog.
    closeReportForms();
    setExceptionHandler({});
    for (auto& ref : dialogs_) {
        QWidget* w = ref.data();
        ref.clear();
        delete w;
    }
    dataModule_.reset();
    state_ = State::Released;
}

std::set<QWidget*>& ModuleApplication::modalForms() {
    // Read while the library unloads, after the static objects built later are gone.
    static engine::Immortal<std::set<QWidget*>> forms;
    return forms.get();
}

ModuleApplication::ModalRun::ModalRun(QWidget* form) : form_(form) { modalForms().insert(form_); }

ModuleApplication::ModalRun::~ModalRun() { modalForms().erase(form_); }

}  // namespace host
