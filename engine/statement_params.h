#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named parameters (`:name`, `:1`) of a statement, in order of first appearance, one per
// name (case ignored). Text in quotes, quoted identifiers and comments holds none; `:=` is
// assignment, not a parameter.
class StatementParams {
public:
    static std::vector<std::string> names(std::string_view sql);
};

}  // namespace engine
