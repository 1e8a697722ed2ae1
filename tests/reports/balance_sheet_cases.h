/*
 * Seeds the balance-sheet tests with a script that loads commitment groups, ledger accounts,
 * commitments (two of them lacking an account or a group) and two banks. runStatement opens the
 * report's statement on the "Data_Base" alias with the form's two parameters and copies each row
 * into a Line. linesOf and amountOf pick rows by group and origin, and sameAmount compares amounts
 * to the cent with null kept apart from zero. The alias must already be attached to a seeded
 * database when runStatement is called.
 */
#pragma once

// What the balance-sheet tests share: the chart of accounts and banks of the cases, and the
// statement's rows as the form's query returns them.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/date_time.h"
#include "engine/query.h"
#include "reports/balance_sheet_statement.h"

namespace balance_sheet_test {

// The reference date of the cases: 15/03/2024.
inline double referenceDate() { return engine::DateTime::fromDate(2024, 3, 15); }

// Ledger accounts (their code is the commitment's), commitment groups P (liabilities) and R,
// two banks with an agency each.
inline const char* const kChart = R"(
insert into tavro_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) values (1, 'PASSIVO', 'P');
insert into tavro_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo) values (2, 'RESULTADO', 'R');
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (31, 31, 'CLIENTES', null);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (35, 35, 'DEVEDORES DIVERSOS', null);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (36, 36, 'DEVOLUCOES A RECEBER', null);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (40, 40, 'EMPRESTIMOS A COLIGADAS', null);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (41, 41, 'MUTUOS A RECEBER', null);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (49, 49, 'EMPRESTIMOS BANCARIOS', 1);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (57, 57, 'FORNECEDORES', 1);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (58, 58, 'FRETES', 2);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (70, 70, 'OBRIGACOES DIVERSAS', 1);
insert into tavro_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_grupo_empenho) values (71, 71, 'ALUGUEIS A PAGAR', 1);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (31, 'CLIENTES', null, 31);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (35, 'DEVEDORES DIVERSOS', null, 35);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (36, 'DEVOLUCOES A RECEBER', null, 36);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (40, 'EMPRESTIMOS A COLIGADAS', null, 40);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (41, 'MUTUOS A RECEBER', null, 41);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (49, 'EMPRESTIMOS BANCARIOS', 1, 49);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (57, 'FORNECEDORES', 1, 57);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (58, 'FRETES', 2, 58);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (70, 'OBRIGACOES DIVERSAS', 1, 70);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (71, 'ALUGUEIS A PAGAR', 1, 71);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (95, 'SEM CONTA', 1, null);
insert into tavro_ger.empenho (codigo_empenho, descricao, codigo_grupo_empenho, codigo_conta_contabil) values (96, 'SEM GRUPO', null, 70);
insert into tavro_fin.banco (codigo_banco, nome) values (341, 'ITAU UNIBANCO');
insert into tavro_fin.banco (codigo_banco, nome) values (1, 'BANCO DO BRASIL');
insert into tavro_fin.agencia (sequencial_agencia, codigo_banco) values (1, 341);
insert into tavro_fin.agencia (sequencial_agencia, codigo_banco) values (2, 1);
)";

// One row of Qr_Relatorio.
struct Line {
    // CODIGO_GRANDE_GRUPO, the statement's top-level grouping; sideText is its description.
    int side = 0;
    std::string sideText;
    // CODIGO_GRUPO, the key that linesOf and amountOf filter on.
    int group = 0;
    std::string groupText;
    // ORIGEM, the second filter of linesOf and amountOf.
    std::string origin;
    // CODIGO_SUBGRUPO; empty when the column is null.
    std::optional<double> code;
    std::string title;
    std::string details1;
    std::string details2;
    // SALDO, the amount amountOf returns; a null amount stays empty rather than becoming 0.
    std::optional<double> saldo;
    // SALDO_COMPUTADO, with the same null handling as saldo.
    std::optional<double> computed;
    // ROWCONTROL_COUNT and, below, ROWCONTROL_NUM, copied as ints.
    int count = 0;
    int number = 0;
};

// Maps a null field to an empty optional and anything else to its float value, so a missing amount
// is never read as 0.
inline std::optional<double> optional(const engine::Field& f) {
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

// Runs the statement as the form does: CODIGO_EMPRESA a number, DATA_BASE a date at midnight.
inline std::vector<Line> runStatement(double company, double date = referenceDate()) {
    // Needs the "Data_Base" alias to be attached already, e.g. by BalanceSheetDatabase.
    engine::Query q("Data_Base");
    q.setSql(reports::balanceSheetStatement());
    q.paramByName("CODIGO_EMPRESA").setFloat(company);
    // The default date is referenceDate(), 15/03/2024 at midnight.
    q.paramByName("DATA_BASE").setDateTime(date);
    q.open();
    std::vector<Line> out;
    // Every row is copied, in the order the statement returns them.
    for (; !q.eof(); q.next()) {
        Line l;
        // Integer columns are read as the engine's integer type and narrowed to int.
        l.side = static_cast<int>(q.fieldByName("CODIGO_GRANDE_GRUPO").asInteger());
        l.sideText = q.fieldByName("DESCRICAO_GRANDE_GRUPO").asString();
        l.group = static_cast<int>(q.fieldByName("CODIGO_GRUPO").asInteger());
        l.groupText = q.fieldByName("DESCRICAO_GRUPO").asString();
        l.origin = q.fieldByName("ORIGEM").asString();
        l.code = optional(q.fieldByName("CODIGO_SUBGRUPO"));
        l.title = q.fieldByName("DESCRICAO_SUBGRUPO").asString();
        l.details1 = q.fieldByName("DETALHES_1").asString();
        l.details2 = q.fieldByName("DETALHES_2").asString();
        l.saldo = optional(q.fieldByName("SALDO"));
        l.computed = optional(q.fieldByName("SALDO_COMPUTADO"));
        l.count = static_cast<int>(q.fieldByName("ROWCONTROL_COUNT").asInteger());
        l.number = static_cast<int>(q.fieldByName("ROWCONTROL_NUM").asInteger());
        out.push_back(l);
    }
    return out;
}

// The rows of one statement group (CODIGO_GRUPO) and origin ("" any), in the order returned.
inline std::vector<Line> linesOf(const std::vector<Line>& lines, int group,
                                 const std::string& origin = {}) {
    std::vector<Line> out;
    for (const Line& l : lines)
        if (l.group == group && (origin.empty() || l.origin == origin)) out.push_back(l);
    return out;
}

// The amount of a line that appears exactly once; fails the test otherwise.
inline std::optional<double> amountOf(const std::vector<Line>& lines, int group,
                                      const std::string& origin) {
    const auto found = linesOf(lines, group, origin);
    // EXPECT rather than ASSERT: the failure is recorded with the group and origin, and the test
    // goes on.
    EXPECT_EQ(found.size(), 1u) << "line " << group << " " << origin;
    // No match gives an empty optional; with several matches the first one's saldo is returned
    // after the failure above.
    return found.empty() ? std::nullopt : found.front().saldo;
}

inline std::string show(const std::optional<double>& v) {
    // std::to_string prints six decimals, e.g. 1080 becomes "1080.000000".
    return v ? std::to_string(*v) : std::string("null");
}

// Amounts compared to the cent; null only equals null.
inline ::testing::AssertionResult sameAmount(const std::optional<double>& actual,
                                             const std::optional<double>& expected) {
    if (!actual && !expected) return ::testing::AssertionSuccess();
    // The tolerance is half a cent: 10.004 against 10.00 passes, 10.006 fails.
    if (actual && expected && std::fabs(*actual - *expected) < 0.005)
        return ::testing::AssertionSuccess();
    // The message shows both sides, null included.
    return ::testing::AssertionFailure()
           << "is " << show(actual) << ", expected " << show(expected);
}

}  // namespace balance_sheet_test
