#pragma once

#include <QPrinter>
#include <QStringList>
#include <memory>
#include <vector>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"

// The dialog seam of the reports' tests: records every message and print dialog; the print
// dialog prints into `printFile` when one is set, else it is cancelled.
class ScriptedDialogs : public base::SilentInteraction {
public:
    struct Message {
        MessageKind kind;
        QString text;
    };
    std::vector<Message> messages;
    int printDialogs = 0;
    bool lastAllowPrintToFile = false;
    QString printFile;

    Button message(QWidget*, MessageKind kind, const QString&, const QString& text, int) override {
        messages.push_back({kind, text});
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

    QStringList texts() const {
        QStringList out;
        for (const Message& m : messages) out << m.text;
        return out;
    }
};

// Installs a ScriptedDialogs for the scope of a test.
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs() {
        auto d = std::make_unique<ScriptedDialogs>();
        dialogs = d.get();
        previous_ = base::UserInteraction::install(std::move(d));
    }
    ~ScopedScriptedDialogs() { base::UserInteraction::install(std::move(previous_)); }
    ScopedScriptedDialogs(const ScopedScriptedDialogs&) = delete;
    ScopedScriptedDialogs& operator=(const ScopedScriptedDialogs&) = delete;
    ScriptedDialogs* dialogs;

private:
    std::unique_ptr<base::UserInteraction> previous_;
};
