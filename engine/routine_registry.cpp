#include "engine/routine_registry.h"

#include "engine/name_compare.h"

namespace engine {

RoutineRegistry& RoutineRegistry::global() {
    static RoutineRegistry registry;
    return registry;
}

void RoutineRegistry::add(RoutineDef def) {
    def.name = upperAscii(def.name);
    for (auto& existing : defs_) {
        if (existing->name == def.name) {
            *existing = std::move(def);
            return;
        }
    }
    defs_.push_back(std::make_unique<RoutineDef>(std::move(def)));
}

const RoutineDef* RoutineRegistry::find(std::string_view qualifiedName) const {
    for (const auto& d : defs_)
        if (sameNameIgnoringCase(d->name, qualifiedName)) return d.get();
    return nullptr;
}

std::vector<const RoutineDef*> RoutineRegistry::all() const {
    std::vector<const RoutineDef*> out;
    out.reserve(defs_.size());
    for (const auto& d : defs_) out.push_back(d.get());
    return out;
}

void RoutineRegistry::addConnectHook(ConnectHook hook) { hooks_.push_back(std::move(hook)); }

}  // namespace engine
