#pragma once

namespace engine {

// Separators the engine uses when it turns values into display text; the module sets them
// from the user's locale.
class FormatSettings {
public:
    static char decimalSeparator();
    static void setDecimalSeparator(char c);
};

}  // namespace engine
