#pragma once

#include <exception>
#include <string>
#include <vector>

#include "base/abort.h"
#include "base/exception_guard.h"

// Records what reaches the module's exception handler for the scope of a test: "abort" for the
// silent abort, else the message.
class RecordingGuard {
public:
    RecordingGuard() {
        previous_ = base::ExceptionGuard::install([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const base::Abort&) {
                seen.push_back("abort");
            } catch (const std::exception& e) {
                seen.push_back(e.what());
            }
        });
    }
    ~RecordingGuard() { base::ExceptionGuard::install(std::move(previous_)); }
    RecordingGuard(const RecordingGuard&) = delete;
    RecordingGuard& operator=(const RecordingGuard&) = delete;

    std::vector<std::string> seen;

private:
    base::ExceptionGuard::Handler previous_;
};
