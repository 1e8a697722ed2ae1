// The income statement (CTB003) on the demo company at scale 1 and at scale 10, in one run: the
// time of each of its five statements (opened and read to the end, as the report reads them) and
// of the whole run to PDF (the form's run routine, layout and PDF device), the median of several
// readings taken alternately on the two scales, and the scale-10 / scale-1 ratio of each. The work
// grows linearly with the data when every ratio stays near 10 (the target is at most 12).
// Each reading is the processor time the program spent (what the work costs, which a busy shared
// machine does not blur) and the elapsed time beside it.
//   bench_income_statement [--data DIR] [--runs N]
// The demo databases (seed 42) are made in DIR on first use and kept.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_database.h"
#include "engine/database.h"
#include "engine/driver.h"
#include "engine/param_list.h"
#include "engine/query.h"
#include "engine/session.h"
#include "report/pdf_file_device.h"
#include "report/report_layout.h"
#include "reports/demonstrativo_resultado_exercicio.h"
#include "reports/report_statements.h"
#include "suite/settings_file.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Reading {
    double cpu = 0, wall = 0;  // seconds
};

struct Scale {
    int scale;
    std::string path;
    engine::DatabaseHandle* handle = nullptr;
    std::map<std::string, std::vector<Reading>> readings;
};

engine::DatabaseHandle* login(const std::string& path) {
    const auto settings = suite::readSettingsFor(path);
    if (!settings) throw std::runtime_error("no settings beside " + path);
    auto* handle = engine::Session::defaultSession().open(
        "ORACLE", engine::ParamList::fromText("SERVER NAME=" + path +
                                              "\nUSER NAME=" + settings->valueOr("USER NAME", "") +
                                              "\nPASSWORD=" + settings->valueOr("PASSWORD", "")));
    for (const char* sql :
         {"BEGIN TAVRO.SET_NLS_PARAMETERS; END;", "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(1); END;"})
        handle->connection().execute(sql, {});
    return handle;
}

double lastMonthEnd(engine::DatabaseHandle* handle) {
    auto cursor = handle->connection().execute(
        "select max(data_emissao) d from tavro_fin.titulo_receber", {});
    engine::Value row[1];
    cursor->next(row);
    const double last = std::floor(row[0].asDateTime());
    const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(last));
    const QDate end = QDate(day.year(), day.month(), 1).addDays(-1);
    return static_cast<double>(QDate(1899, 12, 30).daysTo(end));
}

double processCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Reading timed(const std::function<void()>& work) {
    const auto start = Clock::now();
    const double cpu = processCpu();
    work();
    return {processCpu() - cpu, std::chrono::duration<double>(Clock::now() - start).count()};
}

// Opens a statement of the report over the alias and reads every row.
struct Totals {
    double sales = 0, opening = 0, purchases = 0, closing = 0, grossProfit = 0, expenses = 0;
};

void readAll(engine::Query& q) {
    q.open();
    q.last();
}

double number(engine::Query& q, const char* field) {
    q.first();
    if (q.eof()) return 0;
    const engine::Field& f = q.fieldByName(field);
    return f.isNull() ? 0 : f.asFloat();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string dir = CTB_BENCH_DATA;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--data") && i + 1 < argc)
            dir = argv[++i];
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
    }
    QDir().mkpath(QString::fromStdString(dir));
    std::vector<Scale> scales = {{1, dir + "/demo-s1.db"}, {10, dir + "/demo-s10.db"}};
    try {
        for (Scale& s : scales) {
            if (!QFile::exists(QString::fromStdString(s.path))) {
                std::fprintf(stderr, "creating %s (scale %d)\n", s.path.c_str(), s.scale);
                demo::createDemoDatabase(s.path, s.scale, 42);
            }
            s.handle = login(s.path);
        }
        const double baseDate = lastMonthEnd(scales[0].handle);
        engine::Database alias("Data_Base");
        QTemporaryDir out;

        const char* names[] = {"Q_Empresa",          "Qr_Relatorio",
                               "Qr_DespesaContabil", "Qr_LucroBrutoAtualizado",
                               "Qr_LucroLiquido",    "whole run to PDF"};
        for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches up and is not kept
            for (Scale& s : scales) {
                alias.detachHandle();
                alias.attachHandle(s.handle);
                auto keep = [&](const char* name, Reading reading) {
                    if (run > 0) s.readings[name].push_back(reading);
                };
                Totals t;
                engine::Query companies("Data_Base");
                companies.setSql(reports::sql::ctb003_empresa);
                keep(names[0], timed([&] { readAll(companies); }));

                engine::Query movement("Data_Base");
                movement.setSql(reports::sql::ctb003_movimento_familia_grupo);
                movement.paramByName("codigo_empresa").setFloat(1);
                movement.paramByName("data_base").setDateTime(baseDate);
                keep(names[1], timed([&] { readAll(movement); }));
                t.sales = number(movement, "RECEITAS_VENDAS");
                t.opening = number(movement, "ESTOQUE_INICIAL");
                t.purchases = number(movement, "COMPRAS");
                t.closing = number(movement, "ESTOQUE_FINAL");

                engine::Query expenses("Data_Base");
                expenses.setSql(reports::sql::ctb003_despesas);
                expenses.paramByName("codigo_empresa").setFloat(1);
                expenses.paramByName("data_base").setDateTime(baseDate);
                expenses.paramByName("listar_objeto_custo").setInteger(1);
                keep(names[2], timed([&] { readAll(expenses); }));
                t.expenses = number(expenses, "VALOR_TOTAL");

                engine::Query gross("Data_Base");
                gross.setSql(reports::sql::ctb003_lucro_bruto_atualizado);
                gross.paramByName("codigo_empresa").setFloat(1);
                gross.paramByName("data_base").setDateTime(baseDate);
                gross.paramByName("receitas_vendas").setFloat(t.sales);
                gross.paramByName("estoque_inicial").setFloat(t.opening);
                gross.paramByName("compras").setFloat(t.purchases);
                gross.paramByName("estoque_final").setFloat(t.closing);
                keep(names[3], timed([&] { readAll(gross); }));
                t.grossProfit = number(gross, "LUCRO_BRUTO_ATUALIZADO");

                engine::Query net("Data_Base");
                net.setSql(reports::sql::ctb003_lucro_liquido);
                net.paramByName("lucro_bruto").setFloat(t.grossProfit);
                net.paramByName("total_despesas").setFloat(t.expenses);
                net.paramByName("valor_Venda").setFloat(t.sales);
                keep(names[4], timed([&] { readAll(net); }));

                const QString pdf = out.filePath(QStringLiteral("s%1.pdf").arg(s.scale));
                keep(names[5], timed([&] {
                         TF_RDemonstrativoResultadoExercicio form;
                         form.batchSelect({1, baseDate, true});
                         form.batchRun([&](report::Report& r) {
                             const auto doc = report::ReportLayout(r).run();
                             report::PdfFileDevice(pdf).output(*doc, nullptr);
                         });
                     }));
            }
        }
        alias.detachHandle();

        const QDate day = QDate(1899, 12, 30).addDays(static_cast<qint64>(baseDate));
        std::printf(
            "income statement CTB003, company 1, base date %s, cost objects on; median of "
            "%d runs\n",
            day.toString("yyyy-MM-dd").toUtf8().constData(), runs);
        std::printf("%-24s %10s %10s %6s   %10s %10s %6s\n", "", "cpu s1 ms", "cpu s10 ms", "ratio",
                    "wall s1 ms", "wall s10 ms", "ratio");
        bool over = false;
        for (const char* name : names) {
            double cpu[2], wall[2];
            for (int i = 0; i < 2; ++i) {
                auto v = scales[static_cast<std::size_t>(i)].readings[name];
                auto median = [&](double Reading::*field) {
                    std::vector<double> values;
                    for (const Reading& r : v) values.push_back(r.*field);
                    std::sort(values.begin(), values.end());
                    return values[values.size() / 2] * 1000;
                };
                cpu[i] = median(&Reading::cpu);
                wall[i] = median(&Reading::wall);
            }
            const double ratio = cpu[1] / cpu[0];
            over = over || ratio > 12;
            std::printf("%-24s %10.1f %10.1f %6.2f   %10.1f %10.1f %6.2f%s\n", name, cpu[0], cpu[1],
                        ratio, wall[0], wall[1], wall[1] / wall[0],
                        ratio > 12 ? "  processor time grows faster than the data" : "");
        }
        for (Scale& s : scales) engine::Session::defaultSession().close(s.handle);
        return over ? 2 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_income_statement: %s\n", e.what());
        return 1;
    }
}
