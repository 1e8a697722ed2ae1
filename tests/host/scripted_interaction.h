#pragma once

#include <memory>
#include <vector>

#include "tests/common/scoped_interaction.h"

// Records the messages the code under test shows for the scope of a test; `shown` outlives it.
class ScriptedScope : public ScopedInteraction<MessageRecorder> {
public:
    std::shared_ptr<std::vector<ShownMessage>> shown = dialogs->shown;
};
