#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/database.h"
#include "host/control_localizer.h"
#include "host/deployment_settings.h"
#include "host/language_dispatcher.h"

namespace engine {
class DatabaseHandle;
}

namespace host {

// The module's data module: the database component behind the alias every query names, the
// language dispatcher and the localizer of the controls' own texts.
class TDataModule_Library {
public:
    // Runs DataModuleCreate. Touches no database.
    explicit TDataModule_Library(DeploymentSettings settings = DeploymentSettings::load(),
                                 std::string executableDir = {});
    // Detaches the borrowed handle (the host's connection stays open) or closes an own one.
    ~TDataModule_Library();
    TDataModule_Library(const TDataModule_Library&) = delete;
    TDataModule_Library& operator=(const TDataModule_Library&) = delete;

    engine::Database& database1() { return Database1; }
    LanguageDispatcher& languageDispatcher() { return siLangDispatcher_Main; }
    ControlLocalizer& localizer() { return cxLocalizer; }

    // Steps 3 to 10 of attaching the host's connection. Catches nothing: a failure leaves the
    // steps already done in place.
    void DBSync(engine::DatabaseHandle* databaseHandle);
    // Reads the host's session rows as NAME=VALUE lines (each ending in CR LF) and deletes them.
    std::string LerParametrosSessao();
    // Set-up of a connection the component opened by itself.
    void Database1AfterConnect(engine::Database& sender);
    // Makes `codigoEmpresa` the current company of the server session.
    static void SetEmpresa(double codigoEmpresa);

    // "traducaodevexpress.ini" in `executableDir` (the host's folder when empty).
    void DataModuleCreate(const std::string& executableDir);

private:
    engine::Database Database1;
    LanguageDispatcher siLangDispatcher_Main;
    ControlLocalizer cxLocalizer;
    DeploymentSettings settings_;
};

// LANGUAGE as a number: an integer with an optional sign, nothing else; otherwise 1.
int parseLanguage(const std::optional<std::string>& text);
// DEFAULT COMPANY as a decimal number with `decimalSeparator`; missing or unreadable gives 1.
double parseDefaultCompany(const std::optional<std::string>& text, char decimalSeparator);

}  // namespace host
