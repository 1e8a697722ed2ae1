#pragma once

#include <QString>

#include "module_library.h"
#include "suite_connection.h"

// What both ways of running the host do before they show or render anything: find the
// database (the demo one by default), log in with the settings file beside it, set up the
// session, load the module. Messages in the session's language, for the user.
class HostStartup {
public:
    explicit HostStartup(int language) : language_(language) { module_.setLanguage(language); }

    // The demo database in the user's data folder, created on first use (its progress on
    // standard error) and created again when an interrupted creation left it incomplete. Empty,
    // with `error` set, when it cannot be had.
    QString demoDatabase(QString& error);

    // Logs in to `database` with the settings file beside it and sets the session up; with
    // `checkDefaultCompany`, refuses a DEFAULT COMPANY that is not one of the user's companies.
    // Then loads the module from beside the program. Empty on success, else the message.
    QString open(const QString& database, bool checkDefaultCompany);

    SuiteConnection& connection() { return connection_; }
    ModuleLibrary& module() { return module_; }
    int language() const { return language_; }

private:
    int language_;
    SuiteConnection connection_;
    ModuleLibrary module_;  // released before the connection it borrowed
};
