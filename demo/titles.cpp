// Receivables and payables and how each is settled: receipts, payments, write-offs,
// renegotiations, collection instructions, and the bank movements they cause.
#include <cmath>

#include "demo/generator_impl.h"

namespace demo {

// Writes the movement under the next key, with kind 1 for a credit and 2 for a debit; a zero
// empenho or costObject becomes null. balance_ keeps each account's running total in cents.
// Returns the key so receipts and payments can point at it.
std::int64_t DemoGenerator::Impl::bankMovement(std::int64_t account, double date, Cents cents,
                                               bool credit, int history, std::int64_t empenho,
                                               std::int64_t costObject, char origin,
                                               const std::string& document) {
    const std::int64_t id = rows_->nextKey(Table::BankMovement);
    rows_->add(Table::BankMovement,
               {I(id), I(account), D(date), T(document), M(cents), I(credit ? 1 : 2), I(history),
                OptI(empenho), OptI(costObject), T(std::string(1, origin))});
    balance_[account] += credit ? cents : -cents;
    return id;
}

// Computes net as gross minus both discounts plus both surcharges; for example, 10000 − 200 − 0 +
// 50 + 0 = 9850. The bank movement is written first so its key can go into the receipt. Without
// it, movement stays 0 and is written as null. The movement is dated bankDate, while the receipt
// is dated date.
std::int64_t DemoGenerator::Impl::receipt(std::int64_t title, std::int64_t account, double date,
                                          Cents gross, Cents discount1, Cents discount2,
                                          Cents surcharge1, Cents surcharge2, int settlementType,
                                          double bankDate, bool bankMovementToo) {
    const Cents net = gross - discount1 - discount2 + surcharge1 + surcharge2;
    std::int64_t movement = 0;
    if (bankMovementToo) {
        movement = bankMovement(account, bankDate, net, true, 1, 0, 0, 'R',
                                "REC " + std::to_string(title));
    }
    const std::int64_t id = rows_->nextKey(Table::Receipt);
    rows_->add(Table::Receipt,
               {I(id), I(title), OptI(movement), I(settlementType), D(date), M(gross), M(discount1),
                M(discount2), M(surcharge1), M(surcharge2), M(net)});
    return id;
}

void DemoGenerator::Impl::payment(std::int64_t title, std::int64_t account, double date,
                                  Cents gross, Cents discount, Cents surcharge) {
    // Every payment makes a debit bank movement with history 2 and origin 'P'. The payment row has
    // settlement type 1 and zeros in its second discount and surcharge columns.
    const Cents net = gross - discount + surcharge;
    const auto movement =
        bankMovement(account, date, net, false, 2, 0, 0, 'P', "PAG " + std::to_string(title));
    rows_->add(Table::Payment, {I(rows_->nextKey(Table::Payment)), I(title), I(movement), I(1),
                                D(date), M(gross), M(discount), M(0), M(surcharge), M(0), M(net)});
}

// Draws the collection instructions, chooses how the title ends, then writes the title, its note
// link, its instructions and its settlement rows, and returns the title's key. A renegotiation
// calls this method again for each replacement title, and each one takes its own key.
std::int64_t DemoGenerator::Impl::createReceivable(ReceivablePlan plan) {
    const std::int64_t seq = rows_->nextKey(Table::Receivable);
    const Company& company = companies_[static_cast<std::size_t>(plan.company - 1)];
    // Collection instructions, drawn first and dated once the settlement is known: a rebate
    // (sometimes reversed) or a due date extension, never after the title was settled.
    const bool rebateWanted = plan.settle && rnd_.chance(0.06);
    const double rebateKind = rnd_.unit();
    const int rebateOffset = rnd_.between(1, 25);
    // Whole reais, as the collection department grants them.
    const Cents rebateCents = std::max<Cents>(100, percentOf(plan.value, 0.02, 0.12) / 100 * 100);
    const bool reversalWanted = rnd_.chance(0.15);
    const int reversalOffset = rnd_.between(1, 5);
    const bool extensionWanted = plan.settle && rnd_.chance(0.02);

    // How it is settled.
    enum class Outcome { Open, Full, Partial, WriteOff, Renegotiated };
    Outcome outcome = Outcome::Open;
    double when = 0;
    if (plan.settle) {
        // A title not yet due is paid early 8% of the time, on a day between emission and today_;
        // otherwise it stays open.
        if (plan.due > today_) {
            if (rnd_.chance(0.08)) {
                outcome = Outcome::Full;
                when = plan.emission + rnd_.between(0, static_cast<int>(today_ - plan.emission));
            }
        } else {
            // For a past-due title: below 0.84 it is paid in full, below 0.89 paid in part, below
            // 0.92 written off, and below 0.95 renegotiated, but only for origin 'F'. Otherwise it
            // stays open. Any date past today_ turns the outcome back to Open.
            const double r = rnd_.unit();
            if (r < 0.84) {
                outcome = Outcome::Full;
                when = plan.due + rnd_.between(-6, 18);
            } else if (r < 0.89) {
                outcome = Outcome::Partial;
                when = plan.due + rnd_.between(-3, 10);
            } else if (r < 0.92) {
                outcome = Outcome::WriteOff;
                when = plan.due + rnd_.between(30, 120);
            } else if (r < 0.95 && plan.origin == 'F') {
                outcome = Outcome::Renegotiated;
                when = plan.due + rnd_.between(25, 70);
            }
            when = std::max(when, plan.emission);
            if (when > today_) outcome = Outcome::Open;  // not yet
        }
    }
    struct Instruction {
        int code;
        double date;
        Cents cents;
    };
    std::vector<Instruction> instructions;
    Cents rebate = 0;
    // Instructions are never dated after the settlement, or after today_ when the title is open.
    // For example, with emission 100, a 20-day offset and settlement on day 110, the rebate is
    // dated 110.
    const double limit = outcome == Outcome::Open ? today_ : when;
    // A rebate is given only when it is smaller than the value, so the amount due stays positive.
    // Its code is 10, 36 or 12 (about 55/30/15%). A reversal (code 11) is written only if it still
    // fits before the limit, and it restores the full amount due.
    if (rebateWanted && rebateCents < plan.value) {
        const int code = rebateKind < 0.55 ? 10 : (rebateKind < 0.85 ? 36 : 12);
        const double date = std::max(plan.emission, std::min(limit, plan.emission + rebateOffset));
        instructions.push_back({code, date, rebateCents});
        rebate += rebateCents;
        if (reversalWanted && date + reversalOffset <= limit) {
            instructions.push_back({11, date + reversalOffset, rebateCents});
            rebate -= rebateCents;
        }
    }
    if (extensionWanted) {
        instructions.push_back(
            {20, std::max(plan.emission, std::min(limit, plan.emission + 3)), 0});
    }
    // This is the amount actually collected; for example, 50000 − 3000 = 47000 after a rebate that
    // was not reversed.
    const Cents due = plan.value - rebate;
    // A partial receipt does not settle the title, which keeps a null settlement date.
    const bool settled = outcome == Outcome::Full || outcome == Outcome::WriteOff ||
                         outcome == Outcome::Renegotiated;
    rows_->add(Table::Receivable,
               {I(seq), I(plan.company), T(plan.number.empty() ? std::to_string(seq) : plan.number),
                T(std::string(1, plan.origin)), I(plan.customer), I(plan.cobranca),
                plan.especie ? I(plan.especie) : N(), I(plan.empenho), OptI(plan.contract),
                D(plan.emission), D(plan.due), settled ? D(when) : N(), M(plan.value),
                plan.index ? I(plan.index) : N(), plan.index ? F(plan.exchange) : F(0)});
    if (plan.noteOut) rows_->add(Table::ReceivableOfNote, {I(seq), I(plan.noteOut)});
    for (const auto& ins : instructions) {
        rows_->add(Table::CollectionInstruction,
                   {I(rows_->nextKey(Table::CollectionInstruction)), I(seq), N(), I(ins.code),
                    D(ins.date), ins.cents ? T(std::to_string(ins.cents / 100)) : N()});
    }

    // The account the money arrives in follows the collection kind.
    std::int64_t account = company.accounts.front();
    int bankLag = 0;
    // Kind 2 uses the third account and kind 3 the second; both fall back to the last account when
    // the company has fewer. The money reaches the bank 1 to 3 days later. Kind 4 keeps the first
    // account with a 1 to 2 day lag. Other kinds have no lag.
    if (plan.cobranca == 2 || plan.cobranca == 3) {
        account = company.accounts[std::min<std::size_t>(company.accounts.size() - 1,
                                                         plan.cobranca == 2 ? 2 : 1)];
        bankLag = rnd_.between(1, 3);
    } else if (plan.cobranca == 4) {
        bankLag = rnd_.between(1, 2);
    }
    switch (outcome) {
        case Outcome::Open:
            break;
        case Outcome::Full:
        case Outcome::Partial: {
            Cents gross = due;
            if (outcome == Outcome::Partial) gross = percentOf(due, 0.3, 0.7);
            Cents discount1 = 0, discount2 = 0, surcharge1 = 0, surcharge2 = 0;
            // Discounts apply only to payments made before the due date.
            if (when < plan.due && rnd_.chance(0.6)) discount1 = percentOf(gross, 0.005, 0.03);
            if (when < plan.due && rnd_.chance(0.1)) discount2 = percentOf(gross, 0.001, 0.01);
            // Past two days late, interest runs at 1% per 30 days over the whole delay. For
            // example, 100000 cents paid 15 days late gives 100000 × 0.01 / 30 × 15 = 500. Half
            // the time a fixed 2% fine is added.
            if (when > plan.due + 2) {
                surcharge1 = static_cast<Cents>(
                    std::llround(static_cast<double>(gross) * 0.01 / 30 * (when - plan.due)));
                if (rnd_.chance(0.5)) surcharge2 = percentOf(gross, 0.02, 0.02);
            }
            receipt(seq, account, when, gross, discount1, discount2, surcharge1, surcharge2, 1,
                    when + bankLag, true);
            break;
        }
        case Outcome::WriteOff:
            // The whole amount due is written off, as kind 2 about 70% of the time and otherwise
            // kind 3.
            rows_->add(Table::WriteOff, {I(rows_->nextKey(Table::WriteOff)), I(seq),
                                         I(rnd_.chance(0.7) ? 2 : 3), D(when), M(due)});
            break;
        case Outcome::Renegotiated: {
            // Settled by the agreement (no money moves), replaced by new titles with interest.
            receipt(seq, account, when, due, 0, 0, 0, 0, 4, when, false);
            const int parts = rnd_.between(1, 4);
            // The total adds 2 to 6% interest. Each part is total / parts with integer division,
            // and the last part takes what is left, so the parts sum exactly. For example, 10001
            // over 3 parts gives 3333, 3333 and 3335. The new titles have origin 'O', so they
            // cannot be renegotiated again.
            const Cents total = due + percentOf(due, 0.02, 0.06);
            Cents left = total;
            for (int k = 1; k <= parts; ++k) {
                ReceivablePlan next = plan;
                next.origin = 'O';
                next.empenho = 32;
                next.especie = 2;
                next.noteOut = 0;
                next.emission = when;
                next.due = addMonths(when, k);
                next.value = k == parts ? left : total / parts;
                next.number = std::to_string(seq) + "-R" + std::to_string(k);
                left -= next.value;
                createReceivable(next);
            }
            break;
        }
    }
    return seq;
}

// A title with approval 'R' is never settled. Otherwise the cases mirror createReceivable, with no
// write-off. A partial payment leaves the title unsettled, and origin 'O' excludes renegotiation.
// A title not yet due is paid early 5% of the time.
std::int64_t DemoGenerator::Impl::createPayable(PayablePlan plan) {
    const std::int64_t seq = rows_->nextKey(Table::Payable);
    const Company& company = companies_[static_cast<std::size_t>(plan.company - 1)];
    enum class Outcome { Open, Full, Partial, Renegotiated };
    Outcome outcome = Outcome::Open;
    double when = 0;
    if (plan.settle && plan.approval != 'R') {
        if (plan.due <= today_) {
            const double r = rnd_.unit();
            if (r < 0.86) {
                outcome = Outcome::Full;
                when = plan.due + rnd_.between(-4, 8);
            } else if (r < 0.91) {
                outcome = Outcome::Partial;
                when = plan.due + rnd_.between(-2, 6);
            } else if (r < 0.95 && plan.origin != 'O') {
                outcome = Outcome::Renegotiated;
                when = plan.due + rnd_.between(20, 60);
            }
            when = std::max(when, plan.emission);
            if (when > today_) outcome = Outcome::Open;
        } else if (rnd_.chance(0.05)) {
            outcome = Outcome::Full;
            when = plan.emission + rnd_.between(0, static_cast<int>(today_ - plan.emission));
        }
    }
    const bool settled = outcome == Outcome::Full || outcome == Outcome::Renegotiated;
    rows_->add(
        Table::Payable,
        {I(seq), I(plan.company), T(plan.number.empty() ? "P" + std::to_string(seq) : plan.number),
         T(std::string(1, plan.origin)), T(std::string(1, plan.approval)), I(plan.supplier),
         OptI(plan.noteIn), OptI(plan.contract), D(plan.emission), D(plan.due),
         settled ? D(when) : N(), M(plan.value), plan.index ? I(plan.index) : N(),
         plan.index ? F(plan.exchange) : F(0)});
    // One apportionment row is written per cost entry; a zero cost object becomes null.
    for (const auto& [account, object, cents] : plan.costs) {
        rows_->add(Table::PayableCost, {I(rows_->nextKey(Table::PayableCost)), I(seq), I(account),
                                        OptI(object), M(cents)});
    }
    // Most payments leave from the company's main account.
    const std::int64_t bank =
        company.accounts[std::min<std::size_t>(company.accounts.size() - 1, rnd_.chance(0.3))];
    switch (outcome) {
        case Outcome::Open:
            break;
        case Outcome::Full:
        case Outcome::Partial: {
            const Cents gross =
                outcome == Outcome::Full ? plan.value : percentOf(plan.value, 0.3, 0.7);
            Cents discount = 0, surcharge = 0;
            if (when < plan.due && rnd_.chance(0.5)) discount = percentOf(gross, 0.005, 0.02);
            // Past one day late, interest runs at 1.2% per 30 days over the whole delay.
            if (when > plan.due + 1) {
                surcharge = static_cast<Cents>(
                    std::llround(static_cast<double>(gross) * 0.012 / 30 * (when - plan.due)));
            }
            payment(seq, bank, when, gross, discount, surcharge);
            break;
        }
        case Outcome::Renegotiated: {
            // Paid with the agreement's new titles, not with money.
            rows_->add(Table::Payment,
                       {I(rows_->nextKey(Table::Payment)), I(seq), N(), I(4), D(when),
                        M(plan.value), M(0), M(0), M(0), M(0), M(plan.value)});
            const int parts = rnd_.between(1, 3);
            // Adds 1 to 5% and splits the total like receivable renegotiations, with the last part
            // taking the remainder.
            const Cents total = plan.value + percentOf(plan.value, 0.01, 0.05);
            Cents left = total;
            for (int k = 1; k <= parts; ++k) {
                PayablePlan next;
                next.company = plan.company;
                next.supplier = plan.supplier;
                next.origin = 'O';
                next.emission = when;
                next.due = addMonths(when, k);
                next.value = k == parts ? left : total / parts;
                next.number = "P" + std::to_string(seq) + "-R" + std::to_string(k);
                left -= next.value;
                // Apportioned to the renegotiated suppliers' account, now and then to a
                // commitment without ledger account yet, or not at all.
                const double r = rnd_.unit();
                if (r < 0.8) {
                    next.costs.emplace_back(75, 0, next.value);
                } else if (r < 0.9) {
                    next.costs.emplace_back(399, 0, next.value);
                }
                createPayable(next);
            }
            break;
        }
    }
    return seq;
}

// Memoized, so each supplier gets at most one customer row, with code 900000 + supplier.
std::int64_t DemoGenerator::Impl::customerForSupplier(std::int64_t supplier) {
    auto it = customerOfSupplier_.find(supplier);
    if (it != customerOfSupplier_.end()) return it->second;
    const std::int64_t code = 900000 + supplier;
    rows_->add(Table::Customer,
               {I(code), T("FORNECEDOR " + std::to_string(supplier) + " (CLIENTE)"), N()});
    customerOfSupplier_[supplier] = code;
    return code;
}

// Memoized, so each customer gets at most one supplier row, with code 900000 + customer.
std::int64_t DemoGenerator::Impl::supplierForCustomer(std::int64_t customer) {
    auto it = supplierOfCustomer_.find(customer);
    if (it != supplierOfCustomer_.end()) return it->second;
    const std::int64_t code = 900000 + customer;
    rows_->add(Table::Supplier,
               {I(code), T("CLIENTE " + std::to_string(customer) + " (FORNECEDOR)"), N()});
    supplierOfCustomer_[customer] = code;
    return code;
}

// The settlement date of a title whose settlement was written apart from it.
void DemoGenerator::Impl::settleReceivable(std::int64_t title, double date) {
    // The statement is prepared and finalized on each call. If no title matches, the UPDATE
    // changes nothing and does not throw.
    BoundStatement(db_, "tavro_fin.titulo_receber",
                   "UPDATE \"tavro_fin.titulo_receber\" SET data_baixa = ? "
                   "WHERE sequencial_titulo_receber = ?")
        .run({D(date), I(title)});
}

void DemoGenerator::Impl::settlePayable(std::int64_t title, double date) {
    // Same as settleReceivable, for payables.
    BoundStatement(db_, "tavro_fin.titulo_pagar",
                   "UPDATE \"tavro_fin.titulo_pagar\" SET data_baixa = ? "
                   "WHERE sequencial_titulo_pagar = ?")
        .run({D(date), I(title)});
}

}  // namespace demo
