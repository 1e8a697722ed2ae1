#pragma once

#include <exception>
#include <functional>

namespace base {

// Every handler the module connects to a widget runs through here, so that no exception
// crosses Qt's event loop: an escaping exception goes to the module's exception handler (the
// error dialog once the host is attached). Until one is installed, the message is shown in a
// plain error box through the dialog seam.
class ExceptionGuard {
public:
    using Handler = std::function<void(std::exception_ptr)>;

    // Runs `action`; returns false when it threw (the exception has been handled).
    static bool run(const std::function<void()>& action);
    static void handle(std::exception_ptr error);
    // Installs the module's handler; returns the previous one (empty: the default).
    static Handler install(Handler handler);
};

}  // namespace base
