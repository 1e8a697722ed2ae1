#include "suite_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>

#include "engine/param_list.h"
#include "engine/sqlite/sqlite_connection.h"
#include "suite/password_hash.h"
#include "suite/schema.h"

SuiteDatabase::SuiteDatabase() {
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("ctb_host_db_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "suite.db").string();
    password_ = suite::PasswordHash::randomSecret(16);
    rolePassword_ = suite::PasswordHash::randomSecret(16);

    auto& session = engine::Session::defaultSession();
    // An empty file has no logins yet: create the schema and the login through it.
    auto* scratch = session.open(
        "SQLITE", engine::ParamList::fromText("SERVER NAME=" + path_ + "\nCREATE=TRUE"));
    auto& connection = dynamic_cast<engine::sqlite::SqliteConnection&>(scratch->connection());
    suite::Schema::create(connection);
    const engine::Value login = engine::Value::fromText(kUser);
    connection.run(
        "INSERT INTO tavro.usuario (login, nome, senha_hash, ativo) VALUES (:l, 'Teste', :h, 1)",
        {{"L", login}, {"H", engine::Value::fromText(suite::PasswordHash::make(password_, 1000))}});
    connection.run(
        "INSERT INTO tavro.papel (nome, senha_hash) VALUES ('TAVRO_USER', :h)",
        {{"H", engine::Value::fromText(suite::PasswordHash::make(rolePassword_, 1000))}});
    connection.run("INSERT INTO tavro.usuario_papel (login, papel) VALUES (:l, 'TAVRO_USER')",
                   {{"L", login}});
    session.close(scratch);

    handle_ = session.open(
        "ORACLE", engine::ParamList::fromText("SERVER NAME=" + path_ + "\nUSER NAME=" + kUser +
                                              "\nPASSWORD=" + password_));
}

SuiteDatabase::~SuiteDatabase() {
    closeHandle();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void SuiteDatabase::closeHandle() {
    if (handle_) engine::Session::defaultSession().close(handle_);
    handle_ = nullptr;
}

std::string SuiteDatabase::moduleSettingsText(const std::string& rolePassword) const {
    return "SERVER NAME=" + path_ + "\nUSER NAME=" + kUser + "\nPASSWORD=" + password_ +
           "\nROLE PASSWORD=" + rolePassword + "\n";
}

void SuiteDatabase::run(const std::string& sql, const std::vector<engine::BoundParam>& params) {
    auto cursor = handle_->connection().execute(sql, params);
    if (cursor) {
        std::vector<engine::Value> row(cursor->columns().size());
        while (cursor->next(row.data())) {
        }
    }
}

std::vector<std::vector<engine::Value>> SuiteDatabase::rows(
    const std::string& sql, const std::vector<engine::BoundParam>& params) {
    std::vector<std::vector<engine::Value>> out;
    auto cursor = handle_->connection().execute(sql, params);
    if (!cursor) return out;
    std::vector<engine::Value> row(cursor->columns().size());
    while (cursor->next(row.data())) out.push_back(row);
    return out;
}

void SuiteDatabase::addSessionRow(const std::string& name, const engine::Value& cValue,
                                  double nValue) {
    run("insert into tavro.tavro_session (name, c_value, n_value) values (:n, :c, :v)",
        {{"N", engine::Value::fromText(name)},
         {"C", cValue},
         {"V", engine::Value::fromFloat(nValue)}});
}

void SuiteDatabase::setPasswords(const std::string& password, const std::string& rolePassword) {
    run("update tavro.usuario set senha_hash = :h where login = :l",
        {{"H", engine::Value::fromText(suite::PasswordHash::make(password, 1000))},
         {"L", engine::Value::fromText(kUser)}});
    run("update tavro.papel set senha_hash = :h where nome = 'TAVRO_USER'",
        {{"H", engine::Value::fromText(suite::PasswordHash::make(rolePassword, 1000))}});
    password_ = password;
    rolePassword_ = rolePassword;
}

void SuiteDatabase::addCompany(int code, const std::string& name, const engine::Value& logo) {
    run("insert into tavro_fis.empresa (codigo_empresa, razao_social, logotipo) "
        "values (:c, :r, :l)",
        {{"C", engine::Value::fromFloat(code)}, {"R", engine::Value::fromText(name)}, {"L", logo}});
}
