// ctb-host: the suite's main program for the report module. Opens a suite database with the login
// kept beside it, writes the module's session rows, loads libctbreports.so, lends it the
// connection and offers the two statements; or renders them without a window (render).
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <iostream>

#include "batch_render_command.h"
#include "host_options.h"
#include "host_startup.h"
#include "host_text.h"
#include "host_window.h"

namespace {

// A start-up failure: on standard error, and in a message box when someone can see one.
int fail(const QString& message) {
    std::cerr << "ctb-host: " << message.toStdString() << '\n';
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("ctb-host"), message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // The command line first: help and its errors need no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const HostOptions options = HostOptions::parse(arguments);
    switch (options.action) {
        case HostOptions::Action::Help:
            std::cout << options.text.toStdString() << std::flush;
            return std::cout ? 0 : 1;
        case HostOptions::Action::Refuse:
            std::cerr << "ctb-host: " << options.text.toStdString();
            return 1;
        case HostOptions::Action::Render:
            // Batch rendering shows no window: no display is needed.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            break;
        case HostOptions::Action::Window:
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                qEnvironmentVariableIsEmpty("DISPLAY") &&
                qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
                std::cerr << "ctb-host: "
                          << host_text::kNoDisplay.in(options.language).toStdString() << '\n';
                return 1;
            }
            break;
    }
    QApplication::setApplicationName(QStringLiteral("ctbreports"));
    QApplication app(argc, argv);
    if (options.action == HostOptions::Action::Render)
        return BatchRenderCommand::run(options.render);

    const int language = options.language;
    HostStartup startup(language);
    QString database = options.database;
    if (database.isEmpty()) {
        QString error;
        database = startup.demoDatabase(error);
        if (database.isEmpty()) return fail(error);
    }
    if (QString error = startup.open(database, true); !error.isEmpty()) return fail(error);

    HostWindow window(startup.connection(), startup.module(), language);
    if (QString error = window.attach(language); !error.isEmpty())
        fail(QStringLiteral("DBSync: %1").arg(error));
    window.show();
    const int rc = app.exec();
    startup.module().unload();
    startup.connection().close();
    return rc;
}
