#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/database.h"
#include "engine/driver.h"
#include "engine/session.h"
#include "engine/value.h"

// A fresh suite database for one balance-sheet case: the schema, one login that may see
// companies 1 and 2, the reference rows every case shares (companies, currency, kinds of
// titles) and the alias "Data_Base" borrowing a connection logged in as that user, its current
// company 1. Cases add their rows in the server's dialect.
class BalanceSheetDatabase {
public:
    static constexpr const char* kUser = "TESTE";

    // `withAlias` false: no alias of its own (the module's data module brings one).
    explicit BalanceSheetDatabase(bool withAlias = true);
    ~BalanceSheetDatabase();
    BalanceSheetDatabase(const BalanceSheetDatabase&) = delete;
    BalanceSheetDatabase& operator=(const BalanceSheetDatabase&) = delete;

    engine::DatabaseHandle* handle() const { return handle_; }

    // Statements of the server's dialect, each ending with ';' at the end of a line.
    void run(const std::string& script);
    void runOne(const std::string& sql, const std::vector<engine::BoundParam>& params = {});
    // The session's current company; null clears it.
    void setCurrentCompany(const engine::Value& company);

private:
    std::filesystem::path dir_;
    std::string path_;
    engine::DatabaseHandle* handle_ = nullptr;
    std::unique_ptr<engine::Database> alias_;
};
