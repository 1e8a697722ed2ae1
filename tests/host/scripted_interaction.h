#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"
#include "tests/common/scoped_interaction.h"

// Records every message the code under test shows and answers with a fixed button.
class ScriptedInteraction : public base::SilentInteraction {
public:
    using Shown = ShownMessage;

    Button message(QWidget*, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        shown->push_back({kind, title, text, buttons});
        return Button::Ok;
    }

    std::shared_ptr<std::vector<Shown>> shown = std::make_shared<std::vector<Shown>>();
};

// Installs a scripted interaction for the scope of a test; `shown` outlives it.
class ScriptedScope : public ScopedInteraction<ScriptedInteraction> {
public:
    std::shared_ptr<std::vector<ShownMessage>> shown = dialogs->shown;
};
