#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QPrinter;
class QWidget;

namespace base {

// Every interaction with the user that a test must be able to script goes through here: message
// boxes, file dialogs, the print dialog, the beep and launching other programs. Production shows
// the real dialogs; tests install their own implementation and read what was asked.
class UserInteraction {
public:
    enum class MessageKind { Information, Warning, Error, Question, Plain };
    enum class Button { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };

    virtual ~UserInteraction() = default;

    // The caption of a standard message dialog of `kind` in the module's language ("Warning",
    // "Error", "Information", "Confirm"; empty for Plain).
    static QString caption(MessageKind kind);

    // Shows a message; `buttons` is an OR of Button values. Returns the button pressed. An empty
    // `title` takes the standard caption of `kind`.
    virtual Button message(QWidget* parent, MessageKind kind, const QString& title,
                           const QString& text, int buttons) = 0;
    // Empty when cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& directory,
                                 const QString& filter) = 0;
    // The print dialog; false when cancelled. `allowPrintToFile` offers printing into a file.
    virtual bool printDialog(QWidget* parent, QPrinter& printer, int minPage, int maxPage,
                             bool allowPrintToFile) = 0;
    virtual void beep() = 0;
    // Starts a program with an argument list (never through a shell); false when it could not.
    virtual bool launch(const QString& program, const QStringList& arguments) = 0;

    // The implementation in force (the real dialogs unless a test installed another).
    static UserInteraction& current();
    // Installs `replacement` (null restores the real dialogs); returns the previous one.
    static std::unique_ptr<UserInteraction> install(std::unique_ptr<UserInteraction> replacement);
};

}  // namespace base
