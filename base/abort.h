#pragma once

#include <exception>

namespace base {

// Ends the current run without a message: the event guard swallows it and shows nothing.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

}  // namespace base
