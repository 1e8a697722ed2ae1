#include "forms/spreadsheet_opener.h"

#include <QFileInfo>

#include "base/user_interaction.h"

namespace forms {

using base::UserInteraction;

void SpreadsheetOpener::open(QWidget* parent, const QString& path) {
    // An absolute path never starts with '-', so no program can take it for an option.
    const QString file = QFileInfo(path).absoluteFilePath();
    UserInteraction& ui = UserInteraction::current();
    for (const QString& program :
         {QStringLiteral("libreoffice"), QStringLiteral("soffice"), QStringLiteral("xdg-open")})
        if (ui.launch(program, {file})) return;
    ui.message(parent, UserInteraction::MessageKind::Warning, QStringLiteral(".:: Advertência ::."),
               QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                              "Verifique se algum destes softwares estão instalado!"),
               int(UserInteraction::Button::Ok));
}

}  // namespace forms
