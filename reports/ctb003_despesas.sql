/* Demonstrativo de despesas por conta contabil, opcionalmente por objeto de custo
   (:listar_objeto_custo = 1). Saldo = creditos - debitos; valor_total e o saldo de toda a lista,
   repetido em cada linha; percentual = participacao da linha no total (0 quando o total e 0). */
select tot.codigo_empenho
,      tot.conta_contabil
,      tot.codigo_objeto_custo
,      tot.descricao_objeto_custo
,      tot.credito
,      tot.debito
,      tot.saldo
,      tot.valor_total
,      case when tot.valor_total = 0 then 0
            else round((tot.saldo / tot.valor_total) * 100, 5)
       end percentual
,      row_number() over(partition by tot.codigo_objeto_custo order by tot.codigo_objeto_custo) linha_objeto_custo
  from (select des.codigo_conta codigo_empenho
        ,      des.descricao_conta conta_contabil
        ,      des.codigo_objeto_custo
        ,      nvl(des.descricao_objeto_custo, 'SEM OBJETO DE CUSTO') descricao_objeto_custo
        ,      sum(des.valor_credito) credito
        ,      sum(des.valor_debito) debito
        ,      nvl(sum(des.valor_credito),0) - nvl(sum(des.valor_debito),0) saldo
        ,      nvl(sum(sum(des.valor_credito)) over(),0) - nvl(sum(sum(des.valor_debito)) over(),0) valor_total
          from (
                /* CONTRA PARTIDA DRE - MOVIMENTO BANCARIO */
                select c.conta codigo_conta
                ,      c.descricao descricao_conta
                ,      o.codigo_objeto_custo
                ,      o.descricao_objeto_custo
                ,      decode(e.tipo,'C',m.valor) valor_credito
                ,      decode(e.tipo,'D',m.valor) valor_debito
                  from tavro_fin.movimento_bancario m
                  ,    tavro_fin.especie_movimento e
                  ,    tavro_fin.conta_corrente cc
                  ,    tavro_fin.historico_bancario h
                  ,    tavro_ger.objeto_custo o
                  ,    tavro_fis.conta_contabil c
                 where e.tipo in ('C', 'D')
                   and e.codigo_especie_movimento = m.codigo_especie_movimento
                   and o.codigo_objeto_custo(+) = decode(:listar_objeto_custo,1,m.codigo_objeto_custo,null)
                   and c.conta = NVL(m.codigo_empenho,h.codigo_empenho)
                   and h.transferencia = 0
                   and h.codigo_historico_bancario = m.codigo_historico
                   and cc.sequencial_conta_corrente <> 66 -- conta corrente de lucros e prejuizos do periodo
                   and cc.codigo_empresa = decode(:codigo_empresa,0,cc.codigo_empresa,:codigo_empresa)
                   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
                   and m.data between trunc(:data_base,'MM') and :data_base
                   and m.origem not in ('P','R')
                union all
                /* PAGAMENTOS DESPESAS - CONTRA PARTIDA EM DRE */
                select c.conta
                ,      c.descricao
                ,      o.codigo_objeto_custo
                ,      o.descricao_objeto_custo
                ,      to_number(null) valor_credito
                ,      pg.valor_liquido * (ctp.valor / t.valor) valor_debito
                  from tavro_fin.movimento_bancario m
                  ,    tavro_fin.especie_movimento e
                  ,    tavro_fin.conta_corrente cc
                  ,    tavro_fin.historico_bancario h
                  ,    tavro_ger.objeto_custo o
                  ,    tavro_fis.conta_contabil c
                  ,    tavro_fin.custo_titulo_pagar ctp
                  ,    tavro_fin.titulo_pagar t
                  ,    tavro_fin.pagamento_titulo pg
                 where o.codigo_objeto_custo(+) = decode(:listar_objeto_custo,1,ctp.codigo_objeto_custo,null)
                   and c.conta = ctp.codigo_empenho
                   and ctp.codigo_empenho <> 57
                   and ctp.codigo_empenho not in (49,362) -- contas de emprestimos
                   and e.codigo_especie_movimento = m.codigo_especie_movimento
                   and h.codigo_historico_bancario = m.codigo_historico
                   and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                   and t.origem <> 'A'
                   and pg.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                   and pg.sequencial_movimento_bancario = m.sequencial_movimento_bancario
                   and cc.codigo_empresa = decode(:codigo_empresa,0,cc.codigo_empresa,:codigo_empresa)
                   and cc.sequencial_conta_corrente = m.sequencial_conta_corrente
                   and m.data between trunc(:data_base,'MM') and :data_base
                union all
                /* CONTRA PARTIDA DRE - COMPENSACAO DE ADTO FORNECEDORES */
                select c.conta
                ,      c.descricao
                ,      o.codigo_objeto_custo
                ,      o.descricao_objeto_custo
                ,      to_number(null) valor_credito
                ,      decode(ctp.codigo_empenho,57,to_number(null), vn.valor_pago * (ctp.valor / t.valor )) valor_debito
                  from tavro_fin.titulo_pagar t
                  ,    tavro_ger.objeto_custo o
                  ,    tavro_fis.conta_contabil c
                  ,    tavro_fin.custo_titulo_pagar ctp
                  ,    tavro_mat.fornecedor f
                  ,    tavro_fin.adiantamento_fornecedor adf
                  ,    tavro_mat.vencimentos_nota vn
                  ,    tavro_mat.nota_entrada n
                 where o.codigo_objeto_custo(+) = decode(:listar_objeto_custo,1,ctp.codigo_objeto_custo,null)
                   and c.conta = ctp.codigo_empenho
                   and ctp.codigo_empenho <> 57
                   and ctp.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                   and f.codigo_fornecedor = t.codigo_fornecedor
                   and t.codigo_empresa = decode(:codigo_empresa,0,t.codigo_empresa,:codigo_empresa)
                   and t.sequencial_titulo_pagar = adf.sequencial_titulo_pagar
                   and adf.sequencial_titulo_pagar = vn.sequencial_titulo_pagar
                   and vn.sequencial_nota_entrada = n.sequencial_nota_entrada
                   and n.data_entrada between trunc(:data_base,'MM') and :data_base
               ) des
         group by des.codigo_objeto_custo, des.descricao_objeto_custo, des.codigo_conta, des.descricao_conta
       ) tot
 order by tot.codigo_objeto_custo, tot.descricao_objeto_custo, tot.codigo_empenho, tot.conta_contabil
