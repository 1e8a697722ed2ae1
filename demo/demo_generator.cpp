#include "demo/demo_generator.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_random.h"
#include "engine/database_error.h"
#include "engine/date_time.h"
#include "engine/routine_registry.h"
#include "engine/value.h"
#include "suite/password_hash.h"

namespace demo {

namespace {

using engine::Value;
using Cents = std::int64_t;

Value I(std::int64_t v) { return Value::fromInteger(v); }
Value F(double v) { return Value::fromFloat(v); }
Value M(Cents cents) { return Value::fromFloat(static_cast<double>(cents) / 100.0); }
Value D(double day) { return Value::fromFloat(day); }
Value T(std::string s) { return s.empty() ? Value() : Value::fromText(std::move(s)); }
Value N() { return {}; }
Value OptI(std::int64_t v) { return v ? I(v) : N(); }

// Prepared INSERT of one table, by its physical name.
class TableWriter {
public:
    TableWriter(sqlite3* db, std::string table, const std::vector<std::string>& columns)
        : db_(db), table_(std::move(table)) {
        std::string sql = "INSERT INTO \"" + table_ + "\" (";
        std::string marks;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? ", " : "") + columns[i];
            marks += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) {
            throw engine::DatabaseError(table_ + ": " + sqlite3_errmsg(db_));
        }
        columns_ = static_cast<int>(columns.size());
    }
    ~TableWriter() { sqlite3_finalize(stmt_); }
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void add(const std::vector<Value>& values) {
        if (static_cast<int>(values.size()) != columns_) {
            throw engine::DatabaseError(table_ + ": wrong number of values");
        }
        for (int i = 0; i < columns_; ++i) bind(i + 1, values[static_cast<std::size_t>(i)]);
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (rc != SQLITE_DONE) throw engine::DatabaseError(table_ + ": " + sqlite3_errmsg(db_));
        ++rows_;
    }
    long long rows() const { return rows_; }

private:
    void bind(int index, const Value& v) {
        switch (v.kind()) {
            case Value::Kind::Null:
                sqlite3_bind_null(stmt_, index);
                break;
            case Value::Kind::Float:
                sqlite3_bind_double(stmt_, index, v.floatValue());
                break;
            case Value::Kind::Integer:
                sqlite3_bind_int64(stmt_, index, v.integerValue());
                break;
            case Value::Kind::Text:
                sqlite3_bind_text(stmt_, index, v.textValue().data(),
                                  static_cast<int>(v.textValue().size()), SQLITE_TRANSIENT);
                break;
            case Value::Kind::DateTime:
                sqlite3_bind_double(stmt_, index, v.dateTimeValue());
                break;
            case Value::Kind::Blob:
                sqlite3_bind_blob(stmt_, index, v.blobValue().data(),
                                  static_cast<int>(v.blobValue().size()), SQLITE_TRANSIENT);
                break;
        }
    }

    sqlite3* db_;
    std::string table_;
    sqlite3_stmt* stmt_ = nullptr;
    int columns_ = 0;
    long long rows_ = 0;
};

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw engine::DatabaseError(message);
    }
}

int monthOf(double day) { return engine::DateTime::toCivil(day).month; }
double monthStart(double day) {
    const auto c = engine::DateTime::toCivil(day);
    return engine::DateTime::fromDate(c.year, c.month, 1);
}
double addMonths(double day, int months) {
    auto c = engine::DateTime::toCivil(day);
    int index = c.year * 12 + (c.month - 1) + months;
    const int year = index / 12;
    const int month = index % 12 + 1;
    const int dayOfMonth = std::min(c.day, engine::DateTime::daysInMonth(year, month));
    return engine::DateTime::fromDate(year, month, dayOfMonth);
}
bool isMonthEnd(double day) { return monthOf(day + 1) != monthOf(day); }

std::string dateText(double day, char separator) {
    const auto c = engine::DateTime::toCivil(day);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", c.day, separator, c.month, separator,
                  c.year);
    return text;
}

// A 24-bit Windows bitmap file: a band of colour with a darker block, enough to tell two logos
// apart on a page.
engine::Blob makeBitmap(int width, int height, std::array<int, 3> light, std::array<int, 3> dark) {
    const int rowSize = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowSize * height);
    const std::uint32_t fileSize = 54 + imageSize;
    engine::Blob b;
    auto u16 = [&](std::uint32_t v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xff));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    b.push_back('B');
    b.push_back('M');
    u32(fileSize);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(width));
    u32(static_cast<std::uint32_t>(height));
    u16(1);
    u16(24);
    u32(0);
    u32(imageSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool block = (x > width / 10 && x < width / 10 + height &&
                                (y > height * 3 / 4 ||
                                 (x > width / 10 + height / 3 && x < width / 10 + height * 2 / 3)));
            const auto& c = block ? dark : light;
            const int shade = x * 40 / width;
            b.push_back(static_cast<std::uint8_t>(std::clamp(c[2] - shade, 0, 255)));
            b.push_back(static_cast<std::uint8_t>(std::clamp(c[1] - shade, 0, 255)));
            b.push_back(static_cast<std::uint8_t>(std::clamp(c[0] - shade, 0, 255)));
        }
        for (int p = width * 3; p < rowSize; ++p) b.push_back(0);
    }
    return b;
}

// The 8-byte header some of the suite's screens put before a stored picture.
engine::Blob withPictureHeader(const engine::Blob& bitmap) {
    engine::Blob b = {1, 0, 0x00, 0x01};
    const auto size = static_cast<std::uint32_t>(bitmap.size());
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((size >> (8 * i)) & 0xff));
    b.insert(b.end(), bitmap.begin(), bitmap.end());
    return b;
}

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

}  // namespace

class DemoGenerator::Impl {
public:
    Impl(engine::RoutineContext& ctx, Options options)
        : ctx_(ctx), db_(ctx.sqliteHandle()), options_(options), rnd_(options.seed) {
        scale_ = std::max(1, options.scale);
        today_ = std::floor(options.today);
        start_ = addMonths(monthStart(today_), -23);
    }

    DemoLogins run();

private:
    std::unique_ptr<TableWriter> writer(const char* table, std::vector<std::string> columns) {
        return std::make_unique<TableWriter>(db_, table, columns);
    }
    void openWriters();
    void referenceData(DemoLogins& logins);
    void materials();
    void openingStock();
    void simulateDay(double day);

    // Operations
    void sale(const Company& company, double day);
    void purchase(const Company& company, double day, std::int64_t advanceTitle = 0,
                  Cents advanceCents = 0);
    void expensePayable(const Company& company, double day);
    void looseReceivable(const Company& company, double day, char origin);
    void loanGranted(const Company& company, double day);
    void loanTaken(const Company& company, double day);
    void unidentifiedCredit(const Company& company, double day, char type);
    void supplierAdvance(const Company& company, double day);
    void salesReturn(double day);
    void purchaseReturn(double day);
    void monthEnd(const Company& company, double day);
    void directBankMovements(const Company& company, double day);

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
    void stockMovement(int warehouse, std::int64_t material, double date, char type, double kg,
                       double volumes, Cents value, const std::string& document);
    void ensureStock(int warehouse, std::int64_t material);
    std::int64_t customerForSupplier(std::int64_t supplier);
    std::int64_t supplierForCustomer(std::int64_t customer);

    const Company& pickCompany() {
        const double r = rnd_.unit();
        double sum = 0;
        for (const auto& c : companies_) {
            sum += c.weight;
            if (r < sum) return c;
        }
        return companies_.front();
    }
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

    engine::RoutineContext& ctx_;
    sqlite3* db_;
    Options options_;
    DemoRandom rnd_;
    int scale_ = 1;
    double today_ = 0;
    double start_ = 0;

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

    // Sequences
    std::int64_t seqReceivable_ = 0, seqPayable_ = 0, seqMovement_ = 0, seqReceipt_ = 0,
                 seqWriteOff_ = 0, seqPayment_ = 0, seqCost_ = 0, seqInstruction_ = 0,
                 seqNoteIn_ = 0, seqItemIn_ = 0, seqNoteOut_ = 0, seqNfe_ = 0, seqItemNfe_ = 0,
                 seqStock_ = 0, seqCredit_ = 0, seqIdentified_ = 0, seqCreditReturn_ = 0,
                 seqCheque_ = 0, seqAdvance_ = 0, seqReimbursement_ = 0, seqTransaction_ = 0,
                 seqPaidWithAdvance_ = 0, seqOccurrence_ = 0, seqDueDate_ = 0, seqBulletin_ = 0,
                 seqInvoicePayment_ = 0, seqReceivablePayable_ = 0, seqReturnNote_ = 0,
                 seqContract_ = 0, seqTravel_ = 0, noteNumber_ = 1000;

    std::unique_ptr<TableWriter> wReceivable_, wPayable_, wMovement_, wReceipt_, wWriteOff_,
        wPayment_, wCost_, wInstruction_, wNoteIn_, wItemIn_, wNoteOut_, wNfe_, wItemNfe_,
        wRelation_, wStockMove_, wStock_, wCredit_, wIdentified_, wCreditReturn_, wCheque_,
        wAdvance_, wReimbursement_, wTransaction_, wPaidWithAdvance_, wOccurrence_, wDueDate_,
        wBulletin_, wInvoicePayment_, wPaidInvoice_, wReceivablePayable_, wReturnNote_, wContract_,
        wTravel_, wCustomer_, wSupplier_;
};

void DemoGenerator::Impl::openWriters() {
    wReceivable_ = writer("tavro_fin.titulo_receber",
                          {"sequencial_titulo_receber", "codigo_empresa", "numero_titulo", "origem",
                           "codigo_cliente", "id_especie_cobranca", "sequencial_especie_titulo",
                           "codigo_empenho", "id_contrato", "data_emissao", "data_vencimento",
                           "data_baixa", "valor", "codigo_indice", "valor_fechamento_cambio"});
    wPayable_ = writer("tavro_fin.titulo_pagar",
                       {"sequencial_titulo_pagar", "codigo_empresa", "numero_titulo", "origem",
                        "situacao_aprovacao", "codigo_fornecedor", "sequencial_nota_entrada",
                        "id_contrato", "data_emissao", "data_vencimento", "data_baixa", "valor",
                        "codigo_indice", "valor_fechamento_cambio"});
    wMovement_ = writer("tavro_fin.movimento_bancario",
                        {"sequencial_movimento_bancario", "sequencial_conta_corrente", "data",
                         "documento", "valor", "codigo_especie_movimento", "codigo_historico",
                         "codigo_empenho", "codigo_objeto_custo", "origem"});
    wReceipt_ = writer("tavro_fin.recebimento_titulo",
                       {"id_recebimento_titulo", "sequencial_titulo_receber",
                        "sequencial_movimento_bancario", "codigo_tipo_baixa", "data", "valor_bruto",
                        "desconto1", "desconto2", "acrescimo1", "acrescimo2", "valor_liquido"});
    wWriteOff_ = writer("tavro_fin.recebimento_fatura",
                        {"id_recebimento_fatura", "sequencial_titulo_receber", "codigo_tipo_baixa",
                         "data", "valor_bruto"});
    wPayment_ = writer("tavro_fin.pagamento_titulo",
                       {"id_pagamento_titulo", "sequencial_titulo_pagar",
                        "sequencial_movimento_bancario", "codigo_tipo_baixa", "data", "valor_bruto",
                        "desconto1", "desconto2", "acrescimo1", "acrescimo2", "valor_liquido"});
    wCost_ =
        writer("tavro_fin.custo_titulo_pagar", {"id_custo_titulo_pagar", "sequencial_titulo_pagar",
                                                "codigo_empenho", "codigo_objeto_custo", "valor"});
    wInstruction_ =
        writer("tavro_fin.instrucao_titulo",
               {"id_instrucao_titulo", "sequencial_titulo_receber", "id_boletim_ocorrencia_dev",
                "codigo_instrucao_cobranca", "data", "complemento"});
    wNoteIn_ = writer("tavro_mat.nota_entrada",
                      {"sequencial_nota_entrada", "codigo_empresa", "nota_entrada",
                       "sequencial_categoria_entrada", "codigo_fornecedor", "codigo_cliente",
                       "situacao", "data_emissao", "data_entrada", "valor_total"});
    wItemIn_ = writer("tavro_mat.item_entrada",
                      {"sequencial_item_entrada", "sequencial_nota_entrada", "codigo_material",
                       "quantidade", "unidade_entrada", "valor_mercadoria", "valor_ipi",
                       "valor_icms_st", "valor_frete", "despesas_acessorias", "desconto_nota"});
    wNoteOut_ =
        writer("tavro_mat.nota_saida", {"sequencial_nota_saida", "codigo_empresa", "nota_saida",
                                        "situacao", "codigo_cliente", "codigo_fornecedor",
                                        "id_nota_fiscal", "data_emissao", "valor_total"});
    wNfe_ = writer("tavro_nfe.nota_fiscal",
                   {"id_nota_fiscal", "numero", "serie", "chave_acesso", "data_emissao"});
    wItemNfe_ = writer("tavro_nfe.item_nota",
                       {"id_item_nota", "id_nota_fiscal", "codigo_material", "quantidade",
                        "quantidade_volumes", "valor_unitario", "total_item"});
    wRelation_ = writer("tavro_fin.relacionamento_titulo_receber",
                        {"sequencial_titulo_receber", "sequencial_nota_saida"});
    wStockMove_ = writer("tavro_mat.movimento_estoque",
                         {"id_movimento_estoque", "codigo_almoxarifado", "codigo_material", "data",
                          "tipo", "quantidade", "quantidade_volumes", "valor_total", "documento"});
    wStock_ =
        writer("tavro_mat.estoque", {"codigo_almoxarifado", "codigo_material", "estoque_minimo"});
    wCredit_ = writer("tavro_fin.credito_indefinido",
                      {"id_credito_indefinido", "sequencial_movimento_bancario", "codigo_cliente",
                       "tipo", "valor", "data_identificacao", "usuario_estorno", "data_devolucao"});
    wIdentified_ =
        writer("tavro_fin.credito_identificado",
               {"id_credito_identificado", "id_credito_indefinido", "id_recebimento_titulo"});
    wCreditReturn_ = writer(
        "tavro_fin.credito_identificado_devolucao",
        {"id_credito_identificado_dev", "id_credito_indefinido", "sequencial_movimento_bancario"});
    wCheque_ = writer("tavro_fin.movimento_cheque_pre",
                      {"id_movimento_cheque_pre", "sequencial_movimento_bancario", "numero_cheque",
                       "data", "valor_liquido"});
    wAdvance_ =
        writer("tavro_fin.adiantamento_fornecedor",
               {"id_adiantamento_fornecedor", "sequencial_titulo_pagar", "valor_adiantamento"});
    wReimbursement_ = writer("tavro_fin.adiantamento_resarcimento",
                             {"id_adiantamento_resarcimento", "id_adiantamento_fornecedor",
                              "sequencial_titulo_receber"});
    wTransaction_ =
        writer("tavro_fin.transacao_titulo_pagar", {"id_transacao_titulo_pagar", "data"});
    wPaidWithAdvance_ =
        writer("tavro_fin.pagamento_tit_com_adiantamento",
               {"id_pagamento_tit_com_adiant", "sequencial_titulo_adiantamento",
                "sequencial_titulo_pagar", "id_transacao_titulo_pagar", "valor_pago"});
    wOccurrence_ = writer("tavro_fin.historico_ocorrencia",
                          {"id_historico_ocorrencia", "sequencial_titulo_pagar",
                           "id_ocorrencia_pagar", "data", "observacao", "complemento"});
    wDueDate_ = writer("tavro_mat.vencimentos_nota",
                       {"id_vencimento_nota", "sequencial_nota_entrada", "sequencial_titulo_pagar",
                        "data_vencimento", "valor", "valor_pago"});
    wBulletin_ = writer("tavro_ven.boletim_ocorrencia_dev",
                        {"id_boletim_ocorrencia_dev", "sequencial_nota_entrada", "codigo_cliente",
                         "data", "observacao"});
    wInvoicePayment_ =
        writer("tavro_fin.pagamento_fatura", {"id_pagamento_fatura", "data", "valor_bruto"});
    wPaidInvoice_ = writer("tavro_fin.transacao_pagar_efetuada",
                           {"id_transacao_pagamento", "id_pagamento_fatura"});
    wReceivablePayable_ =
        writer("tavro_fin.transacao_receber_pagar",
               {"id_transacao_receber_pagar", "sequencial_nota_entrada", "id_transacao_pagamento"});
    wReturnNote_ = writer("tavro_mat.nota_devolucao", {"id_nota_devolucao", "sequencial_nota_saida",
                                                       "sequencial_nota_entrada"});
    wContract_ = writer("tavro_fin.contrato", {"id_contrato", "id_tipo_contrato", "numero_contrato",
                                               "codigo_empresa", "data_contrato", "valor"});
    wTravel_ = writer("tavro_ven.adiantamento_viagem",
                      {"id_adiantamento_viagem", "id_adiantamento_fornecedor", "destino"});
    wCustomer_ = writer("tavro_fin.cliente", {"codigo_cliente", "razao_social", "cnpj_cpf"});
    wSupplier_ = writer("tavro_mat.fornecedor", {"codigo_fornecedor", "razao_social", "cnpj"});
}

namespace {

const char* const kFirstNames[] = {"ALFA",      "BETA",       "CENTRAL",   "DELTA",    "ESTRELA",
                                   "FAROL",     "GUARANI",    "HORIZONTE", "IPE",      "JATOBA",
                                   "LITORAL",   "MONTANHA",   "NORTE",     "OESTE",    "PAMPA",
                                   "QUERENCIA", "RIO BRANCO", "SERRA",     "TROPICAL", "UNIAO",
                                   "VALE",      "XINGU",      "ZENITE",    "AURORA",   "BOA VISTA"};
const char* const kBusiness[] = {"COMERCIO DE ALIMENTOS",
                                 "DISTRIBUIDORA",
                                 "SUPERMERCADOS",
                                 "ATACADISTA",
                                 "INDUSTRIA",
                                 "MERCEARIA",
                                 "REPRESENTACOES",
                                 "TRANSPORTES",
                                 "EMBALAGENS",
                                 "AGROPECUARIA"};
const char* const kSuffix[] = {"LTDA", "S.A.", "EIRELI", "ME", "LTDA EPP"};

std::string partyName(DemoRandom& rnd, std::int64_t code) {
    return std::string(kFirstNames[rnd.between(0, 24)]) + " " + kBusiness[rnd.between(0, 9)] + " " +
           std::to_string(code) + " " + kSuffix[rnd.between(0, 4)];
}

std::string cnpj(DemoRandom& rnd) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d.%03d.%03d/0001-%02d", rnd.between(10, 99),
                  rnd.between(100, 999), rnd.between(100, 999), rnd.between(10, 99));
    return text;
}

}  // namespace

void DemoGenerator::Impl::referenceData(DemoLogins& logins) {
    // Currencies and the dollar's daily values.
    {
        auto w = writer("tavro_fin.indice", {"codigo_indice", "descricao", "sigla"});
        w->add({I(1), T("REAL"), T("R$")});
        w->add({I(2), T("DOLAR AMERICANO"), T("US$")});
        auto c = writer("tavro_fin.cotacao_indice", {"codigo_indice", "data", "valor"});
        double rate = 5.0;
        for (double day = start_ - 60; day <= today_ + 5; ++day) {
            rate = std::clamp(rate + rnd_.real(-0.05, 0.05), 4.2, 6.2);
            // No quotes on weekends: the function takes the last one before.
            const int weekday = static_cast<int>(std::fmod(day + 5, 7));  // 0 = Monday
            if (weekday >= 5) continue;
            c->add({I(2), D(day), F(std::round(rate * 10000) / 10000)});
        }
        writer("tavro.config_tavro", {"id_config", "moeda_nacional"})->add({I(1), I(1)});
    }
    // Companies: the first logo with the picture header, the second a plain bitmap, the third
    // none.
    {
        auto w = writer("tavro_fis.empresa",
                        {"codigo_empresa", "razao_social", "nome_fantasia", "cnpj", "logotipo"});
        const auto logo1 = makeBitmap(180, 64, {230, 240, 255}, {20, 60, 140});
        const auto logo2 = makeBitmap(160, 60, {255, 245, 225}, {150, 70, 10});
        w->add({I(1), T("TAVRO DEMONSTRAÇÃO INDÚSTRIA E COMÉRCIO LTDA"), T("TAVRO MATRIZ"),
                T(cnpj(rnd_)), Value::fromBlob(withPictureHeader(logo1))});
        w->add({I(2), T("Tavro Demonstração Distribuidora Ltda"), T("TAVRO FILIAL"), T(cnpj(rnd_)),
                Value::fromBlob(logo2)});
        w->add(
            {I(3), T("TAVRO DEMONSTRAÇÃO SERVIÇOS S.A."), T("TAVRO SERVICOS"), T(cnpj(rnd_)), N()});
        auto p = writer("tavro_fin.parametros", {"codigo_empresa", "ocorrencia_adiantamento"});
        for (int c = 1; c <= 3; ++c) p->add({I(c), I(15)});
    }
    // The demo login, its role and the companies it may see (not the third).
    {
        const auto upperSecret = [](std::string s) {
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return s;
        };
        logins.user = "DEMO_" + upperSecret(suite::PasswordHash::randomSecret(6));
        logins.password = suite::PasswordHash::randomSecret(20);
        logins.rolePassword = suite::PasswordHash::randomSecret(20);
        writer("tavro.usuario", {"login", "nome", "senha_hash", "ativo"})
            ->add({T(logins.user), T("USUARIO DE DEMONSTRACAO"),
                   T(suite::PasswordHash::make(logins.password)), I(1)});
        writer("tavro.papel", {"nome", "senha_hash"})
            ->add({T("TAVRO_USER"), T(suite::PasswordHash::make(logins.rolePassword))});
        writer("tavro.usuario_papel", {"login", "papel"})->add({T(logins.user), T("TAVRO_USER")});
        auto w = writer("tavro.usuario_empresa", {"login", "codigo_empresa"});
        w->add({T(logins.user), I(1)});
        w->add({T(logins.user), I(2)});
    }
    // Commitment groups, ledger accounts and commitments (the commitment code is the account).
    {
        auto g = writer("tavro_ger.grupo_empenho", {"codigo_grupo_empenho", "descricao", "tipo"});
        g->add({I(1), T("ATIVO CIRCULANTE"), T("A")});
        g->add({I(2), T("PASSIVO CIRCULANTE"), T("P")});
        g->add({I(3), T("RECEITAS"), T("R")});
        g->add({I(4), T("DESPESAS OPERACIONAIS"), T("D")});
        g->add({I(5), T("EMPRESTIMOS E FINANCIAMENTOS"), T("P")});
        g->add({I(6), T("FORNECEDORES"), T("P")});
        struct Account {
            int code;
            const char* name;
            int group;
        };
        static const Account accounts[] = {
            {31, "CLIENTES", 1},
            {32, "TITULOS RENEGOCIADOS A RECEBER", 1},
            {35, "DEVEDORES DIVERSOS", 1},
            {36, "DEVOLUCOES DE COMPRAS A RECEBER", 1},
            {40, "EMPRESTIMOS A COLIGADAS", 1},
            {41, "MUTUOS A RECEBER", 1},
            {49, "EMPRESTIMOS BANCARIOS", 5},
            {57, "FORNECEDORES", 6},
            {70, "OBRIGACOES DIVERSAS", 2},
            {71, "IMPOSTOS A RECOLHER", 2},
            {72, "ALUGUEIS A PAGAR", 2},
            {75, "FORNECEDORES - TITULOS RENEGOCIADOS", 2},
            {80, "ADIANTAMENTOS A FORNECEDORES", 1},
            {90, "ADIANTAMENTOS DE CLIENTES", 2},
            {301, "SALARIOS E ENCARGOS", 4},
            {302, "ENERGIA ELETRICA", 4},
            {303, "TELEFONE E INTERNET", 4},
            {304, "ALUGUEIS", 4},
            {305, "MATERIAL DE EXPEDIENTE", 4},
            {306, "FRETES E CARRETOS", 4},
            {307, "MANUTENCAO DE VEICULOS", 4},
            {308, "SERVICOS DE TERCEIROS", 4},
            {309, "DESPESAS BANCARIAS", 4},
            {310, "IMPOSTOS E TAXAS", 4},
            {311, "RECEITAS FINANCEIRAS", 3},
            {312, "OUTRAS RECEITAS OPERACIONAIS", 3},
            {362, "FINANCIAMENTOS DE LONGO PRAZO", 5},
        };
        auto c = writer("tavro_fis.conta_contabil",
                        {"codigo_conta_contabil", "conta", "descricao", "codigo_grupo_empenho"});
        auto e = writer("tavro_ger.empenho", {"codigo_empenho", "descricao", "codigo_grupo_empenho",
                                              "codigo_conta_contabil"});
        for (const auto& a : accounts) {
            c->add({I(1000 + a.code), I(a.code), T(a.name), I(a.group)});
            e->add({I(a.code), T(a.name), I(a.group), I(1000 + a.code)});
        }
        // A commitment still without ledger account.
        e->add({I(399), T("RATEIO A CLASSIFICAR"), I(2), N()});
        auto o =
            writer("tavro_ger.objeto_custo", {"codigo_objeto_custo", "descricao_objeto_custo"});
        o->add({I(10), T("ADMINISTRACAO")});
        o->add({I(20), T("COMERCIAL")});
        o->add({I(30), T("PRODUCAO")});
        o->add({I(40), T("LOGISTICA")});
        o->add({I(50), T("DIRETORIA")});
    }
    // Banks, agencies and current accounts; 66 is the period's profit-and-loss account.
    {
        auto b = writer("tavro_fin.banco", {"codigo_banco", "nome"});
        b->add({I(1), T("BANCO DO BRASIL S.A.")});
        b->add({I(237), T("BANCO BRADESCO S.A.")});
        b->add({I(341), T("ITAU UNIBANCO S.A.")});
        b->add({I(999), T("CONTROLE INTERNO")});
        auto a = writer("tavro_fin.agencia",
                        {"sequencial_agencia", "codigo_banco", "numero_agencia", "nome"});
        a->add({I(1), I(1), T("3064"), T("AGENCIA CENTRO")});
        a->add({I(2), I(237), T("0412"), T("AGENCIA INDUSTRIAL")});
        a->add({I(3), I(341), T("8821"), T("AGENCIA EMPRESAS")});
        a->add({I(4), I(999), T("0000"), T("CONTROLE")});
        a->add({I(5), I(1), T("1220"), T("AGENCIA FILIAL")});
        auto c =
            writer("tavro_fin.conta_corrente",
                   {"sequencial_conta_corrente", "sequencial_agencia", "codigo_empresa",
                    "numero_conta", "digito", "nome", "ativa", "incide_fluxo", "saldo_inicial"});
        c->add({I(11), I(1), I(1), T("45120"), T("7"), T("CONTA MOVIMENTO BB"), T("S"), I(1),
                M(18500000)});
        c->add({I(12), I(2), I(1), T("77031"), T("X"), T("CONTA MOVIMENTO BRADESCO"), T("S"), I(1),
                M(9200000)});
        c->add({I(13), I(3), I(1), T("10457"), N(), T("CONTA COBRANCA ITAU"), T("S"), I(1),
                M(4100000)});
        c->add({I(14), I(3), I(1), T("10458"), T("2"), T("CONTA APLICACAO ITAU"), T("S"), I(0),
                M(50000000)});
        c->add({I(15), I(1), I(1), T("31115"), T("0"), T("CONTA ENCERRADA BB"), T("N"), I(1),
                M(123456)});
        c->add({I(16), I(2), I(1), T("77099"), T("1"), T("CONTA GARANTIDA BRADESCO"), T("S"), I(1),
                M(0)});
        c->add({I(66), I(4), I(1), T("66"), N(), T("LUCROS E PREJUIZOS DO PERIODO"), T("S"), I(1),
                M(0)});
        c->add({I(21), I(5), I(2), T("55001"), T("3"), T("CONTA MOVIMENTO BB FILIAL"), T("S"), I(1),
                M(6200000)});
        c->add({I(22), I(3), I(2), T("10990"), T("5"), T("CONTA COBRANCA ITAU FILIAL"), T("S"),
                I(1), M(2300000)});
        c->add({I(31), I(2), I(3), T("88120"), T("4"), T("CONTA MOVIMENTO SERVICOS"), T("S"), I(1),
                M(3000000)});
    }
    balance_ = {{11, 18500000}, {12, 9200000}, {13, 4100000}, {14, 50000000}, {15, 123456},
                {16, 0},        {66, 0},       {21, 6200000}, {22, 2300000},  {31, 3000000}};
    // Kinds and types of the financial records.
    {
        auto em = writer("tavro_fin.especie_movimento",
                         {"codigo_especie_movimento", "descricao", "tipo"});
        em->add({I(1), T("CREDITO"), T("C")});
        em->add({I(2), T("DEBITO"), T("D")});
        em->add({I(3), T("BLOQUEIO JUDICIAL"), T("B")});
        auto h = writer("tavro_fin.historico_bancario", {"codigo_historico_bancario", "descricao",
                                                         "codigo_empenho", "transferencia"});
        h->add({I(1), T("RECEBIMENTO DE TITULO"), I(31), I(0)});
        h->add({I(2), T("PAGAMENTO DE TITULO"), I(57), I(0)});
        h->add({I(3), T("TARIFA BANCARIA"), I(309), I(0)});
        h->add({I(4), T("RENDIMENTO DE APLICACAO"), I(311), I(0)});
        h->add({I(5), T("TRANSFERENCIA ENTRE CONTAS"), N(), I(1)});
        h->add({I(6), T("CREDITO NAO IDENTIFICADO"), I(90), I(0)});
        h->add({I(7), T("DEVOLUCAO DE CREDITO"), I(90), I(0)});
        h->add({I(8), T("LANCAMENTO DIVERSO"), N(), I(0)});
        h->add({I(9), T("APURACAO DE RESULTADO"), I(312), I(0)});
        auto ec = writer("tavro_fin.especie_cobranca", {"id_especie_cobranca", "descricao"});
        ec->add({I(1), T("CARTEIRA")});
        ec->add({I(2), T("COBRANCA BANCARIA ITAU")});
        ec->add({I(3), T("COBRANCA BANCARIA BRADESCO")});
        ec->add({I(4), T("CARTAO DE CREDITO")});
        ec->add({I(5), T("CHEQUE PRE-DATADO")});
        auto et = writer("tavro_fin.especie_titulo", {"sequencial_especie_titulo", "descricao"});
        et->add({I(1), T("DUPLICATA MERCANTIL")});
        et->add({I(2), T("NOTA PROMISSORIA")});
        et->add({I(3), T("RECIBO")});
        et->add({I(4), T("CONTRATO")});
        auto tb = writer("tavro_fin.tipo_baixa", {"codigo_tipo_baixa", "descricao"});
        tb->add({I(1), T("NORMAL")});
        tb->add({I(2), T("CANCELAMENTO")});
        tb->add({I(3), T("PERDA")});
        tb->add({I(4), T("RENEGOCIACAO")});
        tb->add({I(5), T("COMPENSACAO")});
        auto tc = writer("tavro_fin.tipo_contrato", {"id_tipo_contrato", "descricao", "tipo"});
        tc->add({I(1), T("EMPRESTIMO CONCEDIDO"), T("CL")});
        tc->add({I(2), T("EMPRESTIMO TOMADO"), T("FO")});
        tc->add({I(3), T("CONTRATO DE FORNECIMENTO"), T("CF")});
        auto ic = writer("tavro_fin.instrucao_cobranca", {"codigo_instrucao_cobranca", "descricao",
                                                          "campo_modificacao", "tipo_modificacao"});
        ic->add({I(10), T("CONCESSAO DE ABATIMENTO"), T("A"), T("A")});
        ic->add({I(11), T("CANCELAMENTO DE ABATIMENTO"), T("A"), T("S")});
        ic->add({I(12), T("ABATIMENTO DE JUROS"), T("A"), T("A")});
        ic->add({I(20), T("PRORROGACAO DE VENCIMENTO"), T("V"), T("A")});
        ic->add({I(36), T("ABATIMENTO - ACORDO COMERCIAL"), T("A"), T("A")});
        auto cn = writer("tavro_mat.categoria_nota_entrada",
                         {"sequencial_categoria_entrada", "descricao"});
        cn->add({I(1), T("COMPRA PARA REVENDA")});
        cn->add({I(2), T("COMPRA PARA INDUSTRIALIZACAO")});
        cn->add({I(3), T("DEVOLUCAO DE VENDA")});
        cn->add({I(4), T("COMPRA DE USO E CONSUMO")});
    }
    // Customers and suppliers.
    customers_ = 400LL * scale_;
    suppliers_ = 150LL * scale_;
    for (std::int64_t c = 1; c <= customers_; ++c) {
        wCustomer_->add({I(c), T(partyName(rnd_, c)), T(cnpj(rnd_))});
    }
    for (std::int64_t s = 1; s <= suppliers_; ++s) {
        wSupplier_->add({I(s), T(partyName(rnd_, s)), T(cnpj(rnd_))});
    }
    // Warehouses: 4 and 8 are the first company's valued stock.
    {
        auto w =
            writer("tavro_mat.almoxarifado", {"codigo_almoxarifado", "codigo_empresa", "nome"});
        w->add({I(1), I(1), T("ALMOXARIFADO DE CONSUMO")});
        w->add({I(4), I(1), T("DEPOSITO CENTRAL")});
        w->add({I(8), I(1), T("DEPOSITO DE EXPEDICAO")});
        w->add({I(12), I(2), T("DEPOSITO FILIAL")});
        w->add({I(20), I(3), T("ALMOXARIFADO SERVICOS")});
    }
    companies_ = {
        {1, 0.65, {4, 8}, {11, 12, 13}}, {2, 0.27, {12}, {21, 22}}, {3, 0.08, {20}, {31}}};
}

void DemoGenerator::Impl::materials() {
    static const char* const families[] = {"ALIMENTOS",  "BEBIDAS", "LIMPEZA",   "HIGIENE",
                                           "EMBALAGENS", "INSUMOS", "FERRAGENS", "DIVERSOS"};
    static const char* const groupWords[] = {"LINHA BASICA", "LINHA PREMIUM", "GRANEL",
                                             "INDUSTRIAL", "VAREJO"};
    auto f = writer("tavro_mat.familia", {"codigo_familia", "nome"});
    auto g = writer("tavro_mat.grupo", {"codigo_grupo", "codigo_familia", "nome"});
    for (int family = 1; family <= 8; ++family) {
        f->add({I(family), T(families[family - 1])});
        for (int k = 1; k <= 5; ++k) {
            g->add({I(family * 10 + k), I(family),
                    T(std::string(families[family - 1]) + " - " + groupWords[k - 1])});
        }
    }
    auto conv = writer(
        "tavro_mat.unidade_conversao",
        {"id_unidade_conversao", "codigo_material", "unidade_origem", "unidade_destino", "fator"});
    std::int64_t conversion = 0;
    conv->add({I(++conversion), N(), T("SC"), T("KG"), F(50)});
    conv->add({I(++conversion), N(), T("TON"), T("KG"), F(1000)});
    conv->add({I(++conversion), N(), T("DZ"), T("UN"), F(12)});
    auto m = writer("tavro_mat.material",
                    {"codigo_material", "descricao", "codigo_familia", "codigo_grupo",
                     "tipo_material", "aplicacao_direta", "unidade_estoque"});
    auto p = writer("tavro_ven.produto", {"codigo_produto", "codigo_material", "descricao"});
    std::int64_t product = 0;
    const int count = 1000 * scale_;
    for (int i = 1; i <= count; ++i) {
        Material mat;
        mat.code = 10000 + i;
        const int family = rnd_.between(1, 8);
        const int group = family * 10 + rnd_.between(1, 5);
        const double kind = rnd_.unit();
        const char type = kind < 0.86 ? 'P' : (kind < 0.96 ? 'M' : 'S');
        mat.product = type == 'P';
        mat.directUse = rnd_.chance(0.05);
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
            mat.buyFactor = mat.kgPerVolume * rnd_.between(2, 12);
            conv->add({I(++conversion), I(mat.code), T("CX"), T("KG"), F(mat.buyFactor)});
        } else if (buy < 0.97) {
            mat.buyUnit = "SC";
            mat.buyFactor = 50;
        } else {
            mat.buyUnit = "TON";
            mat.buyFactor = 1000;
        }
        m->add({I(mat.code),
                T(std::string(families[family - 1]) + " ITEM " + std::to_string(mat.code)),
                I(family), I(group), T(std::string(1, type)), I(mat.directUse ? 1 : 0),
                T(stockUnit)});
        if (mat.product) {
            const int products = rnd_.chance(0.1) ? 2 : 1;
            for (int k = 0; k < products; ++k) {
                p->add({I(++product), I(mat.code),
                        T("PRODUTO " + std::to_string(mat.code) + (k ? " CX" : ""))});
            }
        }
        materials_.push_back(mat);
    }
}

void DemoGenerator::Impl::ensureStock(int warehouse, std::int64_t material) {
    const auto key = std::make_pair(warehouse, material);
    if (stock_.count(key)) return;
    stock_[key] = {0, 0};
    wStock_->add({I(warehouse), I(material), rnd_.chance(0.3) ? F(rnd_.between(10, 200)) : N()});
}

void DemoGenerator::Impl::stockMovement(int warehouse, std::int64_t material, double date,
                                        char type, double kg, double volumes, Cents value,
                                        const std::string& document) {
    ensureStock(warehouse, material);
    auto& balance = stock_[{warehouse, material}];
    const double sign = type == 'E' ? 1 : -1;
    balance.first += sign * kg;
    balance.second += sign * volumes;
    wStockMove_->add({I(++seqStock_), I(warehouse), I(material), D(date), T(std::string(1, type)),
                      F(std::round(kg * 10000) / 10000), F(std::round(volumes * 10000) / 10000),
                      type == 'E' ? M(value) : N(), T(document)});
}

void DemoGenerator::Impl::openingStock() {
    const double opening = start_ - 1;
    for (const auto& mat : materials_) {
        std::vector<int> warehouses;
        if (rnd_.chance(0.85)) warehouses.push_back(4);
        if (rnd_.chance(0.4)) warehouses.push_back(8);
        if (!mat.product) warehouses.push_back(1);
        if (rnd_.chance(0.35)) warehouses.push_back(12);
        if (rnd_.chance(0.08)) warehouses.push_back(20);
        for (int w : warehouses) {
            const double volumes = rnd_.between(20, 400);
            const double kg = volumes * mat.kgPerVolume;
            const Cents value = static_cast<Cents>(std::llround(kg * mat.cost));
            stockMovement(w, mat.code, opening, 'E', kg, volumes, value, "INVENTARIO INICIAL");
        }
    }
}

std::int64_t DemoGenerator::Impl::bankMovement(std::int64_t account, double date, Cents cents,
                                               bool credit, int history, std::int64_t empenho,
                                               std::int64_t costObject, char origin,
                                               const std::string& document) {
    wMovement_->add({I(++seqMovement_), I(account), D(date), T(document), M(cents),
                     I(credit ? 1 : 2), I(history), OptI(empenho), OptI(costObject),
                     T(std::string(1, origin))});
    balance_[account] += credit ? cents : -cents;
    return seqMovement_;
}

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
    wReceipt_->add({I(++seqReceipt_), I(title), OptI(movement), I(settlementType), D(date),
                    M(gross), M(discount1), M(discount2), M(surcharge1), M(surcharge2), M(net)});
    return seqReceipt_;
}

void DemoGenerator::Impl::payment(std::int64_t title, std::int64_t account, double date,
                                  Cents gross, Cents discount, Cents surcharge) {
    const Cents net = gross - discount + surcharge;
    const auto movement =
        bankMovement(account, date, net, false, 2, 0, 0, 'P', "PAG " + std::to_string(title));
    wPayment_->add({I(++seqPayment_), I(title), I(movement), I(1), D(date), M(gross), M(discount),
                    M(0), M(surcharge), M(0), M(net)});
}

std::int64_t DemoGenerator::Impl::createReceivable(ReceivablePlan plan) {
    const std::int64_t seq = ++seqReceivable_;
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
        if (plan.due > today_) {
            if (rnd_.chance(0.08)) {
                outcome = Outcome::Full;
                when = plan.emission + rnd_.between(0, static_cast<int>(today_ - plan.emission));
            }
        } else {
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
    const double limit = outcome == Outcome::Open ? today_ : when;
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
    const Cents due = plan.value - rebate;
    const bool settled = outcome == Outcome::Full || outcome == Outcome::WriteOff ||
                         outcome == Outcome::Renegotiated;
    wReceivable_->add({I(seq), I(plan.company),
                       T(plan.number.empty() ? std::to_string(seq) : plan.number),
                       T(std::string(1, plan.origin)), I(plan.customer), I(plan.cobranca),
                       plan.especie ? I(plan.especie) : N(), I(plan.empenho), OptI(plan.contract),
                       D(plan.emission), D(plan.due), settled ? D(when) : N(), M(plan.value),
                       plan.index ? I(plan.index) : N(), plan.index ? F(plan.exchange) : F(0)});
    if (plan.noteOut) wRelation_->add({I(seq), I(plan.noteOut)});
    for (const auto& ins : instructions) {
        wInstruction_->add({I(++seqInstruction_), I(seq), N(), I(ins.code), D(ins.date),
                            ins.cents ? T(std::to_string(ins.cents / 100)) : N()});
    }

    // The account the money arrives in follows the collection kind.
    std::int64_t account = company.accounts.front();
    int bankLag = 0;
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
            if (when < plan.due && rnd_.chance(0.6)) discount1 = percentOf(gross, 0.005, 0.03);
            if (when < plan.due && rnd_.chance(0.1)) discount2 = percentOf(gross, 0.001, 0.01);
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
            wWriteOff_->add(
                {I(++seqWriteOff_), I(seq), I(rnd_.chance(0.7) ? 2 : 3), D(when), M(due)});
            break;
        case Outcome::Renegotiated: {
            // Settled by the agreement (no money moves), replaced by new titles with interest.
            receipt(seq, account, when, due, 0, 0, 0, 0, 4, when, false);
            const int parts = rnd_.between(1, 4);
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

std::int64_t DemoGenerator::Impl::createPayable(PayablePlan plan) {
    const std::int64_t seq = ++seqPayable_;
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
    wPayable_->add({I(seq), I(plan.company),
                    T(plan.number.empty() ? "P" + std::to_string(seq) : plan.number),
                    T(std::string(1, plan.origin)), T(std::string(1, plan.approval)),
                    I(plan.supplier), OptI(plan.noteIn), OptI(plan.contract), D(plan.emission),
                    D(plan.due), settled ? D(when) : N(), M(plan.value),
                    plan.index ? I(plan.index) : N(), plan.index ? F(plan.exchange) : F(0)});
    for (const auto& [account, object, cents] : plan.costs) {
        wCost_->add({I(++seqCost_), I(seq), I(account), OptI(object), M(cents)});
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
            if (when > plan.due + 1) {
                surcharge = static_cast<Cents>(
                    std::llround(static_cast<double>(gross) * 0.012 / 30 * (when - plan.due)));
            }
            payment(seq, bank, when, gross, discount, surcharge);
            break;
        }
        case Outcome::Renegotiated: {
            // Paid with the agreement's new titles, not with money.
            wPayment_->add({I(++seqPayment_), I(seq), N(), I(4), D(when), M(plan.value), M(0), M(0),
                            M(0), M(0), M(plan.value)});
            const int parts = rnd_.between(1, 3);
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

std::int64_t DemoGenerator::Impl::customerForSupplier(std::int64_t supplier) {
    auto it = customerOfSupplier_.find(supplier);
    if (it != customerOfSupplier_.end()) return it->second;
    const std::int64_t code = 900000 + supplier;
    wCustomer_->add({I(code), T("FORNECEDOR " + std::to_string(supplier) + " (CLIENTE)"), N()});
    customerOfSupplier_[supplier] = code;
    return code;
}

std::int64_t DemoGenerator::Impl::supplierForCustomer(std::int64_t customer) {
    auto it = supplierOfCustomer_.find(customer);
    if (it != supplierOfCustomer_.end()) return it->second;
    const std::int64_t code = 900000 + customer;
    wSupplier_->add({I(code), T("CLIENTE " + std::to_string(customer) + " (FORNECEDOR)"), N()});
    supplierOfCustomer_[customer] = code;
    return code;
}

void DemoGenerator::Impl::sale(const Company& company, double day) {
    const std::int64_t customer = pickCustomer();
    const int warehouse = company.warehouses[static_cast<std::size_t>(
        rnd_.between(0, static_cast<int>(company.warehouses.size()) - 1))];
    const std::int64_t nfe = ++seqNfe_;
    const std::int64_t note = ++seqNoteOut_;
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
    wNfe_->add({I(nfe), I(number), T("1"), T(key), D(day)});
    wNoteOut_->add({I(note), I(company.code), I(number), T(cancelled ? "C" : "I"), I(customer), N(),
                    I(nfe), D(day), M(total)});
    for (const auto& item : items) {
        wItemNfe_->add({I(++seqItemNfe_), I(nfe), I(item.material), F(item.kg), F(item.volumes),
                        F(std::round(static_cast<double>(item.cents) / item.kg * 1e4) / 1e6),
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
    const std::int64_t note = ++seqNoteIn_;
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
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_,
                           "SELECT codigo_fornecedor FROM \"tavro_fin.titulo_pagar\" "
                           "WHERE sequencial_titulo_pagar = ?",
                           -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, advanceTitle);
        if (sqlite3_step(stmt) == SQLITE_ROW) supplierCode = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    } else {
        supplierCode = pickSupplier();
    }
    const double issued = day - rnd_.between(0, 4);
    wNoteIn_->add({I(note), I(company.code), I(number), I(rnd_.chance(0.8) ? 1 : 2),
                   I(supplierCode), N(), T(cancelled ? "C" : "F"), D(issued), D(day), M(total)});
    for (const auto& item : items) {
        wItemIn_->add({I(++seqItemIn_), I(note), I(item.mat->code), F(item.quantity),
                       T(item.mat->buyUnit), M(item.goods), item.ipi ? M(item.ipi) : N(),
                       item.st ? M(item.st) : N(), item.freight ? M(item.freight) : N(),
                       item.expenses ? M(item.expenses) : N(),
                       item.discount ? M(item.discount) : N()});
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
        wDueDate_->add({I(++seqDueDate_), I(note), I(advanceTitle), D(day), M(total), M(paid)});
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

void DemoGenerator::Impl::loanGranted(const Company& company, double day) {
    const std::int64_t contract = ++seqContract_;
    const int installments = rnd_.between(6, 24);
    const Cents total = rnd_.between(std::int64_t{1000000}, std::int64_t{8000000});
    wContract_->add({I(contract), I(1), T("CL-" + std::to_string(contract)), I(company.code),
                     D(day), M(total)});
    const std::int64_t customer = pickCustomer();
    const std::int64_t account = rnd_.chance(0.5) ? 40 : 41;
    // The lent money leaves the bank.
    bankMovement(company.accounts.front(), day, total, false, 8, account, 0, 'M',
                 "CONTRATO CL-" + std::to_string(contract));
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
        plan.due = addMonths(day, k);
        plan.value = k == installments ? left : total / installments;
        plan.number = "CL" + std::to_string(contract) + "/" + std::to_string(k);
        left -= plan.value;
        createReceivable(plan);
    }
}

void DemoGenerator::Impl::loanTaken(const Company& company, double day) {
    const std::int64_t contract = ++seqContract_;
    const int installments = rnd_.between(12, 36);
    const Cents total = rnd_.between(std::int64_t{5000000}, std::int64_t{40000000});
    wContract_->add({I(contract), I(2), T("FO-" + std::to_string(contract)), I(company.code),
                     D(day), M(total)});
    // The loan's money arrives in the bank.
    bankMovement(company.accounts.front(), day, total, true, 8, 49, 0, 'M',
                 "CONTRATO FO-" + std::to_string(contract));
    const std::int64_t account = rnd_.chance(0.6) ? 49 : 362;
    const std::int64_t bank = 100000 + contract;  // the lending bank as a supplier
    wSupplier_->add({I(bank), T("BANCO FINANCIADOR " + std::to_string(contract)), N()});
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
        plan.costs.emplace_back(account, 0, plan.value);
        createPayable(plan);
    }
}

void DemoGenerator::Impl::unidentifiedCredit(const Company& company, double day, char type) {
    const std::int64_t account = company.accounts.front();
    const Cents value = rnd_.between(std::int64_t{10000}, std::int64_t{2500000});
    const std::int64_t movement = bankMovement(account, day, value, true, 6, 0, 0, 'I',
                                               "CRED " + std::to_string(seqCredit_ + 1));
    const std::int64_t credit = ++seqCredit_;
    std::int64_t customer = type == 'I' ? 0 : pickCustomer();
    double identified = 0;
    std::string reversedBy;
    double returned = 0;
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
            const Cents part = k == parts ? left : value / 2;
            left -= part;
            // Paid late: part of the money is interest.
            const Cents surcharge = rnd_.chance(0.3) ? percentOf(part, 0.002, 0.01) : 0;
            plan.value = part - surcharge;
            plan.settle = false;
            const std::int64_t title = createReceivable(plan);
            // The receipt uses the credit's own bank movement: the money arrived earlier.
            wReceipt_->add({I(++seqReceipt_), I(title), I(movement), I(1), D(later), M(plan.value),
                            M(0), M(0), M(surcharge), M(0), M(part)});
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db_,
                               "UPDATE \"tavro_fin.titulo_receber\" SET data_baixa = ? "
                               "WHERE sequencial_titulo_receber = ?",
                               -1, &stmt, nullptr);
            sqlite3_bind_double(stmt, 1, later);
            sqlite3_bind_int64(stmt, 2, title);
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
            receipts.push_back(seqReceipt_);
        }
    } else if (r < 0.65 && later <= today_) {
        // Identified by post-dated cheques deposited against it.
        identified = later;
        const int cheques = rnd_.between(1, 3);
        Cents left = value;
        for (int k = 1; k <= cheques; ++k) {
            const Cents cents = k == cheques ? left : value / cheques;
            left -= cents;
            wCheque_->add({I(++seqCheque_), I(movement), T(std::to_string(850000 + seqCheque_)),
                           D(std::min(today_, later + k - 1)), M(cents)});
        }
    } else if (r < 0.75 && later <= today_) {
        // Sent back to the payer.
        identified = later;
        const auto back = bankMovement(account, later, value, false, 7, 0, 0, 'I',
                                       "DEV CRED " + std::to_string(credit));
        wCreditReturn_->add({I(++seqCreditReturn_), I(credit), I(back)});
    } else if (r < 0.8) {
        reversedBy = "ADMIN";
    }
    wCredit_->add({I(credit), I(movement), OptI(customer), T(std::string(1, type)), M(value),
                   identified ? D(identified) : N(), T(reversedBy), returned ? D(returned) : N()});
    for (auto id : receipts) wIdentified_->add({I(++seqIdentified_), I(credit), I(id)});
}

void DemoGenerator::Impl::supplierAdvance(const Company& company, double day) {
    PayablePlan plan;
    plan.company = company.code;
    plan.supplier = pickSupplier();
    plan.origin = 'A';
    plan.emission = day;
    plan.due = day + rnd_.between(0, 3);
    plan.value = rnd_.between(std::int64_t{100000}, std::int64_t{2000000});
    plan.approval = rnd_.chance(0.05) ? 'R' : 'A';
    plan.settle = false;
    const bool services = rnd_.chance(0.4);
    plan.costs.emplace_back(services ? 308 : 57, services ? pickCostObject() : 0, plan.value);
    if (rnd_.chance(0.08)) {
        plan.index = 2;
        plan.exchange = rnd_.chance(0.5) ? std::round(rnd_.real(4.8, 5.6) * 1e4) / 1e4 : 0;
    }
    const double r = rnd_.unit();
    const double later = day + rnd_.between(5, 60);
    const bool ownInvoice = r >= 0.6 && r < 0.7;
    if (ownInvoice) {
        // Bought against its own note: the note is on the title, without due dates.
        purchase(company, day, 0, 0);
        plan.noteIn = seqNoteIn_;
    }
    const std::int64_t title = createPayable(plan);
    if (plan.approval == 'R') return;
    // Paid out at once.
    const double payout = std::min(today_, plan.due);
    payment(title, company.accounts.front(), payout, plan.value, 0, 0);
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_,
                           "UPDATE \"tavro_fin.titulo_pagar\" SET data_baixa = ? "
                           "WHERE sequencial_titulo_pagar = ?",
                           -1, &stmt, nullptr);
        sqlite3_bind_double(stmt, 1, payout);
        sqlite3_bind_int64(stmt, 2, title);
        sqlite3_step(stmt);
        sqlite3_finalize(stmt);
    }
    std::vector<std::int64_t> records;
    if (rnd_.chance(0.12)) {
        const Cents first = percentOf(plan.value, 0.4, 0.6);
        wAdvance_->add({I(++seqAdvance_), I(title), M(first)});
        records.push_back(seqAdvance_);
        wAdvance_->add({I(++seqAdvance_), I(title), M(plan.value - first)});
        records.push_back(seqAdvance_);
    } else {
        wAdvance_->add({I(++seqAdvance_), I(title), M(plan.value)});
        records.push_back(seqAdvance_);
    }
    if (later > today_ || ownInvoice) return;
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
        wTransaction_->add({I(++seqTransaction_), D(later)});
        wPaidWithAdvance_->add(
            {I(++seqPaidWithAdvance_), I(title), I(paid), I(seqTransaction_), M(other.value)});
    } else if (r < 0.55) {
        // Compensated by an occurrence on the title, its date in the complement.
        wOccurrence_->add({I(++seqOccurrence_), I(title), I(15), D(later),
                           T("COMPENSACAO DE ADIANTAMENTO"),
                           T(dateText(later, rnd_.chance(0.5) ? '.' : '/'))});
    } else if (r < 0.6) {
        // An unrelated occurrence.
        wOccurrence_->add(
            {I(++seqOccurrence_), I(title), I(3), D(later), T("CONTATO COM FORNECEDOR"), N()});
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
        wReimbursement_->add({I(++seqReimbursement_), I(records.front()), I(receivable)});
    } else if (r < 0.88) {
        wTravel_->add({I(++seqTravel_), I(records.front()), T("VIAGEM A SAO PAULO")});
    }
}

void DemoGenerator::Impl::salesReturn(double day) {
    if (recentInvoices_.empty()) return;
    const auto invoice = recentInvoices_[static_cast<std::size_t>(
        rnd_.between(0, static_cast<int>(recentInvoices_.size()) - 1))];
    const std::int64_t note = ++seqNoteIn_;
    const Cents value = percentOf(invoice.value, 0.1, 1.0);
    wNoteIn_->add({I(note), I(1), I(++noteNumber_), I(3), N(), I(invoice.customer), T("F"), D(day),
                   D(day), M(value)});
    const int bulletins = rnd_.chance(0.1) ? 2 : 1;
    for (int b = 0; b < bulletins; ++b) {
        const std::int64_t bulletin = ++seqBulletin_;
        wBulletin_->add({I(bulletin), I(note), I(invoice.customer), D(day),
                         T("DEVOLUCAO DA NOTA " + std::to_string(invoice.noteOut))});
        if (rnd_.chance(0.4)) {
            const Cents rebate = std::max<Cents>(100, percentOf(value, 0.1, 0.5) / 100 * 100);
            const double when = std::min(today_, day + rnd_.between(1, 10));
            wInstruction_->add({I(++seqInstruction_), N(), I(bulletin), I(10), D(when),
                                T(std::to_string(rebate / 100))});
            if (rnd_.chance(0.25) && when + 3 <= today_) {
                wInstruction_->add({I(++seqInstruction_), N(), I(bulletin), I(11), D(when + 3),
                                    T(std::to_string(rebate / 100))});
            }
        }
    }
    const double r = rnd_.unit();
    const double later = day + rnd_.between(3, 30);
    if (later > today_) return;
    if (r < 0.35) {
        // Compensated with an invoice payment.
        const std::int64_t transaction = ++seqReceivablePayable_;
        const std::int64_t paid = ++seqInvoicePayment_;
        const Cents cents = percentOf(value, 0.3, 0.8);
        wInvoicePayment_->add({I(paid), D(later), M(cents)});
        wPaidInvoice_->add({I(transaction), I(paid)});
        wReceivablePayable_->add({I(transaction), I(note), I(transaction)});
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
        wDueDate_->add({I(++seqDueDate_), I(note), I(title), D(later), M(plan.value), N()});
    }
}

void DemoGenerator::Impl::purchaseReturn(double day) {
    if (recentPurchases_.empty()) return;
    const auto bought = recentPurchases_[static_cast<std::size_t>(
        rnd_.between(0, static_cast<int>(recentPurchases_.size()) - 1))];
    const std::int64_t note = ++seqNoteOut_;
    const Cents value = percentOf(bought.value, 0.05, 0.4);
    wNoteOut_->add({I(note), I(bought.company), I(++noteNumber_), T("I"), N(), I(bought.supplier),
                    N(), D(day), M(value)});
    wReturnNote_->add({I(++seqReturnNote_), I(note), I(bought.noteIn)});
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

void DemoGenerator::Impl::directBankMovements(const Company& company, double day) {
    static const std::int64_t expenseAccounts[] = {302, 303, 305, 307, 308, 309, 310};
    const int count = perDay(20.0 * company.weight);
    for (int i = 0; i < count; ++i) {
        const bool credit = rnd_.chance(0.15);
        const std::int64_t account = credit ? 312 : expenseAccounts[rnd_.between(0, 6)];
        const Cents cents = rnd_.between(std::int64_t{2000}, std::int64_t{400000});
        // Some movements name only the history's account.
        const bool ownAccount = rnd_.chance(0.8);
        bankMovement(company.accounts[static_cast<std::size_t>(
                         rnd_.between(0, static_cast<int>(company.accounts.size()) - 1))],
                     day, cents, credit, ownAccount ? 8 : (credit ? 4 : 3),
                     ownAccount ? account : 0, pickCostObject(), 'M',
                     "DOC " + std::to_string(seqMovement_ + 1));
    }
    if (company.code == 1 && rnd_.chance(0.08)) {
        // A manual entry without any ledger account: the online accounting refuses it.
        bankMovement(11, day, rnd_.between(std::int64_t{1000}, std::int64_t{90000}), false, 8,
                     rnd_.chance(0.3) ? 399 : 0, 0, 'M', "SEM CONTA " + dateText(day, '/'));
    }
}

void DemoGenerator::Impl::monthEnd(const Company& company, double day) {
    for (auto account : company.accounts) {
        bankMovement(account, day, rnd_.between(std::int64_t{3000}, std::int64_t{45000}), false, 3,
                     0, 0, 'M', "TARIFAS");
    }
    // The treasury's month-end routine: collection accounts swept into the main account, the
    // main account kept in funds from the investment account, idle money invested.
    const auto transfer = [&](std::int64_t from, std::int64_t to, Cents cents) {
        if (cents <= 0) return;
        bankMovement(from, day, cents, false, 5, 0, 0, 'T', "TRANSF " + std::to_string(to));
        bankMovement(to, day, cents, true, 5, 0, 0, 'T', "TRANSF " + std::to_string(from));
    };
    const std::int64_t main = company.accounts.front();
    for (std::size_t i = 1; i < company.accounts.size(); ++i) {
        const auto account = company.accounts[i];
        if (balance_[account] > 10000000) transfer(account, main, balance_[account] - 5000000);
        if (balance_[account] < 0) transfer(main, account, 2000000 - balance_[account]);
    }
    if (balance_[main] < 10000000) transfer(14, main, 20000000 - balance_[main]);
    if (company.code == 1) {
        if (balance_[11] > 100000000) transfer(11, 14, balance_[11] - 60000000);
        if (balance_[14] > 0) {
            bankMovement(14, day, balance_[14] * 8 / 1000, true, 4, 0, 0, 'M', "RENDIMENTO");
        }
        // The period's result, posted to the profit-and-loss account.
        const bool profit = rnd_.chance(0.7);
        bankMovement(66, day, rnd_.between(std::int64_t{500000}, std::int64_t{9000000}), profit, 9,
                     0, 0, 'M', "APURACAO " + dateText(day, '/'));
    }
}

void DemoGenerator::Impl::simulateDay(double day) {
    const int weekday = static_cast<int>(std::fmod(day + 5, 7));  // 0 = Monday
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
        if (isMonthEnd(day)) monthEnd(company, day);
    }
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
        openWriters();
        referenceData(logins);
        materials();
        openingStock();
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
        if (const std::string fault = firstForeignKeyFault(db_); !fault.empty())
            throw engine::DatabaseError("Demo data break a foreign key: " + fault);
        exec(db_, "COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (keysWereOn) sqlite3_exec(db_, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        throw;
    }
    if (keysWereOn) exec(db_, "PRAGMA foreign_keys = ON");
    return logins;
}

DemoGenerator::DemoGenerator(engine::RoutineContext& ctx, Options options)
    : impl_(std::make_unique<Impl>(ctx, options)) {}

DemoGenerator::~DemoGenerator() = default;

DemoLogins DemoGenerator::run() { return impl_->run(); }

}  // namespace demo
