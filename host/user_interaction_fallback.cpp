// The real dialogs behind report::UserInteraction, compiled into the module only while the report
// part (which owns them) is not built in.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>

#include "report/user_interaction.h"

namespace report {
namespace {

class QtUserInteraction : public UserInteraction {
public:
    Button message(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                   int buttons) override {
        QMessageBox box(parent);
        box.setWindowTitle(title);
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
                break;
        }
        QMessageBox::StandardButtons sb;
        if (buttons & static_cast<int>(Button::Ok)) sb |= QMessageBox::Ok;
        if (buttons & static_cast<int>(Button::Cancel)) sb |= QMessageBox::Cancel;
        if (buttons & static_cast<int>(Button::Yes)) sb |= QMessageBox::Yes;
        if (buttons & static_cast<int>(Button::No)) sb |= QMessageBox::No;
        if (!sb) sb = QMessageBox::Ok;
        box.setStandardButtons(sb);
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
        dialog.setMinMax(minPage, maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, allowPrintToFile);
        return dialog.exec() == QDialog::Accepted;
    }
    void beep() override { QApplication::beep(); }
    bool launch(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

std::unique_ptr<UserInteraction>& installed() {
    static std::unique_ptr<UserInteraction> current;
    return current;
}

}  // namespace

UserInteraction& UserInteraction::current() {
    auto& c = installed();
    if (!c) c = std::make_unique<QtUserInteraction>();
    return *c;
}

std::unique_ptr<UserInteraction> UserInteraction::install(
    std::unique_ptr<UserInteraction> replacement) {
    auto previous = std::move(installed());
    installed() = std::move(replacement);
    return previous;
}

}  // namespace report
