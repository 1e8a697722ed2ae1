/*
 * Generates the demo data set inside a single transaction. Impl's constructor fixes the range of
 * days, from the first day of the month 23 months back through today. run turns foreign keys off,
 * writes reference data, materials and opening stock, then calls simulateDay for each day in turn,
 * fills the daily account balances from the bank movements, and checks every key before
 * committing. simulateDay sizes each company's operations by its weight, and month-end work runs
 * on any weekday. On failure the transaction is rolled back and the caller's foreign key setting
 * restored. DemoGenerator only forwards to Impl.
 */
#include "demo/demo_generator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "demo/generator_impl.h"
#include "engine/database_error.h"
#include "engine/routine_registry.h"

namespace demo {

void DemoGenerator::Impl::simulateDay(double day) {
    const int weekday = static_cast<int>(std::fmod(day + 5, 7));  // 0 = Monday
    // Weekends get no operations, only month-end work.
    const bool businessDay = weekday < 5;
    for (const auto& company : companies_) {
        const double w = company.weight;
        if (businessDay) {
            for (int i = perDay(480 * w); i > 0; --i) sale(company, day);
            for (int i = perDay((company.code == 1 ? 155 : 85) * w); i > 0; --i) {
                purchase(company, day);
            }
            for (int i = perDay(270 * w); i > 0; --i) expensePayable(company, day);
            for (int i = perDay(56 * w); i > 0; --i) looseReceivable(company, day, 'F');
            for (int i = perDay(84 * w); i > 0; --i) looseReceivable(company, day, 'D');
            for (int i = perDay(0.6 * w); i > 0; --i) loanGranted(company, day);
            for (int i = perDay(0.25 * w); i > 0; --i) loanTaken(company, day);
            for (int i = perDay(6 * w); i > 0; --i) unidentifiedCredit(company, day, 'I');
            for (int i = perDay(3 * w); i > 0; --i) unidentifiedCredit(company, day, 'A');
            for (int i = perDay(1 * w); i > 0; --i) unidentifiedCredit(company, day, 'V');
            for (int i = perDay(7 * w); i > 0; --i) supplierAdvance(company, day);
            directBankMovements(company, day);
        }
        // Month end runs even when the last day falls on a weekend.
        if (isMonthEnd(day)) monthEnd(company, day);
    }
    // Returns happen once per day, outside the company loop, and are not scaled by any company's
    // weight.
    if (businessDay) {
        for (int i = perDay(4); i > 0; --i) salesReturn(day);
        for (int i = perDay(3); i > 0; --i) purchaseReturn(day);
    }
}

namespace {

bool foreignKeysOn(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    bool on = false;
    if (sqlite3_prepare_v2(db, "PRAGMA foreign_keys", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        on = sqlite3_column_int(stmt, 0) != 0;
    sqlite3_finalize(stmt);
    return on;
}

// The first row that breaks a foreign key, as "table (row n) -> parent"; empty when none does.
std::string firstForeignKeyFault(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::string fault;
    if (sqlite3_prepare_v2(db, "PRAGMA foreign_key_check", -1, &stmt, nullptr) != SQLITE_OK) {
        fault = sqlite3_errmsg(db);
    } else if (sqlite3_step(stmt) == SQLITE_ROW) {
        fault = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) +
                " (row " + std::to_string(sqlite3_column_int64(stmt, 1)) + ") -> " +
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
    }
    sqlite3_finalize(stmt);
    return fault;
}

}  // namespace

DemoGenerator::Impl::Impl(engine::RoutineContext& ctx, Options options)
    : db_(ctx.sqliteHandle()), options_(std::move(options)), rnd_(options_.seed) {
    scale_ = std::max(1, options_.scale);
    today_ = std::floor(options_.today);
    // E.g. today 15 Mar 2025 gives 1 Mar 2025, then 1 Apr 2023: 24 months, counting both ends.
    start_ = addMonths(monthStart(today_), -23);
}

DemoLogins DemoGenerator::Impl::run() {
    DemoLogins logins;
    // Rows go in by kind, not by dependency: the keys are checked once, after the last row,
    // rather than looked up on every insert.
    const bool keysWereOn = foreignKeysOn(db_);
    exec(db_, "PRAGMA foreign_keys = OFF");
    exec(db_, "BEGIN");
    try {
        // Should the switch above not take (a caller's open transaction), defer the checks.
        exec(db_, "PRAGMA defer_foreign_keys = ON");
        rows_ = std::make_unique<Tables>(db_);
        referenceData(logins);
        materials();
        openingStock();
        // The count includes both ends, so progress reaches exactly 1 on today.
        const double days = today_ - start_ + 1;
        for (double day = start_; day <= today_; ++day) {
            simulateDay(day);
            if (options_.progress) options_.progress((day - start_ + 1) / days);
        }
        // Daily debits and credits of every account, the balance table the bank functions read.
        exec(db_,
             "INSERT INTO \"tavro_fin.saldo_conta\" (sequencial_conta_corrente, data, "
             "valor_debito, valor_credito) "
             "SELECT m.sequencial_conta_corrente, m.data, "
             "round(total(CASE e.tipo WHEN 'D' THEN m.valor END), 2), "
             "round(total(CASE e.tipo WHEN 'C' THEN m.valor END), 2) "
             "FROM \"tavro_fin.movimento_bancario\" m "
             "JOIN \"tavro_fin.especie_movimento\" e "
             "  ON e.codigo_especie_movimento = m.codigo_especie_movimento "
             "GROUP BY m.sequencial_conta_corrente, m.data");
        // Checked before COMMIT, so any violation rolls back every row.
        if (const std::string fault = firstForeignKeyFault(db_); !fault.empty())
            throw engine::DatabaseError("Demo data break a foreign key: " + fault);
        exec(db_, "COMMIT");
    } catch (...) {
        // Return codes are ignored here so that the original exception is the one rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (keysWereOn) sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        throw;
    }
    // Restored only after a successful commit; the catch path above restores it on failure.
    if (keysWereOn) exec(db_, "PRAGMA foreign_keys = ON");
    return logins;
}

DemoGenerator::DemoGenerator(engine::RoutineContext& ctx, Options options)
    : impl_(std::make_unique<Impl>(ctx, options)) {}

DemoGenerator::~DemoGenerator() = default;

DemoLogins DemoGenerator::run() { return impl_->run(); }

}  // namespace demo
