// Times each search dialog opening on a 1,000,000-row statement (until its grid has painted its
// first rows) and one search over it, beside the engine alone opening the very statement the
// dialog ran and reading its first 100 rows. Medians of several runs; the dialogs are reused
// between runs, as the module reuses its instances.
//   bench_search_dialogs [ROWS] [RUNS]
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/database.h"
#include "engine/query.h"
#include "search/pesquisa_global.h"
#include "search/pesquisa_global2.h"
#include "search/pesquisa_global5.h"
#include "search/pesquisa_global5_report.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from a to b, with fractions kept.
double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Takes the vector by value so sorting leaves the caller's runs untouched; with an even count it
// picks the upper middle value, e.g. {1,2,3,4} gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void buildTable(const std::string& path, int rows) {
    // The lambda gives row i the name "NOME i", so the rare search value below matches that one
    // name.
    bench::fillTable(path,
                     "create table grande (id number(10), nome varchar2(40), valor number(15,2))",
                     "insert into grande values (?, ?, ?)", 1, rows,
                     [](int i) { return "NOME " + std::to_string(i); });
}

// The statement a dialog's query holds, with its parameters' values.
struct Statement {
    std::string text;
    // Name and value pairs in parameter order, so engineTime can bind each one again by name.
    std::vector<std::pair<std::string, engine::Value>> params;
};

Statement statementOf(engine::Query& q) {
    // Copies the text and every parameter at the moment of the call, so later searches on the same
    // dialog do not change what was recorded.
    Statement s{q.sqlText(), {}};
    for (int i = 0; i < q.paramCount(); ++i)
        s.params.emplace_back(q.param(i).name(), q.param(i).value());
    return s;
}

// The engine alone: open the statement, read `rows` rows (all with -1).
double engineTime(const Statement& s, int rows) {
    const auto t0 = Clock::now();
    // A fresh query on "Data_Base", the name main gives its Database, so nothing is shared with
    // the dialog's query.
    engine::Query q("Data_Base");
    q.setSql(s.text);
    for (const auto& [name, value] : s.params) q.paramByName(name).setValue(value);
    q.open();
    int read = 0;
    // With rows = 100 this stops at 100 rows or at the end; with a negative count it reads to the
    // end; the time covers opening as well as reading.
    for (; !q.eof() && (rows < 0 || read < rows); q.next()) ++read;
    return ms(t0, Clock::now());
}

// Runs `open` (a modal Open); once the dialog shows, paints its grid, notes the time and the
// statement, runs `search` and notes its time, then cancels.
struct Timing {
    double open = 0;
    double search = 0;
    Statement opened;
    Statement searched;
};

// open() runs a modal dialog and only returns once it closes, so the zero-interval timer fires
// from the dialog's own event loop and does the measuring there.
Timing timeDialog(search::SearchDialog& d, const std::function<void()>& open,
                  const std::function<void()>& search) {
    Timing t;
    Clock::time_point start;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Until the dialog is on screen, each tick does nothing and the timer keeps firing.
        if (!d.isVisible()) return;
        // Stopped first, so the measurement and the search happen once per Open.
        poll.stop();
        d.grid()->viewport()->repaint();  // the first rows on the screen
        t.open = ms(start, Clock::now());
        // Recorded after the dialog's open, so the engine later runs exactly the statement the
        // dialog ran.
        t.opened = statementOf(d.Query);
        const auto s0 = Clock::now();
        search();
        // Painting again puts the search results on screen, and that painting counts in the search
        // time.
        d.grid()->viewport()->repaint();
        t.search = ms(s0, Clock::now());
        t.searched = statementOf(d.Query);
        // Rejecting ends the modal loop, so open() returns and the timings can be handed back.
        d.reject();
    });
    poll.start();
    // Set after the timer starts, so timer setup is not counted; the lambda reads start by
    // reference when it fires.
    start = Clock::now();
    open();
    return t;
}

struct Row {
    const char* name;
    // One entry per run in each vector; print takes the median of each.
    std::vector<double> open, search, engineOpen, engineSearch;
};

void print(const Row& r) {
    // A ratio above 1 means the dialog took longer than the engine alone on the same statement.
    const double o = median(r.open), eo = median(r.engineOpen);
    const double s = median(r.search), es = median(r.engineSearch);
    std::printf(
        "%-44s open %8.1f ms  engine first 100 %8.1f ms  ratio %6.2f | search %8.1f ms  "
        "engine first 100 %8.1f ms  ratio %5.2f\n",
        r.name, o, eo, o / eo, s, es, s / es);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a platform chosen by the caller, Qt renders offscreen, so the benchmark runs with no
    // display.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    // std::atoi returns 0 for text that is not a number.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    QApplication app(argc, argv);
    // mkdtemp rewrites the XXXXXX in place, hence a writable array rather than a string literal.
    char dir[] = "/tmp/ctb-search-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string path = std::string(dir) + "/bench.db";
    buildTable(path, rows);

    int status = 0;
    {
        // The name every engine::Query here refers to; it lives in this block, so it is gone
        // before the directory is removed.
        engine::Database db("Data_Base");
        db.setDriverName("SQLITE");
        db.setParams(engine::ParamList::fromText("SERVER NAME=" + path));
        const QString plain = "select id, nome, valor from grande";
        const QString sorted = "select id, nome, valor from grande order by nome desc";

        // Each dialog is built once and reused for every run.
        TF_PesquisaGlobal d1;
        TF_PesquisaGlobal2 d2;
        TF_PesquisaGlobal5 d5;
        TF_PesquisaGlobal5Report d5r;
        std::vector<Row> table{{"TF_PesquisaGlobal (word search)", {}, {}, {}, {}},
                               {"TF_PesquisaGlobal2", {}, {}, {}, {}},
                               {"TF_PesquisaGlobal5", {}, {}, {}, {}},
                               {"TF_PesquisaGlobal5 (OrderField NOME)", {}, {}, {}, {}},
                               {"TF_PesquisaGlobal5Report (multi, active)", {}, {}, {}, {}},
                               {"TF_PesquisaGlobal2 (sorted statement)", {}, {}, {}, {}}};
        // The engine timings are taken right after each dialog run, reading 100 rows of the opened
        // and of the searched statement.
        auto record = [&](Row& row, const Timing& t) {
            row.open.push_back(t.open);
            row.search.push_back(t.search);
            row.engineOpen.push_back(engineTime(t.opened, 100));
            row.engineSearch.push_back(engineTime(t.searched, 100));
        };
        // A value found in few rows: the search reads the whole table before its first row.
        const char* rare = "NOME 99999";
        for (int run = 0; run < runs; ++run) {
            // The statement is set again on every run before Open; the C++ "\\" puts a single
            // backslash in the SQL escape clause.
            d1.Query.setSql(plain.toStdString() + " where nome like :WordSearch escape '\\'");
            d1.WordSearch = true;
            record(table[0], timeDialog(
                                 d1, [&] { d1.Open(); },
                                 [&] {
                                     d1.Word_Search->setText(rare);
                                     d1.B_Pesquisa->click();
                                 }));
            record(table[1], timeDialog(
                                 d2, [&] { d2.Open(plain, 1, 2, 1, pgWordSearch); },
                                 [&] {
                                     d2.Word_Search->setText(rare);
                                     d2.B_Pesquisa->click();
                                 }));
            record(table[2], timeDialog(
                                 d5, [&] { d5.Open(plain, 1, 2, 3, pgWordSearch, ""); },
                                 [&] {
                                     d5.Word_Search->setText(rare);
                                     d5.B_Localiza->click();
                                 }));
            // The same dialog opened a second time in each run, now with "NOME" as its last
            // argument.
            record(table[3], timeDialog(
                                 d5, [&] { d5.Open(plain, 1, 2, 3, pgWordSearch, "NOME"); },
                                 [&] {
                                     d5.Word_Search->setText(rare);
                                     d5.B_Localiza->click();
                                 }));
            // This dialog takes its statement from parametrosPesquisa; the extra constant columns
            // sel and ativo sit beside the table's own.
            d5r.parametrosPesquisa.Sql = "select 0 sel, id, nome, valor, 1 ativo from grande";
            d5r.parametrosPesquisa.utilizaMultiplasSelecao = true;
            d5r.Word_Search->clear();  // it opens searching with the value left in the box
            record(table[4], timeDialog(
                                 d5r, [&] { d5r.Open(); },
                                 [&] {
                                     d5r.Word_Search->setText(rare);
                                     d5r.B_Localiza->click();
                                 }));
            // The sorted statement makes the engine order every row by nome before it can return
            // the first one.
            record(table[5], timeDialog(
                                 d2, [&] { d2.Open(sorted, 1, 2, 1, pgWordSearch); },
                                 [&] {
                                     d2.Word_Search->setText(rare);
                                     d2.B_Pesquisa->click();
                                 }));
        }
        // Done once, after all runs: the plain statement with no parameters, every row read.
        const double all = engineTime({plain.toStdString(), {}}, -1);
        std::printf(
            "rows: %d, runs: %d (medians); times until the grid has painted its first "
            "rows\n",
            rows, runs);
        for (const auto& r : table) print(r);
        std::printf("engine reading every row of \"%s\": %.1f ms\n", plain.toUtf8().constData(),
                    all);
        // Checked only after every run, so any dialog that still has its query open makes the exit
        // status 1.
        for (search::SearchDialog* d :
             std::initializer_list<search::SearchDialog*>{&d1, &d2, &d5, &d5r})
            if (d->Query.active()) status = 1;  // every Open closes its query
    }
    // The error code keeps a failed removal from throwing, and the exit status does not change.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}
