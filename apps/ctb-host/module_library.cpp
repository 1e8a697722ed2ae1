/*
 * Loads the report module with dlopen, resolves its entry points, and calls them through one
 * wrapper, so an exception escaping an entry comes back as message text. load tries two paths in
 * turn and keeps a library only when the four required entries resolve; RenderReport is optional.
 * Until load succeeds, each report call returns a not-loaded message. unload runs LibExit, closes
 * the library and clears every pointer, and the destructor calls it.
 */
#include "module_library.h"

#include <dlfcn.h>

#include <QFileInfo>
#include <exception>

ModuleLibrary::~ModuleLibrary() { unload(); }

QString ModuleLibrary::load(const QString& executableDir) {
    // Already loaded: reports success without loading again.
    if (library_) return {};
    const QStringList candidates = {executableDir + "/libctbreports.so",
                                    executableDir + "/../lib/libctbreports.so"};
    // Holds the reason from the last candidate tried. For example, with no file beside the program
    // and a dlopen failure in ../lib, it holds that dlerror text.
    QString why = QStringLiteral("libctbreports.so not found beside the program or in ../lib");
    for (const QString& candidate : candidates) {
        if (!QFileInfo::exists(candidate)) continue;
        // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than at a
        // later call. RTLD_LOCAL keeps the module's symbols from resolving other libraries'
        // references.
        void* lib = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            why = QString::fromLocal8Bit(dlerror());
            continue;
        }
        auto* dbSync = reinterpret_cast<ctb_dbsync_fn>(dlsym(lib, "DBSync"));
        auto* income =
            reinterpret_cast<ctb_report_fn>(dlsym(lib, "Ex_F_RDemonstrativoResultadoExercicio"));
        auto* balance =
            reinterpret_cast<ctb_report_fn>(dlsym(lib, "Ex_F_RBalancoPatrimonialFinanceiro"));
        auto* libExit = reinterpret_cast<ctb_libexit_fn>(dlsym(lib, "LibExit"));
        // If any one is missing, this library is closed and the next candidate is tried.
        if (!dbSync || !income || !balance || !libExit) {
            why = candidate + QStringLiteral(": an entry point is missing");
            dlclose(lib);
            continue;
        }
        library_ = lib;
        path_ = QFileInfo(candidate).canonicalFilePath();
        dbSync_ = dbSync;
        incomeStatement_ = income;
        balanceSheet_ = balance;
        libExit_ = libExit;
        // May stay null; render then reports that this module cannot render without a window.
        render_ = reinterpret_cast<ctb_render_fn>(dlsym(lib, "RenderReport"));
        return {};
    }
    return why;
}

template <typename F>
QString ModuleLibrary::call(F&& f) {
    if (!library_) return QString::fromUtf8("O módulo de relatórios não está carregado.");
    try {
        f();
        return {};
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        // An exception with an empty what() still yields a message, so an empty result from call
        // means f returned normally.
        return text.isEmpty() ? QString::fromUtf8("Falha desconhecida") : text;
    } catch (...) {
        return QString::fromUtf8("Falha desconhecida");
    }
}

QString ModuleLibrary::dbSync(void* databaseHandle) {
    return call([&] { dbSync_(nullptr, databaseHandle, nullptr); });
}

QString ModuleLibrary::incomeStatement(bool modal) {
    return call([&] { incomeStatement_(nullptr, modal ? 1 : 0, nullptr); });
}

QString ModuleLibrary::balanceSheet(bool modal) {
    return call([&] { balanceSheet_(nullptr, modal ? 1 : 0, nullptr); });
}

int ModuleLibrary::render(const ctb_render_request& request, QString& message) {
    if (!library_ || !render_) {
        message = library_ ? QString::fromUtf8("Este módulo não gera relatórios sem janela.")
                           : QString::fromUtf8("O módulo de relatórios não está carregado.");
        return CTB_RENDER_FAILED;
    }
    // Zeroed, so the message is empty when the entry writes nothing; the size passed bounds what
    // it may write.
    char text[4096] = {};
    const int status = render_(&request, text, sizeof text);
    message = QString::fromUtf8(text);
    return status;
}

void ModuleLibrary::unload() {
    if (!library_) return;
    try {
        // A throw from LibExit is swallowed, so dlclose and the resets below still run.
        libExit_();
    } catch (...) {
        // LibExit releases what exists; nothing is left to report to.
    }
    dlclose(library_);
    library_ = nullptr;
    dbSync_ = nullptr;
    incomeStatement_ = balanceSheet_ = nullptr;
    libExit_ = nullptr;
    render_ = nullptr;
}
