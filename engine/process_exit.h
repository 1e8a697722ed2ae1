#pragma once

namespace engine {

// Tells a clean-up that runs from the process's exit handlers apart from one that runs because
// a library is being unloaded. At the end of the process, objects of other libraries (Qt's
// among them) may already be gone and nothing must be torn down; at an unload, everything must.
class ProcessExit {
public:
    // Registers a handler, from the engine library, that marks the end of the process. Exit
    // handlers run in the reverse order of their registration: a library that registered its own
    // clean-up calls this afterwards, and finds started() true when that clean-up runs at exit.
    // Unloading the calling library does not run the handler (it belongs to the engine's).
    static void watch();
    // True once the process has begun to end (exit, or a return from main).
    static bool started();
};

}  // namespace engine
