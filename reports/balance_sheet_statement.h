#pragma once

// The balance sheet's statements as the module sends them, put together from the files
// reports/ctb004_*.sql (one file per branch, so that each reads on its own).

#include <string>
#include <string_view>
#include <vector>

#include "reports/report_statements.h"

namespace reports {

// One branch of Qr_Relatorio: a line (or lines) of the statement, in the order of the text.
struct BalanceSheetBranch {
    const char* name;
    std::string_view sql;
};

inline const std::vector<BalanceSheetBranch>& balanceSheetBranches() {
    static const std::vector<BalanceSheetBranch> branches = {
        {"01 BANCOS", sql::ctb004_01_bancos},
        {"02 CLIENTES", sql::ctb004_02_clientes},
        {"03 ESTOQUES", sql::ctb004_03_estoques},
        {"04 ANDIANTAMENTO FORNECEDORES", sql::ctb004_04_adiantamento_fornecedores},
        {"05 DEVOLUCOES DE COMPRAS", sql::ctb004_05_devolucoes_compras},
        {"06 RECEBIMENTOS A REGULARIZAR", sql::ctb004_06_recebimentos_regularizar},
        {"07 EMPRESTIMOS A RECEBER", sql::ctb004_07_emprestimos_receber},
        {"08 RENEGOCIACOES (receber)", sql::ctb004_08_renegociacoes_receber},
        {"09 DIVERSOS (receber)", sql::ctb004_09_diversos_receber},
        {"10 FORNECEDORES", sql::ctb004_10_fornecedores},
        {"11 ADIANTAMENTO CLIENTES", sql::ctb004_11_adiantamento_clientes},
        {"12 CREDITOS NAO IDENTIFICADOS", sql::ctb004_12_creditos_nao_identificados},
        {"13 DEVOLUCOES DE VENDAS", sql::ctb004_13_devolucoes_vendas},
        {"14 EMPRESTIMOS A PAGAR", sql::ctb004_14_emprestimos_pagar},
        {"15 DIVERSOS (pagar)", sql::ctb004_15_diversos_pagar},
        {"16 RENEGOCIACOES (pagar)", sql::ctb004_16_renegociacoes_pagar},
        {"17 RESULTADO DO PERIODO", sql::ctb004_17_resultado_periodo},
    };
    return branches;
}

// Qr_Relatorio: the outer select with the row controls, the seventeen branches in the order of
// the statement joined by UNION ALL, then the order of the rows.
inline const std::string& balanceSheetStatement() {
    static const std::string text = [] {
        std::string s(sql::ctb004_00_select);
        bool first = true;
        for (const BalanceSheetBranch& branch : balanceSheetBranches()) {
            if (!first) s += "UNION ALL\n";
            first = false;
            s += branch.sql;
            if (!s.empty() && s.back() != '\n') s += '\n';
        }
        s += sql::ctb004_99_order_by;
        return s;
    }();
    return text;
}

// Q_Empresa: the companies the session user may see, in code order.
inline const std::string& balanceSheetCompanies() {
    static const std::string text(sql::ctb004_empresa);
    return text;
}

}  // namespace reports
