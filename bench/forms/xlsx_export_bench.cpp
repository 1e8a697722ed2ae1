// Writes 100,000 rows x 10 columns (four numbers, four texts, two dates) into a workbook twice
// in one run: through exportar_excel2's path (an engine query over the embedded database, our
// workbook model, saved through libxlsxwriter) and with libxlsxwriter alone, the same cells
// already in memory and the same writer options. Prints the medians of alternating runs and
// the ratio.
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "base/silent_interaction.h"
#include "base/user_interaction.h"
#include "engine/database.h"
#include "engine/format_settings.h"
#include "engine/query.h"
#include "forms/spreadsheet_export.h"
#include "forms/workbook.h"

namespace {

constexpr int kColumns = 10;

// Answers No to the question after the export; nothing is shown.
class NoDialogs : public base::SilentInteraction {
public:
    int questions = 0;
    int errors = 0;
    Button message(QWidget*, MessageKind kind, const QString&, const QString&, int) override {
        (kind == MessageKind::Question ? questions : errors)++;
        return Button::No;
    }
};

void must(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

struct Row {
    double numbers[4];
    std::string texts[4];
    double dates[2];
};

std::vector<Row> makeRows(int n) {
    std::vector<Row> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Row& r = rows[static_cast<std::size_t>(i)];
        r.numbers[0] = i;
        r.numbers[1] = i * 0.25;
        r.numbers[2] = (i % 977) * 13.37;
        r.numbers[3] = -i / 3.0;
        r.texts[0] = "Conta " + std::to_string(i % 5000);
        r.texts[1] = "Histórico do lançamento " + std::to_string(i);
        r.texts[2] = std::to_string(100000 + i % 700);
        r.texts[3] = "Centro de custo " + std::to_string(i % 40);
        r.dates[0] = 45292 + i % 366;          // whole days of 2024
        r.dates[1] = 45292 + (i % 366) + 0.5;  // with a time of day
    }
    return rows;
}

void createDatabase(const std::string& path, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    must(sqlite3_open(path.c_str(), &db), db);
    must(sqlite3_exec(db,
                      "create table lanc (n1 number, n2 number, n3 number, n4 number, "
                      "t1 varchar2(40), t2 varchar2(60), t3 varchar2(10), t4 varchar2(40), "
                      "d1 date, d2 date)",
                      nullptr, nullptr, nullptr),
         db);
    must(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* ins = nullptr;
    must(sqlite3_prepare_v2(db, "insert into lanc values (?,?,?,?,?,?,?,?,?,?)", -1, &ins, nullptr),
         db);
    for (const Row& r : rows) {
        for (int c = 0; c < 4; ++c) sqlite3_bind_double(ins, c + 1, r.numbers[c]);
        for (int c = 0; c < 4; ++c)
            sqlite3_bind_text(ins, c + 5, r.texts[c].c_str(), -1, SQLITE_TRANSIENT);
        for (int c = 0; c < 2; ++c) sqlite3_bind_double(ins, c + 9, r.dates[c]);
        must(sqlite3_step(ins), db);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    must(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// libxlsxwriter alone: the header and the same cells, formats and options as our writer.
void writeDirect(const std::string& path, const std::vector<Row>& rows) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatório");
    workbook_add_worksheet(wb, "Sheet2");
    static const char* names[kColumns] = {"N1", "N2", "N3", "N4", "T1",
                                          "T2", "T3", "T4", "D1", "D2"};
    for (lxw_col_t c = 0; c < kColumns; ++c) worksheet_write_string(ws, 0, c, names[c], nullptr);
    lxw_row_t r = 1;
    for (const Row& row : rows) {
        for (lxw_col_t c = 0; c < 4; ++c) worksheet_write_number(ws, r, c, row.numbers[c], nullptr);
        for (lxw_col_t c = 0; c < 4; ++c)
            worksheet_write_string(ws, r, c + 4, row.texts[c].c_str(), nullptr);
        for (lxw_col_t c = 0; c < 2; ++c)
            worksheet_write_number(ws, r, c + 8, row.dates[c],
                                   row.dates[c] == std::floor(row.dates[c]) ? date : dateTime);
        ++r;
    }
    if (workbook_close(wb) != LXW_NO_ERROR) {
        std::fprintf(stderr, "libxlsxwriter failed\n");
        std::exit(1);
    }
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rowCount = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    auto dialogs = std::make_unique<NoDialogs>();
    NoDialogs* seen = dialogs.get();
    base::UserInteraction::install(std::move(dialogs));
    engine::FormatSettings::setDecimalSeparator(',');

    QTemporaryDir dir;
    const std::string dbPath = dir.filePath("bench.db").toStdString();
    const std::vector<Row> rows = makeRows(rowCount);
    createDatabase(dbPath, rows);

    engine::Database db("Data_Base");
    db.setDriverName("SQLITE");
    db.setParams(engine::ParamList::fromText("SERVER NAME=" + dbPath));

    const QString oursPath = dir.filePath("ours.xlsx");
    const std::string directPath = dir.filePath("direct.xlsx").toStdString();
    std::vector<double> oursWall, directWall, oursCpu, directCpu;
    for (int run = 0; run < runs; ++run) {
        using Clock = std::chrono::steady_clock;
        {
            // A fresh template instance each time, as the export dialog makes one.
            forms::Workbook xls;
            engine::Query q;
            q.setSql("select n1, n2, n3, n4, t1, t2, t3, t4, d1, d2 from lanc");
            const double c0 = cpuSeconds();
            const auto t0 = Clock::now();
            q.open();
            forms::SpreadsheetExport::exportarExcel2(nullptr, xls, q, oursPath);
            oursWall.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            oursCpu.push_back(cpuSeconds() - c0);
        }
        {
            const double c0 = cpuSeconds();
            const auto t0 = Clock::now();
            writeDirect(directPath, rows);
            directWall.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
            directCpu.push_back(cpuSeconds() - c0);
        }
    }
    if (seen->errors != 0 || seen->questions != runs) {
        std::fprintf(stderr, "exportar_excel2 failed (%d error messages)\n", seen->errors);
        return 1;
    }
    const double ours = median(oursWall), direct = median(directWall);
    std::printf("rows: %d x %d columns, runs: %d (medians)\n", rowCount, kColumns, runs);
    std::printf("exportar_excel2 (query + model + writer): %.3f s wall, %.3f s cpu, %lld bytes\n",
                ours, median(oursCpu), static_cast<long long>(QFileInfo(oursPath).size()));
    std::printf("libxlsxwriter directly (cells in memory): %.3f s wall, %.3f s cpu, %lld bytes\n",
                direct, median(directCpu),
                static_cast<long long>(QFileInfo(QString::fromStdString(directPath)).size()));
    std::printf(
        "ratio (exportar_excel2 / libxlsxwriter): %.2f wall, %.2f cpu (target at most 1.3)\n",
        ours / direct, median(oursCpu) / median(directCpu));
    return 0;
}
