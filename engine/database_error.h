#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failure reported by the database engine or the server. The message is the server's text,
// unchanged, so that the module's error translation can hand it back to the server.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
