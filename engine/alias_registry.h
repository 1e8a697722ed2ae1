#pragma once

#include <string_view>

namespace engine {

class Database;

// Aliases to their database components, names compared without regard to case.
class AliasRegistry {
public:
    static Database* find(std::string_view aliasName);
    // Throws DatabaseError when no component holds the alias.
    static Database& get(std::string_view aliasName);

private:
    friend class Database;
    static void add(Database* db);
    static void remove(Database* db);
};

}  // namespace engine
