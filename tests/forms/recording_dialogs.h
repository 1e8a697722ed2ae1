#pragma once

#include <QPrinter>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"
#include "tests/common/scoped_interaction.h"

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

using ScopedDialogs = ScopedInteraction<RecordingDialogs>;
