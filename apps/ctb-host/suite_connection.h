#pragma once

#include <QString>
#include <optional>
#include <string>

#include "engine/ctb_engine.h"

// The host's own connection to the suite database, opened through the engine's C API with the
// login kept in the settings file beside the database, and set up as the suite's main program
// sets up its session (role, formats, current company).
class SuiteConnection {
public:
    struct Login {
        std::string user;
        std::string password;
        std::optional<std::string> rolePassword;
        std::string defaultCompany = "1";
    };

    SuiteConnection() = default;
    ~SuiteConnection();
    SuiteConnection(const SuiteConnection&) = delete;
    SuiteConnection& operator=(const SuiteConnection&) = delete;

    // `<database without extension>.settings`: USER NAME, PASSWORD, ROLE PASSWORD,
    // DEFAULT COMPANY (1 when there is no such line). Empty on success, else what is wrong with
    // the file (missing, a folder, unreadable, empty, a malformed line, no user) in `language`.
    static QString readLogin(const std::string& settingsPath, Login& login, int language = 1);
    static std::string settingsPathFor(const std::string& databasePath);

    // Opens and sets up the session. Empty on success, else the server's message.
    QString open(const std::string& databasePath, const Login& login, int language = 1);
    // Whether the session's company (the login's DEFAULT COMPANY) is one the user may see.
    bool defaultCompanyIsUsers();
    void close();
    ctb_handle* handle() const { return handle_; }
    const std::string& databasePath() const { return path_; }

    // Replaces the "*BDE*" rows with the module's parameters for this session: language,
    // connection parameters (never the password), default company. Values are bound.
    QString writeSessionRows(int language);

    // One text value of a query (first row, first column); empty on failure.
    std::string scalar(const char* sql, const char* paramName = nullptr,
                       const char* paramValue = nullptr);

private:
    static bool isCompanyCode(const std::string& code);
    QString lastError() const;

    ctb_handle* handle_ = nullptr;
    std::string path_;
    Login login_;
};
