#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/driver.h"
#include "engine/session.h"
#include "engine/value.h"

// A fresh suite database for one test: the schema, one login with the role TAVRO_USER, and
// only the rows the test adds. `handle()` is the host's connection, logged in, in the default
// session.
class SuiteDatabase {
public:
    static constexpr const char* kUser = "TESTE";

    SuiteDatabase();
    ~SuiteDatabase();
    SuiteDatabase(const SuiteDatabase&) = delete;
    SuiteDatabase& operator=(const SuiteDatabase&) = delete;

    const std::string& path() const { return path_; }
    const std::string& password() const { return password_; }
    const std::string& rolePassword() const { return rolePassword_; }
    engine::DatabaseHandle* handle() const { return handle_; }
    // The module's stored settings for connecting by itself to this database.
    std::string moduleSettingsText(const std::string& rolePassword) const;

    // Runs a statement of the server's dialect on the host's connection.
    void run(const std::string& sql, const std::vector<engine::BoundParam>& params = {});
    std::vector<std::vector<engine::Value>> rows(
        const std::string& sql, const std::vector<engine::BoundParam>& params = {});
    // A session row as a host writes it.
    void addSessionRow(const std::string& name, const engine::Value& cValue, double nValue);
    void addCompany(int code, const std::string& name, const engine::Value& logo = {});
    // New passwords of the login and of its role.
    void setPasswords(const std::string& password, const std::string& rolePassword);
    // Closes the host's connection (the module's borrowed handle goes with it).
    void closeHandle();

private:
    std::filesystem::path dir_;
    std::string path_;
    std::string password_;
    std::string rolePassword_;
    engine::DatabaseHandle* handle_ = nullptr;
};
