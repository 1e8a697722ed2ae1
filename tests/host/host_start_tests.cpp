// ctb-host as a user starts it: its command line without a display, the settings file and the
// default company it refuses at start with a message, and one language for its window and the
// messages it shows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "apps/ctb-host/host_text.h"
#include "apps/ctb-host/host_window.h"
#include "apps/ctb-host/module_library.h"
#include "apps/ctb-host/suite_connection.h"
#include "suite_database.h"

namespace {

// A status of -1 means the process timed out or did not exit normally; out and err hold its
// standard output and standard error decoded as UTF-8.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// The host program with an argument list, without a display unless the platform is given.
Outcome runHost(const QStringList& arguments, const QString& platform = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With every display variable removed, only paths that need no display can succeed; a platform
    // such as offscreen can be put back for tests that get further.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!platform.isEmpty()) env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(CTB_HOST_BINARY), arguments);
    Outcome o;
    // Two-minute limit: on timeout the process is killed and reaped, and the default Outcome with
    // status -1 is returned.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return o;
    }
    // A crash gives -1 instead of the exit code.
    o.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

TEST(HostCommandLine, HelpAndOptionErrorsNeedNoDisplayAndSpeakTheLanguageAsked) {
    // Each case gives the exit status, a prefix that standard output must start with (or an empty
    // output when it is ""), and a text that standard error must contain. Languages 1, 2 and 3
    // answer in Portuguese, Spanish and English, and --language is honoured before or after the
    // other arguments. The last case passes every option check and fails only because there is no
    // display.
    struct Case {
        QStringList arguments;
        int status;
        const char* out;  // the start of standard output
        const char* err;  // a part of standard error
    } cases[] = {
        {{"--help"}, 0, "uso: ctb-host [BANCO] [--language N]\n", ""},
        {{"-h", "--language", "3"}, 0, "usage: ctb-host [DATABASE] [--language N]\n", ""},
        {{"--language=2", "--help"}, 0, "uso: ctb-host [BASE] [--language N]\n", ""},
        {{"render", "--help"}, 0, "uso: ctb-host render RELATÓRIO...", ""},
        {{"render", "--language", "3", "-h"}, 0, "usage: ctb-host render REPORT...", ""},
        {{"--language", "9"}, 1, "", "ctb-host: idioma inválido: 9 (1, 2 ou 3)\nuso: ctb-host"},
        {{"--language", "x", "demo.db"}, 1, "", "idioma inválido: x"},
        {{"--language"}, 1, "", "--language precisa de um valor"},
        {{"--language", "3", "--frob"}, 1, "", "unknown option: --frob\nusage: ctb-host"},
        {{"a.db", "b.db", "--language", "2"}, 1, "", "argumento de más: b.db"},
        {{"render", "CTB003", "--language", "0"}, 1, "", "idioma inválido: 0"},
        {{"render", "CTB003", "--language", "3"}, 1, "", "--db is missing\nusage: ctb-host render"},
        // Render's own option errors speak the language asked, wherever --language stands.
        {{"render", "--language", "2", "--frob"},
         1,
         "",
         "opción desconocida: --frob\nuso: ctb-host render"},
        {{"render", "CTB003", "--language=2"}, 1, "", "falta --db\nuso: ctb-host render"},
        {{"render", "CTB003", "--db", "x.db", "--company", "0", "--language", "2"},
         1,
         "",
         "código de empresa no válido: 0"},
        {{"render", "CTB003", "--date", "2024-02-30", "--language", "1"},
         1,
         "",
         "data inválida (AAAA-MM-DD): 2024-02-30"},
        {{"--language", "3"}, 1, "", "there is no display"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome o = runHost(c.arguments);
        EXPECT_EQ(o.status, c.status) << o.err.toStdString();
        // An empty expected output demands an empty output, because every string starts with "".
        if (*c.out)
            EXPECT_TRUE(o.out.startsWith(QString::fromUtf8(c.out))) << o.out.toStdString();
        else
            EXPECT_TRUE(o.out.isEmpty()) << o.out.toStdString();
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.err))) << o.err.toStdString();
    }
    // The help names every option on a line of its own.
    const Outcome help = runHost({"--help"});
    // Each option is searched with a leading newline and two spaces and a trailing space, so it
    // matches only at the start of its own line.
    for (const char* option : {"\n  --language N ", "\n  -h, --help "})
        EXPECT_TRUE(help.out.contains(QString::fromLatin1(option))) << option;
}

// A suite database whose user sees companies 1 and 2 (3 exists too), and its settings file.
class HostStart : public ::testing::Test {
protected:
    // Company 3 exists but gets no usuario_empresa row for the user, so it serves as a real
    // company the user may not use; the codes are bound as floats.
    void SetUp() override {
        for (int code : {1, 2, 3}) db_.addCompany(code, "Empresa " + std::to_string(code));
        for (int code : {1, 2})
            db_.run("insert into tavro.usuario_empresa (login, codigo_empresa) values (:l, :c)",
                    {{"L", engine::Value::fromText(SuiteDatabase::kUser)},
                     {"C", engine::Value::fromFloat(code)}});
        // The path is derived from the database path, so it is the file the host program itself
        // will look for.
        settings_ = SuiteConnection::settingsPathFor(db_.path());
    }
    // trunc replaces any earlier content so each call starts fresh; extra goes after the three
    // login lines.
    void writeSettings(const std::string& extra) {
        std::ofstream(settings_, std::ios::trunc)
            << "USER NAME=" << SuiteDatabase::kUser << "\nPASSWORD=" << db_.password()
            << "\nROLE PASSWORD=" << db_.rolePassword() << "\n"
            << extra;
        // settings with passwords are their owner's alone, or they are refused
        std::filesystem::permissions(
            settings_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }

    SuiteDatabase db_;
    std::string settings_;
};

TEST_F(HostStart, AMissingSettingsFileSaysHowToMakeOne) {
    // No settings file is written; the offscreen platform lets the process get past the display
    // check to the settings check.
    for (int language : {1, 3}) {
        const Outcome o =
            runHost({QString::fromStdString(db_.path()), "--language", QString::number(language)},
                    QStringLiteral("offscreen"));
        EXPECT_EQ(o.status, 1);
        // The expected text is the missing-settings message in the asked language with the
        // settings path filled into its placeholder.
        EXPECT_TRUE(o.err.contains(
            host_text::kSettingsMissing.in(language).arg(QString::fromStdString(settings_))))
            << o.err.toStdString();
    }
}

TEST_F(HostStart, ADefaultCompanyThatIsNotOneOfTheUsersIsRefusedAtStart) {
    // 999 does not exist, 3 exists but is not the user's, and -1, the empty value and abc are not
    // usable codes; each must stop the start with status 1.
    for (const char* company : {"999", "-1", "", "abc", "3"}) {
        SCOPED_TRACE(company);
        writeSettings(std::string("DEFAULT COMPANY=") + company + "\n");
        const Outcome o =
            runHost({QString::fromStdString(db_.path()), "--language", "2"}, "offscreen");
        EXPECT_EQ(o.status, 1);
        // The refusal message is filled with the company as written, the user name and the
        // settings path, in Spanish.
        EXPECT_TRUE(o.err.contains(host_text::kNotUsersCompany.in(2).arg(
            QString::fromUtf8(company), QString::fromLatin1(SuiteDatabase::kUser),
            QString::fromStdString(settings_))))
            << o.err.toStdString();
    }
    // Which companies pass: the user's own, and company 1 when the file names none.
    struct Case {
        const char* line;
        bool users;
    } cases[] = {{"DEFAULT COMPANY=2\n", true},
                 {"", true},
                 {"DEFAULT COMPANY=3\n", false},
                 {"DEFAULT COMPANY=\n", false},
                 {"DEFAULT COMPANY=02x\n", false}};
    // Without a DEFAULT COMPANY line company 1 is taken, which the user has; an empty value or 02x
    // fails like company 3. The open succeeds every time, and only defaultCompanyIsUsers tells the
    // cases apart.
    for (const auto& c : cases) {
        writeSettings(c.line);
        SuiteConnection::Login login;
        ASSERT_EQ(SuiteConnection::readLogin(settings_, login), QString());
        SuiteConnection connection;
        ASSERT_EQ(connection.open(db_.path(), login), QString()) << c.line;
        EXPECT_EQ(connection.defaultCompanyIsUsers(), c.users) << c.line;
    }
}

TEST_F(HostStart, SettingsProblemsAreNamedInTheSessionsLanguage) {
    namespace fs = std::filesystem;
    // message refers to a host_text constant, so the loop can recognise the malformed case by
    // address.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const HostText& message;
    } cases[] = {
        {"empty", [&] { std::ofstream(settings_, std::ios::trunc); }, host_text::kSettingsEmpty},
        {"malformed", [&] { writeSettings("DEFAULT COMPANY\n"); }, host_text::kSettingsMalformed},
        {"folder",
         [&] {
             // The file is removed first so a folder can take its path.
             fs::remove(settings_);
             fs::create_directory(settings_);
         },
         host_text::kSettingsFolder},
        {"no user",
         [&] {
             // No USER NAME line; owner-only permissions make the missing user, not the
             // permissions, the reason for refusal.
             std::ofstream(settings_, std::ios::trunc) << "PASSWORD=x\n";
             fs::permissions(settings_, fs::perms::owner_read | fs::perms::owner_write);
         },
         host_text::kSettingsNoUser},
        {"readable by others",
         [&] {
             writeSettings("");
             // perm_options::add keeps the owner bits set by writeSettings and adds read for
             // others.
             fs::permissions(settings_, fs::perms::others_read, fs::perm_options::add);
         },
         host_text::kSettingsOpenToOthers},
    };
    for (const auto& c : cases) {
        c.spoil();
        SuiteConnection::Login login;
        // Each problem is reported in language 3, with the settings path in the message.
        const QString error = SuiteConnection::readLogin(settings_, login, 3);
        QString expected = c.message.in(3).arg(QString::fromStdString(settings_));
        if (&c.message == &host_text::kSettingsMalformed) expected = expected.arg(4);
        EXPECT_EQ(error, expected) << c.name;
        // remove_all also clears the folder case, so the next case starts with no file at the
        // path.
        fs::remove_all(settings_);
    }
}

TEST_F(HostStart, TheWindowAndItsMessagesFollowTheLanguageSwitch) {
    writeSettings("DEFAULT COMPANY=1\n");
    SuiteConnection::Login login;
    ASSERT_EQ(SuiteConnection::readLogin(settings_, login), QString());
    SuiteConnection connection;
    ASSERT_EQ(connection.open(db_.path(), login), QString());
    ModuleLibrary module;
    ASSERT_EQ(module.load(QFileInfo(QStringLiteral(CTB_MODULE_PATH)).absolutePath()), QString());
    // The window starts in language 1, and attach(1) must succeed before the window is used.
    HostWindow window(connection, module, 1);
    ASSERT_EQ(window.attach(1), QString());
    QStringList shown;
    // The sink collects each message text so the checks below can read what the window would have
    // shown.
    window.setMessageSink([&shown](const QString&, const QString& text) { shown << text; });
    window.show();
    auto* languages = window.findChild<QComboBox*>();
    ASSERT_NE(languages, nullptr);
    EXPECT_EQ(window.windowTitle(), host_text::kWindowTitle.in(1));

    // Español.
    languages->setFocus();
    // Down on the focused combo box moves to index 1, which is language 2.
    QTest::keyClick(languages, Qt::Key_Down);
    ASSERT_EQ(window.language(), 2);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Tavro - Contabilidad"));
    // The module took the language too: its own texts are Spanish now.
    EXPECT_EQ(QCoreApplication::translate("TF_Print_Form5", "&Sair"), QString::fromUtf8("&Salir"));

    // A failure of the module's call comes back in Spanish, heading and line alike.
    module.unload();
    // The button is found by its Spanish text, which also shows the buttons were relabelled.
    QPushButton* open = nullptr;
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text() == host_text::kModal.in(2)) open = b;
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1);
    // A failure is shown as the heading, a blank line and the reason, both in Spanish.
    EXPECT_EQ(shown[0],
              host_text::kReportFailed.in(2) + "\n\n" + host_text::kModuleNotLoaded.in(2));

    // A switch that fails says so in the language still in use, and keeps it.
    QTest::keyClick(languages, Qt::Key_Down);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1],
              host_text::kAttachFailed.in(2) + "\n\n" + host_text::kModuleNotLoaded.in(2));
    // After the failed switch the window keeps language 2 and the combo box returns to index 1.
    EXPECT_EQ(window.language(), 2);
    EXPECT_EQ(languages->currentIndex(), 1);
    window.hide();
}

}  // namespace
