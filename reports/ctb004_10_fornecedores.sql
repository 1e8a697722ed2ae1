-- 10 FORNECEDORES: open purchase payables (origin M), their apportionment charged to ledger
-- account 57, each apportionment row its share of the open amount.
select 2,
       'PASSIVO',
       201,
       'FORNECEDORES',
       r.origem,
       r.conta,
       r.descricao,
       '',
       '',
       r.saldo,
       r.saldo * -1 saldo_computado
  from (select x.origem,
               x.conta,
               x.descricao,
               sum(round(x.valor * x.perc_rateio, 2)) saldo
          from (select tit.origem,
                       cc.conta,
                       cc.descricao,
                       tavro_fin.pkg_titulo_pagar.valor_aberto(tit.sequencial_titulo_pagar, :data_base) valor,
                       (ctp.valor / tit.valor) perc_rateio
                  from tavro_fin.titulo_pagar tit,
                       tavro_fin.custo_titulo_pagar ctp,
                       tavro_fis.conta_contabil cc,
                       tavro_ger.grupo_empenho ge
                 where tit.origem = 'M'
                   and tit.data_emissao <= :data_base
                   and (tit.data_baixa > :data_base or tit.data_baixa is null)
                   and tit.codigo_empresa = decode(:codigo_empresa, 0, tit.codigo_empresa, :codigo_empresa)
                   and ctp.sequencial_titulo_pagar = tit.sequencial_titulo_pagar
                   and cc.conta = 57
                   and cc.conta = ctp.codigo_empenho
                   and ge.codigo_grupo_empenho = cc.codigo_grupo_empenho
               ) x
         group by x.origem, x.conta, x.descricao
       ) r
