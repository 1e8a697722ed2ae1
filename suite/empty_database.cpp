#include "suite/empty_database.h"

#include <cctype>

#include "engine/database_error.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/text_rules.h"
#include "suite/password_hash.h"
#include "suite/schema.h"

namespace suite {

Logins createEmptyDatabase(const std::string& path, const std::string& user) {
    Logins logins;
    for (char c : user) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            throw engine::DatabaseError(
                "O nome do usuário só pode ter letras sem acento, algarismos e '_'.");
        }
        logins.user += engine::upperAscii(c);
    }
    if (logins.user.empty() || logins.user.size() > 30) {
        throw engine::DatabaseError("O nome do usuário deve ter de 1 a 30 caracteres.");
    }
    logins.password = PasswordHash::randomSecret(20);
    logins.rolePassword = PasswordHash::randomSecret(20);

    NewDatabaseFiles files(path, "banco de dados");
    {
        engine::sqlite::SqliteConnection connection(files.path(), true);
        Schema::create(connection);
        connection.run(
            "INSERT INTO tavro.usuario (login, nome, senha_hash, ativo) "
            "VALUES (:login, :nome, :hash, 1)",
            {{"LOGIN", engine::Value::fromText(logins.user)},
             {"NOME", engine::Value::fromText(logins.user)},
             {"HASH", engine::Value::fromText(PasswordHash::make(logins.password))}});
        connection.run(
            "INSERT INTO tavro.papel (nome, senha_hash) VALUES ('TAVRO_USER', :hash)",
            {{"HASH", engine::Value::fromText(PasswordHash::make(logins.rolePassword))}});
        connection.run(
            "INSERT INTO tavro.usuario_papel (login, papel) VALUES (:login, 'TAVRO_USER')",
            {{"LOGIN", engine::Value::fromText(logins.user)}});
        files.writeLogins(logins);
    }
    files.commit();
    return logins;
}

}  // namespace suite
