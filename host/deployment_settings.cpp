#include "host/deployment_settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/private_file.h"

namespace host {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string settingsPath() {
    if (const char* p = std::getenv("CTB_MODULE_SETTINGS"); p && *p) return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        return std::string(x) + "/ctbreports/module.settings";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.config/ctbreports/module.settings";
    return {};
}

void overrideFromEnv(const char* name, std::string& target) {
    if (const char* v = std::getenv(name)) target = v;
}

}  // namespace

DeploymentSettings DeploymentSettings::fromText(const std::string& text) {
    const auto params = engine::ParamList::fromText(text);
    DeploymentSettings s;
    s.serverName_ = params.valueOr("SERVER NAME", "");
    s.userName_ = params.valueOr("USER NAME", "");
    s.password_ = params.valueOr("PASSWORD", "");
    s.rolePassword_ = params.value("ROLE PASSWORD");
    return s;
}

DeploymentSettings DeploymentSettings::load() {
    const std::string path = settingsPath();
    DeploymentSettings s = fromText(path.empty() ? std::string() : readFile(path));
    if (!s.password_.empty() || (s.rolePassword_ && !s.rolePassword_->empty()))
        if (auto refusal = engine::PrivateFile::refusal(path)) throw std::runtime_error(*refusal);
    overrideFromEnv("CTB_SERVER_NAME", s.serverName_);
    overrideFromEnv("CTB_USER_NAME", s.userName_);
    overrideFromEnv("CTB_PASSWORD", s.password_);
    if (const char* v = std::getenv("CTB_ROLE_PASSWORD")) s.rolePassword_ = v;
    return s;
}

engine::ParamList DeploymentSettings::storedConnectionParams() const {
    engine::ParamList p;
    p.add("SERVER NAME", serverName_);
    p.add("USER NAME", userName_);
    p.add("PASSWORD", password_);
    p.add("NET PROTOCOL", "TNS");
    p.add("OPEN MODE", "READ/WRITE");
    p.add("SCHEMA CACHE SIZE", "8");
    p.add("LANGDRIVER", "BLLT1PT0");
    p.add("SQLQRYMODE", "SERVER");
    p.add("SQLPASSTHRU MODE", "SHARED AUTOCOMMIT");
    p.add("SCHEMA CACHE TIME", "-1");
    p.add("MAX ROWS", "-1");
    p.add("BATCH COUNT", "200");
    p.add("ENABLE SCHEMA CACHE", "FALSE");
    p.add("SCHEMA CACHE DIR", "");
    p.add("ENABLE BCD", "FALSE");
    p.add("ENABLE INTEGERS", "FALSE");
    p.add("LIST SYNONYMS", "NONE");
    p.add("ROWSET SIZE", "20");
    p.add("BLOBS TO CACHE", "6144");
    p.add("BLOB SIZE", "8192");
    p.add("DEFAULT COMPANY", "1");
    return p;
}

}  // namespace host
