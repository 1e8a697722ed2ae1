#include "engine/process_exit.h"

#include <atomic>
#include <cstdlib>

namespace engine {
namespace {

std::atomic<bool> ending{false};

void markEnding() { ending.store(true); }

}  // namespace

void ProcessExit::watch() {
    // Every call registers anew, so that the mark comes after whatever its caller registered.
    (void)std::atexit(markEnding);
}

bool ProcessExit::started() { return ending.load(); }

}  // namespace engine
