// Reference data: currencies, companies and the demo login, ledger accounts and commitments,
// banks and current accounts, the kinds of the financial records, customers and suppliers.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "demo/generator_impl.h"
#include "demo/logos.h"
#include "engine/text_rules.h"
#include "suite/password_hash.h"

namespace demo {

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

// Builds a name from one entry of each pool with the code in the middle, e.g. "SERRA DISTRIBUIDORA
// 17 LTDA". The draw ranges 0..24, 0..9 and 0..4 match the pool sizes, so adding an entry needs
// its range changed too.
std::string partyName(DemoRandom& rnd, std::int64_t code) {
    return std::string(kFirstNames[rnd.between(0, 24)]) + " " + kBusiness[rnd.between(0, 9)] + " " +
           std::to_string(code) + " " + kSuffix[rnd.between(0, 4)];
}

// Fills a fixed layout with random numbers whose ranges keep each field at full width, so the text
// is always 18 characters and fits the 24-byte buffer.
std::string cnpj(DemoRandom& rnd) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d.%03d.%03d/0001-%02d", rnd.between(10, 99),
                  rnd.between(100, 999), rnd.between(100, 999), rnd.between(10, 99));
    return text;
}

// A table whose rows are the same in every demo.
struct FixedTable {
    const char* name;
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
};

// Opens one RowWriter for the table and adds its rows in list order.
void writeFixed(sqlite3* db, const FixedTable& table) {
    RowWriter w(db, table.name, table.columns);
    for (const auto& row : table.rows) w.add(row);
}

// Commitment groups, cost objects, banks, agencies and the kinds and types of the financial
// records.
std::vector<FixedTable> fixedTables() {
    // Several rows are keys used elsewhere. Index 2 is the dollar quoted by currencies().
    // Histories 3 to 9 serve fees, yields, transfers (the only one flagged), unidentified credits,
    // their returns, loose entries and the result. Contract types 1 and 2 are loanGranted's and
    // loanTaken's. Warehouses 4, 8, 12 and 20 are those given to the companies in referenceData.
    return {
        {"tavro_fin.indice",
         {"codigo_indice", "descricao", "sigla"},
         {{I(1), T("REAL"), T("R$")}, {I(2), T("DOLAR AMERICANO"), T("US$")}}},
        {"tavro.config_tavro", {"id_config", "moeda_nacional"}, {{I(1), I(1)}}},
        {"tavro_ger.grupo_empenho",
         {"codigo_grupo_empenho", "descricao", "tipo"},
         {{I(1), T("ATIVO CIRCULANTE"), T("A")},
          {I(2), T("PASSIVO CIRCULANTE"), T("P")},
          {I(3), T("RECEITAS"), T("R")},
          {I(4), T("DESPESAS OPERACIONAIS"), T("D")},
          {I(5), T("EMPRESTIMOS E FINANCIAMENTOS"), T("P")},
          {I(6), T("FORNECEDORES"), T("P")}}},
        {"tavro_ger.objeto_custo",
         {"codigo_objeto_custo", "descricao_objeto_custo"},
         {{I(10), T("ADMINISTRACAO")},
          {I(20), T("COMERCIAL")},
          {I(30), T("PRODUCAO")},
          {I(40), T("LOGISTICA")},
          {I(50), T("DIRETORIA")}}},
        {"tavro_fin.banco",
         {"codigo_banco", "nome"},
         {{I(1), T("BANCO DO BRASIL S.A.")},
          {I(237), T("BANCO BRADESCO S.A.")},
          {I(341), T("ITAU UNIBANCO S.A.")},
          {I(999), T("CONTROLE INTERNO")}}},
        {"tavro_fin.agencia",
         {"sequencial_agencia", "codigo_banco", "numero_agencia", "nome"},
         {{I(1), I(1), T("3064"), T("AGENCIA CENTRO")},
          {I(2), I(237), T("0412"), T("AGENCIA INDUSTRIAL")},
          {I(3), I(341), T("8821"), T("AGENCIA EMPRESAS")},
          {I(4), I(999), T("0000"), T("CONTROLE")},
          {I(5), I(1), T("1220"), T("AGENCIA FILIAL")}}},
        {"tavro_fin.especie_movimento",
         {"codigo_especie_movimento", "descricao", "tipo"},
         {{I(1), T("CREDITO"), T("C")},
          {I(2), T("DEBITO"), T("D")},
          {I(3), T("BLOQUEIO JUDICIAL"), T("B")}}},
        {"tavro_fin.historico_bancario",
         {"codigo_historico_bancario", "descricao", "codigo_empenho", "transferencia"},
         {{I(1), T("RECEBIMENTO DE TITULO"), I(31), I(0)},
          {I(2), T("PAGAMENTO DE TITULO"), I(57), I(0)},
          {I(3), T("TARIFA BANCARIA"), I(309), I(0)},
          {I(4), T("RENDIMENTO DE APLICACAO"), I(311), I(0)},
          {I(5), T("TRANSFERENCIA ENTRE CONTAS"), N(), I(1)},
          {I(6), T("CREDITO NAO IDENTIFICADO"), I(90), I(0)},
          {I(7), T("DEVOLUCAO DE CREDITO"), I(90), I(0)},
          {I(8), T("LANCAMENTO DIVERSO"), N(), I(0)},
          {I(9), T("APURACAO DE RESULTADO"), I(312), I(0)}}},
        {"tavro_fin.especie_cobranca",
         {"id_especie_cobranca", "descricao"},
         {{I(1), T("CARTEIRA")},
          {I(2), T("COBRANCA BANCARIA ITAU")},
          {I(3), T("COBRANCA BANCARIA BRADESCO")},
          {I(4), T("CARTAO DE CREDITO")},
          {I(5), T("CHEQUE PRE-DATADO")}}},
        {"tavro_fin.especie_titulo",
         {"sequencial_especie_titulo", "descricao"},
         {{I(1), T("DUPLICATA MERCANTIL")},
          {I(2), T("NOTA PROMISSORIA")},
          {I(3), T("RECIBO")},
          {I(4), T("CONTRATO")}}},
        {"tavro_fin.tipo_baixa",
         {"codigo_tipo_baixa", "descricao"},
         {{I(1), T("NORMAL")},
          {I(2), T("CANCELAMENTO")},
          {I(3), T("PERDA")},
          {I(4), T("RENEGOCIACAO")},
          {I(5), T("COMPENSACAO")}}},
        {"tavro_fin.tipo_contrato",
         {"id_tipo_contrato", "descricao", "tipo"},
         {{I(1), T("EMPRESTIMO CONCEDIDO"), T("CL")},
          {I(2), T("EMPRESTIMO TOMADO"), T("FO")},
          {I(3), T("CONTRATO DE FORNECIMENTO"), T("CF")}}},
        {"tavro_fin.instrucao_cobranca",
         {"codigo_instrucao_cobranca", "descricao", "campo_modificacao", "tipo_modificacao"},
         {{I(10), T("CONCESSAO DE ABATIMENTO"), T("A"), T("A")},
          {I(11), T("CANCELAMENTO DE ABATIMENTO"), T("A"), T("S")},
          {I(12), T("ABATIMENTO DE JUROS"), T("A"), T("A")},
          {I(20), T("PRORROGACAO DE VENCIMENTO"), T("V"), T("A")},
          {I(36), T("ABATIMENTO - ACORDO COMERCIAL"), T("A"), T("A")}}},
        {"tavro_mat.categoria_nota_entrada",
         {"sequencial_categoria_entrada", "descricao"},
         {{I(1), T("COMPRA PARA REVENDA")},
          {I(2), T("COMPRA PARA INDUSTRIALIZACAO")},
          {I(3), T("DEVOLUCAO DE VENDA")},
          {I(4), T("COMPRA DE USO E CONSUMO")}}},
        // 4 and 8 are the first company's valued stock.
        {"tavro_mat.almoxarifado",
         {"codigo_almoxarifado", "codigo_empresa", "nome"},
         {{I(1), I(1), T("ALMOXARIFADO DE CONSUMO")},
          {I(4), I(1), T("DEPOSITO CENTRAL")},
          {I(8), I(1), T("DEPOSITO DE EXPEDICAO")},
          {I(12), I(2), T("DEPOSITO FILIAL")},
          {I(20), I(3), T("ALMOXARIFADO SERVICOS")}}},
    };
}

// Ledger accounts; the commitment of each has the account's code.
struct Account {
    int code;
    const char* name;
    int group;
};
// Each account becomes a ledger account coded 1000 plus its code and a commitment with the code
// itself; group is its commitment group.
const Account kAccounts[] = {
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

// Current accounts with their opening balances; 66 is the period's profit-and-loss account.
struct CurrentAccount {
    int code;
    int agency;
    int company;
    const char* number;
    const char* digit;  // empty: none
    const char* name;
    const char* active;
    int inCashFlow;
    Cents opening;
};
// Of company 1's accounts only 11, 12 and 13 are operating accounts in referenceData; monthEnd
// reaches 14 and 66 by code. Every opening balance seeds balance_.
const CurrentAccount kCurrentAccounts[] = {
    {11, 1, 1, "45120", "7", "CONTA MOVIMENTO BB", "S", 1, 18500000},
    {12, 2, 1, "77031", "X", "CONTA MOVIMENTO BRADESCO", "S", 1, 9200000},
    {13, 3, 1, "10457", "", "CONTA COBRANCA ITAU", "S", 1, 4100000},
    {14, 3, 1, "10458", "2", "CONTA APLICACAO ITAU", "S", 0, 50000000},
    {15, 1, 1, "31115", "0", "CONTA ENCERRADA BB", "N", 1, 123456},
    {16, 2, 1, "77099", "1", "CONTA GARANTIDA BRADESCO", "S", 1, 0},
    {66, 4, 1, "66", "", "LUCROS E PREJUIZOS DO PERIODO", "S", 1, 0},
    {21, 5, 2, "55001", "3", "CONTA MOVIMENTO BB FILIAL", "S", 1, 6200000},
    {22, 3, 2, "10990", "5", "CONTA COBRANCA ITAU FILIAL", "S", 1, 2300000},
    {31, 2, 3, "88120", "4", "CONTA MOVIMENTO SERVICOS", "S", 1, 3000000},
};

}  // namespace

// The order fixes the random sequence: the company identifiers are drawn in companiesAndLogins
// before any party. parties() writes through rows_, which must be prepared by then. Each company's
// first account in companies_ serves as its main account for loans, credits, advances and
// monthEnd.
void DemoGenerator::Impl::referenceData(DemoLogins& logins) {
    const auto fixed = fixedTables();
    for (const auto& table : fixed) writeFixed(db_, table);
    currencies();
    companiesAndLogins(logins);
    accounts();
    parties();
    // The weights 0.65, 0.27 and 0.08 add up to 1 and set each company's share of the operations.
    companies_ = {
        {1, 0.65, {4, 8}, {11, 12, 13}}, {2, 0.27, {12}, {21, 22}}, {3, 0.08, {20}, {31}}};
}

// The dollar's daily values.
void DemoGenerator::Impl::currencies() {
    RowWriter quotes(db_, "tavro_fin.cotacao_indice", {"codigo_indice", "data", "valor"});
    double rate = 5.0;
    // Quotes span from 60 days before start_ to 5 days after today_.
    for (double day = start_ - 60; day <= today_ + 5; ++day) {
        // A bounded random walk: each day moves up to 0.05 either way, held within 4.2 and 6.2.
        // The step is drawn before the weekend check, so weekends still move the rate and every
        // day uses one draw.
        rate = std::clamp(rate + rnd_.real(-0.05, 0.05), 4.2, 6.2);
        // No quotes on weekends: the function takes the last one before.
        const int weekday = static_cast<int>(std::fmod(day + 5, 7));  // 0 = Monday
        // Day 0, for instance, gives 5, a Saturday, so that day gets no quote.
        if (weekday >= 5) continue;
        // Stored rounded to four decimals.
        quotes.add({I(2), D(day), F(std::round(rate * 10000) / 10000)});
    }
}

void DemoGenerator::Impl::companiesAndLogins(DemoLogins& logins) {
    // The three identifier texts are drawn in row order, one per company; companyLogo gives the
    // third company none.
    RowWriter(db_, "tavro_fis.empresa",
              {"codigo_empresa", "razao_social", "nome_fantasia", "cnpj", "logotipo"})
        .addAll({{I(1), T("TAVRO DEMONSTRAÇÃO INDÚSTRIA E COMÉRCIO LTDA"), T("TAVRO MATRIZ"),
                  T(cnpj(rnd_)), companyLogo(1)},
                 {I(2), T("Tavro Demonstração Distribuidora Ltda"), T("TAVRO FILIAL"),
                  T(cnpj(rnd_)), companyLogo(2)},
                 {I(3), T("TAVRO DEMONSTRAÇÃO SERVIÇOS S.A."), T("TAVRO SERVICOS"), T(cnpj(rnd_)),
                  companyLogo(3)}});
    RowWriter parameters(db_, "tavro_fin.parametros",
                         {"codigo_empresa", "ocorrencia_adiantamento"});
    // Occurrence 15 is the kind supplierAdvance writes when it compensates an advance.
    for (int c = 1; c <= 3; ++c) parameters.add({I(c), I(15)});

    // The demo login, its role and the companies it may see (not the third).
    logins.user = "DEMO_" + engine::upperAscii(suite::PasswordHash::randomSecret(6));
    logins.password = suite::PasswordHash::randomSecret(20);
    logins.rolePassword = suite::PasswordHash::randomSecret(20);
    RowWriter(db_, "tavro.usuario", {"login", "nome", "senha_hash", "ativo"})
        .add({T(logins.user), T("USUARIO DE DEMONSTRACAO"),
              T(suite::PasswordHash::make(logins.password)), I(1)});
    RowWriter(db_, "tavro.papel", {"nome", "senha_hash"})
        .add({T("TAVRO_USER"), T(suite::PasswordHash::make(logins.rolePassword))});
    RowWriter(db_, "tavro.usuario_papel", {"login", "papel"})
        .add({T(logins.user), T("TAVRO_USER")});
    RowWriter(db_, "tavro.usuario_empresa", {"login", "codigo_empresa"})
        .addAll({{T(logins.user), I(1)}, {T(logins.user), I(2)}});
}

void DemoGenerator::Impl::accounts() {
    RowWriter ledger(db_, "tavro_fis.conta_contabil",
                     {"codigo_conta_contabil", "conta", "descricao", "codigo_grupo_empenho"});
    RowWriter commitments(
        db_, "tavro_ger.empenho",
        {"codigo_empenho", "descricao", "codigo_grupo_empenho", "codigo_conta_contabil"});
    // Ledger rows take 1000 plus the code, and each commitment points back at its ledger row.
    for (const auto& a : kAccounts) {
        ledger.add({I(1000 + a.code), I(a.code), T(a.name), I(a.group)});
        commitments.add({I(a.code), T(a.name), I(a.group), I(1000 + a.code)});
    }
    // A commitment still without ledger account.
    commitments.add({I(399), T("RATEIO A CLASSIFICAR"), I(2), N()});

    RowWriter current(db_, "tavro_fin.conta_corrente",
                      {"sequencial_conta_corrente", "sequencial_agencia", "codigo_empresa",
                       "numero_conta", "digito", "nome", "ativa", "incide_fluxo", "saldo_inicial"});
    for (const auto& a : kCurrentAccounts) {
        current.add({I(a.code), I(a.agency), I(a.company), T(a.number), T(a.digit), T(a.name),
                     T(a.active), I(a.inCashFlow), M(a.opening)});
        // balance_ starts at each opening balance, and monthEnd's sweeps compare against it as
        // movements go in.
        balance_[a.code] = a.opening;
    }
}

// Customers and suppliers.
void DemoGenerator::Impl::parties() {
    // Codes run from 1 to customers_ and suppliers_, the ranges pickCustomer and pickSupplier draw
    // from: 400 and 150 at scale 1.
    customers_ = 400LL * scale_;
    suppliers_ = 150LL * scale_;
    for (std::int64_t c = 1; c <= customers_; ++c) {
        // Each party draws its name before its identifier text, in code order, customers before
        // suppliers.
        rows_->add(Table::Customer, {I(c), T(partyName(rnd_, c)), T(cnpj(rnd_))});
    }
    for (std::int64_t s = 1; s <= suppliers_; ++s) {
        rows_->add(Table::Supplier, {I(s), T(partyName(rnd_, s)), T(cnpj(rnd_))});
    }
}

}  // namespace demo
