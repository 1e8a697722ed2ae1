// Fuzzes the translator with statement texts: translate, then prepare and run every step on a
// database holding the suite's tables (in a savepoint rolled back afterwards, with a cap on the
// work a statement may do). A crash, a hang or a sanitizer report is a finding; server errors
// (DatabaseError) and SQLite's refusals are expected outcomes.
//
// CTB_FUZZ_WRITE_SEEDS=<folder> writes the module's statements there as seeds and exits.
// CTB_FUZZ_STRICT=1 aborts when SQLite refuses a translation; CTB_FUZZ_REFUSALS=<file> appends
// each refusal (SQLite's message, a tab, the translated step) to the file instead.

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/database_error.h"
#include "engine/dialect/oracle_translator.h"
#include "tests/dialect/module_schema.h"
#include "tests/dialect/module_statements.h"

namespace {

sqlite3* db = nullptr;
engine::dialect::OracleTranslator translator;

int stopRunaways(void*) { return 1; }

void runSteps(const engine::sqlite::TranslatedStatement& t) {
    for (const auto& step : t.steps) {
        if (step.sql.rfind("COMMIT", 0) == 0 || step.sql.rfind("ROLLBACK", 0) == 0) continue;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, step.sql.data(), static_cast<int>(step.sql.size()), &st,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            if (std::getenv("CTB_FUZZ_STRICT")) {
                std::fprintf(stderr, "SQLite refused the translation: %s\n%s\n", sqlite3_errmsg(db),
                             step.sql.c_str());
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
            if (i % 3 == 0)
                sqlite3_bind_text(st, i, "05/03/2024", -1, SQLITE_STATIC);
            else if (i % 3 == 1)
                sqlite3_bind_double(st, i, 45366.25);
            else
                sqlite3_bind_int(st, i, 1);
        }
        int rc;
        int rows = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW && ++rows < 1000) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
        }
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
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return;
    }
}

void setUp() {
    dialect_test::registerModuleRoutines();
    sqlite3_open(":memory:", &db);
    translator.install(db);
    for (const auto& t : dialect_test::moduleTables()) {
        auto tr = engine::dialect::OracleTranslator::translateUncached("create table " + t, db);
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
        "insert into tavro_fin.banco values (341, 'BANCO')",
        "insert into tavro_fin.agencia values (1, 341)",
        "insert into tavro_fin.conta_corrente values (5, '1', '2', 'CONTA', 1, 'S', 1, 1)",
        "insert into tavro_fin.titulo_receber (sequencial_titulo_receber, origem, codigo_empresa, "
        "data_emissao, valor) "
        "values (1, 'F', 1, to_date('01/03/2024','DD/MM/YYYY'), 10.5)",
    };
    for (const char* r : rows) {
        auto tr = engine::dialect::OracleTranslator::translateUncached(r, db);
        for (const auto& step : tr.steps)
            sqlite3_exec(db, step.sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_progress_handler(db, 200000, stopRunaways, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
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
    setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1024 * 1024) return 0;
    const std::string sql(reinterpret_cast<const char*>(data), size);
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
