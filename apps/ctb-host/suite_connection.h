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
    // DEFAULT COMPANY. Empty error on success.
    static QString readLogin(const std::string& settingsPath, Login& login);
    static std::string settingsPathFor(const std::string& databasePath);

    // Opens and sets up the session. Empty on success, else the server's message.
    QString open(const std::string& databasePath, const Login& login);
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
    QString lastError() const;

    ctb_handle* handle_ = nullptr;
    std::string path_;
    Login login_;
};
