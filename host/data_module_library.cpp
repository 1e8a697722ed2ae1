#include "host/data_module_library.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/database_error.h"
#include "engine/format_settings.h"
#include "engine/query.h"
#include "engine/session.h"

namespace host {
namespace {

const char* const kSessionPrefix = "*BDE*";
const char* const kTranslationFile = "traducaodevexpress.ini";

std::string executableFolder() {
    std::vector<char> buf(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return {};
    return std::filesystem::path(std::string(buf.data(), static_cast<std::size_t>(n)))
        .parent_path()
        .string();
}

std::string removeAll(std::string s, std::string_view what) {
    for (auto pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos))
        s.erase(pos, what.size());
    return s;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

int parseLanguage(const std::optional<std::string>& text) {
    if (!text) return 1;
    std::string_view s = *text;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return 1;
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return 1;
    return value;
}

double parseDefaultCompany(const std::optional<std::string>& text, char decimalSeparator) {
    if (!text) return 1;
    std::string s(trimmed(*text));
    if (s.empty()) return 1;
    // Only the locale's separator is a decimal point; a '.' under a comma locale is not a number.
    if (decimalSeparator != '.') {
        if (s.find('.') != std::string::npos) return 1;
        for (char& c : s)
            if (c == decimalSeparator) c = '.';
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return 1;
    return value;
}

TDataModule_Library::TDataModule_Library(DeploymentSettings settings, std::string executableDir)
    : Database1("Data_Base"), settings_(std::move(settings)) {
    Database1.setDriverName("ORACLE");
    Database1.setParams(settings_.storedConnectionParams());
    Database1.setAfterConnect([this](engine::Database& sender) { Database1AfterConnect(sender); });
    DataModuleCreate(executableDir.empty() ? executableFolder() : executableDir);
}

TDataModule_Library::~TDataModule_Library() {
    // The component's own destructor detaches a borrowed handle without closing it.
    Database1.setAfterConnect({});
}

void TDataModule_Library::DataModuleCreate(const std::string& executableDir) {
    if (executableDir.empty()) return;
    const auto path = std::filesystem::path(executableDir) / kTranslationFile;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    if (!cxLocalizer.loadFromFile(path.string())) return;  // unreadable: built-in texts
    cxLocalizer.setLanguageIndex(1);
    cxLocalizer.activate();
}

void TDataModule_Library::DBSync(engine::DatabaseHandle* databaseHandle) {
    // Queries of open forms must let go before the connection under them changes.
    Database1.disconnectDatasets();
    Database1.close();
    // A pointer the session does not know is refused before it is ever dereferenced.
    if (databaseHandle && !Database1.session().owns(databaseHandle))
        throw engine::DatabaseError("Database handle owned by a different session");
    Database1.attachHandle(databaseHandle);
    const std::string text = LerParametrosSessao();
    // The component refuses a new parameter list while connected: let go of the borrowed handle
    // (or, after a null handle, of the connection it opened by itself).
    Database1.close();
    Database1.setParams(engine::ParamList::fromText(text));
    Database1.attachHandle(databaseHandle);
    siLangDispatcher_Main.setActiveLanguage(parseLanguage(Database1.params().value("LANGUAGE")));
    cxLocalizer.keepOnTop();
}

std::string TDataModule_Library::LerParametrosSessao() {
    engine::Query q("data_base");
    q.setUniDirectional(true);  // read once, nothing moves back
    q.addSql("select * from tavro.tavro_session where name like '*BDE*%' order by n_value");
    q.open();
    std::string text;
    for (; !q.eof(); q.next()) {
        text += removeAll(q.fieldByName("name").asString(), kSessionPrefix);
        text += '=';
        text += q.fieldByName("c_value").asString();
        text += "\r\n";
    }
    q.close();
    q.clearSql();
    q.addSql("delete tavro.tavro_session where name like '*BDE*%'");
    q.execute();
    return text;
}

void TDataModule_Library::Database1AfterConnect(engine::Database& sender) {
    engine::Query q("Data_Base");
    if (settings_.rolePassword()) {
        const std::string& secret = *settings_.rolePassword();
        // bound: the secret never becomes part of a statement's text
        q.addSql("SET ROLE TAVRO_USER IDENTIFIED BY :senha_papel");
        q.paramByName("senha_papel").setText(secret);
        try {
            q.execute();
        } catch (const engine::DatabaseError& e) {
            // The server's message names no password; keep it that way whatever it says.
            const std::string message = e.what();
            if (!secret.empty() && message.find(secret) != std::string::npos)
                throw engine::DatabaseError("ORA-01979: missing or invalid password for role");
            throw;
        }
        q.clearSql();
    }
    q.addSql("BEGIN TAVRO.SET_NLS_PARAMETERS; END;");
    q.execute();
    q.clearSql();
    q.addSql("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setFloat(parseDefaultCompany(
        sender.params().value("DEFAULT COMPANY"), engine::FormatSettings::decimalSeparator()));
    q.execute();
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa) {
    engine::Query q("Data_Base");
    q.addSql("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setFloat(codigoEmpresa);
    q.execute();
}

}  // namespace host
