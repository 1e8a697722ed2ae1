/*
 * Exercises DBSync of TDataModule_Library. The rows of tavro.tavro_session whose names begin with
 * *BDE* become the module's parameter list and choose its language, and they are deleted once
 * read. A borrowed handle leaves the database in the Borrowing state and is not closed by the
 * module. Lending again closes the forms' open queries, and a handle of another session is refused
 * after that step. The AfterConnect cases cover the connection the module opens itself from its
 * parameters, which alone gets the role, the NLS formats and the default company.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/database_error.h"
#include "engine/query.h"
#include "engine/session.h"
#include "engine/sqlite/sqlite_connection.h"
#include "host/company_context.h"
#include "host/data_module_library.h"
#include "suite/session_keys.h"
#include "suite_database.h"

namespace {

using engine::Value;

// Counts the rows that still start with the prefix; every DBSync case expects none left, since
// reading them deletes them.
int sessionRowCount(SuiteDatabase& db) {
    return static_cast<int>(
        db.rows("select name from tavro.tavro_session where name like '*BDE*%'").size());
}

struct SessionRow {
    std::string name;
    std::optional<std::string> value;  // nullopt: null
    // Stored in n_value, which orders the rows when they are read.
    double order;
};

TEST(DBSync, SessionRowsBecomeTheParameterListAndSelectTheLanguage) {
    struct Case {
        const char* name;
        std::vector<SessionRow> rows;
        std::vector<std::string> lines;
        int language;
    };
    // Each name loses every *BDE* in it, so *BDE*LANG*BDE*UAGE gives LANGUAGE, and is joined to
    // its value as NAME=VALUE, with nothing after the equals sign for a null value. The first
    // LANGUAGE line by n_value, in any letter case, sets the language. A value that is not a whole
    // number, such as 3.5 or English, or no such line at all, leaves language 1.
    const std::vector<Case> cases = {
        {"language then server",
         {{"*BDE*LANGUAGE", "3", 1}, {"*BDE*SERVER NAME", "X", 2}},
         {"LANGUAGE=3", "SERVER NAME=X"},
         3},
        {"rows come in n_value order",
         {{"*BDE*SERVER NAME", "X", 5}, {"*BDE*LANGUAGE", "2", 1}},
         {"LANGUAGE=2", "SERVER NAME=X"},
         2},
        {"lower-case name", {{"*BDE*language", "2", 1}}, {"language=2"}, 2},
        {"duplicate names: the smaller n_value wins",
         {{"*BDE*LANGUAGE", "3", 2}, {"*BDE*LANGUAGE", "2", 1}},
         {"LANGUAGE=2", "LANGUAGE=3"},
         2},
        {"null value", {{"*BDE*USER NAME", std::nullopt, 1}}, {"USER NAME="}, 1},
        {"prefix not at the start", {{"X*BDE*LANGUAGE", "3", 1}}, {}, 1},
        {"prefix in lower case is another name", {{"*bde*LANGUAGE", "3", 1}}, {}, 1},
        {"prefix twice", {{"*BDE*LANG*BDE*UAGE", "3", 1}}, {"LANGUAGE=3"}, 3},
        {"language not an integer", {{"*BDE*LANGUAGE", "3.5", 1}}, {"LANGUAGE=3.5"}, 1},
        {"language text", {{"*BDE*LANGUAGE", "English", 1}}, {"LANGUAGE=English"}, 1},
        {"language missing", {{"*BDE*DEFAULT COMPANY", "4", 1}}, {"DEFAULT COMPANY=4"}, 1},
        {"no rows", {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SuiteDatabase db;
        for (const auto& r : c.rows)
            db.addSessionRow(r.name, r.value ? Value::fromText(*r.value) : Value(), r.order);
        host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), "/nonexistent");
        dm.DBSync(db.handle());
        EXPECT_EQ(dm.database1().params().lines(), c.lines);
        EXPECT_EQ(dm.languageDispatcher().activeLanguage(), c.language);
        // The module borrows the very handle it was given rather than opening one of its own.
        EXPECT_EQ(dm.database1().state(), engine::Database::State::Borrowing);
        EXPECT_EQ(dm.database1().handle(), db.handle());
        EXPECT_EQ(sessionRowCount(db), 0);
        // A row that only holds the prefix further in is left alone.
        const auto kept = db.rows("select name from tavro.tavro_session");
        const bool keeps = c.name == std::string("prefix not at the start") ||
                           c.name == std::string("prefix in lower case is another name");
        EXPECT_EQ(kept.size(), keeps ? 1u : 0u);
    }
}

TEST(DBSync, TheTextHasEveryLineEndingInCarriageReturnLineFeed) {
    SuiteDatabase db;
    db.addSessionRow("*BDE*LANGUAGE", Value::fromText("3"), 1);
    db.addSessionRow("*BDE*SERVER NAME", Value::fromText("X"), 2);
    host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), "/nonexistent");
    // attachHandle alone, without DBSync, lets LerParametrosSessao be called on its own.
    dm.database1().attachHandle(db.handle());
    // Each line ends in CR LF, the last one too, and the read deletes the rows, so a second read
    // finds none and returns an empty text.
    EXPECT_EQ(dm.LerParametrosSessao(), "LANGUAGE=3\r\nSERVER NAME=X\r\n");
    EXPECT_EQ(dm.LerParametrosSessao(), "");  // read once: the rows are gone
}

TEST(DBSync, ASecondCallFindsNoRowsAndFallsBackToPortuguese) {
    SuiteDatabase db;
    db.addSessionRow("*BDE*LANGUAGE", Value::fromText("3"), 1);
    host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), "/nonexistent");
    dm.DBSync(db.handle());
    // Language 3 makes the Portuguese caption &Sair read E&xit.
    EXPECT_EQ(QCoreApplication::translate("TF_Print_Form5", "&Sair"), "E&xit");
    // An open query of a form loses its rows when the connection is lent again.
    engine::Query formQuery("Data_Base");
    formQuery.addSql("select user \"USER\" from dual");
    formQuery.open();
    ASSERT_TRUE(formQuery.active());
    // The first DBSync emptied the table, so this one finds no rows, clears the parameters and
    // returns to language 1, where &Sair is no longer translated.
    dm.DBSync(db.handle());
    EXPECT_FALSE(formQuery.active());
    EXPECT_TRUE(dm.database1().params().empty());
    EXPECT_EQ(dm.languageDispatcher().activeLanguage(), 1);
    EXPECT_EQ(QCoreApplication::translate("TF_Print_Form5", "&Sair"), "&Sair");
}

TEST(DBSync, AForeignHandleIsRefusedAndTheStepsBeforeStayDone) {
    SuiteDatabase db;
    db.addSessionRow("*BDE*LANGUAGE", Value::fromText("2"), 1);
    host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), "/nonexistent");
    dm.DBSync(db.handle());
    ASSERT_EQ(dm.languageDispatcher().activeLanguage(), 2);
    engine::Query formQuery("Data_Base");
    formQuery.addSql("select user \"USER\" from dual");
    formQuery.open();

    // A handle that a second session opens on the same database file, which DBSync must refuse.
    engine::Session other("Other");
    auto* foreign =
        other.open("ORACLE", engine::ParamList::fromText("SERVER NAME=" + db.path() +
                                                         "\nUSER NAME=" + SuiteDatabase::kUser +
                                                         "\nPASSWORD=" + db.password()));
    // The refusal comes after the open queries were closed and the database disconnected, but
    // before the rows are read, so the first call's parameters and language 2 stay.
    try {
        dm.DBSync(foreign);
        ADD_FAILURE() << "a handle of another session was accepted";
    } catch (const engine::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Database handle owned by a different session");
    }
    EXPECT_FALSE(formQuery.active());                                          // step 3 done
    EXPECT_EQ(dm.database1().state(), engine::Database::State::NotConnected);  // step 4 done
    EXPECT_EQ(dm.database1().params().lines(), std::vector<std::string>{"LANGUAGE=2"});
    EXPECT_EQ(dm.languageDispatcher().activeLanguage(), 2);
    other.close(foreign);
}

TEST(DBSync, AFailingReadLeavesTheHandleAttachedAndTheParametersAsTheyWere) {
    SuiteDatabase db;
    db.addSessionRow("*BDE*LANGUAGE", Value::fromText("3"), 1);
    host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), "/nonexistent");
    dm.DBSync(db.handle());
    // The session table is dropped behind the module's back so the next read of it fails.
    dynamic_cast<engine::sqlite::SqliteConnection&>(db.handle()->connection())
        .execRaw("DROP TABLE \"tavro.tavro_session\"");
    // The failing read leaves the borrowed handle in place and keeps the parameters and language 3
    // of the first call.
    EXPECT_THROW(dm.DBSync(db.handle()), engine::DatabaseError);
    EXPECT_EQ(dm.database1().state(), engine::Database::State::Borrowing);
    EXPECT_EQ(dm.database1().params().lines(), std::vector<std::string>{"LANGUAGE=3"});
    EXPECT_EQ(dm.languageDispatcher().activeLanguage(), 3);
}

TEST(DBSync, ABorrowedConnectionIsNeverClosedByTheModule) {
    SuiteDatabase db;
    {
        host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), "/nonexistent");
        dm.DBSync(db.handle());
    }
    // Once the module is destroyed, the handle still belongs to the default session and still
    // answers queries.
    EXPECT_TRUE(engine::Session::defaultSession().owns(db.handle()));
    EXPECT_EQ(db.rows("select user \"USER\" from dual").at(0).at(0).asText(), "TESTE");
}

// The component's own connection, as before any DBSync: role, formats, company.
engine::ServerState& serverStateOf(host::TDataModule_Library& dm) {
    // The module's own connection is a SqliteConnection whose server state keeps what the set-up
    // stored, such as the role and the date format.
    return dynamic_cast<engine::sqlite::SqliteConnection&>(dm.database1().connection()).state();
}

TEST(AfterConnect, AnOwnConnectionGetsRoleFormatsAndTheDefaultCompany) {
    struct Case {
        std::optional<std::string> defaultCompany;
        int company;
    };
    // DEFAULT COMPANY sets the company only when it is a number: missing, abc and the empty text
    // all leave company 1, while 7 gives 7.
    const Case cases[] = {{std::nullopt, 1}, {"7", 7}, {"abc", 1}, {"", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultCompany ? *c.defaultCompany : "<missing>");
        SuiteDatabase db;
        host::TDataModule_Library dm(
            host::DeploymentSettings::fromText(db.moduleSettingsText(db.rolePassword())),
            "/nonexistent");
        // The parameters come from the same settings text with an empty role password, plus
        // DEFAULT COMPANY when the case has one.
        auto params = engine::ParamList::fromText(db.moduleSettingsText(""));
        if (c.defaultCompany) params.add("DEFAULT COMPANY", *c.defaultCompany);
        dm.database1().setParams(params);
        EXPECT_EQ(host::EmpresaAtual(), c.company);  // connects by itself
        EXPECT_EQ(dm.database1().state(), engine::Database::State::ConnectedByItself);
        auto& state = serverStateOf(dm);
        ASSERT_NE(state.get<std::string>(suite::SessionKeys::kRole), nullptr);
        EXPECT_EQ(*state.get<std::string>(suite::SessionKeys::kRole), "TAVRO_USER");
        ASSERT_NE(state.get<std::string>(suite::SessionKeys::kNlsDateFormat), nullptr);
    }
}

TEST(AfterConnect, AWrongRolePasswordEndsTheSetUpWithoutNamingThePassword) {
    SuiteDatabase db;
    const std::string wrong = "Wr0ngRolePassword";
    host::TDataModule_Library dm(host::DeploymentSettings::fromText(db.moduleSettingsText(wrong)),
                                 "/nonexistent");
    try {
        host::EmpresaAtual();
        ADD_FAILURE() << "a wrong role password was accepted";
    } catch (const engine::DatabaseError& e) {
        // The error carries the server's ORA- code but never the wrong password.
        EXPECT_EQ(std::string(e.what()).find(wrong), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ORA-"), std::string::npos) << e.what();
    }
    // The connection stays, without the rest of the set-up.
    EXPECT_EQ(dm.database1().state(), engine::Database::State::ConnectedByItself);
    auto& state = serverStateOf(dm);
    // Set-up stops at the role, so no date format is stored and no company is set, which reads as
    // 0.
    EXPECT_EQ(state.get<std::string>(suite::SessionKeys::kNlsDateFormat), nullptr);
    EXPECT_EQ(host::EmpresaAtual(), 0);
}

TEST(AfterConnect, AwkwardRolePasswordsSetTheRole) {
    // Quotes, an apostrophe, an equals sign, a space, non-ASCII letters and a pair of double
    // quotes must all reach the server as the role password and still set the role.
    for (const char* password : {"pa\"ss", "it's", "a=b", "with space", "ação-Ü", "\"\""}) {
        SCOPED_TRACE(password);
        SuiteDatabase db;
        // Keeps the user password and makes the case's text the role password.
        db.setPasswords(db.password(), password);
        host::TDataModule_Library dm(
            host::DeploymentSettings::fromText(db.moduleSettingsText(password)), "/nonexistent");
        EXPECT_EQ(host::EmpresaAtual(), 1);  // connects by itself and sets itself up
        auto& state = serverStateOf(dm);
        ASSERT_NE(state.get<std::string>(suite::SessionKeys::kRole), nullptr);
        EXPECT_EQ(*state.get<std::string>(suite::SessionKeys::kRole), "TAVRO_USER");
    }
}

TEST(AfterConnect, ABorrowedConnectionIsNotSetUp) {
    SuiteDatabase db;
    host::TDataModule_Library dm(
        host::DeploymentSettings::fromText(db.moduleSettingsText(db.rolePassword())),
        "/nonexistent");
    dm.DBSync(db.handle());
    EXPECT_EQ(host::EmpresaAtual(), 0);  // the host set no company
    auto& state =
        dynamic_cast<engine::sqlite::SqliteConnection&>(db.handle()->connection()).state();
    // Nothing was set up on the borrowed connection: its server state holds no role.
    EXPECT_EQ(state.get<std::string>(suite::SessionKeys::kRole), nullptr);
}

TEST(DBSync, ANullHandleReadsTheRowsOverAConnectionOfItsOwn) {
    SuiteDatabase db;
    db.addSessionRow("*BDE*LANGUAGE", Value::fromText("3"), 1);
    host::TDataModule_Library dm(
        host::DeploymentSettings::fromText(db.moduleSettingsText(db.rolePassword())),
        "/nonexistent");
    // With no handle, the module connects from its settings to read the rows and then disconnects,
    // so the language changes while the state is NotConnected.
    dm.DBSync(nullptr);
    EXPECT_EQ(dm.languageDispatcher().activeLanguage(), 3);
    EXPECT_EQ(dm.database1().state(), engine::Database::State::NotConnected);
    EXPECT_EQ(sessionRowCount(db), 0);
}

TEST(DBSync, TheControlTextsFileStillWinsOverQtsCatalogueOfTheNewLanguage) {
    QTemporaryDir dir;
    {
        // The control-texts file sits in the directory given to the module; its Spanish section
        // names one QLineEdit text.
        QFile ini(QDir(dir.path()).filePath("traducaodevexpress.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Portuguese]\n[Spanish]\nQLineEdit::Select All=Todo (archivo)\n");
    }
    SuiteDatabase db;
    db.addSessionRow("*BDE*LANGUAGE", Value::fromText("2"), 1);
    host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), dir.path().toStdString());
    ASSERT_TRUE(dm.localizer().active());
    dm.DBSync(db.handle());
    ASSERT_EQ(dm.languageDispatcher().activeLanguage(), 2);
    // The file's entry wins over Qt's own Spanish text for the same source.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), "Todo (archivo)");
    // What the file does not name comes from Qt's Spanish catalogue.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), "&Pegar");
}

TEST(SetEmpresa, MakesTheCodeTheSessionsCurrentCompany) {
    SuiteDatabase db;
    host::TDataModule_Library dm(host::DeploymentSettings::fromText(""), "/nonexistent");
    dm.DBSync(db.handle());
    // SetEmpresa is static and works on the connection the module borrowed.
    host::TDataModule_Library::SetEmpresa(12);
    EXPECT_EQ(host::EmpresaAtual(), 12);
}

}  // namespace
