#pragma once

#include <cstdint>

namespace host {

// The report entry points' `Modal`: only its lowest byte counts; 0 shows the form non-modally.
inline bool modalFromArgument(std::uintptr_t modal) { return (modal & 0xFFu) != 0; }

}  // namespace host
