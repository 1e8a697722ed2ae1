#pragma once

#include <QString>
#include <QStringList>

#include "batch_render_command.h"

// ctb-host's command line, read before anything needs a display: the window on a database (or
// the demo one), batch rendering, or a help text; every error names what is wrong. The help and
// the errors speak the language the line asks for (--language), Portuguese by default.
class HostOptions {
public:
    enum class Action { Window, Render, Help, Refuse };

    Action action = Action::Window;
    int language = 1;
    QString database;                    // Window: empty for the demo database
    BatchRenderCommand::Options render;  // Render
    QString text;                        // Help: the help; Refuse: the error and the usage

    // `arguments` without the program's name.
    static HostOptions parse(const QStringList& arguments);
};
