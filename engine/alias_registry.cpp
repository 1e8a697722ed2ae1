#include "engine/alias_registry.h"

#include <algorithm>
#include <vector>

#include "engine/database.h"
#include "engine/database_error.h"
#include "engine/immortal.h"
#include "engine/name_compare.h"

namespace engine {
namespace {

// Components remove themselves when destroyed, which may be from the exit handlers after the
// list's own static storage would have been released.
std::vector<Database*>& registered() {
    static Immortal<std::vector<Database*>> list;
    return list.get();
}

}  // namespace

Database* AliasRegistry::find(std::string_view aliasName) {
    // The most recently registered component holding the alias wins.
    auto& list = registered();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (sameNameIgnoringCase((*it)->aliasName(), aliasName)) return *it;
    return nullptr;
}

Database& AliasRegistry::get(std::string_view aliasName) {
    Database* db = find(aliasName);
    if (!db) throw DatabaseError("Unknown database: " + std::string(aliasName));
    return *db;
}

void AliasRegistry::add(Database* db) { registered().push_back(db); }

void AliasRegistry::remove(Database* db) {
    auto& list = registered();
    list.erase(std::remove(list.begin(), list.end(), db), list.end());
}

}  // namespace engine
