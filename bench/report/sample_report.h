#pragma once

#include <memory>
#include <string>

#include "engine/database.h"
#include "engine/query.h"
#include "report/query_pipeline.h"
#include "report/report_model.h"

// A balance-sheet-like banded report (two sides, groups of accounts, running group totals on
// the last row, side totals, a shaded result) over a scratch SQLite database.
class SampleReport {
public:
    // Creates `path` with `rows` rows in 20 accounts groups per side.
    static void createDatabase(const std::string& path, int rows);

    explicit SampleReport(const std::string& path);
    ~SampleReport();

    engine::Query& query() { return query_; }
    report::Report& report() { return report_; }
    void open();

private:
    engine::DatabaseHandle* handle_ = nullptr;
    engine::Database db_{"Data_Base"};
    engine::Query query_;
    std::unique_ptr<report::QueryPipeline> pipeline_;
    report::Report report_;
};
