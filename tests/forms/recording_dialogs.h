#pragma once

#include <QPrinter>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"

// The dialog seam of the tests: counts beeps and print dialogs, answers as scripted.
class RecordingDialogs : public base::SilentInteraction {
public:
    int beeps = 0;
    int printDialogs = 0;
    QStringList messages;
    Button message(QWidget*, MessageKind, const QString&, const QString& text, int) override {
        messages << text;
        return Button::Ok;
    }
    bool printDialog(QWidget*, QPrinter&, int, int, bool) override {
        ++printDialogs;
        return false;
    }
    void beep() override { ++beeps; }
};

// Installs a RecordingDialogs for the scope of a test.
class ScopedDialogs {
public:
    ScopedDialogs() {
        auto d = std::make_unique<RecordingDialogs>();
        dialogs = d.get();
        previous_ = base::UserInteraction::install(std::move(d));
    }
    ~ScopedDialogs() { base::UserInteraction::install(std::move(previous_)); }
    RecordingDialogs* dialogs;

private:
    std::unique_ptr<base::UserInteraction> previous_;
};
