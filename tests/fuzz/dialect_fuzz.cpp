// Fuzzes the translator with statement texts: translate, then prepare and run every step on a
// database holding the suite's tables (in a savepoint rolled back afterwards, with a cap on the
// work a statement may do). The target links the engine's internals: the tables come from the
// suite's own DDL text (suite/schema_ddl.cpp), and the routines the module's statements call are
// replaced by simple stand-ins defined here, which need no rows to answer. A crash, a hang or a
// sanitizer report is a finding; server errors (DatabaseError) and SQLite's refusals are expected
// outcomes.
//
// CTB_FUZZ_WRITE_SEEDS=<folder> writes the module's statements there as seeds and exits.
// CTB_FUZZ_STRICT=1 aborts when SQLite refuses a translation; CTB_FUZZ_REFUSALS=<file> appends
// each refusal (SQLite's message, a tab, the translated step) to the file instead.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/database_error.h"
#include "engine/dialect/oracle_translator.h"
#include "engine/routine_registry.h"
#include "engine/server_state.h"
#include "tests/dialect/module_statements.h"

namespace suite {
extern const char* const kSchemaDdl;
}

namespace {

// One connection and translator are shared by every input; setUp fills them once, and each input
// is isolated by a savepoint instead.
sqlite3* db = nullptr;
engine::dialect::OracleTranslator translator;

// The suite's DDL text split into statements: each ends with a semicolon at the end of a line.
std::vector<std::string> schemaStatements() {
    std::vector<std::string> result;
    std::string current;
    std::string_view text(suite::kSchemaDdl);
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto first = line.find_first_not_of(" \t\r");
        // Blank lines and lines whose first non-blank text is "--" are skipped whole, so a comment
        // line never joins a statement.
        if (first == std::string_view::npos || line.substr(first).starts_with("--")) continue;
        current += line;
        current += '\n';
        const auto last = line.find_last_not_of(" \t\r");
        // last is valid here because the line has a non-blank character; only a ';' at the end of
        // a line closes a statement, and a ';' inside a line does not split it.
        if (line[last] == ';') {
            // Cuts from the final ';' onward, which also drops trailing blanks and the newline, so
            // "create table t (x int);  " becomes "create table t (x int)".
            current.erase(current.rfind(';'));
            result.push_back(std::move(current));
            current.clear();
        }
    }
    return result;
}

// Float, Integer and DateTime become plain doubles; null, text and every other kind read as 0.
double asNumber(const engine::Value& v) {
    switch (v.kind()) {
        case engine::Value::Kind::Float:
            return v.floatValue();
        case engine::Value::Kind::Integer:
            return static_cast<double>(v.integerValue());
        case engine::Value::Kind::DateTime:
            return v.dateTimeValue();
        default:
            return 0;
    }
}

// Stand-ins for the server routines the module's statements call, with simple rules: enough for
// the statements to run their routine calls through the bridge.
void registerRoutines() {
    // The registry is process-wide, so these definitions must be added only once, before any
    // statement calls them.
    auto& reg = engine::RoutineRegistry::global();
    using F = engine::FieldType;
    using V = engine::Value;
    using Call = std::function<V(engine::RoutineContext&, std::span<const V>)>;
    // minArgs equals maxArgs, so each routine added this way takes exactly that many arguments.
    auto add = [&](const char* name, engine::RoutineKind kind, int args, F type, Call call) {
        engine::RoutineDef d;
        d.name = name;
        d.kind = kind;
        d.minArgs = d.maxArgs = args;
        d.resultType = type;
        d.call = std::move(call);
        reg.add(std::move(d));
    };
    const auto fn = engine::RoutineKind::Function;
    const auto proc = engine::RoutineKind::Procedure;
    const auto nothing = [](engine::RoutineContext&, std::span<const V>) { return V(); };
    add("TAVRO.PERMISSAO_EMPRESA", fn, 1, F::Float,
        [](auto&, auto a) { return V::fromInteger(asNumber(a[0]) == 99 ? 0 : 1); });
    add("TAVRO.PKG_TAVRO.GET_EMPRESA", fn, 0, F::Float, [](engine::RoutineContext& c, auto) {
        // The value is null until SET_EMPRESA has stored one in the server state.
        auto* e = c.state().get<double>("empresa");
        return e ? V::fromFloat(*e) : V();
    });
    add("TAVRO.PKG_TAVRO.SET_EMPRESA", proc, 1, F::Float, [](engine::RoutineContext& c, auto a) {
        c.state().set("empresa", asNumber(a[0]));
        return V();
    });
    add("TAVRO.SET_NLS_PARAMETERS", proc, 0, F::Float, nothing);
    add("TAVRO.PKG_ERRO.MENSAGEM_ERRO", fn, 1, F::String, [](auto&, auto a) {
        // A null argument gives null; any other argument gets the prefix.
        return a[0].isNull() ? V() : V::fromText("Mensagem: " + a[0].textValue());
    });
    add("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", proc, 0, F::Float, nothing);
    add("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", proc, 0, F::Float, nothing);
    for (const char* name :
         {"TAVRO_FIN.SALDO_ANTERIOR", "TAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO",
          "TAVRO_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO",
          "TAVRO_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO",
          "TAVRO_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO", "TAVRO_FIN.VALOR_INDICE"})
        add(name, fn, 2, F::Float, [](auto&, auto a) { return V::fromFloat(asNumber(a[0]) * 10); });
    for (const char* name : {"TAVRO_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", "TAVRO_MAT.CUSTO_MEDIO",
                             "TAVRO_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA"})
        add(name, fn, 3, F::Float,
            [](auto&, auto a) { return V::fromFloat(asNumber(a[0]) + asNumber(a[1])); });
    engine::RoutineDef tf;
    tf.name = "TAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL";
    tf.kind = engine::RoutineKind::TableFunction;
    tf.minArgs = tf.maxArgs = 4;
    tf.columns = {{"QUANTIDADE", F::Float}};
    tf.rows = [](engine::RoutineContext&, std::span<const V> a) {
        // Exactly one row with a single QUANTIDADE column, the third argument times three, so 2
        // gives 6.
        return std::vector<std::vector<V>>{{V::fromFloat(asNumber(a[2]) * 3)}};
    };
    reg.add(std::move(tf));
    engine::RoutineDef role;
    role.name = "SYS.SET_ROLE";
    role.kind = engine::RoutineKind::Procedure;
    role.minArgs = 1;
    role.maxArgs = 2;
    // One or two arguments are allowed, but unless the second matches the expected text, the call
    // raises a server-style DatabaseError, so both the error path and the success path are
    // reachable.
    role.call = [](engine::RoutineContext& c, std::span<const V> a) {
        if (a.size() < 2 || a[1].isNull() || a[1].textValue() != "Segredo1")
            throw engine::DatabaseError("ORA-01979: missing or invalid password for role '" +
                                        a[0].textValue() + "'");
        c.state().set("role", a[0].textValue());
        return V();
    };
    reg.add(std::move(role));
}

// A nonzero return interrupts the running statement, so every statement is cut off at the first
// progress callback, giving SQLITE_INTERRUPT.
int stopRunaways(void*) { return 1; }

void runSteps(const engine::sqlite::TranslatedStatement& t) {
    for (const auto& step : t.steps) {
        // A prefix test; such steps are skipped so they cannot end the savepoint that
        // LLVMFuzzerTestOneInput rolls back.
        if (step.sql.rfind("COMMIT", 0) == 0 || step.sql.rfind("ROLLBACK", 0) == 0) continue;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, step.sql.data(), static_cast<int>(step.sql.size()), &st,
                               nullptr) != SQLITE_OK) {
            // finalize accepts a null statement. A refused step ends the whole run, since later
            // steps may depend on it.
            sqlite3_finalize(st);
            if (std::getenv("CTB_FUZZ_STRICT")) {
                std::fprintf(stderr, "SQLite refused the translation: %s\n%s\n", sqlite3_errmsg(db),
                             step.sql.c_str());
                // Aborting makes the fuzzer record this input as a crash.
                std::abort();
            }
            if (const char* log = std::getenv("CTB_FUZZ_REFUSALS")) {
                if (FILE* f = std::fopen(log, "ab")) {
                    std::fprintf(f, "%s\t%s\n", sqlite3_errmsg(db), step.sql.c_str());
                    std::fclose(f);
                }
            }
            return;
        }
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
            // Types are chosen by position modulo 3: 1, 4, 7… get a double, 2, 5… get the integer
            // 1, and 3, 6… get a date text, so a statement with three parameters gets double,
            // integer, text.
            if (i % 3 == 0)
                sqlite3_bind_text(st, i, "05/03/2024", -1, SQLITE_STATIC);
            else if (i % 3 == 1)
                sqlite3_bind_double(st, i, 45366.25);
            else
                sqlite3_bind_int(st, i, 1);
        }
        int rc;
        int rows = 0;
        // The 1000th row ends the loop with rc still SQLITE_ROW, so at most 999 rows have their
        // columns converted to text, which forces each value to be read.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW && ++rows < 1000) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
        }
        // An interrupt from the work cap is not a refusal; messages starting with "ORA-" come from
        // the server routines and are not logged either.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_INTERRUPT) {
            // a failure in the server's words is an expected outcome; SQLite's words are not
            const char* message = sqlite3_errmsg(db);
            if (const char* log = std::getenv("CTB_FUZZ_REFUSALS");
                log && std::string(message).rfind("ORA-", 0) != 0)
                if (FILE* f = std::fopen(log, "ab")) {
                    std::fprintf(f, "%s\t%s\n", message, step.sql.c_str());
                    std::fclose(f);
                }
        }
        sqlite3_finalize(st);
        // After an error or an interrupt, later steps are skipped; hitting the row cap leaves
        // SQLITE_ROW, so the next step still runs.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return;
    }
}

void setUp() {
    registerRoutines();
    sqlite3_open(":memory:", &db);
    translator.install(db);
    // Each DDL statement is translated and its steps run with errors ignored, so a statement that
    // fails is simply skipped.
    for (const auto& t : schemaStatements()) {
        auto tr = engine::dialect::OracleTranslator::translateUncached(t, db);
        for (const auto& step : tr.steps)
            sqlite3_exec(db, step.sql.c_str(), nullptr, nullptr, nullptr);
    }
    // a few rows, so that statements have something to read
    const char* rows[] = {
        "create table tavro.a (id number(10) primary key, val varchar2(10))",
        "create table tavro.b (id number(10) primary key, a_id number(10), val varchar2(10))",
        "create table tavro.c (id number(10) primary key, b_id number(10) references tavro.b (id), "
        "val varchar2(10))",
        "create table tavro.m (id number(10), valor number(15,2), txt varchar2(10), d date, memo "
        "clob, bin blob)",
        "insert into tavro.a values (1, 'a1')",
        "insert into tavro.b values (10, 1, 'b10')",
        "insert into tavro.c values (100, 10, 'c100')",
        "insert into tavro.m (id, valor, txt, d) values (1, 0.1, '05', sysdate)",
        "insert into tavro_fis.empresa (codigo_empresa, razao_social) values (1, 'ALFA')",
        "insert into tavro_fin.banco (codigo_banco, nome) values (341, 'BANCO')",
        "insert into tavro_fin.agencia (sequencial_agencia, codigo_banco) values (1, 341)",
        "insert into tavro_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, "
        "codigo_empresa, numero_conta, digito, nome, saldo_inicial) "
        "values (5, 1, 1, '1', '2', 'CONTA', 10)",
        "insert into tavro_fin.cliente (codigo_cliente, razao_social) values (1, 'CLIENTE')",
        "insert into tavro_fin.especie_cobranca (id_especie_cobranca, descricao) values (1, 'C')",
        "insert into tavro_ger.empenho (codigo_empenho, descricao) values (300, 'VENDAS')",
        "insert into tavro_fin.titulo_receber (sequencial_titulo_receber, codigo_empresa, "
        "numero_titulo, origem, codigo_cliente, id_especie_cobranca, codigo_empenho, data_emissao, "
        "valor) values (1, 1, '1/1', 'F', 1, 1, 300, to_date('01/03/2024','DD/MM/YYYY'), 10.5)",
    };
    // The sample rows go through the same translator, so the tables and rows are created the way
    // fuzzed statements would create them.
    for (const char* r : rows) {
        auto tr = engine::dialect::OracleTranslator::translateUncached(r, db);
        for (const auto& step : tr.steps)
            sqlite3_exec(db, step.sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Installed last, so the setup statements run without the work cap.
    sqlite3_progress_handler(db, 200000, stopRunaways, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Seed mode writes each module statement as "<index>_<name>.sql", with the index keeping the
    // names distinct. A file that cannot be opened is skipped, and the process exits before any
    // database exists.
    if (const char* dir = std::getenv("CTB_FUZZ_WRITE_SEEDS")) {
        int n = 0;
        for (const auto& s : dialect_test::moduleStatements()) {
            const std::string path =
                std::string(dir) + "/" + std::to_string(n++) + "_" + s.name + ".sql";
            if (FILE* f = std::fopen(path.c_str(), "wb")) {
                std::fwrite(s.sql.data(), 1, s.sql.size(), f);
                std::fclose(f);
            }
        }
        std::exit(0);
    }
    // Runs once per process, before the first input.
    setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Inputs over 1 MiB are ignored.
    if (size > 1024 * 1024) return 0;
    const std::string sql(reinterpret_cast<const char*>(data), size);
    // Every input runs inside this savepoint; rolling back to it and then releasing it undoes the
    // input's writes while keeping the setup rows for the next input.
    sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    try {
        const auto t = engine::dialect::OracleTranslator::translateUncached(sql, db);
        runSteps(t);
    } catch (const engine::DatabaseError&) {
    }
    sqlite3_exec(db, "ROLLBACK TO fuzz", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "RELEASE fuzz", nullptr, nullptr, nullptr);
    return 0;
}
