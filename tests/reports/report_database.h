#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/driver.h"
#include "engine/session.h"
#include "engine/value.h"

// A fresh suite database made as a user makes one (an empty suite database with one login),
// holding the rows of a fixture script, and the module's alias "Data_Base" borrowing a
// connection logged in as that user, with the session set up as the host sets it up (formats,
// current company 1).
class ReportDatabase {
public:
    static constexpr const char* kUser = "TESTE";

    // `fixture`: a file of statements, each ending with ';' at the end of a line.
    explicit ReportDatabase(const std::string& fixture);
    ~ReportDatabase();
    ReportDatabase(const ReportDatabase&) = delete;
    ReportDatabase& operator=(const ReportDatabase&) = delete;

    const std::string& path() const { return path_; }
    engine::DatabaseHandle* handle() const { return handle_; }

    void run(const std::string& sql, const std::vector<engine::BoundParam>& params = {});
    // The session's current company (TAVRO.PKG_TAVRO.SET_EMPRESA); null clears it.
    void setCurrentCompany(const engine::Value& company);

    // Day count of a date.
    static double day(int year, int month, int dayOfMonth);

private:
    std::filesystem::path dir_;
    std::string path_;
    engine::DatabaseHandle* handle_ = nullptr;
    std::unique_ptr<engine::Database> alias_;
};

// The income statement's fixture (income_statement_fixture.sql), made once for the whole test
// program; tests read it and put the session's current company back to 1 when they change it.
ReportDatabase& incomeStatementDatabase();
