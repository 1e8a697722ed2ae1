#pragma once

// The statements the module sends to the server, as its screens write them (the report
// statements rebuilt from their descriptions), for the translator's tests, benchmark and fuzzer.

#include <string>
#include <vector>

namespace dialect_test {

struct ModuleStatement {
    const char* name;
    std::string sql;
};

inline const std::string& incomeStatementMovement() {
    static const std::string s = R"(select mov.codigo_familia, mov.codigo_grupo, mov.nome_grupo,
       mov.quantidade_estoque_inicial, mov.peso_estoque_inicial, mov.valor_estoque_inicial,
       mov.compra_quantidade, mov.compra_peso, mov.compra_valor,
       mov.venda_quantidade, mov.venda_peso, mov.venda_valor,
       mov.quantidade_estoque_final, mov.peso_estoque_final, mov.valor_estoque_final,
       sum(mov.venda_valor) over() receitas_vendas,
       sum(mov.compra_valor) over() compras,
       sum(mov.valor_estoque_inicial) over() estoque_inicial,
       sum(mov.valor_estoque_final) over() estoque_final
  from (select codigo_familia, codigo_grupo, nome_grupo,
               sum(quantidade_estoque_inicial) quantidade_estoque_inicial,
               sum(peso_estoque_inicial) peso_estoque_inicial,
               sum(valor_estoque_inicial) valor_estoque_inicial,
               sum(compra_quantidade) compra_quantidade, sum(compra_peso) compra_peso, sum(compra_valor) compra_valor,
               sum(venda_quantidade) venda_quantidade, sum(venda_peso) venda_peso, sum(venda_valor) venda_valor,
               sum(quantidade_estoque_final) quantidade_estoque_final,
               sum(peso_estoque_final) peso_estoque_final,
               sum(valor_estoque_final) valor_estoque_final
          from (
                /* ESTOQUES */
                select est.codigo_grupo, est.nome_grupo, est.codigo_familia,
                       sum(est.quantidade_estoque_inicial) quantidade_estoque_inicial,
                       sum(est.peso_estoque_inicial) peso_estoque_inicial,
                       sum(est.valor_estoque_inicial) valor_estoque_inicial,
                       0 compra_quantidade, 0 compra_peso, 0 compra_valor,
                       0 venda_quantidade, 0 venda_peso, 0 venda_valor,
                       sum(est.quantidade_estoque_final) quantidade_estoque_final,
                       sum(est.peso_estoque_final) peso_estoque_final,
                       sum(est.valor_estoque_final) valor_estoque_final
                  from (select g.codigo_grupo, g.nome nome_grupo, f.codigo_familia,
                               (select quantidade from table (tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(trunc(:data_base,'MM'))-1)))quantidade_estoque_inicial,
                               nvl(tavro_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(trunc(:data_base,'MM') -1 )),0) peso_estoque_inicial,
                               round(nvl((tavro_mat.custo_medio(m.codigo_material, to_date(trunc(:data_base,'MM'))-1, al.codigo_empresa) * tavro_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(trunc(:data_base,'MM'))-1)),0),6) valor_estoque_inicial,
                               (select quantidade from table (tavro_mat.pkg_saldo_estoque.ppl_saldo_estoque_atual(al.codigo_empresa ,al.codigo_almoxarifado ,m.codigo_material, to_date(:data_base))))quantidade_estoque_final,
                               nvl(tavro_mat.estoque_atual_almoxarifado(m.codigo_material, al.codigo_almoxarifado,to_date(:data_base)),0) peso_estoque_final,
                               round(nvl((tavro_mat.custo_medio(m.codigo_material, to_date(:data_base), al.codigo_empresa) * tavro_mat.estoque_atual_almoxarifado(m.codigo_material,al.codigo_almoxarifado,to_date(:data_base))),0),6) valor_estoque_final
                          from tavro_mat.material m, tavro_ven.produto pr, tavro_mat.familia f, tavro_mat.grupo g,
                               tavro_mat.almoxarifado al, tavro_mat.estoque es
                         where al.codigo_almoxarifado in (4,8)
                           and al.codigo_empresa      = :codigo_empresa
                           and es.codigo_almoxarifado = al.codigo_almoxarifado
                           and m.codigo_material      = es.codigo_material
                           and m.tipo_material = 'P'
                           and g.codigo_grupo         = m.codigo_grupo
                           and f.codigo_familia       = g.codigo_familia
                           and f.codigo_familia       = m.codigo_familia
                           and pr.codigo_material(+)  = m.codigo_material
                           and m.aplicacao_direta     <> 1) est
                 group by est.codigo_grupo, est.nome_grupo, est.codigo_familia
                having sum(est.quantidade_estoque_inicial) <> 0 or sum(est.valor_estoque_inicial) <> 0
                    or sum(est.quantidade_estoque_final) <> 0 or sum(est.valor_estoque_final) <> 0
                union all
                /* COMPRAS */
                select g.codigo_grupo, g.nome nome_grupo, f.codigo_familia,
                       0, 0, 0,
                       sum(i.quantidade) compra_quantidade,
                       sum(tavro_mat.pkg_conta_corrente_estoque.quantidade_convertida(i.codigo_material,i.quantidade,i.unidade_entrada)) compra_peso,
                       sum((nvl(i.valor_mercadoria,0) + nvl(i.valor_ipi,0) + nvl(i.valor_icms_st,0) + nvl(i.valor_frete,0) + nvl(i.despesas_acessorias,0) + nvl(i.desconto_nota,0) )
                           * (t.valor / n.valor_total) * (ctp.valor / t.valor) ) compra_valor,
                       0, 0, 0, 0, 0, 0
                  from tavro_mat.nota_entrada n, tavro_mat.categoria_nota_entrada c, tavro_mat.item_entrada i,
                       tavro_mat.material m, tavro_mat.grupo g, tavro_mat.familia f,
                       tavro_fin.titulo_pagar t, tavro_fin.custo_titulo_pagar ctp
                 where ctp.sequencial_titulo_pagar     = t.sequencial_titulo_pagar
                   and ctp.codigo_empenho             = 57
                   and t.sequencial_nota_entrada      = n.sequencial_nota_entrada
                   and f.codigo_familia               = g.codigo_familia
                   and g.codigo_grupo                 = m.codigo_grupo
                   and m.codigo_material              = i.codigo_material
                   and i.sequencial_nota_entrada      = n.sequencial_nota_entrada
                   and c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
                   and n.situacao                     = 'F'
                   and n.data_entrada                  between trunc(:data_base,'MM')  and :data_base
                   and n.codigo_empresa               = 1
                 group by f.codigo_familia, g.codigo_grupo, g.nome
                having sum(i.quantidade) <> 0
                union all
                /* VENDAS */
                select g.codigo_grupo, NVL(g.nome, 'TITULOS AVULSOS') nome_grupo, g.codigo_familia,
                       0, 0, 0, 0, 0, 0,
                       sum(inf.quantidade_volumes) venda_quantidade,
                       sum(inf.quantidade) venda_peso,
                       sum( decode(ns.nota_saida,NULL,t.valor, (t.valor * (inf.total_item / ns.valor_total)) ) )  venda_valor,
                       0, 0, 0
                  from tavro_fin.titulo_receber t, tavro_mat.grupo g, tavro_mat.material m, tavro_mat.nota_saida ns,
                       tavro_nfe.nota_fiscal nfe, tavro_nfe.item_nota inf, tavro_fin.relacionamento_titulo_receber rt
                 where g.codigo_familia(+) = m.codigo_familia
                   and g.codigo_grupo(+) = m.codigo_grupo
                   and m.codigo_material(+) = inf.codigo_material
                   and inf.id_nota_fiscal(+) = nfe.id_nota_fiscal
                   and nfe.id_nota_fiscal(+) = ns.id_nota_fiscal
                   and nvl(ns.situacao,'I') = 'I'
                   and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida
                   and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber
                   and t.origem = 'F'
                   and t.data_emissao between trunc(:data_base,'MM')  and :data_base
                   and t.codigo_empresa = :codigo_empresa
                 group by g.codigo_familia, g.codigo_grupo, g.nome
                having sum( decode(ns.nota_saida,NULL,t.valor, (t.valor * (inf.total_item / ns.valor_total)) ) ) <> 0
               ) uni
         group by codigo_familia, codigo_grupo, nome_grupo) mov
 order by mov.codigo_familia, mov.codigo_grupo)";
    return s;
}

inline std::string expenseBranch(const char* comment, const char* body) {
    return std::string("/* ") + comment + " */\n" + body;
}

inline const std::string& incomeStatementExpenses() {
    static const std::string s =
        "select codigo_empenho, conta_contabil, codigo_objeto_custo, descricao_objeto_custo, "
        "credito, debito, saldo,\n"
        "       valor_total, round((saldo / valor_total) * 100, 5) percentual,\n"
        "       row_number() over(partition by codigo_objeto_custo order by codigo_objeto_custo) "
        "linha_objeto_custo\n"
        "  from (select codigo_conta codigo_empenho, descricao_conta conta_contabil, "
        "codigo_objeto_custo,\n"
        "               nvl(descricao_objeto_custo, 'SEM OBJETO DE CUSTO') "
        "descricao_objeto_custo,\n"
        "               sum(valor_credito) credito, sum(valor_debito) debito,\n"
        "               nvl(sum(valor_credito),0) - nvl(sum(valor_debito),0) saldo,\n"
        "               nvl(sum(sum(valor_credito)) over (), 0) - nvl(sum(sum(valor_debito)) over "
        "(), 0) valor_total\n"
        "          from (\n" +
        expenseBranch("CONTRA PARTIDA DRE - MOVIMENTO BANCARIO",
                      "select c.conta codigo_conta, c.descricao descricao_conta, "
                      "o.codigo_objeto_custo, o.descricao_objeto_custo,\n"
                      "       decode(e.tipo,'C',m.valor) valor_credito, decode(e.tipo,'D',m.valor) "
                      "valor_debito\n"
                      "  from tavro_fin.movimento_bancario m, tavro_fin.especie_movimento e, "
                      "tavro_fin.conta_corrente cc,\n"
                      "       tavro_fin.historico_bancario h, tavro_ger.objeto_custo o, "
                      "tavro_fis.conta_contabil c\n"
                      " where e.tipo in ('C', 'D')\n"
                      "   and e.codigo_especie_movimento = m.codigo_especie_movimento\n"
                      "   and o.codigo_objeto_custo(+) = "
                      "decode(:listar_objeto_custo,1,m.codigo_objeto_custo,null)\n"
                      "   and c.conta = NVL(m.codigo_empenho,h.codigo_empenho)\n"
                      "   and h.transferencia = 0\n"
                      "   and h.codigo_historico_bancario = m.codigo_historico\n"
                      "   and cc.sequencial_conta_corrente <> 66 -- conta corrente de lucros e "
                      "prejuizos do periodo\n"
                      "   and cc.codigo_empresa = "
                      "decode(:codigo_empresa,0,cc.codigo_empresa,:codigo_empresa)\n"
                      "   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente\n"
                      "   and m.data between trunc(:data_base,'MM') and :data_base\n"
                      "   and m.origem not in ('P','R')\n") +
        "        union all\n" +
        expenseBranch(
            "PAGAMENTOS DESPESAS - CONTRA PARTIDA EM DRE",
            "select c.conta, c.descricao, o.codigo_objeto_custo, o.descricao_objeto_custo,\n"
            "       to_number(null) valor_credito, pg.valor_liquido * (ctp.valor / t.valor) "
            "valor_debito\n"
            "  from tavro_fin.movimento_bancario m, tavro_fin.especie_movimento e, "
            "tavro_fin.conta_corrente cc,\n"
            "       tavro_fin.historico_bancario h, tavro_ger.objeto_custo o, "
            "tavro_fis.conta_contabil c,\n"
            "       tavro_fin.custo_titulo_pagar ctp, tavro_fin.titulo_pagar t, "
            "tavro_fin.pagamento_titulo pg\n"
            " where o.codigo_objeto_custo(+) = "
            "decode(:listar_objeto_custo,1,ctp.codigo_objeto_custo,null)\n"
            "   and c.conta = ctp.codigo_empenho\n"
            "   and ctp.codigo_empenho <> 57 and ctp.codigo_empenho not in (49,362) -- contas de "
            "emprestimos\n"
            "   and e.codigo_especie_movimento = m.codigo_especie_movimento\n"
            "   and h.codigo_historico_bancario = m.codigo_historico\n"
            "   and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar\n"
            "   and t.origem <> 'A'\n"
            "   and pg.sequencial_titulo_pagar = t.sequencial_titulo_pagar\n"
            "   and pg.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
            "   and cc.codigo_empresa = "
            "decode(:codigo_empresa,0,cc.codigo_empresa,:codigo_empresa)\n"
            "   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente\n"
            "   and m.data between trunc(:data_base,'MM') and :data_base\n") +
        "        union all\n" +
        expenseBranch(
            "CONTRA PARTIDA DRE - COMPENSACAO DE ADTO FORNECEDORES",
            "select c.conta, c.descricao, o.codigo_objeto_custo, o.descricao_objeto_custo,\n"
            "       to_number(null) valor_credito,\n"
            "       decode(ctp.codigo_empenho,57,to_number(null), vn.valor_pago * (ctp.valor / "
            "t.valor )) valor_debito\n"
            "  from tavro_fin.titulo_pagar t, tavro_ger.objeto_custo o, tavro_fis.conta_contabil "
            "c,\n"
            "       tavro_fin.custo_titulo_pagar ctp, tavro_mat.fornecedor f, "
            "tavro_fin.adiantamento_fornecedor adf,\n"
            "       tavro_mat.vencimentos_nota vn, tavro_mat.nota_entrada n\n"
            " where o.codigo_objeto_custo(+) = "
            "decode(:listar_objeto_custo,1,ctp.codigo_objeto_custo,null)\n"
            "   and c.conta = ctp.codigo_empenho\n"
            "   and ctp.codigo_empenho <> 57\n"
            "   and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar\n"
            "   and f.codigo_fornecedor = t.codigo_fornecedor\n"
            "   and t.codigo_empresa = decode(:codigo_empresa,0,t.codigo_empresa,:codigo_empresa)\n"
            "   and t.sequencial_titulo_pagar = adf.sequencial_titulo_pagar\n"
            "   and adf.sequencial_titulo_pagar = vn.sequencial_titulo_pagar\n"
            "   and vn.sequencial_nota_entrada = n.sequencial_nota_entrada\n"
            "   and n.data_entrada between trunc(:data_base,'MM') and :data_base\n") +
        "               )\n"
        "         group by codigo_objeto_custo, descricao_objeto_custo, codigo_conta, "
        "descricao_conta)\n"
        " order by codigo_objeto_custo, descricao_objeto_custo, codigo_empenho, conta_contabil\n";
    return s;
}

inline const std::string& incomeStatementGrossProfit() {
    static const std::string receivable =
        "   and c.codigo_cliente = t.codigo_cliente\n"
        "   and es.id_especie_cobranca = t.id_especie_cobranca\n"
        "   and nvl(ns.situacao,'I') = 'I'\n"
        "   and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida\n"
        "   and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber\n"
        "   and e.conta = t.codigo_empenho\n";
    static const std::string receivableSources =
        "tavro_fin.titulo_receber t, tavro_fin.cliente c, tavro_fin.especie_cobranca es, "
        "tavro_fis.conta_contabil e,\n"
        "       tavro_mat.nota_saida ns, tavro_fin.relacionamento_titulo_receber rt";
    auto cols = [](const char* values) { return std::string(values); };
    static const std::string s =
        "select sum(receitas_vendas) receitas_vendas, sum(devolucao_vendas) devolucao_vendas,\n"
        "       nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0) receita_liquida,\n"
        "       sum(estoque_inicial) estoque_inicial, sum(compras) compras, sum(devolucao_compras) "
        "devolucao_compras,\n"
        "       sum(estoque_final) estoque_final,\n"
        "       nvl(sum(estoque_inicial),0)\n       + nvl(sum(compras),0)\n       - "
        "nvl(sum(devolucao_compras),0)\n"
        "       - nvl(sum(estoque_final),0) cmv,\n"
        "       (nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0)) - "
        "(nvl(sum(estoque_inicial),0) + nvl(sum(compras),0)\n"
        "       - nvl(sum(devolucao_compras),0) - nvl(sum(estoque_final),0)) lucro_bruto,\n"
        "       sum(descontos_concedidos) descontos_concedidos, sum(juros_cobrados) "
        "juros_cobrados,\n"
        "       sum(abatimento_concedido) abatimento_concedido, sum(abatimento_acordo) "
        "abatimento_acordo,\n"
        "       sum(baixa_cancelamento) baixa_cancelamento, sum(descontos_obtidos) "
        "descontos_obtidos,\n"
        "       sum(juros_pagos) juros_pagos, sum(receitas_diversas) receitas_diversas,\n"
        "       (nvl(sum(receitas_vendas),0) - nvl(sum(devolucao_vendas),0)) - "
        "(nvl(sum(estoque_inicial),0) + nvl(sum(compras),0)\n"
        "       - nvl(sum(devolucao_compras),0) - nvl(sum(estoque_final),0))\n"
        "       - nvl(sum(descontos_concedidos),0) + nvl(sum(juros_cobrados),0) - "
        "nvl(sum(abatimento_concedido),0)\n"
        "       - nvl(sum(abatimento_acordo),0) - nvl(sum(baixa_cancelamento),0) + "
        "nvl(sum(descontos_obtidos),0)\n"
        "       - nvl(sum(juros_pagos),0) + nvl(sum(receitas_diversas),0) lucro_bruto_atualizado\n"
        "  from (\n"
        "/* VALORES PARAMETRIZADOS */\n"
        "select :receitas_vendas receitas_vendas, to_number(null) devolucao_vendas, "
        ":estoque_inicial estoque_inicial,\n"
        "       :compras compras, to_number(null) devolucao_compras, :estoque_final "
        "estoque_final,\n"
        "       to_number(null) descontos_concedidos, to_number(null) juros_cobrados, "
        "to_number(null) abatimento_concedido,\n"
        "       to_number(null) abatimento_acordo, to_number(null) baixa_cancelamento, "
        "to_number(null) descontos_obtidos,\n"
        "       to_number(null) juros_pagos, to_number(null) receitas_diversas\n"
        "  from dual\n"
        "union all\n"
        "/* DEVOLUCAO VENDAS */\n"
        "select to_number(null), sum(ne.valor_total) devolucao_vendas, to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), to_number(null), to_number(null)\n"
        "  from tavro_ven.boletim_ocorrencia_dev b, tavro_fin.cliente c, tavro_mat.nota_entrada "
        "ne\n"
        " where c.codigo_cliente = b.codigo_cliente\n"
        "   and b.sequencial_nota_entrada = ne.sequencial_nota_entrada\n"
        "   and ne.data_entrada between trunc(:data_base,'MM') and :data_base\n"
        "   and ne.codigo_empresa = :codigo_empresa\n"
        "union all\n"
        "/* DEVOLUCAO COMPRAS */\n"
        "select to_number(null), to_number(null), to_number(null), to_number(null), "
        "sum(ns.valor_total) devolucao_compras,\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), to_number(null), to_number(null)\n"
        "  from tavro_mat.nota_devolucao d, tavro_mat.fornecedor f, tavro_mat.nota_saida ns\n"
        " where ns.sequencial_nota_saida = d.sequencial_nota_saida\n"
        "   and f.codigo_fornecedor(+) = ns.codigo_fornecedor\n"
        "   and ns.situacao = 'I'\n"
        "   and ns.data_emissao between trunc(:data_base,'MM') and :data_base\n"
        "union all\n"
        "/* BAIXA TIPO CANCELAMENTO */\n"
        "select to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null), "
        "sum(r.valor_bruto) baixa_cancelamento,\n"
        "       to_number(null), to_number(null), to_number(null)\n"
        "  from " +
        receivableSources +
        ", tavro_fin.especie_titulo et, tavro_fin.recebimento_fatura r, tavro_fin.tipo_baixa tb\n"
        " where t.codigo_empresa = :codigo_empresa\n" +
        receivable +
        "   and et.sequencial_especie_titulo = t.sequencial_especie_titulo\n"
        "   and tb.codigo_tipo_baixa = r.codigo_tipo_baixa\n"
        "   and t.origem in ('F','O','D')\n"
        "   and t.sequencial_titulo_receber = r.sequencial_titulo_receber\n"
        "   and r.data  between trunc(:data_base,'MM')  and :data_base\n"
        "union all\n"
        "/* ABATIMENTOS */\n"
        "select to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), to_number(null), sum(to_number(i.complemento)) "
        "abatimento_concedido, to_number(null),\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null)\n"
        "  from " +
        receivableSources +
        ", tavro_fin.instrucao_titulo i, tavro_fin.instrucao_cobranca ic\n"
        " where t.origem in ('F','O','D')\n" +
        receivable +
        "   and t.sequencial_titulo_receber = i.sequencial_titulo_receber\n"
        "   and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca\n"
        "   and i.data between trunc(:data_base,'MM')  and :data_base\n"
        "   and ic.campo_modificacao = 'A'\n"
        "   and ic.tipo_modificacao = 'A'\n"
        "   and ic.codigo_instrucao_cobranca not in (12,36)\n"
        "union all\n"
        "/* ABATIMENTOS - ACORDO COMERCIAL */\n"
        "select to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), to_number(null), to_number(null), sum(to_number(i.complemento)) "
        "abatimento_acordo,\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null)\n"
        "  from " +
        receivableSources +
        ", tavro_fin.instrucao_titulo i, tavro_fin.instrucao_cobranca ic\n"
        " where t.origem in ('F','O','D')\n" +
        receivable +
        "   and t.sequencial_titulo_receber = i.sequencial_titulo_receber\n"
        "   and ic.codigo_instrucao_cobranca = i.codigo_instrucao_cobranca\n"
        "   and i.data between trunc(:data_base,'MM')  and :data_base\n"
        "   and ic.campo_modificacao = 'A'\n"
        "   and ic.tipo_modificacao = 'A'\n"
        "   and ic.codigo_instrucao_cobranca = 36\n"
        "union all\n"
        "/* LIQUIDACOES - RECEBER */\n"
        "select to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       sum(r.desconto1 + r.desconto2) descontos_concedidos, sum(r.acrescimo1 + "
        "r.acrescimo2) juros_cobrados,\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null)\n"
        "  from " +
        receivableSources +
        ", tavro_fin.especie_titulo et, tavro_fin.recebimento_titulo r,\n"
        "       tavro_fin.movimento_bancario m, tavro_fin.conta_corrente cc, tavro_fin.tipo_baixa "
        "tb\n"
        " where et.sequencial_especie_titulo = t.sequencial_especie_titulo\n" +
        receivable +
        "   and tb.codigo_tipo_baixa = r.codigo_tipo_baixa\n"
        "   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente\n"
        "   and t.codigo_empresa = :codigo_empresa\n"
        "   and t.origem in ('F','O','D')\n"
        "   and t.sequencial_titulo_receber = r.sequencial_titulo_receber\n"
        "   and r.data between trunc(:data_base,'MM') and :data_base\n"
        "   and r.sequencial_movimento_bancario = m.sequencial_movimento_bancario\n"
        "   and not exists (select 1 from tavro_fin.credito_identificado cid\n"
        "                    where cid.id_recebimento_titulo   = r.id_recebimento_titulo)\n"
        "union all\n"
        "/* OUTRAS RECEITAS */\n"
        "select to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), sum(t.valor) receitas_diversas\n"
        "  from " +
        receivableSources +
        "\n"
        " where t.origem in ('O','D')\n"
        "   and t.data_emissao between trunc(:data_base,'MM')  and :data_base\n"
        "   and t.codigo_empresa = :codigo_empresa\n" +
        receivable +
        "union all\n"
        "/* LIQUIDACOES */\n"
        "select to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null),\n"
        "       sum(pg.desconto1 + pg.desconto2) descontos_obtidos, sum(pg.acrescimo1 + "
        "pg.acrescimo2) juros_pagos, to_number(null)\n"
        "  from tavro_fin.titulo_pagar t, tavro_fin.custo_titulo_pagar ctp, "
        "tavro_fis.conta_contabil c, tavro_mat.fornecedor f,\n"
        "       tavro_fin.pagamento_titulo pg, tavro_fin.movimento_bancario m, "
        "tavro_fin.conta_corrente cc, tavro_fin.tipo_baixa tb\n"
        " where c.conta = ctp.codigo_empenho\n"
        "   and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar\n"
        "   and ctp.codigo_empenho = 57 -- fixo ate definir um padrao que torne o grupo financeiro "
        "um grupo de passivo\n"
        "   and f.codigo_fornecedor = t.codigo_fornecedor\n"
        "   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente\n"
        "   and m.sequencial_movimento_bancario = pg.sequencial_movimento_bancario\n"
        "   and tb.codigo_tipo_baixa = pg.codigo_tipo_baixa\n"
        "   and t.origem <> 'A'\n"
        "   and t.codigo_empresa = :codigo_empresa\n"
        "   and t.sequencial_titulo_pagar = pg.sequencial_titulo_pagar\n"
        "   and pg.data between trunc(:data_base,'MM') and :data_base\n"
        "union all\n"
        "/* LIQUIDACOES - ADTO CLIENTES E CREDITOS INDEFINIDOS */\n"
        "select to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null),\n"
        "       sum(r.desconto1 + r.desconto2) descontos_concedidos, sum(r.acrescimo1 + "
        "r.acrescimo2) juros_cobrados,\n"
        "       to_number(null), to_number(null), to_number(null), to_number(null), "
        "to_number(null), to_number(null)\n"
        "  from " +
        receivableSources +
        ", tavro_fin.recebimento_titulo r, tavro_fin.conta_corrente cc,\n"
        "       tavro_fin.movimento_bancario m, tavro_fin.credito_identificado cid, "
        "tavro_fin.credito_indefinido ci,\n"
        "       tavro_fin.tipo_baixa tb\n"
        " where tb.codigo_tipo_baixa = r.codigo_tipo_baixa\n" +
        receivable +
        "   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente\n"
        "   and t.codigo_empresa = :codigo_empresa\n"
        "   and t.origem in ('F','O','D')\n"
        "   and t.sequencial_titulo_receber = r.sequencial_titulo_receber\n"
        "   and m.sequencial_movimento_bancario  = ci.sequencial_movimento_bancario\n"
        "   and ci.id_credito_indefinido         = cid.id_credito_indefinido\n"
        "   and cid.id_recebimento_titulo        = r.id_recebimento_titulo\n"
        "   and r.data between trunc(:data_base,'MM') and :data_base\n"
        ")\n" +
        cols("");
    return s;
}

inline const std::string& incomeStatementNetProfit() {
    static const std::string s =
        "/* Lucro Líquido = Lucro Bruto - Total das Despesas\n"
        "   % sobre Vendas = Lucro liquido / Soma valor Vendas * 100 */\n"
        "select t.lucro_bruto, t.lucro_liquido,\n"
        "       case when (nvl(:valor_Venda,0) <> 0) then ((t.lucro_liquido/:valor_Venda)*100) "
        "else 0 end perc_sobre_Faturamento\n"
        "  from (select tmp.lucro_bruto, (nvl(tmp.lucro_bruto,0)+ "
        "nvl(tmp.total_despesas,0))lucro_liquido\n"
        "          from (select :lucro_bruto lucro_bruto, :total_despesas total_despesas from "
        "tavro.dual) tmp) t";
    return s;
}

// The balance sheet: seventeen branches under the outer select of row controls.
inline const std::string& balanceSheet() {
    static const std::string openTitle =
        "   and T.data_emissao <= :data_base\n   and ((t.data_baixa is null) or (t.data_baixa > "
        ":data_base))\n";
    static const std::string invoiceRule =
        "   and rt.sequencial_titulo_receber(+) = t.sequencial_titulo_receber\n"
        "   and ns.sequencial_nota_saida(+) = rt.sequencial_nota_saida\n"
        "   and nvl(ns.situacao,'I') = 'I'\n";
    auto payables = [](const char* origin, const char* group, const char* groupName,
                       const char* contract, const char* groupType, const char* fixedCode) {
        std::string code = fixedCode ? fixedCode : "r.conta";
        std::string title = fixedCode ? "'RENEGOCIACOES (TITULOS CONVERTIDOS)'" : "r.descricao";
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
    auto receivables = [&](const char* origin, const char* group, const char* groupName,
                           bool contract, bool excludeReturns) {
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
    return s;
}

inline const std::vector<ModuleStatement>& moduleStatements() {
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
        {"empresas_4_1",
         "select tmp.codigo_empresa\n,   tmp.razao_social\n,   tmp.descricao\nfrom (select "
         "codigo_empresa\n"
         ",   '('||to_char(codigo_empresa,'00')||') '||razao_social razao_social\n,    "
         "razao_social   descricao\n"
         "from tavro_fis.empresa\nwhere tavro.permissao_empresa(empresa.codigo_empresa) = 1\n) "
         "tmp\norder by tmp.codigo_empresa"},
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
    return s;
}

}  // namespace dialect_test
