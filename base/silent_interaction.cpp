/*
 * Answers every UserInteraction request without showing anything: message picks the most cautious
 * offered button, file dialogs return empty names, the print dialog and launch report failure, and
 * beep does nothing.
 */
#include "base/silent_interaction.h"

namespace base {

UserInteraction::Button SilentInteraction::message(QWidget*, MessageKind, const QString&,
                                                   const QString&, int buttons) {
    // The safe answer: nothing is confirmed and nothing goes ahead that could be declined.
    if (buttons & static_cast<int>(Button::No)) return Button::No;
    // For example, Yes|No|Cancel gives No, Ok|Cancel gives Cancel, and Ok alone or 0 gives Ok.
    if (buttons & static_cast<int>(Button::Cancel)) return Button::Cancel;
    return Button::Ok;
}

QString SilentInteraction::saveFileName(QWidget*, const QString&, const QString&, const QString&) {
    return {};
}

QString SilentInteraction::openFileName(QWidget*, const QString&, const QString&, const QString&) {
    return {};
}

bool SilentInteraction::printDialog(QWidget*, QPrinter&, int, int, bool) { return false; }

void SilentInteraction::beep() {}

bool SilentInteraction::launch(const QString&, const QStringList&) { return false; }

}  // namespace base
