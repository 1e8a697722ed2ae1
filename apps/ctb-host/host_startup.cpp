/*
 * Prepares a database session for both the window and batch rendering. demoDatabase finds or
 * builds the demo database in the user's data folder, with progress on standard error. open checks
 * the file, reads the login beside it, exports the module's settings variables and connects. It
 * optionally checks the default company, then loads the module. Each step returns a message in the
 * session's language and stops at the first failure, so the module is loaded only once the
 * connection is open.
 */
#include "host_startup.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>
#include <iostream>

#include "demo/demo_database.h"
#include "demo/progress_line.h"
#include "host_text.h"

QString HostStartup::demoDatabase(QString& error) {
    using namespace host_text;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString path = dir + QStringLiteral("/demo.db");
    const std::string file = QFile::encodeName(path).toStdString();
    // The folder must exist before the database file inside it can be built.
    if (!QDir().mkpath(dir)) {
        error = kDataFolder.in(language_).arg(dir);
        return {};
    }
    try {
        demo::ProgressLine line(std::cerr, "ctb-host: " + kDemoProgress.in(language_).toStdString(),
                                isatty(STDERR_FILENO));
        demo::ensureDemoDatabase(
            file, 1, 20240131,
            [&](demo::DemoFiles found) {
                const HostText& what =
                    found == demo::DemoFiles::Incomplete ? kRebuildingDemo : kCreatingDemo;
                std::cerr << "ctb-host: " << what.in(language_).arg(path).toStdString() << '\n';
            },
            [&line](double f) { line.update(f); });
        line.finish();
    } catch (const std::exception& e) {
        error = kDemoFailed.in(language_).arg(QString::fromUtf8(e.what()));
        return {};
    }
    return path;
}

QString HostStartup::open(const QString& database, bool checkDefaultCompany) {
    using namespace host_text;
    if (!QFileInfo::exists(database)) return kDatabaseNotFound.in(language_).arg(database);
    const std::string databasePath =
        QFile::encodeName(QFileInfo(database).absoluteFilePath()).toStdString();
    const std::string settingsPath = SuiteConnection::settingsPathFor(databasePath);
    SuiteConnection::Login login;
    if (QString error = SuiteConnection::readLogin(settingsPath, login, language_);
        !error.isEmpty())
        return error;
    // The module's own settings, should it ever connect by itself: the same database and login.
    setenv("CTB_MODULE_SETTINGS", settingsPath.c_str(), 0);
    setenv("CTB_SERVER_NAME", databasePath.c_str(), 0);
    if (QString error = connection_.open(databasePath, login, language_); !error.isEmpty())
        return kOpenFailed.in(language_).arg(database, error);
    if (checkDefaultCompany && !connection_.defaultCompanyIsUsers()) {
        // The connection is closed before refusing, so a refused default company does not leave a
        // session open.
        connection_.close();
        return kNotUsersCompany.in(language_).arg(QString::fromStdString(login.defaultCompany),
                                                  QString::fromStdString(login.user),
                                                  QString::fromStdString(settingsPath));
    }
    if (QString error = module_.load(QCoreApplication::applicationDirPath()); !error.isEmpty())
        return kLoadFailed.in(language_).arg(error);
    return {};
}
