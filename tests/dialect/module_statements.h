/*
 * Gathers the SQL texts the module sends so the translator can be run against them.
 * ModuleStatement pairs a label with its text, and moduleStatements returns one static, lazily
 * built list of them. Five accessors wrap report SQL from reports::sql in their own static
 * strings. balanceSheet assembles a large UNION ALL query once, from literals, two shared WHERE
 * fragments and two branch builders. Building the list calls all six, so the first call to
 * moduleStatements also initialises their strings. Bind variables such as :data_base and
 * :codigo_empresa stay unbound in the text.
 */
#pragma once

// The statements the module sends to the server, as its screens write them, for the translator's
// tests, benchmark and fuzzer.

#include <string>
#include <vector>

#include "reports/report_statements.h"

namespace dialect_test {

// name points at a string literal, which lives for the whole program, while sql owns its own copy
// of the text.
struct ModuleStatement {
    const char* name;
    std::string sql;
};

// The income statement's statements are the files the module ships (reports/*.sql).
inline const std::string& incomeStatementCompanies() {
    // Built from the report constant on the first call and returned by const reference. Later
    // calls return the same object, and the reference stays valid until exit; moduleStatements
    // copies it into the empresas_4_1 entry.
    static const std::string s(reports::sql::ctb003_empresa);
    return s;
}

inline const std::string& incomeStatementMovement() {
    // Copied into the movimento_familia_grupo entry.
    static const std::string s(reports::sql::ctb003_movimento_familia_grupo);
    return s;
}

inline const std::string& incomeStatementExpenses() {
    // Copied into the despesas entry.
    static const std::string s(reports::sql::ctb003_despesas);
    return s;
}

inline const std::string& incomeStatementGrossProfit() {
    // Copied into the lucro_bruto_atualizado entry.
    static const std::string s(reports::sql::ctb003_lucro_bruto_atualizado);
    return s;
}

inline const std::string& incomeStatementNetProfit() {
    // Copied into the lucro_liquido entry.
    static const std::string s(reports::sql::ctb003_lucro_liquido);
    return s;
}

// The balance sheet: seventeen branches under the outer select of row controls.
inline const std::string& balanceSheet() {
    // Keeps titles still open at :data_base: issued on or before it, and either not settled or
    // settled after it. With :data_base on the 15th, a title issued on the 10th and settled on the
    // 20th is kept, while one settled on the 12th is not. T and t name the same alias, since
    // unquoted identifiers ignore case. The text begins with "and", so it must follow an existing
    // WHERE condition; branches 2, 5 and 8 splice it in.
    static const std::string openTitle =
        "   and T.data_emissao <= :data_base\n   and ((t.data_baixa is null) or (t.data_baixa > "
        ":data_base))\n";
    // Outer-joins each title, through the (+) marks, to its invoice link and then to the invoice,
    // keeping a row when nvl(ns.situacao,'I') = 'I'. A title without a linked invoice gets a null
    // situacao, which nvl turns into 'I', so the row stays. A linked invoice with any other
    // situacao removes the row. Branches 2, 6 and 8 append this after an existing condition.
    static const std::string invoiceRule =
        "   and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber\n"
        "   and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida\n"
        "   and nvl(ns.situacao,'I') = 'I'\n";
    // Builds one liability branch from payable titles of the given origem. Each title's open value
    // is split across its cost rows in proportion ctp.valor / tit.valor and rounded to cents
    // before summing. For example, open 100 with a cost row of 30 on a 120 title gives 25.00. A
    // non-null contract adds a join requiring tc.tipo to equal it. groupType matters only by being
    // non-null, which adds nvl(ge.tipo, 'R') = 'P'. Company is compared directly with
    // :codigo_empresa.
    auto payables = [](const char* origin, const char* group, const char* groupName,
                       const char* contract, const char* groupType, const char* fixedCode) {
        // A non-null fixedCode replaces the per-account c.conta as subgroup code, so every row of
        // the branch shares one code; branch 16 passes 9996.
        std::string code = fixedCode ? fixedCode : "r.conta";
        // With fixedCode, the description becomes a quoted SQL literal instead of r.descricao,
        // which is why the C++ string carries its own single quotes.
        std::string title = fixedCode ? "'RENEGOCIACOES (TITULOS CONVERTIDOS)'" : "r.descricao";
        // Starting from std::string makes every + after it a string concatenation, and the
        // conditional parts are wrapped in std::string so both arms of each ?: share a type. group
        // goes in unquoted, so it must be numeric text such as "280". groupName goes between
        // quotes, so it must contain none. Only the first branch's aliases name the union's
        // columns; saldo_computado here is saldo * -1.
        return std::string("select 2 codigo_grande_grupo, 'PASSIVO' descricao_grande_grupo, ") +
               group + " codigo_grupo, '" + groupName + "' descricao_grupo, r.origem, " + code +
               " codigo_subgrupo, " + title +
               " descricao_subgrupo, '' detalhes_1, '' detalhes_2, r.saldo, r.saldo * -1 "
               "saldo_computado\n"
               "  from (select tit.origem, c.conta, c.descricao, "
               "sum(round(tavro_fin.pkg_titulo_pagar.valor_aberto(tit.sequencial_titulo_pagar, "
               ":data_base) * (ctp.valor / tit.valor), 2)) saldo\n"
               "          from tavro_fin.titulo_pagar tit, tavro_fin.custo_titulo_pagar ctp, "
               "tavro_ger.empenho emp,\n"
               "               tavro_ger.grupo_empenho ge, tavro_fis.conta_contabil c" +
               (contract ? std::string(", tavro_fin.contrato ct, tavro_fin.tipo_contrato tc")
                         : std::string()) +
               "\n         where tit.origem = '" + origin + "'\n" +
               (contract
                    ? std::string(
                          "           and ct.id_contrato = tit.id_contrato\n           and "
                          "tc.id_tipo_contrato = ct.id_tipo_contrato\n           and tc.tipo = '") +
                          contract + "'\n"
                    : std::string()) +
               "           and tit.data_emissao <= :data_base\n"
               "           and (tit.data_baixa > :data_base or tit.data_baixa is null)\n"
               "           and tit.codigo_empresa = :codigo_empresa\n"
               "           and ctp.sequencial_titulo_pagar(+) = tit.sequencial_titulo_pagar\n"
               "           and emp.codigo_empenho(+) = ctp.codigo_empenho\n"
               "           and ge.codigo_grupo_empenho(+) = emp.codigo_grupo_empenho\n"
               "           and c.codigo_conta_contabil(+) = emp.codigo_conta_contabil\n" +
               (groupType ? std::string("           and nvl(ge.tipo, 'R') = 'P'\n")
                          : std::string()) +
               "         group by tit.origem, c.conta, c.descricao) r\n";
    };
    // Builds one asset branch from receivable titles of the given origem. The inner query sums
    // open values per origem and codigo_empenho, and HAVING drops groups whose sum is 0. The plain
    // join c.conta = r.codigo_empenho then drops any group without a matching conta_contabil row.
    // contract adds a contract join fixed to tipo 'CL', and excludeReturns drops titles linked to
    // any nota_devolucao. With direct company comparison, :codigo_empresa 0 matches only company
    // 0.
    auto receivables = [&](const char* origin, const char* group, const char* groupName,
                           bool contract, bool excludeReturns) {
        // Columns are positional: these eleven must line up with the first branch's. saldo appears
        // twice because asset branches carry the same sign in both balance columns. The const
        // char* arms of the ?: join correctly because the left operand is already a std::string.
        return std::string("select 1, 'ATIVO', ") + group + ", '" + groupName +
               "', r.origem, c.conta, c.descricao, '', '', r.saldo, r.saldo\n"
               "  from (select t.origem, t.codigo_empenho, "
               "sum(tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, "
               ":data_base)) saldo\n"
               "          from tavro_fin.titulo_receber t, tavro_fin.especie_titulo et" +
               (contract ? ", tavro_fin.contrato ct, tavro_fin.tipo_contrato tc" : "") +
               "\n         where t.origem = '" + origin +
               "'\n"
               "           and et.sequencial_especie_titulo = t.sequencial_especie_titulo\n" +
               (contract
                    ? "           and ct.id_contrato = t.id_contrato\n           and "
                      "tc.id_tipo_contrato = ct.id_tipo_contrato\n           and tc.tipo = 'CL'\n"
                    : "") +
               (excludeReturns
                    ? "           and not exists (select 1 from "
                      "tavro_fin.relacionamento_titulo_receber r2, tavro_mat.nota_devolucao d2\n"
                      "                            where r2.sequencial_titulo_receber = "
                      "t.sequencial_titulo_receber\n"
                      "                              and d2.sequencial_nota_saida = "
                      "r2.sequencial_nota_saida)\n"
                    : "") +
               "           and T.data_emissao <= :data_base\n"
               "           and ((t.data_baixa is null) or (t.data_baixa > :data_base))\n"
               "           and t.codigo_empresa = :codigo_empresa\n"
               "         group by t.origem, t.codigo_empenho\n"
               "        having "
               "sum(tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, "
               ":data_base)) <> 0) r,\n"
               "       tavro_fis.conta_contabil c\n"
               " where c.conta = r.codigo_empenho\n";
    };
    // Built once from the literals, openTitle, invoiceRule and the two builders, all of which
    // exist before this initialiser runs. The outer select adds rowcontrol_count, the number of
    // rows sharing the row's codigo_grupo. It also adds rowcontrol_num, the row's 1-based position
    // by codigo_grupo, codigo_subgrupo and detalhes_1; the final ORDER BY uses the same keys.
    // Branches 5 and 6 aggregate without GROUP BY, so each always yields one row. Group 105 thus
    // gets count 2, with subgroup 9998 numbered 1 and 9999 numbered 2.
    static const std::string s =
        "select codigo_grande_grupo,\n       descricao_grande_grupo,\n       codigo_grupo,\n       "
        "descricao_grupo,\n"
        "       origem,\n       codigo_subgrupo,\n       descricao_subgrupo,\n       detalhes_1,\n "
        "      detalhes_2,\n"
        "       saldo,\n       saldo_computado,\n"
        "       COUNT(*) OVER(PARTITION BY codigo_grupo) AS rowcontrol_count,\n"
        "       ROW_NUMBER() OVER(PARTITION BY codigo_grupo order by codigo_grupo, "
        "codigo_subgrupo, detalhes_1) AS rowcontrol_num\n"
        "from (\n"
        // 1 BANCOS
        "select 1 codigo_grande_grupo, 'ATIVO' descricao_grande_grupo, 101 codigo_grupo, 'BANCOS' "
        "descricao_grupo,\n"
        "       'B' origem, x.codigo_banco codigo_subgrupo, x.nome descricao_subgrupo, "
        "x.detalhes_1, x.detalhes_2,\n"
        "       x.saldo, x.saldo saldo_computado\n"
        "  from (select b.codigo_banco, c.nome, (c.numero_conta || decode(c.digito, null, null, "
        "'-') || c.digito) detalhes_1,\n"
        "               b.nome detalhes_2,\n"
        "               (tavro_fin.saldo_anterior(c.sequencial_conta_corrente,:data_base)\n"
        "               - nvl(saldo_c.valor_debito, 0) + nvl(saldo_c.valor_credito, 0)) saldo\n"
        "          from tavro_fin.conta_corrente c, tavro_fin.agencia a, tavro_fin.banco b,\n"
        "               (select s.sequencial_conta_corrente, sum(s.valor_debito) valor_debito, "
        "sum(s.valor_credito) valor_credito\n"
        "                  from tavro_fin.saldo_conta s\n"
        "                 where s.sequencial_conta_corrente > 0\n"
        "                   and s.data = :data_base\n"
        "                 group by s.sequencial_conta_corrente) saldo_c\n"
        "         where c.sequencial_agencia = a.sequencial_agencia\n"
        "           and a.codigo_banco = b.codigo_banco\n"
        "           and c.ativa = 'S'\n"
        "           and c.incide_fluxo = 1\n"
        "           and c.sequencial_conta_corrente <> 66\n"
        "           and saldo_c.sequencial_conta_corrente(+) = c.sequencial_conta_corrente\n"
        "           and c.codigo_empresa = decode(:codigo_empresa, 0, c.codigo_empresa, "
        ":codigo_empresa)) x\n"
        " where x.saldo <> 0\n"
        "UNION ALL\n"
        // 2 CLIENTES
        "select 1, 'ATIVO', 102, 'CLIENTES', r.origem, r.id_especie_cobranca, "
        "r.descricao_cobranca, '', '', sum(r.valor_aberto), sum(r.valor_aberto)\n"
        "  from (select t.origem, e.id_especie_cobranca, e.descricao descricao_cobranca,\n"
        "               tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, "
        ":data_base) valor_aberto\n"
        "          from tavro_fin.titulo_receber t, tavro_fin.especie_cobranca e, "
        "tavro_fin.relacionamento_titulo_receber rt,\n"
        "               tavro_mat.nota_saida ns\n"
        "         where t.origem = 'F'\n" +
        openTitle +
        "           and t.codigo_empresa = decode(:codigo_empresa, 0, t.codigo_empresa, "
        ":codigo_empresa)\n"
        "           and e.id_especie_cobranca = t.id_especie_cobranca\n" +
        invoiceRule +
        "       ) r\n"
        " where r.valor_aberto <> 0\n"
        " group by origem, id_especie_cobranca, descricao_cobranca\n"
        "UNION ALL\n"
        // 3 ESTOQUES
        "select 1, 'ATIVO', 103, 'ESTOQUES', 'E', x.codigo_almoxarifado, x.nome, '', '', "
        "round(sum(saldo_estoque), 2) saldo, round(sum(saldo_estoque), 2)\n"
        "  from (select al.codigo_almoxarifado, al.nome,\n"
        "               round(nvl( tavro_mat.estoque_atual_almoxarifado(m.codigo_material, "
        "al.codigo_almoxarifado, to_date(:data_base))\n"
        "               * tavro_mat.custo_medio(m.codigo_material, to_date(:data_base), "
        "al.codigo_empresa), 0), 6) saldo_estoque\n"
        "          from tavro_mat.material m, tavro_ven.produto pr, tavro_mat.grupo g, "
        "tavro_mat.familia f,\n"
        "               tavro_mat.almoxarifado al, tavro_mat.estoque es\n"
        "         where al.codigo_almoxarifado in (4,8)\n"
        "           and al.codigo_empresa = decode(nvl(:codigo_empresa, 0), 0, al.codigo_empresa, "
        ":codigo_empresa)\n"
        "           and es.codigo_almoxarifado = al.codigo_almoxarifado\n"
        "           and m.codigo_material = es.codigo_material\n"
        "           and m.aplicacao_direta <> 1\n"
        "           and pr.codigo_material = m.codigo_material\n"
        "           and g.codigo_grupo = m.codigo_grupo\n"
        "           and g.codigo_familia = f.codigo_familia\n"
        "           and f.codigo_familia = m.codigo_familia) x\n"
        " group by x.codigo_almoxarifado, x.nome\n"
        "UNION ALL\n"
        // 4 ADIANTAMENTOS (fornecedores), three of its sources
        "select 1, 'ATIVO', 104, 'ADIANTAMENTOS', 'AF', 1, 'ANDIANTAMENTO FORNECEDORES', '', '',\n"
        "       (sum(tmp3.valor_adiantamento) - sum(tmp3.t_compensado) - sum(tmp3.t_resarcido)) "
        "saldo,\n"
        "       (sum(tmp3.valor_adiantamento) - sum(tmp3.t_compensado) - sum(tmp3.t_resarcido))\n"
        "  from (select TMP2.* from (\n"
        "        SELECT TMP.CODIGO_FORNECEDOR, TMP.RAZAO_SOCIAL, TMP.CODIGO_EMPRESA, "
        "TMP.NOME_EMPRESA, TMP.CHAVE, TMP.NUMERO_TITULO,\n"
        "               TMP.DATA_BAIXA, TMP.VALOR_ADIANTAMENTO,\n"
        "               SUM(CASE WHEN TMP.DATA_DOC <= :DATA_BASE THEN NVL(TMP.COMPENSADO, 0) ELSE "
        "0 END) T_COMPENSADO,\n"
        "               SUM(CASE WHEN TMP.DATA_DOC <= :DATA_BASE THEN NVL(TMP.RESARCIDO, 0) ELSE 0 "
        "END) T_RESARCIDO\n"
        "          FROM (\n"
        "                SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, E.CODIGO_EMPRESA, "
        "E.RAZAO_SOCIAL NOME_EMPRESA,\n"
        "                       TP.SEQUENCIAL_TITULO_PAGAR CHAVE, TP.NUMERO_TITULO, TP.DATA_BAIXA, "
        "'R' TIPO,\n"
        "                       ADF.VALOR_ADIANTAMENTO * DECODE(TP.CODIGO_INDICE, "
        "CT.MOEDA_NACIONAL, 1,\n"
        "                         "
        "DECODE(TP.VALOR_FECHAMENTO_CAMBIO,0,TAVRO_FIN.VALOR_INDICE(TP.CODIGO_INDICE, "
        "TP.DATA_EMISSAO),TP.VALOR_FECHAMENTO_CAMBIO)) VALOR_ADIANTAMENTO,\n"
        "                       0 COMPENSADO,\n"
        "                       TR.VALOR - "
        "TAVRO_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER,:DATA_BASE) "
        "RESARCIDO,\n"
        "                       TR.DATA_EMISSAO DATA_DOC\n"
        "                  FROM TAVRO_FIN.TITULO_PAGAR TP, TAVRO_MAT.FORNECEDOR F, "
        "TAVRO_FIS.EMPRESA E, TAVRO.CONFIG_TAVRO CT,\n"
        "                       TAVRO_FIN.ADIANTAMENTO_FORNECEDOR ADF, "
        "TAVRO_FIN.ADIANTAMENTO_RESARCIMENTO AR, TAVRO_FIN.TITULO_RECEBER TR\n"
        "                 WHERE TP.ORIGEM = 'A'\n"
        "                   AND NVL(TP.SITUACAO_APROVACAO, 'X') <> 'R'\n"
        "                   AND TP.DATA_BAIXA <= :DATA_BASE\n"
        "                   AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, "
        ":CODIGO_EMPRESA)\n"
        "                   AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR\n"
        "                   AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA\n"
        "                   AND ADF.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR\n"
        "                   AND AR.ID_ADIANTAMENTO_FORNECEDOR = ADF.ID_ADIANTAMENTO_FORNECEDOR\n"
        "                   AND TR.SEQUENCIAL_TITULO_RECEBER = AR.SEQUENCIAL_TITULO_RECEBER\n"
        "                   AND NOT EXISTS (SELECT 1 FROM TAVRO_VEN.ADIANTAMENTO_VIAGEM AV\n"
        "                                    WHERE AV.ID_ADIANTAMENTO_FORNECEDOR = "
        "AR.ID_ADIANTAMENTO_FORNECEDOR)\n"
        "                UNION ALL\n"
        "                SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, E.CODIGO_EMPRESA, "
        "E.RAZAO_SOCIAL,\n"
        "                       TP.SEQUENCIAL_TITULO_PAGAR, TP.NUMERO_TITULO, TP.DATA_BAIXA, 'N',\n"
        "                       TP.VALOR, VN.VALOR_PAGO, 0, NE.DATA_ENTRADA\n"
        "                  FROM TAVRO_FIN.TITULO_PAGAR TP, TAVRO_MAT.FORNECEDOR F, "
        "TAVRO_FIS.EMPRESA E,\n"
        "                       TAVRO_MAT.VENCIMENTOS_NOTA VN, TAVRO_MAT.NOTA_ENTRADA NE\n"
        "                 WHERE TP.ORIGEM = 'A'\n"
        "                   AND TP.DATA_BAIXA <= :DATA_BASE\n"
        "                   AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, "
        ":CODIGO_EMPRESA)\n"
        "                   AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR\n"
        "                   AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA\n"
        "                   AND VN.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR\n"
        "                   AND NE.SEQUENCIAL_NOTA_ENTRADA = VN.SEQUENCIAL_NOTA_ENTRADA\n"
        "                UNION ALL\n"
        "                SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, E.CODIGO_EMPRESA, "
        "E.RAZAO_SOCIAL,\n"
        "                       TP.SEQUENCIAL_TITULO_PAGAR, TP.NUMERO_TITULO, TP.DATA_BAIXA, 'N', "
        "TP.VALOR,\n"
        "                       TP.VALOR - "
        "NVL(TAVRO_FIN.PKG_TITULO_PAGAR.ValorCompensacaoAdiantamento(TP.SEQUENCIAL_TITULO_PAGAR, "
        ":DATA_BASE),0)\n"
        "                         - NVL((SELECT SUM(V2.VALOR_PAGO) FROM TAVRO_MAT.VENCIMENTOS_NOTA "
        "V2\n"
        "                                 WHERE V2.SEQUENCIAL_TITULO_PAGAR = "
        "TP.SEQUENCIAL_TITULO_PAGAR), 0),\n"
        "                       0, TO_DATE(replace(HO.COMPLEMENTO,'.',NULL),'DD/MM/YYYY')\n"
        "                  FROM TAVRO_FIN.TITULO_PAGAR TP, TAVRO_MAT.FORNECEDOR F, "
        "TAVRO_FIS.EMPRESA E,\n"
        "                       TAVRO_FIN.HISTORICO_OCORRENCIA HO, TAVRO_FIN.PARAMETROS P\n"
        "                 WHERE TP.ORIGEM = 'A'\n"
        "                   AND TP.DATA_BAIXA <= :DATA_BASE\n"
        "                   AND TP.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA, 0, TP.CODIGO_EMPRESA, "
        ":CODIGO_EMPRESA)\n"
        "                   AND F.CODIGO_FORNECEDOR = TP.CODIGO_FORNECEDOR\n"
        "                   AND E.CODIGO_EMPRESA = TP.CODIGO_EMPRESA\n"
        "                   AND HO.SEQUENCIAL_TITULO_PAGAR = TP.SEQUENCIAL_TITULO_PAGAR\n"
        "                   AND P.CODIGO_EMPRESA = TP.CODIGO_EMPRESA\n"
        "                   AND HO.ID_OCORRENCIA_PAGAR = P.OCORRENCIA_ADIANTAMENTO\n"
        "               ) TMP\n"
        "         GROUP BY TMP.CODIGO_FORNECEDOR, TMP.RAZAO_SOCIAL, TMP.CODIGO_EMPRESA, "
        "TMP.NOME_EMPRESA, TMP.CHAVE,\n"
        "                  TMP.NUMERO_TITULO, TMP.DATA_BAIXA, TMP.VALOR_ADIANTAMENTO) TMP2\n"
        "         WHERE (TMP2.T_COMPENSADO + TMP2.T_RESARCIDO) < TMP2.VALOR_ADIANTAMENTO) tmp3\n"
        "UNION ALL\n"
        // 5 DEVOLUCOES DE COMPRAS
        "select 1, 'ATIVO', 105, 'COMPENSAÇÕES', 'DC', 9999, 'DEVOLUÇÕES DE COMPRAS', '', '',\n"
        "       sum( valor_aberto ) * -1 saldo, sum( valor_aberto )  saldo_computado\n"
        "  from (select t.origem, t.codigo_empenho, "
        "sum(tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, :data_base)) "
        "valor_aberto\n"
        "          from tavro_fin.titulo_receber t, tavro_fin.especie_titulo et, "
        "tavro_fin.relacionamento_titulo_receber r,\n"
        "               tavro_mat.nota_devolucao d\n"
        "         where t.origem = 'D'\n" +
        openTitle +
        "           and t.codigo_empresa = decode(:codigo_empresa, 0, t.codigo_empresa, "
        ":codigo_empresa)\n"
        "           and et.sequencial_especie_titulo = t.sequencial_especie_titulo\n"
        "           and r.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
        "           and d.sequencial_nota_saida = r.sequencial_nota_saida\n"
        "         group by t.origem, t.codigo_empenho)\n"
        "UNION ALL\n"
        // 6 RECEBIMENTOS A REGULARIZAR
        "select 1, 'ATIVO', 105, 'COMPENSAÇÕES', 'B', 9998, 'RECEBIMENTOS A REGULARIZAR', '', '', "
        "sum(r.valor_liquido), sum(r.valor_liquido)\n"
        "  from tavro_fin.titulo_receber t, tavro_fin.recebimento_titulo r, "
        "tavro_fin.movimento_bancario m,\n"
        "       tavro_fin.cliente c, tavro_fin.especie_cobranca es, tavro_fin.especie_titulo et, "
        "tavro_fis.conta_contabil e,\n"
        "       tavro_fin.conta_corrente cc, tavro_fin.tipo_baixa tb, "
        "tavro_fin.relacionamento_titulo_receber rt, tavro_mat.nota_saida ns\n"
        " where t.origem in ('F','O')\n"
        "   and t.codigo_empresa = 1\n"
        "   and r.sequencial_titulo_receber = t.sequencial_titulo_receber\n"
        "   and r.data between trunc(:data_base,'MM')  and :data_base\n"
        "   and m.sequencial_movimento_bancario = r.sequencial_movimento_bancario\n"
        "   and m.data > :data_base\n"
        "   and not exists (select 1 from tavro_fin.credito_identificado ci where "
        "ci.id_recebimento_titulo = r.id_recebimento_titulo)\n"
        "   and c.codigo_cliente = t.codigo_cliente\n"
        "   and es.id_especie_cobranca = t.id_especie_cobranca\n"
        "   and et.sequencial_especie_titulo = t.sequencial_especie_titulo\n"
        "   and e.conta = t.codigo_empenho\n"
        "   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente\n"
        "   and tb.codigo_tipo_baixa = r.codigo_tipo_baixa\n" +
        invoiceRule + "UNION ALL\n" +
        // 7 EMPRESTIMOS A RECEBER
        receivables("T", "180", "EMPRESTIMOS A RECEBER", true, false) +
        "UNION ALL\n"
        // 8 RENEGOCIACOES (receivables)
        "select 1, 'ATIVO', 199, 'DIVERSOS', 'O', 9997, 'RENEGOCIACOES (TITULOS CONVERTIDOS)', '', "
        "'', sum(x.valor_aberto), sum(x.valor_aberto)\n"
        "  from (select tavro_fin.pkg_titulo_receber.valor_aberto(t.sequencial_titulo_receber, "
        ":data_base) valor_aberto\n"
        "          from tavro_fin.titulo_receber t, tavro_fin.relacionamento_titulo_receber rt, "
        "tavro_mat.nota_saida ns\n"
        "         where t.origem = 'O'\n" +
        openTitle + "           and t.codigo_empresa = :codigo_empresa\n" + invoiceRule +
        "       ) x\n"
        " where x.valor_aberto <> 0\n"
        "UNION ALL\n" +
        // 9 DIVERSOS (receivables)
        receivables("D", "199", "DIVERSOS", false, true) + "UNION ALL\n" +
        // 10 FORNECEDORES
        "select 2, 'PASSIVO', 201, 'FORNECEDORES', r.origem, r.conta, r.descricao, '', '', "
        "r.saldo, r.saldo * -1\n"
        "  from (select tit.origem, cc.conta, cc.descricao,\n"
        "               "
        "sum(round(tavro_fin.pkg_titulo_pagar.valor_aberto(tit.sequencial_titulo_pagar, "
        ":data_base) * (ctp.valor / tit.valor), 2)) saldo\n"
        "          from tavro_fin.titulo_pagar tit, tavro_fin.custo_titulo_pagar ctp, "
        "tavro_fis.conta_contabil cc, tavro_ger.grupo_empenho ge\n"
        "         where tit.origem = 'M'\n"
        "           and tit.data_emissao <= :data_base\n"
        "           and (tit.data_baixa > :data_base or tit.data_baixa is null)\n"
        "           and tit.codigo_empresa = decode(:codigo_empresa, 0, tit.codigo_empresa, "
        ":codigo_empresa)\n"
        "           and ctp.sequencial_titulo_pagar = tit.sequencial_titulo_pagar\n"
        "           and cc.conta = 57\n"
        "           and cc.conta = ctp.codigo_empenho\n"
        "           and ge.codigo_grupo_empenho = cc.codigo_grupo_empenho\n"
        "         group by tit.origem, cc.conta, cc.descricao) r\n"
        "UNION ALL\n"
        // 11 ADIANTAMENTO CLIENTES
        "select 2, 'PASSIVO', 202, 'ADIANTAMENTOS', 'AC', 1, 'ADIANTAMENTO CLIENTES', '', '', "
        "sum(v.valor - v.identificado) saldo,\n"
        "       sum(v.valor - v.identificado) * -1\n"
        "  from (select I.VALOR,\n"
        "               nvl((select sum(r.valor_liquido) from tavro_fin.recebimento_titulo r\n"
        "                     where r.sequencial_movimento_bancario = "
        "M.sequencial_movimento_bancario and r.data <= :data_base), 0)\n"
        "             + nvl((select sum(h.valor_liquido) from tavro_fin.movimento_cheque_pre h\n"
        "                     where h.sequencial_movimento_bancario = "
        "M.sequencial_movimento_bancario and h.data <= :data_base), 0)\n"
        "             + nvl((select sum(x.valor) from tavro_fin.credito_identificado_devolucao dv, "
        "tavro_fin.movimento_bancario x\n"
        "                     where dv.id_credito_indefinido = I.id_credito_indefinido\n"
        "                       and x.sequencial_movimento_bancario = "
        "dv.sequencial_movimento_bancario\n"
        "                       and x.data <= :data_base), 0) identificado\n"
        "          from tavro_fin.credito_indefinido I, tavro_fin.movimento_bancario M, "
        "tavro_fin.conta_corrente C,\n"
        "               tavro_fin.agencia A, tavro_fis.empresa EM, tavro_fin.cliente CL\n"
        "         where I.TIPO = 'A'\n"
        "           AND M.sequencial_movimento_bancario = I.sequencial_movimento_bancario\n"
        "           AND M.DATA <= :DATA_BASE\n"
        "           AND C.sequencial_conta_corrente = M.sequencial_conta_corrente\n"
        "           AND A.sequencial_agencia = C.sequencial_agencia\n"
        "           AND EM.codigo_empresa = C.codigo_empresa\n"
        "           AND C.codigo_empresa = decode(:codigo_empresa, 0, C.codigo_empresa, "
        ":codigo_empresa)\n"
        "           AND CL.codigo_cliente(+) = I.codigo_cliente\n"
        "           AND (I.DATA_IDENTIFICACAO IS NULL\n"
        "           AND I.USUARIO_ESTORNO IS NULL\n"
        "           OR (I.DATA_IDENTIFICACAO > :DATA_BASE))) v\n"
        "UNION ALL\n"
        // 12 CREDITOS NAO IDENTIFICADOS (two of its sources)
        "select 2, 'PASSIVO', 202, 'ADIANTAMENTOS', 'CI', 2, 'CREDITOS NÃO IDENTIFICADOS', '', '', "
        "sum(T.saldo), sum(T.saldo) * -1\n"
        "  from (select V.codigo_empresa, V.id_credito_indefinido, V.valor, V.estornado, V.valor - "
        "sum(identificado) saldo\n"
        "          from (select CC.codigo_empresa, C.id_credito_indefinido, C.valor,\n"
        "                       decode(C.usuario_estorno, null, 0, 1) estornado, 'Titulo' tipo, "
        "nvl(r.valor_liquido,0) identificado\n"
        "                  from tavro_fin.credito_indefinido C, tavro_fin.movimento_bancario M, "
        "tavro_fin.conta_corrente CC,\n"
        "                       tavro_fin.credito_identificado ci, tavro_fin.recebimento_titulo r\n"
        "                 where C.tipo = 'I'\n"
        "                   and M.sequencial_movimento_bancario = C.sequencial_movimento_bancario\n"
        "                   and M.data <= :data_base\n"
        "                   and CC.sequencial_conta_corrente = M.sequencial_conta_corrente\n"
        "                   and CC.codigo_empresa = decode(:codigo_empresa, 0, CC.codigo_empresa, "
        ":codigo_empresa)\n"
        "                   and ci.id_credito_indefinido(+) = C.id_credito_indefinido\n"
        "                   and r.id_recebimento_titulo(+) = ci.id_recebimento_titulo\n"
        "                   and (r.data is null or r.data <= :data_base)\n"
        "                union all\n"
        "                select CC.codigo_empresa, C.id_credito_indefinido, C.valor, "
        "decode(C.usuario_estorno, null, 0, 1),\n"
        "                       'Pendente Indevido', 0\n"
        "                  from tavro_fin.credito_indefinido C, tavro_fin.movimento_bancario M, "
        "tavro_fin.conta_corrente CC\n"
        "                 where C.tipo = 'V'\n"
        "                   and M.sequencial_movimento_bancario = C.sequencial_movimento_bancario\n"
        "                   and M.data <= :data_base\n"
        "                   and (C.DATA_DEVOLUCAO is null or C.DATA_DEVOLUCAO >= :data_base)\n"
        "                   and CC.sequencial_conta_corrente = M.sequencial_conta_corrente\n"
        "                   and CC.codigo_empresa = decode(:codigo_empresa, 0, CC.codigo_empresa, "
        ":codigo_empresa)) V\n"
        "         group by V.codigo_empresa, V.id_credito_indefinido, V.valor, V.estornado) T\n"
        " where T.saldo > 0\n"
        "   and T.estornado = 0\n"
        "UNION ALL\n"
        // 13 DEVOLUCOES DE VENDAS
        "select 2, 'PASSIVO', 203, 'COMPENSAÇÕES', 'DV', 1, 'DEVOLUCOES DE VENDAS', '', '',\n"
        "       nvl(sum(valor_devolucao),0) - nvl(sum(instrucao_devolucao),0) + "
        "nvl(sum(instrucao_estorno),0)\n"
        "         - nvl(sum(compensado),0) - nvl(sum(ressarcido),0) saldo,\n"
        "       (nvl(sum(valor_devolucao),0) - nvl(sum(instrucao_devolucao),0) + "
        "nvl(sum(instrucao_estorno),0)\n"
        "         - nvl(sum(compensado),0) - nvl(sum(ressarcido),0)) * -1\n"
        "  from (select ne.valor_total valor_devolucao, to_number(null) instrucao_devolucao, "
        "to_number(null) instrucao_estorno,\n"
        "               to_number(null) compensado, to_number(null) ressarcido\n"
        "          from tavro_ven.boletim_ocorrencia_dev b, tavro_mat.nota_entrada ne, "
        "tavro_fin.cliente c\n"
        "         where ne.sequencial_nota_entrada = b.sequencial_nota_entrada\n"
        "           and c.codigo_cliente = b.codigo_cliente\n"
        "           and ne.data_entrada <= :data_base\n"
        "           and ne.codigo_empresa = 1\n"
        "        union all\n"
        "        select to_number(null), to_number(i.complemento), to_number(null), "
        "to_number(null), to_number(null)\n"
        "          from tavro_ven.boletim_ocorrencia_dev b, tavro_fin.instrucao_titulo i, "
        "tavro_fin.instrucao_cobranca ic,\n"
        "               tavro_mat.nota_entrada ne, tavro_fin.cliente c\n"
        "         where i.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev\n"
        "           and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca\n"
        "           and ic.tipo_modificacao = 'A'\n"
        "           and i.data <= :data_base\n"
        "           and ne.sequencial_nota_entrada = b.sequencial_nota_entrada\n"
        "           and c.codigo_cliente = b.codigo_cliente\n"
        "           and ne.codigo_empresa = 1\n"
        "        union all\n"
        "        select to_number(null), to_number(null), to_number(i.complemento), "
        "to_number(null), to_number(null)\n"
        "          from tavro_ven.boletim_ocorrencia_dev b, tavro_fin.instrucao_titulo i, "
        "tavro_fin.instrucao_cobranca ic,\n"
        "               tavro_mat.nota_entrada ne, tavro_fin.cliente c\n"
        "         where i.id_boletim_ocorrencia_dev = b.id_boletim_ocorrencia_dev\n"
        "           and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca\n"
        "           and ic.tipo_modificacao = 'S'\n"
        "           and i.data <= :data_base\n"
        "           and ne.sequencial_nota_entrada = b.sequencial_nota_entrada\n"
        "           and c.codigo_cliente = b.codigo_cliente\n"
        "           and ne.codigo_empresa = 1\n"
        "        union all\n"
        "        select to_number(null), to_number(null), to_number(null), p.valor_bruto, "
        "to_number(null)\n"
        "          from (select distinct trp.sequencial_nota_entrada, tpe.id_pagamento_fatura\n"
        "                  from tavro_fin.transacao_receber_pagar trp, "
        "tavro_fin.transacao_pagar_efetuada tpe\n"
        "                 where tpe.id_transacao_pagamento = trp.id_transacao_pagamento) x,\n"
        "               tavro_fin.pagamento_fatura p\n"
        "         where p.id_pagamento_fatura = x.id_pagamento_fatura\n"
        "           and p.data <= :data_base\n"
        "           and exists (select 1 from tavro_ven.boletim_ocorrencia_dev b where "
        "b.sequencial_nota_entrada = x.sequencial_nota_entrada)\n"
        "        union all\n"
        "        select to_number(null), to_number(null), to_number(null), to_number(null), "
        "p.valor_bruto\n"
        "          from tavro_mat.vencimentos_nota vn, tavro_fin.titulo_pagar tp, "
        "tavro_fin.pagamento_titulo p\n"
        "         where tp.sequencial_titulo_pagar = vn.sequencial_titulo_pagar\n"
        "           and p.sequencial_titulo_pagar = tp.sequencial_titulo_pagar\n"
        "           and p.data <= :data_base\n"
        "           and exists (select 1 from tavro_ven.boletim_ocorrencia_dev b where "
        "b.sequencial_nota_entrada = vn.sequencial_nota_entrada))\n"
        "UNION ALL\n" +
        // 14, 15, 16
        payables("T", "280", "EMPRESTIMOS A PAGAR", "FO", "P", nullptr) + "UNION ALL\n" +
        payables("D", "299", "DIVERSOS", nullptr, "P", nullptr) + "UNION ALL\n" +
        payables("O", "299", "DIVERSOS", nullptr, nullptr, "9996") + "UNION ALL\n" +
        // 17 RESULTADO DO PERIODO
        "select 2, 'PASSIVO', 900, 'RESULTADO DO PERIODO', 'B', b.codigo_banco, c.nome,\n"
        "       (c.numero_conta || decode(c.digito, null, null, '-') || c.digito), b.nome,\n"
        "       (tavro_fin.saldo_anterior(c.sequencial_conta_corrente,:data_base) - "
        "nvl(saldo_c.valor_debito, 0) + nvl(saldo_c.valor_credito, 0)) saldo,\n"
        "       (tavro_fin.saldo_anterior(c.sequencial_conta_corrente,:data_base) - "
        "nvl(saldo_c.valor_debito, 0) + nvl(saldo_c.valor_credito, 0)) * -1 saldo_computado\n"
        "  from tavro_fin.conta_corrente c, tavro_fin.agencia a, tavro_fin.banco b,\n"
        "       (select s.sequencial_conta_corrente, sum(s.valor_debito) valor_debito, "
        "sum(s.valor_credito) valor_credito\n"
        "          from tavro_fin.saldo_conta s\n"
        "         where s.sequencial_conta_corrente > 0 and s.data = :data_base\n"
        "         group by s.sequencial_conta_corrente) saldo_c\n"
        " where c.sequencial_agencia = a.sequencial_agencia\n"
        "   and a.codigo_banco = b.codigo_banco\n"
        "   and c.ativa = 'S'\n"
        "   and c.incide_fluxo = 1\n"
        "   and c.sequencial_conta_corrente = 66\n"
        "   and saldo_c.sequencial_conta_corrente(+) = c.sequencial_conta_corrente\n"
        "   and c.codigo_empresa = decode(:codigo_empresa, 0, c.codigo_empresa, :codigo_empresa)\n"
        ")\n"
        "order by codigo_grupo, codigo_subgrupo, detalhes_1";
    // Branches 1 and 17 compute a bank balance the same way: saldo_anterior, minus the debits,
    // plus the credits recorded in saldo_conta on :data_base. They split on account 66: branch 1
    // excludes it, and branch 17 takes only it, with saldo_computado negated. Under
    // registerModuleRoutines, account 3 with 40 debited and 10 credited gives 300 − 40 + 10 = 270.
    // Branches 1–5, 10–12 and 17 filter through decode(:codigo_empresa, 0, col, :codigo_empresa),
    // where 0 selects every company. Branch 3 also maps null to 0 through nvl.
    return s;
}

// Built once on the first call. Constructing it calls the five income-statement accessors and
// balanceSheet, and each sql member copies their text. It holds 25 entries whose labels are all
// distinct, so a label identifies exactly one statement.
inline const std::vector<ModuleStatement>& moduleStatements() {
    // Several texts depend on registerModuleRoutines and on call order. set_empresa must run
    // before logotipo or empresa_atual in the same state, or GET_EMPRESA returns null.
    // zera_inconsistencia runs a procedure and a DELETE in one block, and mensagem_erro binds
    // positionally through :1. empresas_4_2 keeps the companies for which permissao_empresa
    // returns 1. Its to_char(5,'00') yields ' 05', the blank reserved for a sign. In '*BDE*%' the
    // asterisks are literal characters; only % is a wildcard.
    static const std::vector<ModuleStatement> s = {
        {"session_rows",
         "select * from tavro.tavro_session where name like '*BDE*%' order by n_value"},
        {"session_delete", "delete tavro.tavro_session where name like '*BDE*%'"},
        {"set_nls", "BEGIN TAVRO.SET_NLS_PARAMETERS; END;"},
        {"set_empresa", "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;"},
        {"nome_empresa",
         "select RAZAO_SOCIAL NOME from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"},
        {"logotipo",
         "SELECT LOGOTIPO FROM TAVRO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
         "TAVRO.PKG_TAVRO.GET_EMPRESA"},
        {"usuario", "select user \"USER\" from dual"},
        {"empresa_atual", "select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual"},
        {"data_hora", "SELECT SYSDATE \"Data\" FROM DUAL"},
        {"mensagem_erro", "select tavro.pkg_erro.mensagem_erro(:1) mensagem from dual"},
        {"grava_inconsistencia",
         "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"},
        {"zera_inconsistencia",
         "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
         "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"},
        {"inconsistencias",
         "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from "
         "tavro_fis.inconsistencia_contabilizacao i\n"
         "order by i.data,\n         i.especie\n \n"},
        {"empresas_4_1", incomeStatementCompanies()},
        {"empresas_4_2",
         "select tmp.codigo_empresa\n   ,   tmp.razao_social\n   ,   tmp.descricao\n  from (select "
         "codigo_empresa\n"
         "           ,   '('||to_char(codigo_empresa,'00')||') '||razao_social razao_social\n"
         "           ,    razao_social   descricao\n         from tavro_fis.empresa\n"
         "        where tavro.permissao_empresa(empresa.codigo_empresa) = 1\n       ) tmp\n order "
         "by tmp.codigo_empresa"},
        {"movimento_familia_grupo", incomeStatementMovement()},
        {"despesas", incomeStatementExpenses()},
        {"lucro_bruto_atualizado", incomeStatementGrossProfit()},
        {"lucro_liquido", incomeStatementNetProfit()},
        {"balanco", balanceSheet()},
        {"pesquisa_5_1",
         "select codigo_empresa, razao_social from tavro_fis.empresa where upper(razao_social) "
         "like :WordSearch"},
        {"pesquisa_5_2",
         "SELECT * FROM (\nselect codigo_empresa, razao_social from tavro_fis.empresa\n)\n/* "
         "Clausula WHERE */\n"
         "WHERE Upper(\"RAZAO_SOCIAL\") LIKE :Valor\n/* Clausula ORDER BY */\nORDER BY "
         "\"RAZAO_SOCIAL\""},
        {"pesquisa_5_3",
         "SELECT * FROM (\nselect rowid, codigo_empresa, razao_social from "
         "tavro_fis.empresa\n)\n/* Clausula WHERE */\n"
         "WHERE \"CODIGO_EMPRESA\" >= :Codigo\n/* Clausula ORDER BY */\nORDER BY \"RAZAO_SOCIAL\""},
        {"pesquisa_5_4",
         "SELECT T.*  FROM (\nselect 0 sel, codigo_empresa, razao_social, 1 ativo from "
         "tavro_fis.empresa\n) T \n"
         "/* Clausula WHERE */\nWHERE Lower(\"RAZAO_SOCIAL\") LIKE :Valor\n/* Clausula ORDER BY "
         "*/"},
        {"pesquisa_5_1_ordenada",
         "select codigo_empresa, razao_social from tavro_fis.empresa where upper(razao_social) "
         "like :WordSearch "
         "order by \"RAZAO_SOCIAL\" DESC /* ORDER DESC */"},
    };
    // The vector is never modified after construction, so references to its elements stay valid
    // for the whole program.
    return s;
}

}  // namespace dialect_test
