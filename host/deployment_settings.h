#pragma once

#include <optional>
#include <string>

#include "engine/param_list.h"

namespace host {

// The module's deployment settings: where it connects by itself (before the host lends its
// connection) and the role password it sets on such a connection. Never in code, never logged.
//
// Read from a settings file of NAME=VALUE lines ("SERVER NAME", "USER NAME", "PASSWORD",
// "ROLE PASSWORD"): the file named by CTB_MODULE_SETTINGS, else
// $XDG_CONFIG_HOME/ctbreports/module.settings (~/.config when unset). The environment variables
// CTB_SERVER_NAME, CTB_USER_NAME, CTB_PASSWORD and CTB_ROLE_PASSWORD override the file.
class DeploymentSettings {
public:
    // Throws std::runtime_error, naming the file, when the file holds a password and others may
    // read it.
    static DeploymentSettings load();
    // From a text of NAME=VALUE lines, without the environment (for tests).
    static DeploymentSettings fromText(const std::string& text);

    const std::string& serverName() const { return serverName_; }
    const std::string& userName() const { return userName_; }
    const std::string& password() const { return password_; }
    // Absent: the role is not set (the server then refuses what the role would grant).
    const std::optional<std::string>& rolePassword() const { return rolePassword_; }

    // The stored connection parameters of the database component: the three settings above
    // and the driver's fixed parameters.
    engine::ParamList storedConnectionParams() const;

private:
    std::string serverName_;
    std::string userName_;
    std::string password_;
    std::optional<std::string> rolePassword_;
};

}  // namespace host
