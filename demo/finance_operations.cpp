// The finance of a day: loans granted and taken, unidentified credits, supplier advances,
// direct bank movements and the treasury's month end.
#include <cmath>

#include "demo/generator_impl.h"

namespace demo {

// Lends money out. It writes a type-1 contract numbered "CL-<key>" and sends the whole sum out of
// the company's first current account. It then books one receivable per installment under the same
// contract, so the repayments come back through the usual settlement habits (settle stays true).
void DemoGenerator::Impl::loanGranted(const Company& company, double day) {
    const std::int64_t contract = rows_->nextKey(Table::Contract);
    const int installments = rnd_.between(6, 24);
    const Cents total = rnd_.between(std::int64_t{1000000}, std::int64_t{8000000});
    rows_->add(Table::Contract, {I(contract), I(1), T("CL-" + std::to_string(contract)),
                                 I(company.code), D(day), M(total)});
    const std::int64_t customer = pickCustomer();
    // One commitment, 40 or 41, is drawn per contract and used both on the outgoing movement and
    // on every installment.
    const std::int64_t account = rnd_.chance(0.5) ? 40 : 41;
    // The lent money leaves the bank.
    bankMovement(company.accounts.front(), day, total, false, 8, account, 0, 'M',
                 "CONTRATO CL-" + std::to_string(contract));
    // left carries the rounding remainder to the last installment, so the installments always add
    // up to total: 1000000 in 7 gives six of 142857 and a last of 142858.
    Cents left = total;
    for (int k = 1; k <= installments; ++k) {
        ReceivablePlan plan;
        plan.company = company.code;
        plan.customer = customer;
        plan.origin = 'T';
        plan.especie = 4;
        plan.empenho = account;
        plan.contract = contract;
        plan.emission = day;
        // The k-th installment's due date comes from addMonths(day, k), so the installments step a
        // month apart from the contract day.
        plan.due = addMonths(day, k);
        plan.value = k == installments ? left : total / installments;
        plan.number = "CL" + std::to_string(contract) + "/" + std::to_string(k);
        left -= plan.value;
        createReceivable(plan);
    }
}

// Borrows money. It writes a type-2 contract "FO-<key>" and credits the whole sum to the first
// current account. It then books the repayments as monthly payables to a supplier created for the
// lender.
void DemoGenerator::Impl::loanTaken(const Company& company, double day) {
    const std::int64_t contract = rows_->nextKey(Table::Contract);
    const int installments = rnd_.between(12, 36);
    const Cents total = rnd_.between(std::int64_t{5000000}, std::int64_t{40000000});
    rows_->add(Table::Contract, {I(contract), I(2), T("FO-" + std::to_string(contract)),
                                 I(company.code), D(day), M(total)});
    // The loan's money arrives in the bank.
    bankMovement(company.accounts.front(), day, total, true, 8, 49, 0, 'M',
                 "CONTRATO FO-" + std::to_string(contract));
    // Drawn after the bank movement, and every later random number depends on that order. The
    // arriving money is always booked on 49, while the installments use 49 or 362.
    const std::int64_t account = rnd_.chance(0.6) ? 49 : 362;
    const std::int64_t bank = 100000 + contract;  // the lending bank as a supplier
    // Each loan adds its own supplier row, keyed from the contract key, and all its installments
    // point at it.
    rows_->add(Table::Supplier, {I(bank), T("BANCO FINANCIADOR " + std::to_string(contract)), N()});
    // Same split as the granted loan: total / installments for each, and the remainder on the
    // last.
    Cents left = total;
    for (int k = 1; k <= installments; ++k) {
        PayablePlan plan;
        plan.company = company.code;
        plan.supplier = bank;
        plan.origin = 'T';
        plan.contract = contract;
        plan.emission = day;
        plan.due = addMonths(day, k);
        plan.value = k == installments ? left : total / installments;
        plan.number = "FO" + std::to_string(contract) + "/" + std::to_string(k);
        left -= plan.value;
        // One cost line per installment carries its full value on the chosen account, with no cost
        // object.
        plan.costs.emplace_back(account, 0, plan.value);
        createPayable(plan);
    }
}

// Books money that arrived without a known payer and decides its fate from one draw r. The credit
// first arrives as its own bank movement; type 'I' starts without a customer. Type 'V' is either
// sent back or left open. The other types are, by r, settled against new receivables, covered by
// post-dated cheques, returned, reversed by ADMIN or left open. The credit row is written last
// because it records the outcome.
void DemoGenerator::Impl::unidentifiedCredit(const Company& company, double day, char type) {
    const std::int64_t account = company.accounts.front();
    const Cents value = rnd_.between(std::int64_t{10000}, std::int64_t{2500000});
    const std::int64_t credit = rows_->nextKey(Table::UnidentifiedCredit);
    const std::int64_t movement =
        bankMovement(account, day, value, true, 6, 0, 0, 'I', "CRED " + std::to_string(credit));
    std::int64_t customer = type == 'I' ? 0 : pickCustomer();
    double identified = 0;
    std::string reversedBy;
    double returned = 0;
    // r and later are drawn for every type and every outcome, so the number of draws before the
    // branches never depends on them. For types other than 'V', when later lies past today_, any r
    // below 0.8 ends in the ADMIN branch.
    const double r = rnd_.unit();
    const double later = day + rnd_.between(1, 25);
    std::vector<std::int64_t> receipts;
    if (type == 'V') {
        // Improper credits: returned to whoever sent them, or still waiting.
        if (r < 0.5 && later <= today_) {
            returned = later;
            bankMovement(account, later, value, false, 7, 0, 0, 'I',
                         "DEV CRED " + std::to_string(credit));
        }
    } else if (r < 0.5 && later <= today_) {
        // Identified as the payment of one or two of the customer's titles.
        if (!customer) customer = pickCustomer();
        // A type-'I' credit only receives a customer on this path, so that extra draw happens only
        // here.
        identified = later;
        const int parts = rnd_.chance(0.7) ? 1 : 2;
        Cents left = value;
        for (int k = 1; k <= parts; ++k) {
            ReceivablePlan plan;
            plan.company = company.code;
            plan.customer = customer;
            plan.origin = rnd_.chance(0.8) ? 'F' : 'D';
            plan.empenho = plan.origin == 'F' ? 31 : 35;
            plan.emission = day - rnd_.between(20, 60);
            plan.due = day - rnd_.between(0, 10);
            // With two parts, the first takes half and the second the rest: 100001 becomes 50000
            // and 50001.
            const Cents part = k == parts ? left : value / 2;
            left -= part;
            // Paid late: part of the money is interest.
            const Cents surcharge = rnd_.chance(0.3) ? percentOf(part, 0.002, 0.01) : 0;
            // The surcharge is carved out of the part, so title value plus surcharge equals the
            // part. For example, 50000 with a 1% surcharge gives a title of 49500, and the receipt
            // records 49500 gross, 500 surcharge and 50000 in all.
            plan.value = part - surcharge;
            // settle false opts the title out of the usual settlement habits; the receipt and
            // settleReceivable below settle it at later instead.
            plan.settle = false;
            const std::int64_t title = createReceivable(plan);
            // The receipt uses the credit's own bank movement: the money arrived earlier.
            const std::int64_t id = rows_->nextKey(Table::Receipt);
            // No new bank movement is written: the receipt points at the credit's movement, so the
            // money is counted in the bank only once.
            rows_->add(Table::Receipt, {I(id), I(title), I(movement), I(1), D(later), M(plan.value),
                                        M(0), M(0), M(surcharge), M(0), M(part)});
            settleReceivable(title, later);
            // Kept so that each receipt can be linked to the credit in IdentifiedCredit once the
            // credit row exists.
            receipts.push_back(id);
        }
    } else if (r < 0.65 && later <= today_) {
        // Identified by post-dated cheques deposited against it.
        identified = later;
        const int cheques = rnd_.between(1, 3);
        Cents left = value;
        for (int k = 1; k <= cheques; ++k) {
            // The cheques split the value evenly, with the remainder on the last: 100000 in three
            // gives 33333, 33333 and 33334.
            const Cents cents = k == cheques ? left : value / cheques;
            left -= cents;
            const std::int64_t cheque = rows_->nextKey(Table::PostDatedCheque);
            // Cheque k is dated k-1 days after later, never past today_, and numbered 850000 plus
            // its key.
            rows_->add(Table::PostDatedCheque,
                       {I(cheque), I(movement), T(std::to_string(850000 + cheque)),
                        D(std::min(today_, later + k - 1)), M(cents)});
        }
    } else if (r < 0.75 && later <= today_) {
        // Sent back to the payer.
        identified = later;
        // The return goes out as a debit on the same account with history 7; CreditReturn ties it
        // to the credit.
        const auto back = bankMovement(account, later, value, false, 7, 0, 0, 'I',
                                       "DEV CRED " + std::to_string(credit));
        rows_->add(Table::CreditReturn,
                   {I(rows_->nextKey(Table::CreditReturn)), I(credit), I(back)});
    } else if (r < 0.8) {
        // Reversed without any bank movement; only the text is set.
        reversedBy = "ADMIN";
    }
    // identified and returned stay 0 when no branch set them and are then written as N().
    rows_->add(Table::UnidentifiedCredit,
               {I(credit), I(movement), OptI(customer), T(std::string(1, type)), M(value),
                identified ? D(identified) : N(), T(reversedBy), returned ? D(returned) : N()});
    // Written after the credit row they refer to, one for each receipt made by the identification
    // branch.
    for (auto id : receipts)
        rows_->add(Table::IdentifiedCredit,
                   {I(rows_->nextKey(Table::IdentifiedCredit)), I(credit), I(id)});
}

// Pays a supplier in advance and follows the advance to its settlement. The title is created
// unsettled, paid out at once unless rejected, and recorded in one or two SupplierAdvance rows.
// The single draw r then picks the follow-up: a later purchase note, another title paid, an
// occurrence, a reimbursing receivable, a travel advance or nothing.
void DemoGenerator::Impl::supplierAdvance(const Company& company, double day) {
    PayablePlan plan;
    plan.company = company.code;
    plan.supplier = pickSupplier();
    plan.origin = 'A';
    plan.emission = day;
    plan.due = day + rnd_.between(0, 3);
    plan.value = rnd_.between(std::int64_t{100000}, std::int64_t{2000000});
    // Rejected titles ('R') are still created, but they get no payment, no advance records and no
    // follow-up.
    plan.approval = rnd_.chance(0.05) ? 'R' : 'A';
    plan.settle = false;
    const bool services = rnd_.chance(0.4);
    plan.costs.emplace_back(services ? 308 : 57, services ? pickCostObject() : 0, plan.value);
    if (rnd_.chance(0.08)) {
        plan.index = 2;
        // Dollar-indexed advances (index 2) get a rate between 4.8 and 5.6, rounded to four
        // decimals, half the time, and 0 otherwise.
        plan.exchange = rnd_.chance(0.5) ? std::round(rnd_.real(4.8, 5.6) * 1e4) / 1e4 : 0;
    }
    const double r = rnd_.unit();
    const double later = day + rnd_.between(5, 60);
    // An r in [0.6, 0.7) marks an advance bought against its own purchase note. Those get no
    // follow-up, so the branch chain below never acts on that range.
    const bool ownInvoice = r >= 0.6 && r < 0.7;
    if (ownInvoice) {
        // Bought against its own note: the note is on the title, without due dates.
        purchase(company, day, 0, 0);
        // lastKey has to be read right after purchase, before anything else adds a note.
        plan.noteIn = rows_->lastKey(Table::NoteIn);
    }
    const std::int64_t title = createPayable(plan);
    if (plan.approval == 'R') return;
    // Paid out at once.
    const double payout = std::min(today_, plan.due);
    payment(title, company.accounts.front(), payout, plan.value, 0, 0);
    settlePayable(title, payout);
    // The advance's records: now and then split in two.
    std::vector<std::int64_t> records;
    const auto record = [&](Cents cents) {
        records.push_back(rows_->nextKey(Table::SupplierAdvance));
        rows_->add(Table::SupplierAdvance, {I(records.back()), I(title), M(cents)});
    };
    // In 12% of cases the record splits, with the first part taking 40 to 60%: 1000000 can become
    // 500000 and 500000. The reimbursement and travel links use records.front().
    if (rnd_.chance(0.12)) {
        const Cents first = percentOf(plan.value, 0.4, 0.6);
        record(first);
        record(plan.value - first);
    } else {
        record(plan.value);
    }
    // Follow-ups happen only when later has already come and the advance has no note of its own.
    if (later > today_ || ownInvoice) return;
    // The branches split r as follows: below 0.3 a purchase note compensates 50 to 100%; 0.3 to
    // 0.45 pays another title; 0.45 to 0.55 writes occurrence 15, the advance occurrence in each
    // company's parametros; 0.55 to 0.6 writes an unrelated occurrence; 0.7 to 0.82 creates a
    // reimbursement; 0.82 to 0.88 creates a travel advance; above that, nothing happens.
    if (r < 0.3) {
        // Compensated by the due dates of a later purchase note.
        purchase(company, later, title, percentOf(plan.value, 0.5, 1.0));
    } else if (r < 0.45) {
        // Pays other titles of the same supplier.
        PayablePlan other;
        other.company = company.code;
        other.supplier = plan.supplier;
        other.origin = 'D';
        other.emission = later - 3;
        other.due = later + 10;
        other.value = percentOf(plan.value, 0.4, 1.0);
        other.settle = false;
        other.costs.emplace_back(308, pickCostObject(), other.value);
        const auto paid = createPayable(other);
        // The transaction row dates the compensation. PaidWithAdvance links the advance title, the
        // paid title and that transaction for the other title's full value.
        const std::int64_t transaction = rows_->nextKey(Table::PayableTransaction);
        rows_->add(Table::PayableTransaction, {I(transaction), D(later)});
        rows_->add(Table::PaidWithAdvance, {I(rows_->nextKey(Table::PaidWithAdvance)), I(title),
                                            I(paid), I(transaction), M(other.value)});
    } else if (r < 0.55) {
        // Compensated by an occurrence on the title, its date in the complement.
        rows_->add(Table::PayableOccurrence, {I(rows_->nextKey(Table::PayableOccurrence)), I(title),
                                              I(15), D(later), T("COMPENSACAO DE ADIANTAMENTO"),
                                              T(dateText(later, rnd_.chance(0.5) ? '.' : '/'))});
    } else if (r < 0.6) {
        // An unrelated occurrence.
        rows_->add(Table::PayableOccurrence, {I(rows_->nextKey(Table::PayableOccurrence)), I(title),
                                              I(3), D(later), T("CONTATO COM FORNECEDOR"), N()});
    } else if (r < 0.82) {
        // The supplier gives money back: a sundry receivable reimburses the advance.
        ReceivablePlan back;
        back.company = company.code;
        back.customer = customerForSupplier(plan.supplier);
        back.origin = 'D';
        back.empenho = 80;
        back.emission = later;
        back.due = later + 15;
        back.value = percentOf(plan.value, 0.3, 1.0);
        const auto receivable = createReceivable(back);
        rows_->add(Table::AdvanceReimbursement, {I(rows_->nextKey(Table::AdvanceReimbursement)),
                                                 I(records.front()), I(receivable)});
    } else if (r < 0.88) {
        rows_->add(Table::TravelAdvance, {I(rows_->nextKey(Table::TravelAdvance)),
                                          I(records.front()), T("VIAGEM A SAO PAULO")});
    }
}

// Writes the day's loose bank entries, on average 20 × weight × scale a month. At weight 0.65 and
// scale 1 the daily mean is about 0.433, so perDay gives one entry with that chance and none
// otherwise.
void DemoGenerator::Impl::directBankMovements(const Company& company, double day) {
    static const std::int64_t expenseAccounts[] = {302, 303, 305, 307, 308, 309, 310};
    const int count = perDay(20.0 * company.weight);
    for (int i = 0; i < count; ++i) {
        const bool credit = rnd_.chance(0.15);
        // Credits go to account 312; debits go to one of the seven expense accounts, drawn as
        // index 0..6.
        const std::int64_t account = credit ? 312 : expenseAccounts[rnd_.between(0, 6)];
        const Cents cents = rnd_.between(std::int64_t{2000}, std::int64_t{400000});
        // Some movements name only the history's account.
        const bool ownAccount = rnd_.chance(0.8);
        // The current account is drawn uniformly from the company's list. Without ownAccount the
        // commitment is 0, and history 4 (credits) or 3 (debits) supplies it through commitments
        // 311 and 309 in its reference row.
        bankMovement(company.accounts[static_cast<std::size_t>(
                         rnd_.between(0, static_cast<int>(company.accounts.size()) - 1))],
                     day, cents, credit, ownAccount ? 8 : (credit ? 4 : 3),
                     ownAccount ? account : 0, pickCostObject(), 'M',
                     "DOC " + std::to_string(rows_->lastKey(Table::BankMovement) + 1));
    }
    // Only company 1, with an 8% chance: a debit on account 11 with history 8, which carries no
    // commitment. The commitment is 399, which has no ledger account, or 0.
    if (company.code == 1 && rnd_.chance(0.08)) {
        // A manual entry without any ledger account: the online accounting refuses it.
        bankMovement(11, day, rnd_.between(std::int64_t{1000}, std::int64_t{90000}), false, 8,
                     rnd_.chance(0.3) ? 399 : 0, 0, 'M', "SEM CONTA " + dateText(day, '/'));
    }
}

// Closes a month for one company: a fee on each of its accounts, then sweeps driven by balance_,
// and for company 1 an investment sweep, its yield and the result entry.
void DemoGenerator::Impl::monthEnd(const Company& company, double day) {
    for (auto account : company.accounts) {
        bankMovement(account, day, rnd_.between(std::int64_t{3000}, std::int64_t{45000}), false, 3,
                     0, 0, 'M', "TARIFAS");
    }
    // The treasury's month-end routine: collection accounts swept into the main account, the
    // main account kept in funds from the investment account, idle money invested.
    const auto transfer = [&](std::int64_t from, std::int64_t to, Cents cents) {
        // Each transfer is a debit on from and a credit on to, both with history 5, the one
        // flagged as a transfer; zero or negative amounts are skipped.
        if (cents <= 0) return;
        bankMovement(from, day, cents, false, 5, 0, 0, 'T', "TRANSF " + std::to_string(to));
        bankMovement(to, day, cents, true, 5, 0, 0, 'T', "TRANSF " + std::to_string(from));
    };
    const std::int64_t main = company.accounts.front();
    for (std::size_t i = 1; i < company.accounts.size(); ++i) {
        const auto account = company.accounts[i];
        // A secondary account above 10000000 is drawn down to 5000000, and one below zero is
        // topped up to 2000000 (a balance of -300000 receives 2300000). This relies on balance_
        // following each movement as it goes in.
        if (balance_[account] > 10000000) transfer(account, main, balance_[account] - 5000000);
        if (balance_[account] < 0) transfer(main, account, 2000000 - balance_[account]);
    }
    // For every company, a main account below 10000000 is brought to 20000000 from account 14,
    // which is company 1's investment account in the reference data.
    if (balance_[main] < 10000000) transfer(14, main, 20000000 - balance_[main]);
    if (company.code == 1) {
        // For company 1 the main account is 11; above 100000000 it is brought down to 60000000,
        // with the excess going to 14.
        if (balance_[11] > 100000000) transfer(11, 14, balance_[11] - 60000000);
        if (balance_[14] > 0) {
            // The yield is 0.8% of account 14's balance, truncated by integer division: 50000000
            // yields 400000.
            bankMovement(14, day, balance_[14] * 8 / 1000, true, 4, 0, 0, 'M', "RENDIMENTO");
        }
        // The period's result, posted to the profit-and-loss account.
        const bool profit = rnd_.chance(0.7);
        // Account 66 receives the period's result with history 9: a credit 70% of the time and a
        // debit otherwise.
        bankMovement(66, day, rnd_.between(std::int64_t{500000}, std::int64_t{9000000}), profit, 9,
                     0, 0, 'M', "APURACAO " + dateText(day, '/'));
    }
}

}  // namespace demo
