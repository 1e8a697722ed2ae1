#pragma once

#include <optional>
#include <string>

namespace engine {

// Files that hold secrets (the settings with a login's passwords) must be the owner's alone, as
// a password file is: a file that others may read is refused, with what to do about it.
class PrivateFile {
public:
    // The message refusing `path` when its group or others may read or write it; nothing when it
    // is private (or does not exist).
    static std::optional<std::string> refusal(const std::string& path);
};

}  // namespace engine
