#include "suite_connection.h"

#include <QFileInfo>
#include <exception>
#include <vector>

#include "engine/param_list.h"
#include "suite/settings_file.h"

SuiteConnection::~SuiteConnection() { close(); }

std::string SuiteConnection::settingsPathFor(const std::string& databasePath) {
    return suite::settingsPathFor(databasePath);
}

QString SuiteConnection::readLogin(const std::string& settingsPath, Login& login) {
    std::optional<engine::ParamList> read;
    try {
        read = suite::readSettingsFile(settingsPath);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    if (!read)
        return QString::fromUtf8("Não foi possível ler as configurações de acesso: %1")
            .arg(QString::fromStdString(settingsPath));
    const engine::ParamList& params = *read;
    login.user = params.valueOr("USER NAME", "");
    login.password = params.valueOr("PASSWORD", "");
    login.rolePassword = params.value("ROLE PASSWORD");
    login.defaultCompany = params.valueOr("DEFAULT COMPANY", "1");
    if (login.user.empty())
        return QString::fromUtf8("As configurações de acesso não indicam o usuário: %1")
            .arg(QString::fromStdString(settingsPath));
    return {};
}

QString SuiteConnection::lastError() const {
    const char* e = ctb_last_error();
    return QString::fromUtf8(e && *e ? e : "Unknown failure");
}

QString SuiteConnection::open(const std::string& databasePath, const Login& login) {
    close();
    // Newlines would start new parameters: refuse them rather than let a value add one.
    for (const std::string* v : {&databasePath, &login.user, &login.password})
        if (v->find_first_of("\r\n") != std::string::npos)
            return QString::fromUtf8(
                "As configurações de acesso têm uma quebra de linha dentro de um valor.");
    const std::string params = "SERVER NAME=" + databasePath + "\nUSER NAME=" + login.user +
                               "\nPASSWORD=" + login.password;
    handle_ = ctb_open("ORACLE", params.c_str());
    if (!handle_) return lastError();
    path_ = databasePath;
    login_ = login;
    if (login.rolePassword) {
        // bound: the secret never becomes part of a statement's text
        const char* names[] = {"senha_papel"};
        const char* values[] = {login.rolePassword->c_str()};
        if (ctb_execute(handle_, "SET ROLE TAVRO_USER IDENTIFIED BY :senha_papel", names, values,
                        1) != 0) {
            QString e = lastError();
            close();
            return e;
        }
    }
    const char* names[] = {"empresa"};
    const char* values[] = {login.defaultCompany.c_str()};
    if (ctb_execute(handle_, "BEGIN TAVRO.SET_NLS_PARAMETERS; END;", nullptr, nullptr, 0) != 0 ||
        ctb_execute(handle_, "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;", names, values,
                    1) != 0) {
        QString e = lastError();
        close();
        return e;
    }
    return {};
}

void SuiteConnection::close() {
    if (handle_) ctb_close(handle_);
    handle_ = nullptr;
}

QString SuiteConnection::writeSessionRows(int language) {
    if (!handle_) return QString::fromUtf8("Sem conexão com o banco de dados.");
    if (ctb_execute(handle_, "delete tavro.tavro_session where name like '*BDE*%'", nullptr,
                    nullptr, 0) != 0)
        return lastError();
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"LANGUAGE", std::to_string(language)},
        {"SERVER NAME", path_},
        {"USER NAME", login_.user},
        {"NET PROTOCOL", "TNS"},
        {"OPEN MODE", "READ/WRITE"},
        {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
        {"DEFAULT COMPANY", login_.defaultCompany},
    };
    int n = 0;
    for (const auto& [name, value] : rows) {
        const std::string rowName = "*BDE*" + name;
        const std::string order = std::to_string(++n);
        const char* names[] = {"name", "value", "n"};
        const char* values[] = {rowName.c_str(), value.c_str(), order.c_str()};
        if (ctb_execute(handle_,
                        "insert into tavro.tavro_session (name, c_value, n_value) "
                        "values (:name, :value, :n)",
                        names, values, 3) != 0)
            return lastError();
    }
    return {};
}

namespace {
int firstValue(void* context, int columns, const char* const*, const char* const* values) {
    auto* out = static_cast<std::string*>(context);
    if (columns > 0 && values[0]) *out = values[0];
    return 1;  // the first row is enough
}
}  // namespace

std::string SuiteConnection::scalar(const char* sql, const char* paramName,
                                    const char* paramValue) {
    if (!handle_) return {};
    std::string out;
    const char* names[] = {paramName};
    const char* values[] = {paramValue};
    if (ctb_query(handle_, sql, paramName ? names : nullptr, paramName ? values : nullptr,
                  paramName ? 1 : 0, firstValue, &out) != 0)
        return {};
    return out;
}
