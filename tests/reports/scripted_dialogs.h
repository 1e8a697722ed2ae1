#pragma once

#include <QPrinter>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"
#include "tests/common/scoped_interaction.h"

// The dialog seam of the reports' tests: records every message and print dialog; the print
// dialog prints into `printFile` when one is set, else it is cancelled.
class ScriptedDialogs : public base::SilentInteraction {
public:
    using Message = ShownMessage;
    std::vector<Message> messages;
    int printDialogs = 0;
    bool lastAllowPrintToFile = false;
    QString printFile;

    Button message(QWidget*, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        messages.push_back({kind, title, text, buttons});
        return Button::Ok;
    }
    bool printDialog(QWidget*, QPrinter& printer, int, int, bool allowPrintToFile) override {
        ++printDialogs;
        lastAllowPrintToFile = allowPrintToFile;
        if (printFile.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
        return true;
    }

    QStringList texts() const { return textsOf(messages); }
};

using ScopedScriptedDialogs = ScopedInteraction<ScriptedDialogs>;
