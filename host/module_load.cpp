// The module's load-time entry. This object is linked after every other part of the module, so
// that their registrations have run when the start-up creates what they registered.
#include "host/module_application.h"

namespace {

struct ModuleLoad {
    ModuleLoad() { host::ModuleApplication::instance().startUp(); }
};

const ModuleLoad load;

}  // namespace
