#pragma once

#include <algorithm>
#include <string_view>

#include "engine/text_rules.h"

namespace engine {

// Names of aliases, parameters, fields and drivers compare without regard to (ASCII) case.
inline bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperAscii(x) == upperAscii(y);
           });
}

}  // namespace engine
