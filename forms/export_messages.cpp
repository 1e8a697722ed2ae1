/*
 * Shows the export screens' overwrite question and success notice through
 * UserInteraction::current(), so both go through whatever interaction object is current rather
 * than opening a message box directly.
 */
#include "forms/export_messages.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "base/user_interaction.h"

namespace forms {

using base::UserInteraction;

bool ExportMessages::confirmOverwrite(QWidget* parent, const QString& path) {
    // When no file exists at the path, no question is asked and the export goes on.
    if (!QFileInfo::exists(path)) return true;
    const auto answer = UserInteraction::current().message(
        parent, UserInteraction::MessageKind::Warning,
        QCoreApplication::translate("MessageDialog", "Warning"),
        QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"),
        int(UserInteraction::Button::Yes) | int(UserInteraction::Button::No));
    // Any answer other than Yes returns false and the caller stops.
    return answer == UserInteraction::Button::Yes;
}

void ExportMessages::exported(QWidget* parent) {
    UserInteraction::current().message(parent, UserInteraction::MessageKind::Information,
                                       QCoreApplication::translate("MessageDialog", "Information"),
                                       QStringLiteral("Relatório exportado com sucesso"),
                                       int(UserInteraction::Button::Ok));
}

}  // namespace forms
