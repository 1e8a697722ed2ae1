#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "host/module_registry.h"

class QApplication;

namespace host {

class TDataModule_Library;

// The module's application object: the Qt application it runs in (the host's when there is one),
// the hidden main window that owns every window of the module, the long-lived dialogs and the data
// module, and the exception handler that every widget handler's escaping exception reaches.
class ModuleApplication {
public:
    using ExceptionHandler = std::function<void(const std::exception&)>;
    enum class State { Loaded, Attached, Released };

    // The module's own instance, started by the library's load-time entry. It is never destroyed
    // by the exit handlers: unloading the library tears it down (unload()), the end of the
    // process leaves it to the process.
    static ModuleApplication& instance();
    // Tests build their own; the module has exactly one.
    ModuleApplication();
    ~ModuleApplication();
    ModuleApplication(const ModuleApplication&) = delete;
    ModuleApplication& operator=(const ModuleApplication&) = delete;

    // Start-up: the application, the dialogs registered in their order, the data module, the short
    // date format. Touches no database. A failure is kept and raised by every later entry point.
    void startUp(std::string executableDir = {});
    bool started() const { return started_; }
    State state() const { return state_; }

    // Attaches the host's connection: window handle, exception handler, then the data module's
    // steps. Catches nothing.
    void dbSync(void* databaseHandle);
    // Creates a new instance of the report form and shows it.
    void showReport(ReportForm which, bool modal);
    // Closes the report forms still open, then destroys the dialogs and the data module in their
    // order. Harmless twice or before DBSync. Called from another thread than the module's, it
    // only marks the module released: widgets cannot be destroyed there.
    void libExit();
    // The library is being unloaded: LibExit, then the main window and the application the module
    // brought. On another thread than the module's, or once the host's application is gone, the
    // widgets cannot be destroyed safely and are left as they are. Never throws.
    void unload() noexcept;

    QWidget* mainWindow() { return mainWindow_.get(); }
    QWidget* dialog(LongLivedDialog which) const {
        return dialogs_[static_cast<int>(which)].data();
    }
    TDataModule_Library* dataModule() const { return dataModule_.get(); }

    // Null restores the framework's default box.
    void setExceptionHandler(ExceptionHandler handler);
    const ExceptionHandler& exceptionHandler() const { return handler_; }
    // Where an exception escaping a widget handler ends: the installed handler or the default box;
    // a failure of the handler itself ends in the default box. Nothing leaves.
    void handleException(const std::exception& e) noexcept;
    // What the event guard hands over: the silent abort is dropped, the rest handled as above.
    void dispatch(std::exception_ptr error) noexcept;
    // The framework's default: the message in an error box.
    static void showDefault(const std::exception& e) noexcept;

    // Marks a form as being run modally, so that LibExit closes it and leaves its destruction to
    // the run.
    class ModalRun {
    public:
        explicit ModalRun(QWidget* form);
        ~ModalRun();
        ModalRun(const ModalRun&) = delete;
        ModalRun& operator=(const ModalRun&) = delete;

    private:
        QWidget* form_;
    };

private:
    void requireUsable() const;
    // Whether the calling thread is the one the module's widgets live in.
    bool onModuleThread() const;
    void abandonWidgets() noexcept;
    static std::set<QWidget*>& modalForms();
    void closeReportForms();

    std::unique_ptr<QApplication> ownApplication_;
    std::unique_ptr<QWidget> mainWindow_;
    std::array<QPointer<QWidget>, kLongLivedDialogCount> dialogs_;
    std::unique_ptr<TDataModule_Library> dataModule_;
    ExceptionHandler handler_;
    std::function<void(std::exception_ptr)> previousGuard_;
    bool guardInstalled_ = false;
    std::string startupError_;
    bool started_ = false;
    State state_ = State::Loaded;
};

}  // namespace host
