#pragma once

#include "base/user_interaction.h"

namespace base {

// The answers of a run with nobody at the screen: no to a question, cancel where offered, else
// ok; file and print dialogs cancelled; no beep; no program started. Batch runs use it as is;
// test doubles derive from it and override only what they record or script.
class SilentInteraction : public UserInteraction {
public:
    Button message(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& directory,
                         const QString& filter) override;
    bool printDialog(QWidget* parent, QPrinter& printer, int minPage, int maxPage,
                     bool allowPrintToFile) override;
    void beep() override;
    bool launch(const QString& program, const QStringList& arguments) override;
};

}  // namespace base
