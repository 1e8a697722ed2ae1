// The host program's parts: its connection with the login beside the database, the session rows
// it writes, and the module it loads, whose failures come back as messages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <filesystem>
#include <fstream>

#include "apps/ctb-host/module_library.h"
#include "apps/ctb-host/suite_connection.h"
#include "engine/session.h"
#include "suite_database.h"

namespace {

// ModuleLibrary::load takes the folder that holds the module, not the module file, so the folder
// is derived from the path the build supplies.
QString moduleDir() { return QFileInfo(QStringLiteral(CTB_MODULE_PATH)).absolutePath(); }

TEST(HostProgram, LogsInWritesTheRowsAndLendsTheConnection) {
    SuiteDatabase db;
    // settingsPathFor places the settings file beside the database; the lines written below use
    // the key=value form that readLogin parses.
    const std::string settings = SuiteConnection::settingsPathFor(db.path());
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the permissions change and before readLogin reads the file.
        std::ofstream(settings) << "USER NAME=" << SuiteDatabase::kUser
                                << "\nPASSWORD=" << db.password()
                                << "\nROLE PASSWORD=" << db.rolePassword()
                                << "\nDEFAULT COMPANY=1\n";
    }
    // Owner read and write only: readLogin refuses a settings file that anyone else can read.
    std::filesystem::permissions(
        settings, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    db.addCompany(1, "Empresa Um");
    SuiteConnection::Login login;
    ASSERT_EQ(SuiteConnection::readLogin(settings, login), QString());
    SuiteConnection connection;
    ASSERT_EQ(connection.open(db.path(), login), QString());
    // Company 1 from the DEFAULT COMPANY line is what the database package reports once the
    // connection is open.
    EXPECT_EQ(connection.scalar("select tavro.pkg_tavro.get_empresa e from dual"), "1");

    // writeSessionRows(3) stores language 3 under the *BDE*LANGUAGE name, which the next query
    // reads back.
    ASSERT_EQ(connection.writeSessionRows(3), QString());
    EXPECT_EQ(connection.scalar("select c_value from tavro.tavro_session "
                                "where name = :n",
                                "n", "*BDE*LANGUAGE"),
              "3");
    // The password never goes into the session table.
    EXPECT_EQ(connection.scalar("select count(*) n from tavro.tavro_session "
                                "where c_value = :p",
                                "p", db.password().c_str()),
              "0");

    ModuleLibrary module;
    ASSERT_EQ(module.load(moduleDir()), QString());
    // Handing the connection to the module switches the module's texts to English and leaves the
    // session table with no rows.
    EXPECT_EQ(module.dbSync(connection.handle()), QString());
    EXPECT_EQ(QCoreApplication::translate("TF_Print_Form5", "&Sair"), "E&xit");
    EXPECT_EQ(connection.scalar("select count(*) n from tavro.tavro_session"), "0");

    // A failure inside an entry point comes back as a message.
    int notAHandle = 0;
    // A pointer that is not a connection handle makes the entry point fail, and the wrapper
    // returns the module's message instead of letting the failure escape.
    EXPECT_EQ(module.dbSync(&notAHandle), "Database handle owned by a different session");

    // Unloading also drops the module's translations, so the last check sees the source text
    // again.
    module.unload();
    module.unload();  // harmless
    EXPECT_FALSE(module.loaded());
    EXPECT_EQ(module.dbSync(connection.handle()),
              QString::fromUtf8("O módulo de relatórios não está carregado."));
    EXPECT_EQ(QCoreApplication::translate("TF_Print_Form5", "&Sair"), "&Sair");
}

// A failed open is reported as text and leaves the connection without a handle.
TEST(HostProgram, AWrongLoginOrRolePasswordIsReportedNotFatal) {
    SuiteDatabase db;
    // The password is wrong and no role password is given, so the login itself fails.
    SuiteConnection::Login login{SuiteDatabase::kUser, "wrong-password", std::nullopt, "1"};
    SuiteConnection connection;
    // ORA-01017 is the server's invalid user name or password error.
    EXPECT_NE(connection.open(db.path(), login).indexOf("ORA-01017"), -1);
    EXPECT_EQ(connection.handle(), nullptr);

    login.password = db.password();
    login.rolePassword = "wrong-role-password";
    const QString error = connection.open(db.path(), login);
    EXPECT_FALSE(error.isEmpty());
    // The error text must not repeat the wrong role password.
    EXPECT_EQ(error.indexOf("wrong-role-password"), -1);
    EXPECT_EQ(connection.handle(), nullptr);

    SuiteConnection::Login missing;
    // A settings file that does not exist gives a message rather than an exception.
    EXPECT_FALSE(SuiteConnection::readLogin(db.path() + ".nothing", missing).isEmpty());
}

// Passwords with the characters that quoting, settings lines and encodings trip over, from the
// settings file beside the database to the login and the role.
TEST(HostProgram, AwkwardPasswordsLogInAndSetTheRole) {
    // Each password holds a double quote, an apostrophe, an equals sign, a space, non-ASCII
    // letters, or only quotes; each gets a fresh database.
    const char* const passwords[] = {"pa\"ss", "it's", "a=b", "with space", "ação-Ü", "\"\""};
    for (const char* password : passwords) {
        SCOPED_TRACE(password);
        SuiteDatabase db;
        // The login password gets a suffix so that the login and role passwords differ and a
        // mix-up between them would fail the open.
        db.setPasswords(std::string(password) + "-login", password);
        const std::string settings = SuiteConnection::settingsPathFor(db.path());
        std::ofstream(settings) << "USER NAME=" << SuiteDatabase::kUser
                                << "\nPASSWORD=" << db.password()
                                << "\nROLE PASSWORD=" << db.rolePassword() << "\n";
        std::filesystem::permissions(
            settings, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        SuiteConnection::Login login;
        ASSERT_EQ(SuiteConnection::readLogin(settings, login), QString());
        // readLogin must return the value exactly as written, quotes and any equals sign inside it
        // included.
        EXPECT_EQ(login.rolePassword, db.rolePassword());
        SuiteConnection connection;
        EXPECT_EQ(connection.open(db.path(), login), QString());
    }
}

TEST(HostProgram, SettingsThatOthersCanReadAreRefusedNamingTheFile) {
    SuiteDatabase db;
    const std::string settings = SuiteConnection::settingsPathFor(db.path());
    std::ofstream(settings) << "USER NAME=" << SuiteDatabase::kUser
                            << "\nPASSWORD=" << db.password() << "\n";
    // group_read alone is enough for the file to be refused.
    std::filesystem::permissions(settings, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_write |
                                               std::filesystem::perms::group_read);
    // in every language of the host, naming the file and what to do
    for (int language : {1, 2, 3}) {
        SuiteConnection::Login login;
        // The third argument picks the message language; every language must name the file in a
        // ready chmod 600 command and leave the password unread.
        const QString refused = SuiteConnection::readLogin(settings, login, language);
        EXPECT_TRUE(refused.contains(QString::fromStdString("chmod 600 " + settings)))
            << language << ": " << refused.toStdString();
        EXPECT_TRUE(login.password.empty());
    }
}

}  // namespace
