-- 15 DIVERSOS (payables): open sundry payables (origin D), apportioned to the ledger accounts
-- of liability commitments (group type P).
select 2,
       'PASSIVO',
       299,
       'DIVERSOS',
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
          from (select t.origem,
                       c.conta,
                       c.descricao,
                       tavro_fin.pkg_titulo_pagar.valor_aberto(t.sequencial_titulo_pagar, :data_base) valor,
                       (ctp.valor / t.valor) perc_rateio
                  from tavro_fin.titulo_pagar t,
                       tavro_fin.custo_titulo_pagar ctp,
                       tavro_ger.empenho emp,
                       tavro_ger.grupo_empenho ge,
                       tavro_fis.conta_contabil c
                 where t.origem = 'D'
                   and t.data_emissao <= :data_base
                   and (t.data_baixa > :data_base or t.data_baixa is null)
                   and t.codigo_empresa = :codigo_empresa
                   and ctp.sequencial_titulo_pagar(+) = t.sequencial_titulo_pagar
                   and emp.codigo_empenho(+) = ctp.codigo_empenho
                   and ge.codigo_grupo_empenho(+) = emp.codigo_grupo_empenho
                   and c.codigo_conta_contabil(+) = emp.codigo_conta_contabil
                   and nvl(ge.tipo, 'R') = 'P'
               ) x
         group by x.origem, x.conta, x.descricao
       ) r
