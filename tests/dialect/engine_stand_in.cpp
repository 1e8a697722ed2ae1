// Stand-in for the engine symbols the translator uses, for building its tests while the engine's
// own sources are not part of the tree. Not linked once they are.

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/routine_registry.h"
#include "engine/sqlite/statement_translator.h"

namespace engine {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}
}  // namespace

RoutineRegistry& RoutineRegistry::global() {
    static RoutineRegistry r;
    return r;
}

void RoutineRegistry::add(RoutineDef def) {
    for (auto& d : defs_)
        if (sameName(d->name, def.name)) {
            *d = std::move(def);
            return;
        }
    defs_.push_back(std::make_unique<RoutineDef>(std::move(def)));
}

const RoutineDef* RoutineRegistry::find(std::string_view name) const {
    for (const auto& d : defs_)
        if (sameName(d->name, name)) return d.get();
    return nullptr;
}

std::vector<const RoutineDef*> RoutineRegistry::all() const {
    std::vector<const RoutineDef*> r;
    for (const auto& d : defs_) r.push_back(d.get());
    return r;
}

void RoutineRegistry::addConnectHook(ConnectHook hook) { hooks_.push_back(std::move(hook)); }

namespace sqlite {

namespace {
std::shared_ptr<StatementTranslator>& slot() {
    static std::shared_ptr<StatementTranslator> t;
    return t;
}
}  // namespace

void setStatementTranslator(std::shared_ptr<StatementTranslator> translator) {
    slot() = std::move(translator);
}
std::shared_ptr<StatementTranslator> statementTranslator() { return slot(); }

}  // namespace sqlite
}  // namespace engine
