// ctb-host: the suite's main program for the report module. Opens a suite database with the login
// kept beside it, writes the module's session rows, loads libctbreports.so, lends it the
// connection and offers the two statements.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>

#include "batch_render_command.h"
#include "demo/demo_database.h"
#include "host_window.h"
#include "module_library.h"
#include "suite_connection.h"

namespace {

// Reports the message on standard error and in a message box, and gives exit status 1.
int fail(const QString& message) {
    std::cerr << "ctb-host: " << message.toStdString() << '\n';
    QMessageBox::critical(nullptr, QStringLiteral("ctb-host"), message);
    return 1;
}

// The demo database in the user's data folder, created on first use.
QString demoDatabase(QString& error) {
    // An existing demo.db is returned as it is; only a missing one is created, after its folder.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString path = dir + QStringLiteral("/demo.db");
    if (QFileInfo::exists(path)) return path;
    if (!QDir().mkpath(dir)) {
        error = QString::fromUtf8("Não foi possível criar a pasta de dados %1").arg(dir);
        return {};
    }
    std::cerr << "ctb-host: creating the demo database " << path.toStdString() << '\n';
    try {
        // Built at scale 1; any exception from it becomes the error text and an empty path.
        demo::createDemoDatabase(QFile::encodeName(path).toStdString(), 1, 20240131);
    } catch (const std::exception& e) {
        error = QString::fromUtf8("Não foi possível criar o banco de demonstração: %1")
                    .arg(QString::fromUtf8(e.what()));
        return {};
    }
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    // Batch rendering shows no window: no display is needed.
    const bool render = argc > 1 && std::strcmp(argv[1], "render") == 0;
    if (render && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (render) {
        QApplication::setApplicationName(QStringLiteral("ctbreports"));
        // mid(2) drops the program name and "render"; the rest goes to the batch command, whose
        // status becomes the exit status.
        return BatchRenderCommand::main(QApplication::arguments().mid(2));
    }
    QApplication::setApplicationName(QStringLiteral("ctbreports"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The suite's host program for the report module"));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("database"),
        QStringLiteral("Suite database file (default: the demo database in the data folder)"));
    QCommandLineOption languageOption(QStringLiteral("language"),
                                      QStringLiteral("1 Portuguese, 2 Spanish, 3 English"),
                                      QStringLiteral("n"), QStringLiteral("1"));
    parser.addOption(languageOption);
    parser.process(app);

    bool ok = false;
    int language = parser.value(languageOption).toInt(&ok);
    // A non-number or a value outside 1 to 3 falls back to 1, so --language 5 runs in language 1.
    if (!ok || language < 1 || language > 3) language = 1;

    QString database;
    // A named database must exist; without one, the demo database is used or created.
    if (!parser.positionalArguments().isEmpty()) {
        database = parser.positionalArguments().first();
        if (!QFileInfo::exists(database))
            return fail(QString::fromUtf8("Banco de dados não encontrado: %1").arg(database));
    } else {
        QString error;
        database = demoDatabase(error);
        if (database.isEmpty()) return fail(error);
    }
    // Made absolute, so the settings path and the session's SERVER NAME do not depend on the
    // working folder; encodeName converts it to the file system's bytes.
    database = QFileInfo(database).absoluteFilePath();
    const std::string databasePath = QFile::encodeName(database).toStdString();
    const std::string settingsPath = SuiteConnection::settingsPathFor(databasePath);

    SuiteConnection::Login login;
    // The login is read with language-1 messages, and any settings problem ends the program before
    // connecting.
    if (QString error = SuiteConnection::readLogin(settingsPath, login); !error.isEmpty())
        return fail(error);
    // The module's own settings, should it ever connect by itself: the same database and login.
    setenv("CTB_MODULE_SETTINGS", settingsPath.c_str(), 0);
    // With the overwrite flag at 0, values already in the environment win.
    setenv("CTB_SERVER_NAME", databasePath.c_str(), 0);

    SuiteConnection connection;
    if (QString error = connection.open(databasePath, login); !error.isEmpty())
        return fail(QString::fromUtf8("Não foi possível abrir %1:\n%2").arg(database, error));

    ModuleLibrary module;
    if (QString error = module.load(QCoreApplication::applicationDirPath()); !error.isEmpty())
        return fail(
            QString::fromUtf8("Não foi possível carregar o módulo de relatórios: %1").arg(error));

    HostWindow window(connection, module, language);
    // An attach failure is shown but is not fatal: the window still opens, and changing language
    // attaches again.
    if (QString error = window.attach(language); !error.isEmpty())
        QMessageBox::critical(&window, window.windowTitle(),
                              QStringLiteral("DBSync: %1").arg(error));
    window.show();
    const int rc = app.exec();
    // These repeat what closeEvent already did; both return at once when nothing is left.
    module.unload();
    connection.close();
    return rc;
}
