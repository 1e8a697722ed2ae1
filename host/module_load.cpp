// The module's load-time entry. This object is linked after every other part of the module, so
// that their registrations have run when the start-up creates what they registered.
#include "engine/process_exit.h"
#include "host/module_application.h"

namespace {

struct ModuleLoad {
    ModuleLoad() { host::ModuleApplication::instance().startUp(); }
    // Runs when the library is unloaded, and from the exit handlers when the process ends with
    // the library still loaded. Only an unload tears the module down: at the end of the process
    // Qt's own objects may already be gone.
    ~ModuleLoad() {
        if (!engine::ProcessExit::started()) host::ModuleApplication::instance().unload();
    }
    ModuleLoad(const ModuleLoad&) = delete;
    ModuleLoad& operator=(const ModuleLoad&) = delete;
};

const ModuleLoad load;
// Registered after the load's own clean-up, so that at the end of the process the mark is set
// before that clean-up runs.
const bool exitWatched = (engine::ProcessExit::watch(), true);

}  // namespace
