#include "suite/session_routines.h"

#include <sqlite3.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/param_list.h"
#include "engine/routine_registry.h"
#include "engine/server_errors.h"
#include "engine/server_state.h"
#include "engine/text_rules.h"
#include "suite/error_message_translator.h"
#include "suite/password_hash.h"
#include "suite/schema.h"
#include "suite/session_keys.h"
#include "suite/sql_statement.h"

namespace suite {

namespace {

using engine::RoutineContext;
using engine::RoutineDef;
using engine::RoutineKind;
using engine::Value;

bool tableExists(RoutineContext& ctx, const char* name) {
    SqlStatement stmt(ctx, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    stmt.bind(1, std::string(name));
    return stmt.step();
}

// Whether any table of the suite's schemas is there ("tavro.x", "tavro_fin.x", ...).
bool hasSuiteTables(RoutineContext& ctx) {
    SqlStatement stmt(ctx,
                      "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                      "(name LIKE 'tavro.%' OR name LIKE 'tavro!_%.%' ESCAPE '!')");
    return stmt.step();
}

// One accounting inconsistency a session collected.
struct Inconsistency {
    std::optional<double> company;
    std::optional<double> date;
    std::optional<double> key;
    std::string kind;
    std::string document;
    std::string description;
};

struct InconsistencyCollection {
    std::vector<Inconsistency> rows;
    std::size_t written = 0;  // rows already recorded in the table
};

const char* const kInconsistencies = "tavro_fis.inconsistencias";

InconsistencyCollection& collection(RoutineContext& ctx) {
    return ctx.state().getOrCreate<InconsistencyCollection>(kInconsistencies);
}

Value setEmpresa(RoutineContext& ctx, std::span<const Value> args) {
    if (args[0].isNull()) {
        ctx.state().erase(SessionKeys::kCompany);
    } else {
        ctx.state().set(SessionKeys::kCompany, args[0].asFloat());
    }
    return {};
}

Value getEmpresa(RoutineContext& ctx, std::span<const Value>) {
    if (auto* company = ctx.state().get<double>(SessionKeys::kCompany)) {
        return Value::fromFloat(*company);
    }
    return {};
}

Value setNlsParameters(RoutineContext& ctx, std::span<const Value>) {
    ctx.state().set(SessionKeys::kNlsDateFormat, std::string("DD/MM/YYYY"));
    ctx.state().set(SessionKeys::kNlsNumericCharacters, std::string(",."));
    return {};
}

Value permissaoEmpresa(RoutineContext& ctx, std::span<const Value> args) {
    if (args[0].isNull()) return Value::fromInteger(0);
    if (!tableExists(ctx, "tavro.usuario_empresa")) return Value::fromInteger(0);
    SqlStatement stmt(ctx,
                      "SELECT 1 FROM \"tavro.usuario_empresa\" WHERE login = ? AND "
                      "codigo_empresa = ?");
    stmt.bind(1, ctx.state().user).bind(2, args[0].asFloat());
    return Value::fromInteger(stmt.step() ? 1 : 0);
}

Value mensagemErro(RoutineContext& ctx, std::span<const Value> args) {
    if (args[0].isNull()) return {};
    const bool haveTable = tableExists(ctx, "tavro.erro_mensagem");
    auto lookup = [&](const std::string& key) -> std::optional<std::string> {
        if (!haveTable) return std::nullopt;
        SqlStatement stmt(ctx, "SELECT mensagem FROM \"tavro.erro_mensagem\" WHERE codigo = ?");
        stmt.bind(1, key);
        if (stmt.step() && !stmt.isNull(0)) return stmt.getText(0);
        return std::nullopt;
    };
    auto message = ErrorMessageTranslator::translate(args[0].asText(), lookup);
    if (!message || message->empty()) return {};
    return Value::fromText(*message);
}

void writeInconsistency(RoutineContext& ctx, const Inconsistency& row) {
    SqlStatement stmt(ctx,
                      "INSERT INTO \"tavro_fis.inconsistencia_contabilizacao\" (codigo_empresa, "
                      "data, chave, especie, documento, descricao_erro) VALUES (?, ?, ?, ?, ?, ?)");
    auto bindOptional = [&](int index, const std::optional<double>& value) {
        if (value) {
            stmt.bind(index, *value);
        } else {
            stmt.bindNull(index);
        }
    };
    bindOptional(1, row.company);
    bindOptional(2, row.date);
    bindOptional(3, row.key);
    stmt.bind(4, row.kind).bind(5, row.document).bind(6, row.description);
    stmt.exec();
}

Value gravaInconsistencia(RoutineContext& ctx, std::span<const Value>) {
    auto& rows = collection(ctx);
    for (; rows.written < rows.rows.size(); ++rows.written) {
        writeInconsistency(ctx, rows.rows[rows.written]);
    }
    return {};
}

Value zeraInconsistencia(RoutineContext& ctx, std::span<const Value>) {
    ctx.state().erase(kInconsistencies);
    return {};
}

std::string formatDate(double days) {
    const auto civil = engine::DateTime::toCivil(days);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", civil.day, civil.month, civil.year);
    return text;
}

// The online accounting of bank movements: every movement of the period must name a ledger
// account for its counterpart, its own or its bank history's. Movements that do not are
// collected as inconsistencies and the accounting fails with the marker the client looks for.
Value contabilizaMovimentos(RoutineContext& ctx, std::span<const Value> args) {
    for (const auto& arg : args) {
        if (arg.isNull())
            throw engine::DatabaseError("ORA-20101: Parâmetros da contabilização não informados.");
    }
    const double company = args[0].asFloat();
    const double from = std::floor(args[1].asDateTime());
    const double to = std::floor(args[2].asDateTime()) + 1;
    ctx.state().erase(kInconsistencies);
    auto& rows = collection(ctx);
    SqlStatement stmt(
        ctx,
        "SELECT cc.codigo_empresa, m.data, m.sequencial_movimento_bancario, m.documento, "
        "h.codigo_historico_bancario, h.descricao, coalesce(m.codigo_empenho, h.codigo_empenho) "
        "FROM \"tavro_fin.movimento_bancario\" m "
        "JOIN \"tavro_fin.conta_corrente\" cc ON cc.sequencial_conta_corrente = "
        "m.sequencial_conta_corrente "
        "JOIN \"tavro_fin.especie_movimento\" e ON e.codigo_especie_movimento = "
        "m.codigo_especie_movimento "
        "JOIN \"tavro_fin.historico_bancario\" h ON h.codigo_historico_bancario = "
        "m.codigo_historico "
        "WHERE (cc.codigo_empresa = ? OR ? = 0) AND m.data >= ? AND m.data < ? "
        "AND e.tipo IN ('C', 'D') AND h.transferencia = 0 AND m.origem NOT IN ('P', 'R') "
        "AND NOT EXISTS (SELECT 1 FROM \"tavro_fis.conta_contabil\" c "
        "WHERE c.conta = coalesce(m.codigo_empenho, h.codigo_empenho)) "
        "ORDER BY m.data, m.sequencial_movimento_bancario");
    stmt.bind(1, company).bind(2, company).bind(3, from).bind(4, to);
    while (stmt.step()) {
        Inconsistency row;
        row.company = stmt.getDouble(0);
        row.date = stmt.getDouble(1);
        row.key = stmt.getDouble(2);
        row.kind = "MOVIMENTO BANCARIO";
        row.document = stmt.getText(3);
        if (stmt.isNull(6)) {
            row.description =
                "Movimento bancário sem conta contábil de contrapartida: nem o "
                "movimento nem o histórico " +
                std::to_string(stmt.getInt(4)) + " - " + stmt.getText(5) + " informam a conta.";
        } else {
            row.description = "Conta contábil " + std::to_string(stmt.getInt(6)) +
                              " do movimento não está cadastrada no plano de contas.";
        }
        rows.rows.push_back(std::move(row));
    }
    if (!rows.rows.empty()) {
        throw engine::DatabaseError("ORA-20100: CTB_ONLINE - Contabilização online com " +
                                    std::to_string(rows.rows.size()) +
                                    " inconsistência(s) no período de " + formatDate(from) + " a " +
                                    formatDate(to - 1) + ".");
    }
    return {};
}

Value setRole(RoutineContext& ctx, std::span<const Value> args) {
    const std::string role = engine::upperAscii(args[0].asText());
    const std::string notGranted =
        engine::ServerErrors::message(engine::ServerError::RoleNotGranted, {role});
    if (role.empty() || !tableExists(ctx, "tavro.papel")) throw engine::DatabaseError(notGranted);
    SqlStatement stmt(ctx,
                      "SELECT p.senha_hash FROM \"tavro.papel\" p JOIN \"tavro.usuario_papel\" up "
                      "ON up.papel = p.nome WHERE p.nome = ? AND up.login = ?");
    stmt.bind(1, role).bind(2, ctx.state().user);
    if (!stmt.step()) throw engine::DatabaseError(notGranted);
    if (!stmt.isNull(0)) {
        const std::string password = args.size() > 1 ? args[1].asText() : std::string();
        if (password.empty() || !PasswordHash::verify(password, stmt.getText(0))) {
            engine::ServerErrors::raise(engine::ServerError::RolePasswordInvalid, {role});
        }
    }
    ctx.state().set(SessionKeys::kRole, role);
    return {};
}

RoutineDef procedure(const char* name, int minArgs, int maxArgs,
                     std::function<Value(RoutineContext&, std::span<const Value>)> call) {
    RoutineDef def;
    def.name = name;
    def.kind = RoutineKind::Procedure;
    def.minArgs = minArgs;
    def.maxArgs = maxArgs;
    def.call = std::move(call);
    return def;
}

RoutineDef function(const char* name, engine::FieldType type, int args,
                    std::function<Value(RoutineContext&, std::span<const Value>)> call) {
    RoutineDef def;
    def.name = name;
    def.kind = RoutineKind::Function;
    def.resultType = type;
    def.minArgs = args;
    def.maxArgs = args;
    def.call = std::move(call);
    return def;
}

}  // namespace

void SessionRoutines::registerAll(engine::RoutineRegistry& registry) {
    using engine::FieldType;
    registry.add(procedure("TAVRO.PKG_TAVRO.SET_EMPRESA", 1, 1, setEmpresa));
    registry.add(function("TAVRO.PKG_TAVRO.GET_EMPRESA", FieldType::Float, 0, getEmpresa));
    registry.add(procedure("TAVRO.SET_NLS_PARAMETERS", 0, 0, setNlsParameters));
    registry.add(function("TAVRO.PERMISSAO_EMPRESA", FieldType::Float, 1, permissaoEmpresa));
    registry.add(function("TAVRO.PKG_ERRO.MENSAGEM_ERRO", FieldType::String, 1, mensagemErro));
    registry.add(procedure("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", 0, 0,
                           gravaInconsistencia));
    registry.add(procedure("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", 0, 0,
                           zeraInconsistencia));
    registry.add(procedure("TAVRO_FIS.PKG_CONTABILIZACAO_ONLINE.CONTABILIZA_MOVIMENTOS", 3, 3,
                           contabilizaMovimentos));
    registry.add(procedure("SYS.SET_ROLE", 1, 2, setRole));
    registry.addConnectHook(onConnect);
}

void SessionRoutines::onConnect(engine::RoutineContext& ctx, const engine::ParamList& params) {
    const std::string user = engine::upperAscii(params.valueOr("USER NAME", ""));
    const SchemaInfo info = Schema::inspect(ctx.sqliteHandle());
    if (info.kind == SchemaInfo::Kind::Suite && info.version > Schema::kVersion) {
        Schema::ensureCurrent(ctx);  // refuses with the reason
    }
    if (!tableExists(ctx, "tavro.usuario")) {
        // A suite database without its logins lets nobody in; a scratch database (no table of the
        // suite at all) has no logins to check.
        if (info.kind == SchemaInfo::Kind::Suite || hasSuiteTables(ctx))
            engine::ServerErrors::raise(engine::ServerError::LogonDenied);
        ctx.state().user = user;
        return;
    }
    const std::string password = params.valueOr("PASSWORD", "");
    bool accepted = false;
    if (!user.empty() && !password.empty()) {
        SqlStatement stmt(ctx, "SELECT senha_hash, ativo FROM \"tavro.usuario\" WHERE login = ?");
        stmt.bind(1, user);
        if (stmt.step() && stmt.getInt(1) == 1) {
            accepted = PasswordHash::verify(password, stmt.getText(0));
        }
    }
    if (!accepted) engine::ServerErrors::raise(engine::ServerError::LogonDenied);
    ctx.state().user = user;
    Schema::ensureCurrent(ctx);
    if (sqlite3_get_autocommit(ctx.sqliteHandle())) {
        try {
            Schema::useWriteAheadLog(ctx.sqliteHandle());
        } catch (const engine::DatabaseError&) {
            // A database of an older build that another program holds open: it keeps working
            // in its old journal mode and switches at a later login.
        }
    }
}

}  // namespace suite
