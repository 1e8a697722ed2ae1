#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "demo/row_writer.h"

namespace demo {

// The tables the days of operations write to, each with one prepared INSERT and its own key
// sequence for the rows that number themselves.
enum class Table {
    Receivable,
    Payable,
    BankMovement,
    Receipt,
    WriteOff,
    Payment,
    PayableCost,
    CollectionInstruction,
    NoteIn,
    ItemIn,
    NoteOut,
    Invoice,
    InvoiceItem,
    ReceivableOfNote,
    StockMovement,
    Stock,
    UnidentifiedCredit,
    IdentifiedCredit,
    CreditReturn,
    PostDatedCheque,
    SupplierAdvance,
    AdvanceReimbursement,
    PayableTransaction,
    PaidWithAdvance,
    PayableOccurrence,
    NoteDueDate,
    ReturnBulletin,
    InvoicePayment,
    InvoicePaymentDone,
    ReceivablePayable,
    ReturnNote,
    Contract,
    TravelAdvance,
    Customer,
    Supplier,
};
inline constexpr std::size_t kTableCount = static_cast<std::size_t>(Table::Supplier) + 1;

// The physical name and columns of each table, in the order of Table.
struct TableColumns {
    Table table;
    const char* name;
    std::vector<std::string> columns;
};
const std::array<TableColumns, kTableCount>& tableColumns();

// Every table of Table, prepared on one connection.
class Tables {
public:
    explicit Tables(sqlite3* db);

    void add(Table t, std::initializer_list<Value> values) { at(t).add(values); }
    std::int64_t nextKey(Table t) { return at(t).nextKey(); }
    std::int64_t lastKey(Table t) const { return writers_[static_cast<std::size_t>(t)]->lastKey(); }

private:
    RowWriter& at(Table t) { return *writers_[static_cast<std::size_t>(t)]; }

    std::array<std::unique_ptr<RowWriter>, kTableCount> writers_;
};

}  // namespace demo
