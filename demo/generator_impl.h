#pragma once

// The generator's state and parts, shared by the files that write each kind of data:
// reference_data.cpp, stock.cpp, titles.cpp, trade_operations.cpp, finance_operations.cpp, and
// demo_generator.cpp, which runs the days.

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "demo/calendar.h"
#include "demo/demo_generator.h"
#include "demo/demo_random.h"
#include "demo/demo_tables.h"
#include "demo/row_writer.h"

namespace demo {

struct Material {
    std::int64_t code = 0;
    bool product = false;    // type 'P', sold
    bool directUse = false;  // aplicacao_direta = 1
    bool byUnit = false;     // stocked in units, not kilograms
    double kgPerVolume = 1;  // stock unit per volume
    double cost = 0;         // cents per stock unit
    std::string buyUnit;     // entry unit of purchases
    double buyFactor = 1;    // stock units per entry unit
};

struct Company {
    int code = 0;
    double weight = 0;                   // share of the operations
    std::vector<int> warehouses;         // stock of the company
    std::vector<std::int64_t> accounts;  // current accounts for receipts and payments
};

struct ReceivablePlan {
    int company = 0;
    std::int64_t customer = 0;
    char origin = 'F';
    int cobranca = 1;
    int especie = 1;
    std::int64_t empenho = 31;
    std::int64_t contract = 0;
    std::int64_t noteOut = 0;  // related outgoing note
    double emission = 0;
    double due = 0;
    Cents value = 0;
    int index = 0;
    double exchange = 0;
    std::string number;
    bool settle = true;  // follow the usual settlement habits
};

struct PayablePlan {
    int company = 0;
    std::int64_t supplier = 0;
    char origin = 'M';
    std::int64_t noteIn = 0;
    std::int64_t contract = 0;
    double emission = 0;
    double due = 0;
    Cents value = 0;
    int index = 0;
    double exchange = 0;
    char approval = 'A';
    std::string number;
    // Cost lines: account, cost object (0 none), cents.
    std::vector<std::tuple<std::int64_t, std::int64_t, Cents>> costs;
    bool settle = true;
};

struct RecentInvoice {
    std::int64_t noteOut = 0;
    std::int64_t customer = 0;
    Cents value = 0;
    double date = 0;
};

struct RecentPurchase {
    std::int64_t noteIn = 0;
    int company = 0;
    std::int64_t supplier = 0;
    Cents value = 0;
    std::int64_t material = 0;
    int warehouse = 0;
    double date = 0;
};

// Every random number is drawn from one sequence, in a fixed order: the data depend on the
// order of the draws, so a change of order is a change of the data set.
class DemoGenerator::Impl {
public:
    Impl(engine::RoutineContext& ctx, Options options);

    DemoLogins run();

private:
    void simulateDay(double day);

    // Reference data (reference_data.cpp)
    void referenceData(DemoLogins& logins);
    void currencies();
    void companiesAndLogins(DemoLogins& logins);
    void accounts();
    void parties();

    // Stock (stock.cpp)
    void materials();
    void openingStock();
    void stockMovement(int warehouse, std::int64_t material, double date, char type, double kg,
                       double volumes, Cents value, const std::string& document);
    void ensureStock(int warehouse, std::int64_t material);

    // Titles and their settlement (titles.cpp)
    std::int64_t createReceivable(ReceivablePlan plan);
    std::int64_t createPayable(PayablePlan plan);
    std::int64_t bankMovement(std::int64_t account, double date, Cents cents, bool credit,
                              int history, std::int64_t empenho, std::int64_t costObject,
                              char origin, const std::string& document);
    std::int64_t receipt(std::int64_t title, std::int64_t account, double date, Cents gross,
                         Cents discount1, Cents discount2, Cents surcharge1, Cents surcharge2,
                         int settlementType, double bankDate, bool bankMovementToo);
    void payment(std::int64_t title, std::int64_t account, double date, Cents gross, Cents discount,
                 Cents surcharge);
    void settleReceivable(std::int64_t title, double date);
    void settlePayable(std::int64_t title, double date);
    std::int64_t customerForSupplier(std::int64_t supplier);
    std::int64_t supplierForCustomer(std::int64_t customer);

    // Sales, purchases and their returns, expenses (trade_operations.cpp)
    void sale(const Company& company, double day);
    void purchase(const Company& company, double day, std::int64_t advanceTitle = 0,
                  Cents advanceCents = 0);
    void expensePayable(const Company& company, double day);
    void looseReceivable(const Company& company, double day, char origin);
    void salesReturn(double day);
    void purchaseReturn(double day);

    // Loans, credits, advances and the treasury (finance_operations.cpp)
    void loanGranted(const Company& company, double day);
    void loanTaken(const Company& company, double day);
    void unidentifiedCredit(const Company& company, double day, char type);
    void supplierAdvance(const Company& company, double day);
    void monthEnd(const Company& company, double day);
    void directBankMovements(const Company& company, double day);

    const Material& pickProduct() {
        while (true) {
            const auto& m = materials_[static_cast<std::size_t>(
                rnd_.between(0, static_cast<int>(materials_.size()) - 1))];
            if (m.product) return m;
        }
    }
    const Material& pickMaterial() {
        return materials_[static_cast<std::size_t>(
            rnd_.between(0, static_cast<int>(materials_.size()) - 1))];
    }
    std::int64_t pickCustomer() { return rnd_.between(std::int64_t{1}, customers_); }
    std::int64_t pickSupplier() { return rnd_.between(std::int64_t{1}, suppliers_); }
    std::int64_t pickCostObject() {
        static const std::int64_t objects[] = {10, 20, 30, 40, 50};
        return rnd_.chance(0.25) ? 0 : objects[rnd_.between(0, 4)];
    }
    int perDay(double perMonthAtScale1) {
        // Operations of one day: the monthly count spread over the month, at the chosen scale.
        const double mean = perMonthAtScale1 * scale_ / 30.0;
        const int whole = static_cast<int>(mean);
        return whole + (rnd_.chance(mean - whole) ? 1 : 0);
    }
    Cents percentOf(Cents value, double low, double high) {
        return static_cast<Cents>(std::llround(static_cast<double>(value) * rnd_.real(low, high)));
    }

    sqlite3* db_;
    Options options_;
    DemoRandom rnd_;
    int scale_ = 1;
    double today_ = 0;
    double start_ = 0;
    std::unique_ptr<Tables> rows_;  // prepared once the transaction is open

    std::vector<Company> companies_;
    std::vector<Material> materials_;
    std::map<std::pair<int, std::int64_t>, std::pair<double, double>> stock_;  // kg, volumes
    std::vector<RecentInvoice> recentInvoices_;
    std::vector<RecentPurchase> recentPurchases_;
    std::int64_t customers_ = 0;
    std::int64_t suppliers_ = 0;
    std::map<std::int64_t, std::int64_t> customerOfSupplier_;
    std::map<std::int64_t, std::int64_t> supplierOfCustomer_;
    std::map<std::int64_t, Cents> balance_;  // of each current account, as movements go in
    std::int64_t noteNumber_ = 1000;         // numbers of notes in and out alike
};

}  // namespace demo
