#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "report/abort.h"
#include "report/user_interaction.h"

namespace report {

// Every handler the module connects to a widget runs through here, so that no exception crosses
// Qt's event loop. An escaping exception goes to the handler the module's application object
// installs (the error dialog once the host has lent its connection); `Abort` ends the event
// quietly. Header-only so that every layer of the module can use it without linking upwards.
class EventGuard {
public:
    using Handler = std::function<void(const std::exception&)>;

    // Runs `f`; nothing escapes.
    template <typename F>
    static void run(F&& f) noexcept {
        try {
            std::forward<F>(f)();
        } catch (const Abort&) {
        } catch (const std::exception& e) {
            handle(e);
        } catch (...) {
            handle(std::runtime_error("Unknown failure"));
        }
    }

    // A slot body for connect(): the arguments of the signal are passed on.
    template <typename F>
    static auto wrap(F f) {
        return [f = std::move(f)](auto&&... args) {
            run([&] { f(std::forward<decltype(args)>(args)...); });
        };
    }

    // Sends an exception to the installed handler; a failure of the handler itself ends in the
    // default box, never in the event loop.
    static void handle(const std::exception& e) noexcept {
        try {
            if (handler()) {
                handler()(e);
                return;
            }
            showDefault(e);
        } catch (const Abort&) {
        } catch (const std::exception& again) {
            showDefault(again);
        } catch (...) {
            showDefault(std::runtime_error("Unknown failure"));
        }
    }

    // Null restores the default box.
    static void setHandler(Handler h) { handler() = std::move(h); }
    static bool hasHandler() { return static_cast<bool>(handler()); }

    // The framework's default: the exception's text in an error box.
    static void showDefault(const std::exception& e) noexcept {
        try {
            UserInteraction::current().message(nullptr, UserInteraction::MessageKind::Error,
                                               QStringLiteral("Erro"), QString::fromUtf8(e.what()),
                                               static_cast<int>(UserInteraction::Button::Ok));
        } catch (...) {
            // Nothing left to show it with.
        }
    }

private:
    static Handler& handler() {
        static Handler h;
        return h;
    }
};

}  // namespace report
