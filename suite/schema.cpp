#include "suite/schema.h"

#include <sqlite3.h>

#include <functional>
#include <string_view>
#include <utility>

#include "engine/database_error.h"
#include "engine/routine_registry.h"
#include "engine/text_rules.h"
#include "suite/sql_statement.h"

namespace suite {

extern const char* const kSchemaDdl;

namespace {

// Messages for the user, by server error code or constraint name; the error translation
// routine reads them.
const std::pair<const char*, const char*> kErrorMessages[] = {
    {"ORA-00001", "Registro já cadastrado. Verifique os dados informados."},
    {"ORA-00054", "O registro está bloqueado por outro usuário. Tente novamente em instantes."},
    {"ORA-00060", "Conflito de acesso simultâneo ao registro. Tente novamente."},
    {"ORA-00904", "Campo inexistente no banco de dados. Contate o suporte."},
    {"ORA-00942", "Tabela ou visão inexistente no banco de dados. Contate o suporte."},
    {"ORA-01017", "Usuário ou senha inválidos."},
    {"ORA-01031", "Você não tem permissão para executar esta operação."},
    {"ORA-01400", "Campo obrigatório não informado."},
    {"ORA-01403", "Registro não encontrado."},
    {"ORA-01407", "Campo obrigatório não informado."},
    {"ORA-01422", "A consulta retornou mais de um registro onde se esperava apenas um."},
    {"ORA-01438", "Valor maior que o permitido para o campo."},
    {"ORA-01476", "Divisão por zero."},
    {"ORA-01722", "Número inválido."},
    {"ORA-01830", "Data inválida."},
    {"ORA-01839", "Data inválida para o mês informado."},
    {"ORA-01843", "Mês inválido."},
    {"ORA-01847", "Dia do mês inválido."},
    {"ORA-01858", "Data inválida: foi encontrado um caractere onde se esperava um número."},
    {"ORA-01861", "Data em formato diferente do esperado (DD/MM/AAAA)."},
    {"ORA-01979", "Senha de acesso do sistema inválida. Contate o administrador."},
    {"ORA-02290", "Valor não permitido para o campo."},
    {"ORA-02291", "Registro relacionado não encontrado."},
    {"ORA-02292", "Existem registros dependentes. A exclusão não é permitida."},
    {"ORA-03113", "A conexão com o banco de dados foi perdida."},
    {"ORA-03114", "Não há conexão com o banco de dados."},
    {"ORA-06502", "Valor inválido ou grande demais para o campo."},
    {"ORA-12899", "Texto maior que o permitido para o campo."},
    {"PK_EMPRESA", "Já existe uma empresa com este código."},
    {"PK_TITULO_RECEBER", "Já existe um título a receber com este sequencial."},
    {"PK_TITULO_PAGAR", "Já existe um título a pagar com este sequencial."},
    {"FK_TITULO_RECEBER_CLIENTE", "Cliente não cadastrado."},
    {"FK_TITULO_PAGAR_FORNECEDOR", "Fornecedor não cadastrado."},
    {"FK_RECEBIMENTO_TITULO_TITULO",
     "O título possui recebimentos. Estorne os recebimentos antes de excluí-lo."},
    {"FK_PAGAMENTO_TITULO_TITULO",
     "O título possui pagamentos. Estorne os pagamentos antes de excluí-lo."},
};

// Indexes on expressions, in the embedded database's own SQL: the unit-conversion routine looks
// conversions up by the upper-cased units, which an index on the plain columns cannot serve (every
// call would read the whole table).
const char* const kExpressionIndexes[] = {
    "CREATE INDEX \"ix_unidade_conversao_upper\" ON \"tavro_mat.unidade_conversao\" "
    "(upper(unidade_origem), upper(unidade_destino), codigo_material)",
};

void createExpressionIndexes(engine::RoutineContext& ctx) {
    for (const char* sql : kExpressionIndexes) SqlStatement(ctx, sql).exec();
}

// Upgrades from version N to N+1, by N. Version 1 is the first; later versions add theirs here.
using Upgrade = std::function<void(engine::RoutineContext&)>;
const std::vector<std::pair<int, Upgrade>>& upgrades() {
    static const std::vector<std::pair<int, Upgrade>> list = {
        // Entry notes by date alone (advances settled against the month's notes, of any
        // company), and the unit conversions by upper-cased units.
        {1,
         [](engine::RoutineContext& ctx) {
             ctx.run(
                 "CREATE INDEX ix_nota_entrada_entrada ON tavro_mat.nota_entrada (data_entrada)");
             createExpressionIndexes(ctx);
         }},
        // Payables by origin and settlement date: the balance sheet's supplier advances (origin
        // A, paid out by the date) without a temporary index over every payable on each run.
        {2,
         [](engine::RoutineContext& ctx) {
             ctx.run(
                 "CREATE INDEX ix_titulo_pagar_origem_baixa ON tavro_fin.titulo_pagar "
                 "(origem, data_baixa)");
         }},
    };
    return list;
}

bool tableExists(sqlite3* db, const char* name) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                           &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw engine::DatabaseError(sqlite3_errmsg(db));
    }
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

}  // namespace

std::vector<std::string> Schema::statements() {
    std::vector<std::string> result;
    std::string current;
    std::string_view text(kSchemaDdl);
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::string clean = engine::trim(line);
        if (clean.empty() || clean.starts_with("--")) continue;
        if (!current.empty()) current += '\n';
        current += line;
        if (clean.ends_with(';')) {
            current = engine::trim(current);
            current.pop_back();  // the statement's own terminator
            result.push_back(std::move(current));
            current.clear();
        }
    }
    return result;
}

void Schema::create(engine::RoutineContext& ctx, bool withIndexes) {
    if (inspect(ctx.sqliteHandle()).kind == SchemaInfo::Kind::Suite) {
        throw engine::DatabaseError("O banco de dados já contém as tabelas do sistema.");
    }
    if (sqlite3_get_autocommit(ctx.sqliteHandle())) useWriteAheadLog(ctx.sqliteHandle());
    // All or nothing, and one write to disk instead of one per statement.
    SqlStatement(ctx, "SAVEPOINT suite_create").exec();
    try {
        createObjects(ctx, withIndexes);
        SqlStatement(ctx, "RELEASE suite_create").exec();
    } catch (...) {
        SqlStatement(ctx, "ROLLBACK TO suite_create").exec();
        SqlStatement(ctx, "RELEASE suite_create").exec();
        throw;
    }
}

namespace {
bool isIndex(const std::string& statement) {
    return statement.starts_with("CREATE INDEX") || statement.starts_with("CREATE UNIQUE INDEX");
}
}  // namespace

void Schema::createIndexes(engine::RoutineContext& ctx) {
    for (const auto& statement : statements())
        if (isIndex(statement)) ctx.run(statement);
    createExpressionIndexes(ctx);
}

void Schema::useWriteAheadLog(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const std::string reason = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (mode != "wal")
        throw engine::DatabaseError(
            "Não foi possível pôr o banco de dados no modo de registro antecipado (WAL): " +
            (mode.empty() ? reason : "modo " + mode));
}

void Schema::createObjects(engine::RoutineContext& ctx, bool withIndexes) {
    for (const auto& statement : statements())
        if (withIndexes || !isIndex(statement)) ctx.run(statement);
    if (withIndexes) createExpressionIndexes(ctx);
    ctx.run("INSERT INTO tavro.dual (dummy) VALUES ('X')");
    for (const auto& [code, message] : kErrorMessages) {
        ctx.run("INSERT INTO tavro.erro_mensagem (codigo, mensagem) VALUES (:codigo, :mensagem)",
                {{"CODIGO", engine::Value::fromText(code)},
                 {"MENSAGEM", engine::Value::fromText(message)}});
    }
    ctx.run(
        "INSERT INTO tavro.versao_esquema (versao, aplicado_em, descricao) "
        "VALUES (:versao, :aplicado_em, :descricao)",
        {{"VERSAO", engine::Value::fromInteger(kVersion)},
         {"APLICADO_EM", engine::Value::fromDateTime(ctx.now())},
         {"DESCRICAO", engine::Value::fromText("Criação do banco de dados")}});
}

SchemaInfo Schema::inspect(sqlite3* db) {
    SchemaInfo info;
    if (!tableExists(db, "tavro.versao_esquema")) return info;
    info.kind = SchemaInfo::Kind::Suite;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT max(versao) FROM \"tavro.versao_esquema\"", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw engine::DatabaseError(sqlite3_errmsg(db));
    }
    if (sqlite3_step(stmt) == SQLITE_ROW) info.version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return info;
}

SchemaInfo Schema::inspectFile(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw engine::DatabaseError("Não foi possível abrir o banco de dados " + path + ": " +
                                    message);
    }
    try {
        SchemaInfo info = inspect(db);
        sqlite3_close(db);
        return info;
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
}

void Schema::ensureCurrent(engine::RoutineContext& ctx) {
    const SchemaInfo info = inspect(ctx.sqliteHandle());
    if (info.kind != SchemaInfo::Kind::Suite || info.version == kVersion) return;
    if (info.version > kVersion) {
        throw engine::DatabaseError(
            "Este banco de dados foi criado por uma versão mais nova do sistema (esquema " +
            std::to_string(info.version) + "; esta versão conhece até o esquema " +
            std::to_string(kVersion) + "). Atualize o programa antes de abri-lo.");
    }
    if (info.version < 1) {
        throw engine::DatabaseError(
            "O banco de dados não informa a versão do seu esquema e não pode ser aberto.");
    }
    int version = info.version;
    while (version < kVersion) {
        const Upgrade* step = nullptr;
        for (const auto& [from, upgrade] : upgrades()) {
            if (from == version) step = &upgrade;
        }
        if (!step) {
            throw engine::DatabaseError("Não há como atualizar o banco de dados do esquema " +
                                        std::to_string(version) + " para o esquema " +
                                        std::to_string(kVersion) + ".");
        }
        SqlStatement(ctx, "SAVEPOINT suite_upgrade").exec();
        try {
            (*step)(ctx);
            ++version;
            SqlStatement(ctx,
                         "INSERT INTO \"tavro.versao_esquema\" (versao, aplicado_em, descricao) "
                         "VALUES (?, ?, 'Atualização do esquema')")
                .bind(1, version)
                .bind(2, ctx.now())
                .exec();
            SqlStatement(ctx, "RELEASE suite_upgrade").exec();
        } catch (...) {
            SqlStatement(ctx, "ROLLBACK TO suite_upgrade").exec();
            SqlStatement(ctx, "RELEASE suite_upgrade").exec();
            throw;
        }
    }
}

}  // namespace suite
