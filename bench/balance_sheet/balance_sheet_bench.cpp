// The balance sheet (CTB004) over the demo company at two scales, in one run: the time of the
// statement (opened and read to its last row), the time of the whole run to a PDF file through
// the form's own run routine and layout, the ratio between the scales, and each branch run on its
// own with its share of the time; a branch whose time grows faster than the data is marked.
// Times are the processor time of the run (the machine's other work does not count in it), with
// the elapsed time beside it; each is the median of the repeated runs.
//   bench_balance_sheet [--repeat N] [scale...]      (default: 5 runs, scales 1 10)
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_database.h"
#include "engine/database.h"
#include "engine/query.h"
#include "engine/session.h"
#include "report/report_model.h"
#include "report/report_runner.h"
#include "reports/balance_sheet_statement.h"
#include "reports/balanco_patrimonial_financeiro.h"
#include "suite/settings_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Timing {
    double processor = 0;  // seconds of processor time
    double elapsed = 0;    // seconds on the clock
};

// The medians of `repeat` timed runs.
Timing median(int repeat, const std::function<void()>& f) {
    std::vector<double> processor, elapsed;
    for (int i = 0; i < repeat; ++i) {
        const double cpu = processorSeconds();
        elapsed.push_back(seconds(f));
        processor.push_back(processorSeconds() - cpu);
    }
    std::sort(processor.begin(), processor.end());
    std::sort(elapsed.begin(), elapsed.end());
    return {processor[processor.size() / 2], elapsed[elapsed.size() / 2]};
}

struct ScaleResult {
    int scale = 0;
    double create = 0;
    int rows = 0;
    Timing statement;
    Timing pdf;
    std::vector<Timing> branches;  // in the order of the statement
};

// Runs `sql` with the statement's two parameters where it has them, reading every row.
int runAll(const std::string& sql, double company, double date) {
    engine::Query q("Data_Base");
    q.setSql(sql);
    if (engine::Param* p = q.findParam("CODIGO_EMPRESA")) p->setFloat(company);
    if (engine::Param* p = q.findParam("DATA_BASE")) p->setDateTime(date);
    q.open();
    int rows = 0;
    for (; !q.eof(); q.next()) ++rows;
    return rows;
}

ScaleResult measure(int scale, int repeat) {
    ScaleResult r;
    r.scale = scale;
    char pattern[] = "/tmp/ctb-bench-ctb004-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup{dir};
    const std::string path = dir + "/demo.db";
    r.create = seconds([&] { demo::createDemoDatabase(path, scale, 20240131); });

    // Logged in as the demo user, the module's alias on that connection, as the host lends it.
    const auto settings = suite::readSettingsFor(path);
    engine::ParamList params;
    params.add("SERVER NAME", path);
    params.add("USER NAME", settings->valueOr("USER NAME", ""));
    params.add("PASSWORD", settings->valueOr("PASSWORD", ""));
    auto& session = engine::Session::defaultSession();
    engine::DatabaseHandle* handle = session.open("ORACLE", params);
    struct Close {
        engine::DatabaseHandle* h;
        ~Close() { engine::Session::defaultSession().close(h); }
    } close{handle};
    engine::Database alias("Data_Base");
    alias.attachHandle(handle);
    {
        engine::Query q("Data_Base");
        q.setSql("BEGIN TAVRO.SET_NLS_PARAMETERS; END;");
        q.execute();
        q.setSql("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(1); END;");
        q.execute();
    }
    double today = 0;
    {
        engine::Query q("Data_Base");
        q.setSql("select trunc(sysdate) hoje from dual");
        q.open();
        today = q.fieldByName("HOJE").asDateTime();
    }

    const std::string& statement = reports::balanceSheetStatement();
    runAll(statement, 1, today);  // first run: the server's caches warm
    r.statement = median(repeat, [&] { r.rows = runAll(statement, 1, today); });

    // The whole run as `ctb-host render --pdf` does it: the form's selection, its run routine,
    // the layout and the PDF device.
    const std::string pdf = dir + "/CTB004.pdf";
    r.pdf = median(repeat, [&] {
        TF_RBalancoPatrimonialFinanceiro form;
        form.batchSelect({1, today, false});
        form.batchRun([&](report::Report& report) {
            report.deviceType = QStringLiteral("PDFFile");
            report.textFileName = QString::fromStdString(pdf);
            report::ReportRunner::printToDevices(report, nullptr);
        });
    });
    if (!QFile::exists(QString::fromStdString(pdf))) throw std::runtime_error("no PDF written");

    for (const auto& branch : reports::balanceSheetBranches()) {
        const std::string sql(branch.sql);
        r.branches.push_back(median(repeat, [&] { runAll(sql, 1, today); }));
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int repeat = 5;
    std::vector<int> scales;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeat" && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else
            scales.push_back(std::atoi(arg.c_str()));
    }
    if (scales.empty()) scales = {1, 10};

    std::vector<ScaleResult> results;
    for (int scale : scales) {
        try {
            results.push_back(measure(scale, repeat));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "scale %d: %s\n", scale, e.what());
            return 1;
        }
    }

    std::printf(
        "Balance sheet CTB004, company 1 at the demo's last day, median of %d runs, processor "
        "seconds (elapsed in brackets)\n\n",
        repeat);
    std::printf("%-6s %10s %6s %22s %22s\n", "scale", "create s", "rows", "statement s",
                "run to PDF s");
    for (const auto& r : results)
        std::printf("%-6d %10.2f %6d %11.3f (%8.3f) %11.3f (%8.3f)\n", r.scale, r.create, r.rows,
                    r.statement.processor, r.statement.elapsed, r.pdf.processor, r.pdf.elapsed);

    const auto& branches = reports::balanceSheetBranches();
    const ScaleResult& first = results.front();
    const ScaleResult& last = results.back();
    if (results.size() > 1) {
        const double data = static_cast<double>(last.scale) / first.scale;
        std::printf("\nratio scale %d / scale %d (data x%.0f, target at most 12):\n", last.scale,
                    first.scale, data);
        std::printf("  statement   %6.2f (elapsed %.2f)\n",
                    last.statement.processor / first.statement.processor,
                    last.statement.elapsed / first.statement.elapsed);
        std::printf("  run to PDF  %6.2f (elapsed %.2f)\n",
                    last.pdf.processor / first.pdf.processor, last.pdf.elapsed / first.pdf.elapsed);
    }

    // Branches, slowest first at the largest scale, with their share of the branches' time.
    double total = 0;
    for (const Timing& t : last.branches) total += t.processor;
    std::vector<std::size_t> order(branches.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return last.branches[a].processor > last.branches[b].processor;
    });
    std::printf("\nbranches on their own at scale %d (sum %.3f s), slowest first:\n", last.scale,
                total);
    std::printf("  %-34s %10s %7s", "branch", "time s", "share");
    if (results.size() > 1) std::printf("  scale %-3d s %7s", first.scale, "ratio");
    std::printf("\n");
    const double data = static_cast<double>(last.scale) / first.scale;
    for (std::size_t i : order) {
        const double t = last.branches[i].processor;
        std::printf("  %-34s %10.4f %6.1f%%", branches[i].name, t,
                    total > 0 ? 100.0 * t / total : 0.0);
        if (results.size() > 1) {
            const double before = first.branches[i].processor;
            const double ratio = before > 0 ? t / before : 0.0;
            std::printf(" %11.4f %7.2f%s", before, ratio,
                        ratio > 1.2 * data ? "  grows faster than the data" : "");
        }
        std::printf("\n");
    }
    return 0;
}
