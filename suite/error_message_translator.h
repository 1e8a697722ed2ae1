#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace suite {

// Turns a raw error text into what the user should read: stack lines and server error codes go,
// known codes and constraint names become the suite's own messages, the rest stays readable.
class ErrorMessageTranslator {
public:
    // Finds the suite's message for a code ("ORA-00001") or a constraint name ("PK_EMPRESA").
    using Lookup = std::function<std::optional<std::string>(const std::string& key)>;

    // Null for a null or blank text.
    static std::optional<std::string> translate(std::string_view raw, const Lookup& lookup);
};

}  // namespace suite
