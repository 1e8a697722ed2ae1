// The balance sheet's CLIENTES branch over demo databases of growing scale: the statement as the
// module writes it, translated and run by the embedded driver, beside the same branch written
// by hand for SQLite (the open amount of each title computed in the statement itself). Both give
// the same rows; their times and ratio are printed per scale.
#include "bench/dialect/clientes_bench.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "demo/demo_database.h"
#include "engine/sqlite/sqlite_connection.h"
#include "engine/sqlite/sqlite_cursor.h"

namespace {

using Clock = std::chrono::steady_clock;

// The branch in the server's dialect, as the module sends it: outer joins marked with (+), decode
// and nvl, a package function for each title's open amount, and the named parameters :data_base
// and :codigo_empresa, which runClientesBench binds by name from its `bound` list.
const char* const kTranslated =
    R"(select 1, 'ATIVO', 102, 'CLIENTES', r.origem, r.id_especie_cobranca, r.descricao_cobranca, '', '', sum(r.valor_aberto), sum(r.valor_aberto)
  from (select t.origem, e.id_especie_cobranca, e.descricao descricao_cobranca,
               tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base) valor_aberto
          from tavro_fin.titulo_receber t, tavro_fin.especie_cobranca e, tavro_fin.relacionamento_titulo_receber rt,
               tavro_mat.nota_saida ns
         where t.origem = 'F'
   and T.data_emissao <= :data_base
   and ((t.data_baixa is null) or (t.data_baixa > :data_base))
           and t.codigo_empresa = decode(:codigo_empresa, 0, t.codigo_empresa, :codigo_empresa)
           and e.id_especie_cobranca = t.id_especie_cobranca
   and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
   and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
   and nvl(ns.situacao,'I') = 'I'
       ) r
 where r.valor_aberto <> 0
 group by origem, id_especie_cobranca, descricao_cobranca)";

// ?1 the base date (a day count), ?2 the company (0: all). The open amount of a title is its
// value less what was received on it and on its invoices and what its instructions changed,
// before the end of the base date, to the cent.
const char* const kHandWritten =
    R"(SELECT 1, 'ATIVO', 102, 'CLIENTES', r.origem, r.id_especie_cobranca, r.descricao_cobranca, NULL, NULL, sum(r.valor_aberto), sum(r.valor_aberto)
FROM (SELECT t.origem, e.id_especie_cobranca, e.descricao AS descricao_cobranca,
             round(t.valor
               - (SELECT total(rc.valor_bruto) FROM "tavro_fin.recebimento_titulo" rc
                   WHERE rc.sequencial_titulo_receber = t.sequencial_titulo_receber AND rc.data < ?1 + 1)
               - (SELECT total(f.valor_bruto) FROM "tavro_fin.recebimento_fatura" f
                   WHERE f.sequencial_titulo_receber = t.sequencial_titulo_receber AND f.data < ?1 + 1)
               - (SELECT total(CASE ic.tipo_modificacao
                                 WHEN 'A' THEN CAST(replace(i.complemento, ',', '.') AS REAL)
                                 WHEN 'S' THEN -CAST(replace(i.complemento, ',', '.') AS REAL) END)
                    FROM "tavro_fin.instrucao_titulo" i JOIN "tavro_fin.instrucao_cobranca" ic
                      ON ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca
                   WHERE i.sequencial_titulo_receber = t.sequencial_titulo_receber
                     AND ic.campo_modificacao = 'A' AND i.data < ?1 + 1), 2) AS valor_aberto
      FROM "tavro_fin.titulo_receber" t
      JOIN "tavro_fin.especie_cobranca" e ON e.id_especie_cobranca = t.id_especie_cobranca
      LEFT JOIN "tavro_fin.relacionamento_titulo_receber" rt
        ON rt.sequencial_titulo_receber = t.sequencial_titulo_receber
      LEFT JOIN "tavro_mat.nota_saida" ns ON ns.sequencial_nota_saida = rt.sequencial_nota_saida
      WHERE t.origem = 'F' AND t.data_emissao <= ?1
        AND (t.data_baixa IS NULL OR t.data_baixa > ?1)
        AND (?2 = 0 OR t.codigo_empresa = ?2)
        AND coalesce(ns.situacao, 'I') = 'I') r
WHERE r.valor_aberto <> 0
GROUP BY r.origem, r.id_especie_cobranca, r.descricao_cobranca)";

// Takes a copy, sorts it and returns the middle element; with the seven timings per scale this is
// index 3, the fourth fastest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The rows of a result as text, the numbers to the cent.
std::vector<std::string> rowsOf(std::vector<std::vector<engine::Value>> rows) {
    // Each row becomes one string of "|"-prefixed values, so two results compare as sorted string
    // lists.
    std::vector<std::string> out;
    for (const auto& row : rows) {
        std::string line;
        for (const auto& v : row) {
            char buf[64];
            // Floats and integers are both printed to the cent, so an integer 102 and a float
            // 102.0 both become "|102.00" and the two queries agree whichever type a column comes
            // back as; buf is read only in this same case.
            if (v.kind() == engine::Value::Kind::Float || v.kind() == engine::Value::Kind::Integer)
                std::snprintf(buf, sizeof buf, "%.2f", v.asFloat());
            line += "|" + (v.isNull() ? std::string("null")
                           : (v.kind() == engine::Value::Kind::Float ||
                              v.kind() == engine::Value::Kind::Integer)
                               ? std::string(buf)
                               : v.asText());
        }
        out.push_back(line);
    }
    // Sorted because neither GROUP BY fixes the order of the rows, so row order alone cannot make
    // the two results differ.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs kHandWritten on the raw SQLite handle: ?1 is bound to the day count and ?2 to company 1,
// matching the values in runClientesBench's `bound` list.
std::vector<std::vector<engine::Value>> runHandWritten(sqlite3* db, double day) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, kHandWritten, -1, &st, nullptr);
    sqlite3_bind_double(st, 1, day);
    sqlite3_bind_int(st, 2, 1);
    std::vector<std::vector<engine::Value>> rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Each column is read through the engine's own cursor reader with no declared type, so
        // both results reach rowsOf as engine::Value.
        std::vector<engine::Value> row(static_cast<std::size_t>(sqlite3_column_count(st)));
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            engine::sqlite::SqliteCursor::readColumn(st, c, engine::FieldType::Unknown,
                                                     row[static_cast<std::size_t>(c)]);
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

}  // namespace

// For each scale, builds a fresh demo database, runs both forms of the branch, compares their rows
// and prints the median times.
int runClientesBench(const std::vector<int>& scales) {
    int failures = 0;
    std::printf("balance sheet, CLIENTES branch (translated / written by hand for SQLite):\n");
    for (int scale : scales) {
        // The process id and the scale in the name keep concurrent runs and successive scales from
        // sharing a directory.
        const auto dir =
            std::filesystem::temp_directory_path() /
            ("ctb-clientes-" + std::to_string(::getpid()) + "-" + std::to_string(scale));
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "demo.db").string();
        // The fixed seed makes the data depend only on the scale.
        demo::createDemoDatabase(path, scale, 42);
        auto connection = bench::connectToDemo(path);
        auto& c = *connection;
        c.run("BEGIN TAVRO.SET_NLS_PARAMETERS; END;");
        // The base date is the current day with its time of day dropped; the hand-written query
        // then counts movements before ?1 + 1, which is before the end of that day.
        const double day = std::floor(c.now());
        const std::vector<engine::BoundParam> bound = {
            {"DATA_BASE", engine::Value::fromDateTime(day)},
            {"CODIGO_EMPRESA", engine::Value::fromFloat(1)}};
        std::vector<double> translated, hand;
        std::vector<std::string> a, b;
        // Each repetition times the translated query and then the hand-written one back to back;
        // only the first repetition's rows are kept for the comparison.
        for (int rep = 0; rep < 7; ++rep) {
            auto t0 = Clock::now();
            auto ra = c.query(kTranslated, bound);
            auto t1 = Clock::now();
            auto rb = runHandWritten(c.sqliteHandle(), day);
            auto t2 = Clock::now();
            translated.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            hand.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            if (rep == 0) {
                a = rowsOf(std::move(ra));
                b = rowsOf(std::move(rb));
            }
        }
        // An empty result counts as a difference, so a scale where neither query finds an open
        // title is reported as a failure rather than as a match.
        const bool same = a == b && !a.empty();
        const double tt = median(translated), th = median(hand);
        // A ratio above 1 means the translated statement took longer than the hand-written one.
        std::printf("  scale %3d: %zu rows, translated %.2f ms, by hand %.2f ms, ratio %.3f%s\n",
                    scale, a.size(), tt, th, tt / th, same ? "" : "  (THE ROWS DIFFER)");
        if (!same) ++failures;
        // The connection is closed before its directory is removed, so the database file is no
        // longer held open when it is deleted.
        connection.reset();
        std::filesystem::remove_all(dir);
    }
    // main returns 1 when this count is not zero.
    return failures;
}
