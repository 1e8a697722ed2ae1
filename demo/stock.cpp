// Stock: families, groups, materials and products, the opening inventory and every stock
// movement with the balances they leave.
#include <cmath>

#include "demo/generator_impl.h"

namespace demo {

// Writes 8 families with 5 groups each, three general unit conversions, then 1000 × scale_
// materials with their products. Each material is kept in materials_ for the stock steps. Group
// codes are family × 10 + k, so family 3's second group is 32.
void DemoGenerator::Impl::materials() {
    static const char* const families[] = {"ALIMENTOS",  "BEBIDAS", "LIMPEZA",   "HIGIENE",
                                           "EMBALAGENS", "INSUMOS", "FERRAGENS", "DIVERSOS"};
    static const char* const groupWords[] = {"LINHA BASICA", "LINHA PREMIUM", "GRANEL",
                                             "INDUSTRIAL", "VAREJO"};
    RowWriter familyRows(db_, "tavro_mat.familia", {"codigo_familia", "nome"});
    RowWriter groupRows(db_, "tavro_mat.grupo", {"codigo_grupo", "codigo_familia", "nome"});
    for (int family = 1; family <= 8; ++family) {
        familyRows.add({I(family), T(families[family - 1])});
        for (int k = 1; k <= 5; ++k) {
            groupRows.add({I(family * 10 + k), I(family),
                           T(std::string(families[family - 1]) + " - " + groupWords[k - 1])});
        }
    }
    RowWriter conversions(
        db_, "tavro_mat.unidade_conversao",
        {"id_unidade_conversao", "codigo_material", "unidade_origem", "unidade_destino", "fator"});
    // These conversions have a null material and take keys 1 to 3, before any per-material box
    // conversion.
    conversions.add({I(conversions.nextKey()), N(), T("SC"), T("KG"), F(50)});
    conversions.add({I(conversions.nextKey()), N(), T("TON"), T("KG"), F(1000)});
    conversions.add({I(conversions.nextKey()), N(), T("DZ"), T("UN"), F(12)});
    RowWriter materialRows(db_, "tavro_mat.material",
                           {"codigo_material", "descricao", "codigo_familia", "codigo_grupo",
                            "tipo_material", "aplicacao_direta", "unidade_estoque"});
    RowWriter productRows(db_, "tavro_ven.produto",
                          {"codigo_produto", "codigo_material", "descricao"});
    const int count = 1000 * scale_;
    for (int i = 1; i <= count; ++i) {
        Material mat;
        mat.code = 10000 + i;
        const int family = rnd_.between(1, 8);
        const int group = family * 10 + rnd_.between(1, 5);
        const double kind = rnd_.unit();
        // Below 0.86 gives 'P', below 0.96 gives 'M', otherwise 'S'. Only 'P' materials get
        // product rows.
        const char type = kind < 0.86 ? 'P' : (kind < 0.96 ? 'M' : 'S');
        mat.product = type == 'P';
        mat.directUse = rnd_.chance(0.05);
        // Families 7 and 8 are stocked by unit, at one unit per volume. The others are stocked in
        // KG, at 1 to 30 kg per volume.
        const bool byUnit = family == 7 || family == 8;
        const std::string stockUnit = byUnit ? "UN" : "KG";
        mat.kgPerVolume = byUnit ? 1 : static_cast<double>(rnd_.between(1, 30));
        mat.byUnit = byUnit;
        mat.cost = rnd_.real(100, 1500);
        const double buy = rnd_.unit();
        if (byUnit) {
            mat.buyUnit = buy < 0.7 ? "UN" : "DZ";
            mat.buyFactor = buy < 0.7 ? 1 : 12;
        } else if (buy < 0.55) {
            mat.buyUnit = "KG";
        } else if (buy < 0.85) {
            mat.buyUnit = "CX";
            // A box holds a whole number of volumes; for example, 5 kg per volume × 4 gives a 20
            // kg box. The box also gets its own conversion row for this material.
            mat.buyFactor = mat.kgPerVolume * rnd_.between(2, 12);
            conversions.add(
                {I(conversions.nextKey()), I(mat.code), T("CX"), T("KG"), F(mat.buyFactor)});
        } else if (buy < 0.97) {
            mat.buyUnit = "SC";
            mat.buyFactor = 50;
        } else {
            mat.buyUnit = "TON";
            mat.buyFactor = 1000;
        }
        materialRows.add(
            {I(mat.code),
             T(std::string(families[family - 1]) + " ITEM " + std::to_string(mat.code)), I(family),
             I(group), T(std::string(1, type)), I(mat.directUse ? 1 : 0), T(stockUnit)});
        if (mat.product) {
            // About one product-material in ten gets a second product whose description ends in "
            // CX". Product keys run 1, 2, ... across all materials.
            const int products = rnd_.chance(0.1) ? 2 : 1;
            for (int k = 0; k < products; ++k) {
                productRows.add({I(productRows.nextKey()), I(mat.code),
                                 T("PRODUTO " + std::to_string(mat.code) + (k ? " CX" : ""))});
            }
        }
        materials_.push_back(mat);
    }
}

// On the first call for a (warehouse, material) pair, writes the stock row and starts its kg and
// volume balance at zero. The row's extra value is 10 to 200 about 30% of the time, otherwise
// null. Later calls do nothing.
void DemoGenerator::Impl::ensureStock(int warehouse, std::int64_t material) {
    const auto key = std::make_pair(warehouse, material);
    if (stock_.count(key)) return;
    stock_[key] = {0, 0};
    rows_->add(Table::Stock,
               {I(warehouse), I(material), rnd_.chance(0.3) ? F(rnd_.between(10, 200)) : N()});
}

void DemoGenerator::Impl::stockMovement(int warehouse, std::int64_t material, double date,
                                        char type, double kg, double volumes, Cents value,
                                        const std::string& document) {
    ensureStock(warehouse, material);
    auto& balance = stock_[{warehouse, material}];
    // Type 'E' adds to the balance; any other type subtracts.
    const double sign = type == 'E' ? 1 : -1;
    balance.first += sign * kg;
    balance.second += sign * volumes;
    // Quantities are written rounded to four decimals, so 12.345678 becomes 12.3457, while the
    // balance keeps the unrounded sums. Only entries carry a value.
    rows_->add(Table::StockMovement,
               {I(rows_->nextKey(Table::StockMovement)), I(warehouse), I(material), D(date),
                T(std::string(1, type)), F(std::round(kg * 10000) / 10000),
                F(std::round(volumes * 10000) / 10000), type == 'E' ? M(value) : N(), T(document)});
}

void DemoGenerator::Impl::openingStock() {
    // The inventory is dated the day before start_, so it precedes every dated movement.
    const double opening = start_ - 1;
    for (const auto& mat : materials_) {
        std::vector<int> warehouses;
        if (rnd_.chance(0.85)) warehouses.push_back(4);
        if (rnd_.chance(0.4)) warehouses.push_back(8);
        // Non-product materials always get warehouse 1. A product material may draw no warehouse
        // and so start without stock.
        if (!mat.product) warehouses.push_back(1);
        if (rnd_.chance(0.35)) warehouses.push_back(12);
        if (rnd_.chance(0.08)) warehouses.push_back(20);
        for (int w : warehouses) {
            const double volumes = rnd_.between(20, 400);
            const double kg = volumes * mat.kgPerVolume;
            // mat.cost is in cents per kg; for example, 200 kg at 350.0 gives 70000 cents.
            const Cents value = static_cast<Cents>(std::llround(kg * mat.cost));
            stockMovement(w, mat.code, opening, 'E', kg, volumes, value, "INVENTARIO INICIAL");
        }
    }
}

}  // namespace demo
