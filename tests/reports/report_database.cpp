/*
 * Builds a throw-away suite database under the test temporary directory and opens it through the
 * default session with the login that createEmptyDatabase returns. It then sets the session's
 * formats and company 1, and replays the fixture script one statement at a time. Only after that
 * is the "Data_Base" alias attached to the same handle. The destructor undoes these steps in
 * reverse order: the alias first, then the handle, then the directory.
 */
#include "report_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/date_time.h"
#include "engine/param_list.h"
#include "suite/empty_database.h"

ReportDatabase::ReportDatabase(const std::string& fixture) {
    // The process id plus this counter keeps apart the directories of test programs running at
    // once and of several instances in one program.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("ctb_reports_db_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "suite.db").string();
    const suite::Logins logins = suite::createEmptyDatabase(path_, kUser);

    auto& session = engine::Session::defaultSession();
    handle_ = session.open("ORACLE", engine::ParamList::fromText("SERVER NAME=" + path_ +
                                                                 "\nUSER NAME=" + logins.user +
                                                                 "\nPASSWORD=" + logins.password));
    run("BEGIN TAVRO.SET_NLS_PARAMETERS; END;");
    setCurrentCompany(engine::Value::fromFloat(1));

    std::ifstream in(fixture);
    if (!in) throw std::runtime_error("fixture not found: " + fixture);
    std::string line, statement;
    while (std::getline(in, line)) {
        // Only lines that begin with "--" are skipped; a comment after code on the same line stays
        // part of the statement.
        if (line.rfind("--", 0) == 0) continue;
        statement += line + "\n";
        if (!line.empty() && line.back() == ';') {
            // Cuts the statement at its last ';', dropping the semicolon and the newline after it
            // before the text is run.
            statement.erase(statement.find_last_of(';'));
            run(statement);
            statement.clear();
        }
    }
    alias_ = std::make_unique<engine::Database>("Data_Base");
    alias_->attachHandle(handle_);
}

ReportDatabase::~ReportDatabase() {
    alias_.reset();
    if (handle_) engine::Session::defaultSession().close(handle_);
    // The error_code overload means that a directory which is missing or cannot be removed does
    // not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void ReportDatabase::run(const std::string& sql, const std::vector<engine::BoundParam>& params) {
    auto cursor = handle_->connection().execute(sql, params);
    if (cursor) {
        // The row buffer is sized to the cursor's column count; rows are fetched and thrown away
        // so that a statement which returns rows runs to its end.
        std::vector<engine::Value> row(cursor->columns().size());
        while (cursor->next(row.data())) {
        }
    }
}

void ReportDatabase::setCurrentCompany(const engine::Value& company) {
    run("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;", {{"EMPRESA", company}});
}

double ReportDatabase::day(int year, int month, int dayOfMonth) {
    return engine::DateTime::fromCivil({year, month, dayOfMonth, 0, 0, 0, 0});
}

ReportDatabase& incomeStatementDatabase() {
    // A function-local static is built on the first call and destroyed at program exit, so every
    // test in the program shares the one database.
    static ReportDatabase db(CTB_REPORTS_FIXTURE);
    return db;
}
