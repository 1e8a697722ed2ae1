#pragma once

#include <new>
#include <utility>

namespace engine {

// A process-wide object built on first use and never destroyed. Registries that destructors of
// other static objects still reach (a database component removing its alias, a connection
// leaving the handle map) live in one, so that the order in which a process ends, or a module
// is unloaded, cannot leave them reaching a registry that is already gone. What it holds stays
// reachable to the end, so leak checkers do not count it.
template <typename T>
class Immortal {
public:
    template <typename... Args>
    explicit Immortal(Args&&... args) {
        ::new (static_cast<void*>(storage_)) T(std::forward<Args>(args)...);
    }
    ~Immortal() = default;  // on purpose: the object outlives every destructor
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(storage_)); }

private:
    alignas(T) unsigned char storage_[sizeof(T)];
};

}  // namespace engine
