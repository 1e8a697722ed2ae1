#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"

// Records every message the code under test shows and answers with a fixed button.
class ScriptedInteraction : public base::SilentInteraction {
public:
    struct Shown {
        MessageKind kind;
        QString title;
        QString text;
        int buttons;
    };

    Button message(QWidget*, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        shown->push_back({kind, title, text, buttons});
        return Button::Ok;
    }

    std::shared_ptr<std::vector<Shown>> shown = std::make_shared<std::vector<Shown>>();
};

// Installs a scripted interaction for the scope of a test.
class ScriptedScope {
public:
    ScriptedScope() {
        auto s = std::make_unique<ScriptedInteraction>();
        shown = s->shown;
        previous_ = base::UserInteraction::install(std::move(s));
    }
    ~ScriptedScope() { base::UserInteraction::install(std::move(previous_)); }
    std::shared_ptr<std::vector<ScriptedInteraction::Shown>> shown;

private:
    std::unique_ptr<base::UserInteraction> previous_;
};
