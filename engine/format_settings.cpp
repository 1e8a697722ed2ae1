#include "engine/format_settings.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<char> decimal{'.'};
}

char FormatSettings::decimalSeparator() { return decimal.load(); }
void FormatSettings::setDecimalSeparator(char c) { decimal.store(c); }

}  // namespace engine
