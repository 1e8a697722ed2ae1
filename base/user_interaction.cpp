/*
 * Provides RealInteraction, which maps each UserInteraction request onto a Qt dialog or call, and
 * a function-local static slot holding the implementation in force, which starts as a
 * RealInteraction on first use. current() hands out a reference to the slot's object, and
 * install() swaps in a replacement, using a fresh RealInteraction for null, and returns the
 * previous object to the caller. A reference taken from current() before install() therefore
 * refers to the returned object, which lives only as long as the caller keeps it.
 */
#include "base/user_interaction.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

namespace base {

namespace {

class RealInteraction : public UserInteraction {
public:
    Button message(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        QMessageBox box(parent);
        // Plain has an empty caption, so a Plain message with an empty title gets an empty window
        // title.
        box.setWindowTitle(title.isEmpty() ? caption(kind) : title);
        box.setText(text);
        switch (kind) {
            case MessageKind::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case MessageKind::Warning:
                box.setIcon(QMessageBox::Warning);
                break;
            case MessageKind::Error:
                box.setIcon(QMessageBox::Critical);
                break;
            case MessageKind::Question:
                box.setIcon(QMessageBox::Question);
                break;
            case MessageKind::Plain:
                box.setIcon(QMessageBox::NoIcon);
                break;
        }
        QMessageBox::StandardButtons std;
        if (buttons & int(Button::Ok)) std |= QMessageBox::Ok;
        if (buttons & int(Button::Cancel)) std |= QMessageBox::Cancel;
        if (buttons & int(Button::Yes)) std |= QMessageBox::Yes;
        if (buttons & int(Button::No)) std |= QMessageBox::No;
        // With no recognised bits, for example 0, the box still offers Ok so it can be dismissed.
        if (std == QMessageBox::NoButton) std = QMessageBox::Ok;
        box.setStandardButtons(std);
        // exec() returns the standard button pressed; any other result maps to None.
        switch (box.exec()) {
            case QMessageBox::Ok:
                return Button::Ok;
            case QMessageBox::Cancel:
                return Button::Cancel;
            case QMessageBox::Yes:
                return Button::Yes;
            case QMessageBox::No:
                return Button::No;
            default:
                return Button::None;
        }
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, title, suggested, filter);
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& directory,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, directory, filter);
    }

    bool printDialog(QWidget* parent, QPrinter& printer, int minPage, int maxPage,
                     bool allowPrintToFile) override {
        QPrintDialog dialog(&printer, parent);
        // The page range is limited to minPage..maxPage, and PrintPageRange lets the user pick a
        // range inside it.
        dialog.setMinMax(minPage, maxPage);
        QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
        options |= QAbstractPrintDialog::PrintPageRange;
        // setFlag sets or clears print-to-file according to the argument, overriding whatever the
        // dialog's options had.
        options.setFlag(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
        dialog.setOptions(options);
        return dialog.exec() == QDialog::Accepted;
    }

    void beep() override { QApplication::beep(); }

    bool launch(const QString& program, const QStringList& arguments) override {
        // The program and its arguments go as a list and the call does not wait for the program;
        // false when it could not be started.
        return QProcess::startDetached(program, arguments);
    }
};

std::unique_ptr<UserInteraction>& slot() {
    static std::unique_ptr<UserInteraction> installed = std::make_unique<RealInteraction>();
    return installed;
}

}  // namespace

QString UserInteraction::caption(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            // Each caption goes through the "MessageDialog" translation context, so the installed
            // translations supply the module's language.
            return QCoreApplication::translate("MessageDialog", "Information");
        case MessageKind::Warning:
            return QCoreApplication::translate("MessageDialog", "Warning");
        case MessageKind::Error:
            return QCoreApplication::translate("MessageDialog", "Error");
        case MessageKind::Question:
            return QCoreApplication::translate("MessageDialog", "Confirm");
        case MessageKind::Plain:
            break;
    }
    return {};
}

UserInteraction& UserInteraction::current() { return *slot(); }

std::unique_ptr<UserInteraction> UserInteraction::install(
    std::unique_ptr<UserInteraction> replacement) {
    // A null replacement puts a new RealInteraction in force.
    if (!replacement) replacement = std::make_unique<RealInteraction>();
    // After the swap, replacement holds the previous implementation, which is returned.
    std::swap(slot(), replacement);
    return replacement;
}

}  // namespace base
