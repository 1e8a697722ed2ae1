#pragma once

#include <any>
#include <map>
#include <string>

namespace engine {

// Server-side session state of one connection: the login and whatever the server's packages
// keep per session, by name.
class ServerState {
public:
    std::string user;  // login, in capitals

    // Package state by key; typed access through std::any.
    template <typename T>
    T* get(const std::string& key) {
        auto it = data_.find(key);
        return it == data_.end() ? nullptr : std::any_cast<T>(&it->second);
    }
    template <typename T>
    T& getOrCreate(const std::string& key) {
        auto& slot = data_[key];
        if (!slot.has_value()) slot = T{};
        return std::any_cast<T&>(slot);
    }
    void set(const std::string& key, std::any value) { data_[key] = std::move(value); }
    void erase(const std::string& key) { data_.erase(key); }

private:
    std::map<std::string, std::any> data_;
};

}  // namespace engine
