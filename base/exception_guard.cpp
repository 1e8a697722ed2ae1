/*
 * Holds one process-wide handler in a function-local static and runs actions under a catch-all.
 * Whatever they throw goes to that handler or, when none is installed, to an error message shown
 * through UserInteraction::current(), except Abort, which is dropped silently.
 */
#include "base/exception_guard.h"

#include <QApplication>
#include <stdexcept>

#include "base/abort.h"
#include "base/user_interaction.h"

namespace base {

namespace {
ExceptionGuard::Handler& slot() {
    static ExceptionGuard::Handler handler;
    return handler;
}
}  // namespace

bool ExceptionGuard::run(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (...) {
        handle(std::current_exception());
        return false;
    }
}

void ExceptionGuard::handle(std::exception_ptr error) {
    if (slot()) {
        slot()(error);
        return;
    }
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const Abort&) {
        return;  // the silent abort shows nothing, handler or not
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Erro desconhecido.");
    }
    UserInteraction::current().message(QApplication::activeWindow(),
                                       UserInteraction::MessageKind::Error, QStringLiteral("Erro"),
                                       text, int(UserInteraction::Button::Ok));
}

ExceptionGuard::Handler ExceptionGuard::install(Handler handler) {
    // The previous handler is moved out and returned so the caller can install it again later.
    Handler previous = std::move(slot());
    slot() = std::move(handler);
    return previous;
}

}  // namespace base
