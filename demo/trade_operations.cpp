// The trade of a day: sales and purchases with their notes, expenses, loose receivables, and
// the returns of sales and purchases.
#include <cmath>
#include <cstdio>

#include "demo/generator_impl.h"

namespace demo {

void DemoGenerator::Impl::sale(const Company& company, double day) {
    const std::int64_t customer = pickCustomer();
    const int warehouse = company.warehouses[static_cast<std::size_t>(
        rnd_.between(0, static_cast<int>(company.warehouses.size()) - 1))];
    const std::int64_t nfe = rows_->nextKey(Table::Invoice);
    const std::int64_t note = rows_->nextKey(Table::NoteOut);
    const std::int64_t number = ++noteNumber_;
    Cents total = 0;
    struct Item {
        std::int64_t material;
        double kg, volumes;
        Cents cents;
    };
    std::vector<Item> items;
    const int count = rnd_.between(1, 4);
    for (int i = 0; i < count; ++i) {
        const Material& mat = pickProduct();
        ensureStock(warehouse, mat.code);
        const auto& balance = stock_[{warehouse, mat.code}];
        double volumes = rnd_.between(1, 12);
        if (balance.second < volumes) volumes = std::floor(std::max(0.0, balance.second));
        if (volumes <= 0) continue;
        const double kg = volumes * mat.kgPerVolume;
        const Cents cents = static_cast<Cents>(std::llround(kg * mat.cost * rnd_.real(1.6, 2.3)));
        items.push_back({mat.code, kg, volumes, cents});
        total += cents;
    }
    if (items.empty()) return;
    const bool cancelled = rnd_.chance(0.03);
    char key[48];
    std::snprintf(key, sizeof key, "35%04d%014lld55001%09lld1", static_cast<int>(day) % 10000,
                  static_cast<long long>(company.code), static_cast<long long>(number));
    rows_->add(Table::Invoice, {I(nfe), I(number), T("1"), T(key), D(day)});
    rows_->add(Table::NoteOut, {I(note), I(company.code), I(number), T(cancelled ? "C" : "I"),
                                I(customer), N(), I(nfe), D(day), M(total)});
    for (const auto& item : items) {
        rows_->add(
            Table::InvoiceItem,
            {I(rows_->nextKey(Table::InvoiceItem)), I(nfe), I(item.material), F(item.kg),
             F(item.volumes), F(std::round(static_cast<double>(item.cents) / item.kg * 1e4) / 1e6),
             M(item.cents)});
        if (!cancelled) {
            stockMovement(warehouse, item.material, day, 'S', item.kg, item.volumes, 0,
                          "NF " + std::to_string(number));
        }
    }
    if (cancelled) {
        // Its receivable still exists, cancelled with the note: kept out of every figure.
        ReceivablePlan plan;
        plan.company = company.code;
        plan.customer = customer;
        plan.noteOut = note;
        plan.emission = day;
        plan.due = day + 30;
        plan.value = total;
        plan.settle = false;
        plan.number = std::to_string(number) + "/1";
        createReceivable(plan);
        return;
    }
    if (company.code == 1) recentInvoices_.push_back({note, customer, total, day});
    if (recentInvoices_.size() > 200) recentInvoices_.erase(recentInvoices_.begin());
    const int parts = rnd_.chance(0.3) ? 1 : rnd_.between(2, 4);
    const int cobranca = rnd_.between(1, 5);
    Cents left = total;
    for (int k = 1; k <= parts; ++k) {
        ReceivablePlan plan;
        plan.company = company.code;
        plan.customer = customer;
        plan.cobranca = cobranca;
        plan.noteOut = note;
        plan.emission = day;
        plan.due = day + 28 * k;
        plan.value = k == parts ? left : total / parts;
        plan.number = std::to_string(number) + "/" + std::to_string(k);
        left -= plan.value;
        if (rnd_.chance(0.02)) {
            // An export sale in dollars.
            plan.index = 2;
            plan.exchange = rnd_.chance(0.5) ? std::round(rnd_.real(4.8, 5.6) * 1e4) / 1e4 : 0;
        }
        createReceivable(plan);
    }
}

void DemoGenerator::Impl::purchase(const Company& company, double day, std::int64_t advanceTitle,
                                   Cents advanceCents) {
    const std::int64_t note = rows_->nextKey(Table::NoteIn);
    const std::int64_t number = ++noteNumber_;
    const int warehouse = company.warehouses[static_cast<std::size_t>(
        rnd_.between(0, static_cast<int>(company.warehouses.size()) - 1))];
    const bool cancelled = !advanceTitle && rnd_.chance(0.03);
    const int count = rnd_.between(1, 4);
    Cents total = 0;
    struct Item {
        const Material* mat;
        double quantity, kg;
        Cents goods, ipi, st, freight, expenses, discount;
    };
    std::vector<Item> items;
    for (int i = 0; i < count; ++i) {
        const Material& mat = pickMaterial();
        const double quantity = std::max(
            1.0,
            std::round((mat.byUnit ? rnd_.real(10, 40) : rnd_.real(100, 500)) / mat.buyFactor));
        const double kg = quantity * mat.buyFactor;
        Item item{&mat, quantity, kg, static_cast<Cents>(std::llround(kg * mat.cost)), 0, 0,
                  0,    0,        0};
        if (rnd_.chance(0.6)) item.ipi = percentOf(item.goods, 0.02, 0.1);
        if (rnd_.chance(0.3)) item.st = percentOf(item.goods, 0.01, 0.05);
        if (rnd_.chance(0.5)) item.freight = percentOf(item.goods, 0.005, 0.03);
        if (rnd_.chance(0.2)) item.expenses = percentOf(item.goods, 0.001, 0.01);
        // Discounts on the note are kept as negative amounts: the item's value is the plain sum.
        if (rnd_.chance(0.2)) item.discount = -percentOf(item.goods, 0.005, 0.03);
        total += item.goods + item.ipi + item.st + item.freight + item.expenses + item.discount;
        items.push_back(item);
    }
    std::int64_t supplierCode = 0;
    if (advanceTitle) {
        // The caller's supplier is stored on the advance title; read it back.
        supplierCode = BoundStatement(db_, "tavro_fin.titulo_pagar",
                                      "SELECT codigo_fornecedor FROM \"tavro_fin.titulo_pagar\" "
                                      "WHERE sequencial_titulo_pagar = ?")
                           .integer({I(advanceTitle)}, 0);
    } else {
        supplierCode = pickSupplier();
    }
    const double issued = day - rnd_.between(0, 4);
    rows_->add(Table::NoteIn,
               {I(note), I(company.code), I(number), I(rnd_.chance(0.8) ? 1 : 2), I(supplierCode),
                N(), T(cancelled ? "C" : "F"), D(issued), D(day), M(total)});
    for (const auto& item : items) {
        rows_->add(
            Table::ItemIn,
            {I(rows_->nextKey(Table::ItemIn)), I(note), I(item.mat->code), F(item.quantity),
             T(item.mat->buyUnit), M(item.goods), item.ipi ? M(item.ipi) : N(),
             item.st ? M(item.st) : N(), item.freight ? M(item.freight) : N(),
             item.expenses ? M(item.expenses) : N(), item.discount ? M(item.discount) : N()});
        if (!cancelled) {
            const int target = item.mat->product ? warehouse : (company.code == 1 ? 1 : warehouse);
            stockMovement(
                target, item.mat->code, day, 'E', item.kg, item.kg / item.mat->kgPerVolume,
                item.goods + item.ipi + item.st + item.freight + item.expenses + item.discount,
                "NE " + std::to_string(number));
        }
    }
    if (cancelled) return;
    if (company.code == 1 && !items.empty()) {
        recentPurchases_.push_back(
            {note, company.code, supplierCode, total, items.front().mat->code, warehouse, day});
        if (recentPurchases_.size() > 200) recentPurchases_.erase(recentPurchases_.begin());
    }
    Cents toPay = total;
    if (advanceTitle) {
        // The advance pays the note's first due date, up to what it holds.
        const Cents paid = std::min(advanceCents, total);
        rows_->add(Table::NoteDueDate, {I(rows_->nextKey(Table::NoteDueDate)), I(note),
                                        I(advanceTitle), D(day), M(total), M(paid)});
        toPay = total - paid;
        if (toPay <= 0) return;
    }
    const int parts = rnd_.between(1, 3);
    Cents left = toPay;
    for (int k = 1; k <= parts; ++k) {
        PayablePlan plan;
        plan.company = company.code;
        plan.supplier = supplierCode;
        plan.origin = 'M';
        plan.noteIn = note;
        plan.emission = day;
        plan.due = day + 30 * k;
        plan.value = k == parts ? left : toPay / parts;
        plan.number = std::to_string(number) + "/" + std::to_string(k);
        left -= plan.value;
        if (rnd_.chance(0.12)) {
            // Freight apportioned apart from the goods.
            const Cents freight = percentOf(plan.value, 0.05, 0.2);
            plan.costs.emplace_back(57, 0, plan.value - freight);
            plan.costs.emplace_back(306, 40, freight);
        } else {
            plan.costs.emplace_back(57, 0, plan.value);
        }
        if (rnd_.chance(0.015)) {
            plan.index = 2;
            plan.exchange = rnd_.chance(0.5) ? std::round(rnd_.real(4.8, 5.6) * 1e4) / 1e4 : 0;
        }
        createPayable(plan);
    }
}

void DemoGenerator::Impl::expensePayable(const Company& company, double day) {
    static const std::int64_t expenseAccounts[] = {301, 302, 303, 304, 305,
                                                   306, 307, 308, 309, 310};
    PayablePlan plan;
    plan.company = company.code;
    plan.supplier = pickSupplier();
    plan.origin = 'D';
    plan.emission = day;
    plan.due = day + rnd_.between(5, 45);
    plan.value = rnd_.between(std::int64_t{5000}, std::int64_t{200000});
    const double r = rnd_.unit();
    if (r < 0.12) {
        // Obligations kept on the liability side (taxes, rents, sundry).
        plan.costs.emplace_back(70 + rnd_.between(0, 2), 0, plan.value);
    } else if (r < 0.3) {
        const Cents first = percentOf(plan.value, 0.3, 0.7);
        plan.costs.emplace_back(expenseAccounts[rnd_.between(0, 9)], pickCostObject(), first);
        plan.costs.emplace_back(expenseAccounts[rnd_.between(0, 9)], pickCostObject(),
                                plan.value - first);
    } else {
        plan.costs.emplace_back(expenseAccounts[rnd_.between(0, 9)], pickCostObject(), plan.value);
    }
    createPayable(plan);
}

void DemoGenerator::Impl::looseReceivable(const Company& company, double day, char origin) {
    ReceivablePlan plan;
    plan.company = company.code;
    plan.customer = pickCustomer();
    plan.origin = origin;
    plan.cobranca = rnd_.between(1, 3);
    plan.especie = origin == 'F' ? 1 : 3;
    plan.empenho = origin == 'F' ? 31 : 35;
    plan.emission = day;
    plan.due = day + rnd_.between(10, 60);
    plan.value = rnd_.between(std::int64_t{5000}, std::int64_t{300000});
    if (origin == 'D' && rnd_.chance(0.1)) plan.especie = 0;  // no title kind
    createReceivable(plan);
}

void DemoGenerator::Impl::salesReturn(double day) {
    if (recentInvoices_.empty()) return;
    const auto invoice = recentInvoices_[static_cast<std::size_t>(
        rnd_.between(0, static_cast<int>(recentInvoices_.size()) - 1))];
    const std::int64_t note = rows_->nextKey(Table::NoteIn);
    const Cents value = percentOf(invoice.value, 0.1, 1.0);
    rows_->add(Table::NoteIn, {I(note), I(1), I(++noteNumber_), I(3), N(), I(invoice.customer),
                               T("F"), D(day), D(day), M(value)});
    const int bulletins = rnd_.chance(0.1) ? 2 : 1;
    for (int b = 0; b < bulletins; ++b) {
        const std::int64_t bulletin = rows_->nextKey(Table::ReturnBulletin);
        rows_->add(Table::ReturnBulletin,
                   {I(bulletin), I(note), I(invoice.customer), D(day),
                    T("DEVOLUCAO DA NOTA " + std::to_string(invoice.noteOut))});
        if (rnd_.chance(0.4)) {
            const Cents rebate = std::max<Cents>(100, percentOf(value, 0.1, 0.5) / 100 * 100);
            const double when = std::min(today_, day + rnd_.between(1, 10));
            rows_->add(Table::CollectionInstruction,
                       {I(rows_->nextKey(Table::CollectionInstruction)), N(), I(bulletin), I(10),
                        D(when), T(std::to_string(rebate / 100))});
            if (rnd_.chance(0.25) && when + 3 <= today_) {
                rows_->add(Table::CollectionInstruction,
                           {I(rows_->nextKey(Table::CollectionInstruction)), N(), I(bulletin),
                            I(11), D(when + 3), T(std::to_string(rebate / 100))});
            }
        }
    }
    const double r = rnd_.unit();
    const double later = day + rnd_.between(3, 30);
    if (later > today_) return;
    if (r < 0.35) {
        // Compensated with an invoice payment.
        const std::int64_t transaction = rows_->nextKey(Table::ReceivablePayable);
        const std::int64_t paid = rows_->nextKey(Table::InvoicePayment);
        const Cents cents = percentOf(value, 0.3, 0.8);
        rows_->add(Table::InvoicePayment, {I(paid), D(later), M(cents)});
        rows_->add(Table::InvoicePaymentDone, {I(transaction), I(paid)});
        rows_->add(Table::ReceivablePayable, {I(transaction), I(note), I(transaction)});
    } else if (r < 0.6) {
        // Reimbursed: a payable to the customer on the return note's due date, paid.
        PayablePlan plan;
        plan.company = 1;
        plan.supplier = supplierForCustomer(invoice.customer);
        plan.origin = 'D';
        plan.noteIn = note;
        plan.emission = day;
        plan.due = later;
        plan.value = percentOf(value, 0.2, 0.6);
        plan.costs.emplace_back(70, 0, plan.value);
        const auto title = createPayable(plan);
        rows_->add(Table::NoteDueDate, {I(rows_->nextKey(Table::NoteDueDate)), I(note), I(title),
                                        D(later), M(plan.value), N()});
    }
}

void DemoGenerator::Impl::purchaseReturn(double day) {
    if (recentPurchases_.empty()) return;
    const auto bought = recentPurchases_[static_cast<std::size_t>(
        rnd_.between(0, static_cast<int>(recentPurchases_.size()) - 1))];
    const std::int64_t note = rows_->nextKey(Table::NoteOut);
    const Cents value = percentOf(bought.value, 0.05, 0.4);
    rows_->add(Table::NoteOut, {I(note), I(bought.company), I(++noteNumber_), T("I"), N(),
                                I(bought.supplier), N(), D(day), M(value)});
    rows_->add(Table::ReturnNote,
               {I(rows_->nextKey(Table::ReturnNote)), I(note), I(bought.noteIn)});
    const Material* mat = nullptr;
    for (const auto& m : materials_) {
        if (m.code == bought.material) mat = &m;
    }
    if (mat) {
        const auto& balance = stock_[{bought.warehouse, mat->code}];
        const double volumes = std::min(std::floor(balance.second), 5.0);
        if (volumes > 0) {
            stockMovement(bought.warehouse, mat->code, day, 'S', volumes * mat->kgPerVolume,
                          volumes, 0, "DEV " + std::to_string(note));
        }
    }
    ReceivablePlan plan;
    plan.company = bought.company;
    plan.customer = customerForSupplier(bought.supplier);
    plan.origin = 'D';
    plan.empenho = 36;
    plan.especie = 3;
    plan.noteOut = note;
    plan.emission = day;
    plan.due = day + 20;
    plan.value = value;
    createReceivable(plan);
}

}  // namespace demo
