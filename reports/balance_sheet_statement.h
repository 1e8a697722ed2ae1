#pragma once

// The balance sheet's statements as the module sends them, put together from the files
// reports/ctb004_*.sql (one file per branch, so that each reads on its own).

#include <iterator>
#include <string>
#include <string_view>

#include "reports/report_statements.h"

namespace reports {

// Qr_Relatorio: the outer select with the row controls, the seventeen branches in the order of
// the statement joined by UNION ALL, then the order of the rows.
inline const std::string& balanceSheetStatement() {
    static const std::string text = [] {
        const std::string_view branches[] = {
            sql::ctb004_01_bancos,
            sql::ctb004_02_clientes,
            sql::ctb004_03_estoques,
            sql::ctb004_04_adiantamento_fornecedores,
            sql::ctb004_05_devolucoes_compras,
            sql::ctb004_06_recebimentos_regularizar,
            sql::ctb004_07_emprestimos_receber,
            sql::ctb004_08_renegociacoes_receber,
            sql::ctb004_09_diversos_receber,
            sql::ctb004_10_fornecedores,
            sql::ctb004_11_adiantamento_clientes,
            sql::ctb004_12_creditos_nao_identificados,
            sql::ctb004_13_devolucoes_vendas,
            sql::ctb004_14_emprestimos_pagar,
            sql::ctb004_15_diversos_pagar,
            sql::ctb004_16_renegociacoes_pagar,
            sql::ctb004_17_resultado_periodo,
        };
        static_assert(std::size(branches) == 17);
        std::string s(sql::ctb004_00_select);
        bool first = true;
        for (std::string_view branch : branches) {
            if (!first) s += "UNION ALL\n";
            first = false;
            s += branch;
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
