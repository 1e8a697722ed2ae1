#pragma once

#include <QString>
#include <cstdint>

#include "host/ctbreports.h"

// libctbreports.so loaded with dlopen, and its entry points called so that a failure inside one
// comes back as a message instead of ending the program.
class ModuleLibrary {
public:
    ModuleLibrary() = default;
    ~ModuleLibrary();  // LibExit, then unload
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // Beside the executable, else in ../lib. Empty on success, else why not.
    QString load(const QString& executableDir);
    bool loaded() const { return library_ != nullptr; }
    QString path() const { return path_; }

    // Each returns the failure's message, empty on success.
    QString dbSync(void* databaseHandle);
    QString incomeStatement(bool modal);
    QString balanceSheet(bool modal);
    // RenderReport: one report into a file without a window. Returns the entry's status
    // (CTB_RENDER_*); `message` receives its reason when not written.
    int render(const ctb_render_request& request, QString& message);
    // LibExit, then dlclose; harmless when not loaded.
    void unload();

private:
    template <typename F>
    QString call(F&& f);

    void* library_ = nullptr;
    QString path_;
    ctb_dbsync_fn dbSync_ = nullptr;
    ctb_report_fn incomeStatement_ = nullptr;
    ctb_report_fn balanceSheet_ = nullptr;
    ctb_libexit_fn libExit_ = nullptr;
    ctb_render_fn render_ = nullptr;  // null in a module without batch rendering
};
