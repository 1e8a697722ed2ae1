/*
 * Opens and prepares the host's connection to the suite database through the engine's C API.
 * readLogin turns the settings file beside the database into a Login, or into a message in the
 * chosen language. open builds the connection parameters from that login, then sets the role, the
 * session formats and the company, closing the handle again if any step fails. The path_ and
 * login_ that open keeps feed writeSessionRows, which the window calls on each attach.
 * writeSessionRows and scalar need handle_; before open succeeds they only return an error or
 * empty text.
 */
#include "suite_connection.h"

#include <QFileInfo>
#include <exception>
#include <vector>

#include "engine/param_list.h"
#include "host_text.h"
#include "suite/settings_file.h"

SuiteConnection::~SuiteConnection() { close(); }

std::string SuiteConnection::settingsPathFor(const std::string& databasePath) {
    return suite::settingsPathFor(databasePath);
}

QString SuiteConnection::readLogin(const std::string& settingsPath, Login& login, int language) {
    using namespace host_text;
    using Problem = suite::SettingsRead::Problem;
    const QString file = QString::fromStdString(settingsPath);
    const suite::SettingsRead read = suite::readSettingsFile(settingsPath);
    // Each problem ends the read with its own message naming the file; only None goes on to the
    // values.
    switch (read.problem) {
        case Problem::None:
            break;
        case Problem::Missing:
            return kSettingsMissing.in(language).arg(file);
        case Problem::Folder:
            return kSettingsFolder.in(language).arg(file);
        case Problem::Unreadable:
            return kSettingsUnreadable.in(language).arg(file, QString::fromStdString(read.reason));
        case Problem::Empty:
            return kSettingsEmpty.in(language).arg(file);
        case Problem::MalformedLine:
            // Takes two arg calls: the file first, then the line number.
            return kSettingsMalformed.in(language).arg(file).arg(read.line);
        case Problem::OpenToOthers:
            return kSettingsOpenToOthers.in(language).arg(file);
    }
    const auto& params = read.values;
    // A missing USER NAME or PASSWORD is read as empty text, and DEFAULT COMPANY falls back to
    // "1".
    login.user = params.valueOr("USER NAME", "");
    login.password = params.valueOr("PASSWORD", "");
    login.rolePassword = params.value("ROLE PASSWORD");
    login.defaultCompany = params.valueOr("DEFAULT COMPANY", "1");
    // The Login is already filled in when a missing user is reported.
    if (login.user.empty()) return kSettingsNoUser.in(language).arg(file);
    return {};
}

QString SuiteConnection::lastError() const {
    const char* e = ctb_last_error();
    // A null or empty engine message still yields some text.
    return QString::fromUtf8(e && *e ? e : "Unknown failure");
}

QString SuiteConnection::open(const std::string& databasePath, const Login& login, int language) {
    // Any earlier handle is closed first, so a failed open leaves none.
    close();
    // Newlines would start new parameters: refuse them rather than let a value add one.
    for (const std::string* v : {&databasePath, &login.user, &login.password})
        if (v->find_first_of("\r\n") != std::string::npos)
            return host_text::kSettingsLineBreak.in(language);
    const std::string params = "SERVER NAME=" + databasePath + "\nUSER NAME=" + login.user +
                               "\nPASSWORD=" + login.password;
    handle_ = ctb_open("ORACLE", params.c_str());
    // A null handle means the engine refused the parameters; its own message is returned.
    if (!handle_) return lastError();
    path_ = databasePath;
    login_ = login;
    // The role is set only when the settings file had a ROLE PASSWORD line.
    if (login.rolePassword) {
        // bound: the secret never becomes part of a statement's text
        const char* names[] = {"senha_papel"};
        const char* values[] = {login.rolePassword->c_str()};
        if (ctb_execute(handle_, "SET ROLE TAVRO_USER IDENTIFIED BY :senha_papel", names, values,
                        1) != 0) {
            QString e = lastError();
            // Closed on failure, so a caller never holds a session that lacks its role.
            close();
            return e;
        }
    }
    const char* names[] = {"empresa"};
    const char* values[] = {login.defaultCompany.c_str()};
    // A DEFAULT COMPANY that is no company code leaves the session without one (the window
    // refuses it; batch rendering names its companies).
    if (ctb_execute(handle_, "BEGIN TAVRO.SET_NLS_PARAMETERS; END;", nullptr, nullptr, 0) != 0 ||
        (isCompanyCode(login.defaultCompany) &&
         ctb_execute(handle_, "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;", names, values,
                     1) != 0)) {
        QString e = lastError();
        close();
        return e;
    }
    return {};
}

bool SuiteConnection::isCompanyCode(const std::string& code) {
    // Accepts up to nine digits, so at most 999999999. "007" passes, while "", "12a" and any
    // ten-digit code fail.
    return !code.empty() && code.size() <= 9 &&
           code.find_first_not_of("0123456789") == std::string::npos;
}

bool SuiteConnection::defaultCompanyIsUsers() {
    const std::string& code = login_.defaultCompany;
    // A code that is not all digits is refused without querying.
    if (!isCompanyCode(code)) return false;
    // True only when the count of rows with this code that the permission function allows is
    // exactly "1".
    return scalar(
               "select count(*) n from tavro_fis.empresa e "
               "where e.codigo_empresa = :c and tavro.permissao_empresa(e.codigo_empresa) = 1",
               "c", code.c_str()) == "1";
}

void SuiteConnection::close() {
    // Harmless to call twice, since the handle is cleared after closing.
    if (handle_) ctb_close(handle_);
    handle_ = nullptr;
}

QString SuiteConnection::writeSessionRows(int language) {
    if (!handle_) return QString::fromUtf8("Sem conexão com o banco de dados.");
    // Removing every earlier "*BDE*" row first means a second attach, as on a language change,
    // replaces the rows instead of adding more.
    if (ctb_execute(handle_, "delete tavro.tavro_session where name like '*BDE*%'", nullptr,
                    nullptr, 0) != 0)
        return lastError();
    // The password is not among these rows.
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
        // n_value numbers the rows in list order, from 1 for LANGUAGE to 7 for DEFAULT COMPANY.
        // For example, language 2 gives name "*BDE*LANGUAGE", value "2", order "1".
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
    // A SQL null in the first column leaves the result empty.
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
    // Without paramName, no bind is passed. A failed query, no row and a null all give empty text,
    // so the caller cannot tell them apart.
    if (ctb_query(handle_, sql, paramName ? names : nullptr, paramName ? values : nullptr,
                  paramName ? 1 : 0, firstValue, &out) != 0)
        return {};
    return out;
}
