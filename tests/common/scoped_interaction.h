#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"

// A message box as the code under test asked for it.
struct ShownMessage {
    base::UserInteraction::MessageKind kind;
    QString title;
    QString text;
    int buttons;
};

inline QStringList textsOf(const std::vector<ShownMessage>& shown) {
    QStringList out;
    for (const ShownMessage& s : shown) out << s.text;
    return out;
}

// Records every message the code under test shows and answers OK; `shown` may outlive it.
class MessageRecorder : public base::SilentInteraction {
public:
    Button message(QWidget*, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        shown->push_back({kind, title, text, buttons});
        return Button::Ok;
    }

    std::shared_ptr<std::vector<ShownMessage>> shown =
        std::make_shared<std::vector<ShownMessage>>();
};

// Installs a `Double` as the dialog seam for the scope of a test and puts the one in force
// before it back afterwards. `dialogs` is the double while it is installed.
template <class Double>
class ScopedInteraction {
public:
    ScopedInteraction() {
        auto d = std::make_unique<Double>();
        dialogs = d.get();
        previous_ = base::UserInteraction::install(std::move(d));
    }
    ~ScopedInteraction() { base::UserInteraction::install(std::move(previous_)); }
    ScopedInteraction(const ScopedInteraction&) = delete;
    ScopedInteraction& operator=(const ScopedInteraction&) = delete;

    Double* dialogs;

private:
    std::unique_ptr<base::UserInteraction> previous_;
};
