#pragma once

#include <functional>
#include <string>

#include "engine/database_error.h"

// The message of the DatabaseError that `f` raises, or "(no error)".
inline std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::DatabaseError& e) {
        return e.what();
    }
    return "(no error)";
}
